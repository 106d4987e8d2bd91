/*
 * Reports a left-button drag as the sideways distance from the press point, measured in screen
 * coordinates so that the distance does not depend on where the strip itself is.
 */
#include "app/DividerHandle.h"

#include <QMouseEvent>

namespace tessaline {

DividerHandle::DividerHandle(QWidget* parent) : QWidget(parent) { setCursor(Qt::SizeHorCursor); }

void DividerHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressX_ = qRound(event->globalPosition().x());
    dragging_ = true;
    emit pressed();
}

void DividerHandle::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) emit dragged(qRound(event->globalPosition().x()) - pressX_);
}

void DividerHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

} // namespace tessaline
