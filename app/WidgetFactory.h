#pragma once
// The window's widgets made in its own look: plain panels, labels, buttons and the bordered
// groups of the settings page.

#include <QColor>
#include <QRect>
#include <QString>
#include <string_view>

#include "app/Look.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace tessaline {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Fills the widget's background with `background`; its text is `text`.
void SetColours(QWidget* widget, const QColor& background, const QColor& text = look::kInk);

// The colours of a view's content (a list's rows, a text pane's page) and of its text.
void SetContentColours(QWidget* view, const QColor& base, const QColor& text);

QWidget* MakePanel(QWidget* parent, const QColor& colour, const QRect& geometry);

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QPoint& at, bool bold, const QColor& colour);

struct ButtonLook {
    QColor Text, Border, Background;
};

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry, const ButtonLook& look);

// A bordered group of the settings page, and the caption tab over its upper left corner.
QFrame* MakeGroup(QWidget* page, const QRect& geometry);
QLabel* MakeCaptionTab(QWidget* page, const QString& caption, const QPoint& at);

} // namespace tessaline
