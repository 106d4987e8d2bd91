/*
 * Creates and colours the window's widgets in its look: each Make function allocates its widget
 * with the given parent, sets its font, colours and geometry, and returns it. The colours are set
 * through the palette, or through a style sheet where borders and hover and pressed states are
 * needed.
 */
#include "app/WidgetFactory.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tessaline {

void SetColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    // Without auto-fill the Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

void SetContentColours(QWidget* view, const QColor& base, const QColor& text) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    // Unlike SetColours, leaves autoFillBackground as it is.
    view->setPalette(palette);
}

QWidget* MakePanel(QWidget* parent, const QColor& colour, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    SetColours(panel, colour);
    panel->setGeometry(geometry);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QPoint& at, bool bold, const QColor& colour) {
    auto* label = new QLabel(caption, parent);
    label->setFont(look::UiFont(bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->move(at);
    // Sized after the font is set, so the label fits its caption in that bold or regular font.
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry, const ButtonLook& look) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(look::UiFont(true));
    button->setCursor(Qt::PointingHandCursor);
    // Clicking a button does not take the keyboard focus from other widgets.
    button->setFocusPolicy(Qt::NoFocus);
    // %1 is the text, %2 the border (also the pressed background), %3 the background and %4 that
    // background made 15% lighter for hover.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %3; border: 1px solid %2; padding: 0 4px; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:pressed { background: %2; }")
            .arg(look.Text.name(), look.Border.name(), look.Background.name(), look.Background.lighter(115).name()));
    button->setGeometry(geometry);
    return button;
}

QFrame* MakeGroup(QWidget* page, const QRect& geometry) {
    auto* group = new QFrame(page);
    group->setFrameShape(QFrame::Box);
    group->setFrameShadow(QFrame::Plain);
    // Gold is the WindowText colour, which the plain box frame is drawn in.
    SetColours(group, look::kPreview, look::kGold);
    group->setGeometry(geometry);
    return group;
}

QLabel* MakeCaptionTab(QWidget* page, const QString& caption, const QPoint& at) {
    auto* tab = new QLabel(caption, page);
    tab->setFont(look::UiFont(true));
    tab->setAlignment(Qt::AlignCenter);
    tab->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; }")
                           .arg(look::kGold.name(), look::kPreview.name()));
    // Always 102 by 21; only the position comes from at.
    tab->setGeometry(at.x(), at.y(), 102, 21);
    return tab;
}

} // namespace tessaline
