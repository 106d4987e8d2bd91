#pragma once
// The drop-target component: turns windows into targets for dropped files, folders and links,
// and reports each accepted drop as one event carrying the dropped names. It knows windows only
// by an opaque handle; a platform adapter registers its widgets and feeds each drag's
// notifications to the TDropTarget that RegisterTarget returned.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dropintake/DropTarget.h"

namespace tessaline {

// Identifies a registered window; the adapter chooses what it points at.
using TargetHandle = const void*;

class TBK_Drag;
// Files is owned by the drop target and refilled at its next drag: read it during the call only.
using TDragFileEvent = std::function<void(TBK_Drag& Sender, const std::vector<std::string>& Files)>;
using TNotifyEvent = std::function<void(TBK_Drag& Sender)>;

class TBK_Drag {
public:
    TBK_Drag();
    ~TBK_Drag();
    // Its drop targets point back at it.
    TBK_Drag(const TBK_Drag&) = delete;
    TBK_Drag& operator=(const TBK_Drag&) = delete;

    // Makes a window a drop target and returns the new target, which lives as long as this
    // component. The same window registered again is listed once but gets another target.
    TDropTarget& RegisterTarget(TargetHandle window);
    // The target that receives the window's drags: the first one registered for it, since the
    // drag service keeps a window's first registration. Null for an unregistered window.
    TDropTarget* TargetOf(TargetHandle window) const;

    // Accepted extensions without their dot, upper-case.
    const std::vector<std::string>& Filter() const { return filter_; }
    // Stores every non-empty entry upper-cased (a to z only), in order.
    void SetFilter(const std::vector<std::string>& entries);
    // Registered windows in registration order, each once.
    const std::vector<TargetHandle>& TargetWindows() const { return targetWindows_; }

    // True: every dropped file and folder passes without looking at Filter.
    bool AllExt = false;
    // Raised when an acceptable drag enters a registered window.
    TDragFileEvent OnDragEnterFile;
    // Raised on every movement of an acceptable drag.
    TDragFileEvent OnDragOverFile;
    // Raised when a drag leaves a registered window.
    TNotifyEvent OnDragLeaveFile;
    // Raised on an accepted drop, with a list that is never empty; Sender is this component,
    // whichever window took the drop.
    TDragFileEvent OnDragDropFile;
    // False: every drag is refused and no event is raised.
    bool Enabled = true;

private:
    std::vector<std::string> filter_;
    std::vector<TargetHandle> targetWindows_;
    struct Registration {
        TargetHandle window;
        std::unique_ptr<TDropTarget> target;
    };
    std::vector<Registration> registrations_;
};

} // namespace tessaline
