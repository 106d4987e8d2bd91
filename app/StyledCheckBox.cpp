/*
 * Paints a check box by hand: a square box in the border and fill colours, a two-stroke tick when
 * checked, and the caption to its right, all in the colours given at construction. When the
 * control is disabled, the border, mark and caption are blended halfway toward the fill colour.
 * The size hint and the painter share the same box and gap constants, so the measured and drawn
 * layouts agree.
 */
#include "app/StyledCheckBox.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaline {
namespace {

constexpr int kBox = 13;
constexpr int kGap = 4;

// Averages each channel, so the result lies halfway between the two colours. For example, red 200
// toward 0 gives 100. Alpha is not carried over.
QColor Dimmed(QColor colour, const QColor& towards) {
    return QColor((colour.red() + towards.red()) / 2, (colour.green() + towards.green()) / 2,
                  (colour.blue() + towards.blue()) / 2);
}

} // namespace

StyledCheckBox::StyledCheckBox(const QString& caption, const CheckBoxColours& colours, QWidget* parent)
    : QCheckBox(caption, parent),
      colours_(colours) {}

QSize StyledCheckBox::sizeHint() const {
    const QFontMetrics metrics(font());
    return {kBox + kGap + metrics.horizontalAdvance(text()) + 2, std::max(kBox, metrics.height()) + 2};
}

bool StyledCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void StyledCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    auto shade = [&](const QColor& colour) { return enabled ? colour : Dimmed(colour, colours_.Fill); };

    // The box is kBox - 1 wide because a 1-pixel pen draws one pixel past the rectangle, giving a
    // 13-pixel square centred vertically.
    const QRect box(0, (height() - kBox) / 2, kBox - 1, kBox - 1);
    painter.setPen(shade(colours_.Border));
    // The fill is never dimmed, because it is the colour that the other colours fade toward.
    painter.setBrush(colours_.Fill);
    painter.drawRect(box);

    if (isChecked()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath mark;
        mark.moveTo(box.left() + 3, box.top() + 6.5);
        mark.lineTo(box.left() + 5.5, box.top() + 9);
        mark.lineTo(box.left() + 10, box.top() + 3.5);
        painter.setPen(QPen(shade(colours_.Mark), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    painter.setPen(shade(colours_.Text));
    painter.drawText(QRect(kBox + kGap, 0, width() - kBox - kGap, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace tessaline
