#pragma once
// The toolbar under the title bar: the five commands, each a button with its glyph. A press
// is told as the command asked for.

#include <QWidget>
#include <array>

#include "app/AnchorLayout.h"

class QPushButton;

namespace tessaline {

enum class Tool { Add, QuickSave, Save, ProcessQueue, About };

class Toolbar : public QWidget {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* window);

    void Place(const QRect& region);

signals:
    void asked(Tool tool);

private:
    QPushButton* Button(Tool tool) const { return buttons_[static_cast<std::size_t>(tool)]; }

    std::array<QPushButton*, 5> buttons_;
    AnchorLayout anchors_;
};

} // namespace tessaline
