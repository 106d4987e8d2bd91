#pragma once
// One window's share of a drop: judges each drag on what it carries and reports accepted
// drags through the owning TBK_Drag's events. TBK_Drag::RegisterTarget creates it; the
// adapter feeds it the four notifications of every drag over that window.

#include <string>
#include <string_view>
#include <vector>

#include "dropintake/DraggedData.h"

namespace tessaline {

class TBK_Drag;

enum class DropResult { Ok, Refused };
enum class DropEffect { None = 0, Copy = 1 };

struct DropAnswer {
    DropResult Result;
    DropEffect Effect;
    friend bool operator==(const DropAnswer&, const DropAnswer&) = default;
};

// The key state, the pointer position and the effects the source offers never change the
// outcome, so the notifications do not take them: an accepted drag is always a copy.
class TDropTarget {
public:
    TDropTarget(const TDropTarget&) = delete;
    TDropTarget& operator=(const TDropTarget&) = delete;

    // Reads the data and accepts or refuses the drag for as long as it stays over the window.
    DropAnswer DragEnter(const DraggedData& data);
    // Repeats the answer of DragEnter without reading the data again.
    DropAnswer DragOver();
    void DragLeave();
    // Reads the data afresh, and on acceptance raises OnDragDropFile before it answers.
    DropAnswer Drop(const DraggedData& data);

    // True while the current drag carries at least one accepted entry.
    bool Accepted() const { return accepted_; }
    // The accepted entries of the latest drag: passing files in the source's order, then the
    // link text. The events receive this list; it is refilled at the next drag.
    const std::vector<std::string>& Files() const { return files_; }

private:
    friend class TBK_Drag;
    explicit TDropTarget(TBK_Drag& owner) : owner_(&owner) {}

    void CollectFiles(const DraggedData& data);
    bool MatchesFilter(std::string_view upperName) const;

    TBK_Drag* owner_;
    bool accepted_ = false;
    std::vector<std::string> files_;
};

} // namespace tessaline
