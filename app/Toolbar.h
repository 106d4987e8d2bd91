#pragma once
// The toolbar under the title bar: the five commands, each a button with its glyph.

#include <QWidget>
#include <array>

#include "app/AnchorLayout.h"

class QPushButton;

namespace tessaline {

enum class Tool { Add, QuickSave, Save, ProcessQueue, About };

class Toolbar : public QWidget {
public:
    explicit Toolbar(QWidget* window);

    QPushButton* Button(Tool tool) const { return buttons_[static_cast<std::size_t>(tool)]; }

    void Place(const QRect& region);

private:
    std::array<QPushButton*, 5> buttons_;
    AnchorLayout anchors_;
};

} // namespace tessaline
