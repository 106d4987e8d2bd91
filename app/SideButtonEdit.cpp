/*
 * A line edit and a tool button styled from one look and placed by hand in resizeEvent, with no
 * layout.
 */
#include "app/SideButtonEdit.h"

namespace tessaline {

SideButtonEdit::SideButtonEdit(const QString& buttonCaption, int buttonWidth, const SideButtonEditLook& look,
                               QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      button_(new QToolButton(this)),
      buttonWidth_(buttonWidth) {
    edit_->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; padding: 0 2px; }")
            .arg(look.Text.name(), look.Background.name(), look.Border.name()));
    // Only the queue and the source pane take drops: a dropped path is no prefix or folder.
    edit_->setAcceptDrops(false);
    button_->setText(buttonCaption);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid %3; border-left: none; }"
                       "QToolButton:pressed { background: %3; }")
            .arg(look.ButtonText.name(), look.Background.name(), look.Border.name()));
}

void SideButtonEdit::resizeEvent(QResizeEvent*) {
    // The button keeps buttonWidth_ at the right, and the field takes the rest, never below 0. For
    // example, width 120 with a 30-pixel button gives a 90-pixel field. A widget narrower than the
    // button gives the button all of it.
    const int fieldWidth = std::max(0, width() - buttonWidth_);
    edit_->setGeometry(0, 0, fieldWidth, height());
    button_->setGeometry(fieldWidth, 0, width() - fieldWidth, height());
}

} // namespace tessaline
