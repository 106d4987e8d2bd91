/*
 * Builds the toolbar's five command buttons from one table and forwards each click as asked(tool).
 */
#include "app/Toolbar.h"

#include <QPushButton>

#include "app/Glyphs.h"
#include "app/WidgetFactory.h"
#include "app/WindowGeometry.h"

namespace tessaline {

Toolbar::Toolbar(QWidget* window) : QWidget(window) {
    SetColours(this, look::kWindow);
    setGeometry(DockMainRegions(kDesignSize, kDesignQueueWidth).Toolbar);
    struct Design {
        Tool Command;
        const char* Caption;
        int Left, Width;
        Glyph Picture;
    };
    // Each row gives a command, its caption, its left edge and width at the design size; every
    // button sits at y 9 and is 25 high.
    constexpr Design kDesign[] = {
        {Tool::Add, "Add...", 8, 65, Glyph::OpenFolder},
        {Tool::QuickSave, "Quick Save", 79, 101, Glyph::RedDisk},
        {Tool::Save, "Save...", 186, 71, Glyph::GreenDisk},
        {Tool::ProcessQueue, "Process Queue", 263, 128, Glyph::SheetPair},
        {Tool::About, "About...", 504, 77, Glyph::SheetAndPen},
    };
    for (const Design& design : kDesign) {
        QPushButton* button = MakeButton(this, QString::fromUtf8(design.Caption), {design.Left, 9, design.Width, 25},
                                         {look::kLightText, look::kTitleBar, look::kWindow});
        button->setIcon(GlyphPixmap(design.Picture));
        button->setIconSize({16, 16});
        // The table has one row for each of the five Tool values, so every slot of buttons_ is
        // filled, at the index Button(tool) reads.
        buttons_[static_cast<std::size_t>(design.Command)] = button;
        // The tool is captured by value, so each button emits its own command.
        connect(button, &QPushButton::clicked, this, [this, tool = design.Command] { emit asked(tool); });
    }
    // Only About is anchored; the other four buttons are not.
    anchors_.Anchor(Button(Tool::About), kTop | kRight);
}

void Toolbar::Place(const QRect& region) {
    setGeometry(region);
    anchors_.Apply();
}

} // namespace tessaline
