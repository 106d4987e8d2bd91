/*
 * Records each widget's margins to its parent's four edges once, then rebuilds its geometry from
 * those margins whenever Apply runs. Anchor and Rebase build a rule from the widget's present
 * geometry, and Apply turns the rules back into rectangles.
 */
#include "app/AnchorLayout.h"

#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace tessaline {
namespace {

// Start and length along one axis.
std::pair<int, int> Span(bool nearHeld, bool farHeld, int nearMargin, int farMargin, int length, int parent) {
    // Held at both ends, the span fills the parent less both margins, clamped at zero. A parent of
    // 100 with margins 10 and 20 gives start 10 and length 70; a parent of 25 gives length 0, not
    // -5.
    if (nearHeld && farHeld) return {nearMargin, std::max(0, parent - nearMargin - farMargin)};
    // Held only at the far end, the length stays and the start moves. Parent 300, far margin 20
    // and length 80 give start 200.
    if (farHeld) return {parent - farMargin - length, length};
    // Held at the near end only, or at neither end, the child keeps its start and length.
    return {nearMargin, length};
}

} // namespace

AnchorRule AnchorRule::From(const QRect& geometry, const QSize& parent, unsigned anchors) {
    AnchorRule rule;
    rule.Anchors = anchors;
    rule.Left = geometry.x();
    rule.Top = geometry.y();
    // Right and Bottom may come out negative when the child reaches past the parent's edge; Apply
    // uses them as they are.
    rule.Right = parent.width() - geometry.x() - geometry.width();
    rule.Bottom = parent.height() - geometry.y() - geometry.height();
    rule.Size = geometry.size();
    return rule;
}

QRect AnchorRule::Apply(const QSize& parent) const {
    const auto [x, width] = Span(Anchors & kLeft, Anchors & kRight, Left, Right, Size.width(), parent.width());
    const auto [y, height] = Span(Anchors & kTop, Anchors & kBottom, Top, Bottom, Size.height(), parent.height());
    return {x, y, width, height};
}

void AnchorLayout::Anchor(QWidget* widget, unsigned anchors) {
    entries_.push_back({widget, AnchorRule::From(widget->geometry(), widget->parentWidget()->size(), anchors)});
}

void AnchorLayout::Rebase(QWidget* widget) {
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Widget == widget; });
    if (entry == entries_.end()) throw std::logic_error("AnchorLayout::Rebase: widget is not anchored");
    entry->Rule = AnchorRule::From(widget->geometry(), widget->parentWidget()->size(), entry->Rule.Anchors);
}

void AnchorLayout::Apply() const {
    for (const Entry& entry : entries_)
        entry.Widget->setGeometry(entry.Rule.Apply(entry.Widget->parentWidget()->size()));
}

} // namespace tessaline
