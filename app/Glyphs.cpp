/*
 * Paints the window's small pictures onto transparent pixmaps with antialiasing. GlyphPixmap picks
 * one 16-pixel picture by its Glyph, combining a few drawing helpers, and ProgramIcon paints one
 * design at six sizes into a single icon. The helpers work in the 16-pixel grid with half-pixel
 * coordinates, so one-pixel lines fall on pixel centres.
 */
#include "app/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaline {
namespace {

constexpr int kGlyph = 16;

void DrawSheet(QPainter& p, const QRectF& r) {
    // The folded corner is 35% of the sheet's width, which is 3.85 pixels on the 11-wide sheet.
    const qreal fold = r.width() * 0.35;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(QColor(0xF4, 0xF4, 0xEE));
    p.drawPath(page);
    // These two lines draw the crease of the fold inside the cut corner.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(QColor(0xA8, 0xA8, 0xA0), 1));
    // Grey rules are drawn every 2.5 pixels, from just below the fold to a pixel above the bottom,
    // inset two pixels on each side.
    for (qreal y = r.top() + fold + 2; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void DrawDisk(QPainter& p, const QColor& body) {
    // The outline is a darker shade of the body colour, so the red and green disks differ only by
    // `body`.
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // A light label sits at the top with a dark slot in it, and a lighter patch of the body colour
    // sits at the bottom.
    p.drawRect(QRectF(4, 2, 8, 5));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(9, 3, 2, 3));
    p.setBrush(body.lighter(150));
    p.drawRect(QRectF(4, 9, 8, 5));
}

void DrawFolder(QPainter& p) {
    p.setPen(QPen(QColor(0x9A, 0x74, 0x10), 1));
    p.setBrush(QColor(0xE8, 0xC0, 0x50));
    QPainterPath back;
    // The back panel with its tab comes first; the lighter front flap, slanting right, is drawn
    // over it.
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xF8, 0xD8, 0x78));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void DrawPen(QPainter& p) {
    // A thick, round-capped stroke draws the shaft, then a thin dark stroke draws the tip.
    p.setPen(QPen(QColor(0x30, 0x30, 0x80), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 5), QPointF(8, 12.5));
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawLine(QPointF(8, 12.5), QPointF(6.8, 14.5));
}

void DrawBadge(QPainter& p) {
    p.setPen(QPen(QColor(0x10, 0x30, 0x90), 1));
    p.setBrush(QColor(0x30, 0x70, 0xE0));
    // A blue dot in the lower right corner, drawn over whatever came before, which is why
    // MarkedSheet draws it after the sheet.
    p.drawEllipse(QRectF(8.5, 8.5, 6.5, 6.5));
}

} // namespace

QPixmap GlyphPixmap(Glyph glyph) {
    QPixmap pixmap(kGlyph, kGlyph);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::Sheet:
        DrawSheet(p, QRectF(2.5, 0.5, 11, 15));
        break;
    case Glyph::MarkedSheet:
        DrawSheet(p, QRectF(2.5, 0.5, 11, 15));
        DrawBadge(p);
        break;
    case Glyph::OpenFolder:
        DrawFolder(p);
        break;
    case Glyph::RedDisk:
        DrawDisk(p, QColor(0x8B, 0x10, 0x10));
        break;
    case Glyph::GreenDisk:
        DrawDisk(p, QColor(0x20, 0x80, 0x30));
        break;
    case Glyph::SheetAndPen:
        // The sheet is smaller and shifted left, leaving room for the pen across its right side.
        DrawSheet(p, QRectF(1.5, 0.5, 10, 14));
        DrawPen(p);
        break;
    case Glyph::SheetPair:
        // Two narrow sheets side by side, the second starting where the first ends.
        DrawSheet(p, QRectF(0.5, 2.5, 7.5, 11));
        DrawSheet(p, QRectF(8, 2.5, 7.5, 11));
        break;
    }
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales the 48-unit design to each size: at 16 a unit is a third of a pixel, and at 128
        // it is about 2.67 pixels.
        p.scale(size / 48.0, size / 48.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x5A, 0x6A, 0x50));
        p.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);
        // Ragged lines on the left become even ones on the right.
        p.setPen(QPen(QColor(0xD7, 0xDE, 0xD3), 3, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const qreal y = 13 + i * 7.5;
            // Odd rows end at 15 and even rows at 19, so the left lines are ragged; the right
            // lines all run from 27 to 40.
            p.drawLine(QPointF(8, y), QPointF(i % 2 ? 15 : 19, y));
            p.drawLine(QPointF(27, y), QPointF(40, y));
        }
        p.setPen(QPen(QColor(0xC3, 0xB5, 0x51), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // An arrow between the two groups of lines, with its point at 25, 24.
        p.drawLine(QPointF(20.5, 24), QPointF(25, 24));
        p.drawLine(QPointF(22.5, 21), QPointF(25, 24));
        p.drawLine(QPointF(22.5, 27), QPointF(25, 24));
        // Ends painting before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace tessaline
