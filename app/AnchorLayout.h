#pragma once
// Keeps child widgets at fixed distances from the chosen edges of their parents, so that a
// design laid out in pixels follows its window's resizing: a child held by both opposite
// edges stretches, a child held by the far edge only moves with it.

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace tessaline {

enum Anchor : unsigned { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
inline constexpr unsigned kTopLeft = kLeft | kTop;
inline constexpr unsigned kAllSides = kLeft | kTop | kRight | kBottom;

// A child's distances from the four edges of its parent.
struct AnchorRule {
    unsigned Anchors = kTopLeft;
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // margins to the parent's edges
    QSize Size; // kept in a direction not held at both ends

    static AnchorRule From(const QRect& geometry, const QSize& parent, unsigned anchors);
    QRect Apply(const QSize& parent) const;
};

class AnchorLayout {
public:
    // Takes the widget's present geometry inside its present parent as the rule.
    void Anchor(QWidget* widget, unsigned anchors);
    // Takes the widget's present geometry again, after code placed it somewhere new.
    void Rebase(QWidget* widget);
    // Places every anchored widget for its parent's present size, in the order they were
    // anchored (anchor parents before their children).
    void Apply() const;

private:
    struct Entry {
        QWidget* Widget;
        AnchorRule Rule;
    };
    std::vector<Entry> entries_;
};

} // namespace tessaline
