/*
 * Keeps the component's window list, its drop targets and its extension filter. RegisterTarget
 * lists a window once but always adds a target, and TargetOf returns the target of the window's
 * first registration.
 */
#include "dropintake/BK_Drag.h"

#include <algorithm>
#include <utility>

#include "dropintake/FileNames.h"

namespace tessaline {

TBK_Drag::TBK_Drag() = default;
TBK_Drag::~TBK_Drag() = default;

TDropTarget& TBK_Drag::RegisterTarget(TargetHandle window) {
    if (std::find(targetWindows_.begin(), targetWindows_.end(), window) == targetWindows_.end()) {
        targetWindows_.push_back(window);
    }
    // Built with new because TDropTarget's constructor is private and befriends only TBK_Drag,
    // which make_unique could not reach.
    registrations_.push_back({window, std::unique_ptr<TDropTarget>(new TDropTarget(*this))});
    return *registrations_.back().target;
}

TDropTarget* TBK_Drag::TargetOf(TargetHandle window) const {
    const auto found = std::find_if(registrations_.begin(), registrations_.end(),
                                    [window](const Registration& r) { return r.window == window; });
    return found == registrations_.end() ? nullptr : found->target.get();
}

void TBK_Drag::SetFilter(const std::vector<std::string>& entries) {
    // Built aside so that passing Filter() itself keeps it.
    std::vector<std::string> upper;
    for (const auto& entry : entries) {
        // Empty entries are dropped; one would make a name ending in "." match, since its
        // extension is ".".
        if (!entry.empty()) upper.push_back(UpperCase(entry));
    }
    filter_ = std::move(upper);
}

} // namespace tessaline
