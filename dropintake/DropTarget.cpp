/*
 * Decides each drag for one window from what DraggedData carries and raises the owner's events.
 * DragEnter and Drop rebuild files_ and accepted_ through CollectFiles. DragOver only repeats the
 * stored verdict. DragLeave clears the verdict, so a DragOver after a leave refuses until the next
 * enter.
 */
#include "dropintake/DropTarget.h"

#include <algorithm>
#include <utility>

#include "dropintake/BK_Drag.h"
#include "dropintake/FileNames.h"

namespace tessaline {
namespace {

constexpr DropAnswer kRefused{DropResult::Refused, DropEffect::None};
constexpr DropAnswer kCopy{DropResult::Ok, DropEffect::Copy};

} // namespace

void TDropTarget::CollectFiles(const DraggedData& data) {
    // Reset first, so a drag with neither a file list nor a link is refused instead of reusing the
    // previous drag's entries.
    accepted_ = false;
    files_.clear();
    if (const auto names = data.FileList()) {
        for (const auto& name : *names) {
            // Matched upper-cased but stored as given: "/a/Note.txt" with filter {"TXT"} yields
            // ".TXT", which equals "." + "TXT", and passes.
            if (MatchesFilter(UpperCase(name))) {
                accepted_ = true;
                files_.push_back(name);
            }
        }
    }
    if (const auto text = data.FormatText(kLinkFormat)) {
        // The link arrives as a zero-terminated string; anything after the zero is not part of it.
        std::string link = text->substr(0, text->find('\0'));
        // A link text that begins with a zero is empty here; it adds nothing and does not accept
        // the drag.
        if (!link.empty()) {
            accepted_ = true;
            files_.push_back(std::move(link));
        }
    }
}

bool TDropTarget::MatchesFilter(std::string_view upperName) const {
    if (owner_->AllExt) return true;
    const auto ext = ExtractFileExt(upperName);
    const auto& filter = owner_->Filter();
    return std::any_of(filter.begin(), filter.end(), [ext](const std::string& entry) { return ext == "." + entry; });
}

DropAnswer TDropTarget::DragEnter(const DraggedData& data) {
    // A disabled owner refuses before reading, so files_ and accepted_ keep whatever they held.
    if (!owner_->Enabled) return kRefused;
    CollectFiles(data);
    if (!accepted_) return kRefused;
    if (owner_->OnDragEnterFile) owner_->OnDragEnterFile(*owner_, files_);
    return kCopy;
}

DropAnswer TDropTarget::DragOver() {
    if (!owner_->Enabled || !accepted_) return kRefused;
    if (owner_->OnDragOverFile) owner_->OnDragOverFile(*owner_, files_);
    return kCopy;
}

void TDropTarget::DragLeave() {
    accepted_ = false;
    // The verdict is cleared even while disabled; only the event depends on Enabled.
    if (owner_->Enabled && owner_->OnDragLeaveFile) owner_->OnDragLeaveFile(*owner_);
}

DropAnswer TDropTarget::Drop(const DraggedData& data) {
    if (!owner_->Enabled) return kRefused;
    CollectFiles(data);
    if (!accepted_) return kRefused;
    if (owner_->OnDragDropFile) owner_->OnDragDropFile(*owner_, files_);
    return kCopy;
}

} // namespace tessaline
