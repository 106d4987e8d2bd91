#pragma once
// The small pictures of the window, drawn in code: the queue's row marks, the toolbar's
// glyphs and the program icon.

#include <QIcon>
#include <QPixmap>

namespace tessaline {

enum class Glyph {
    Sheet = 0, // a queue row
    MarkedSheet = 1, // the queue row of the open document
    OpenFolder = 2, // "Add..."
    RedDisk = 3, // "Quick Save"
    GreenDisk = 4, // "Save..."
    SheetAndPen = 5, // "About..."
    SheetPair = 6, // "Process Queue"
};

// 16 by 16.
QPixmap GlyphPixmap(Glyph glyph);

// Sizes 16 to 128.
QIcon ProgramIcon();

} // namespace tessaline
