/*
 * Keeps the queue as two parallel vectors, paths and their selected flags, which every method
 * grows, shrinks, swaps or clears together so an index means the same entry in both. A new entry
 * starts unselected. The focus index is only adjusted, not reset, on removal, so it can point past
 * the end; Focused clamps it for every reader. ShortenForRow stands apart, fitting one path into a
 * row's width by the measure it is given.
 */
#include "documents/FileQueue.h"

#include "system/Files.h"

namespace tessaline {

void FileQueue::Append(const std::string& path) {
    paths_.push_back(path);
    selected_.push_back(false);
}

void FileQueue::Append(const std::vector<std::string>& paths) {
    for (const auto& path : paths) Append(path);
}

void FileQueue::Clear() {
    paths_.clear();
    selected_.clear();
    focused_ = 0;
}

std::optional<std::size_t> FileQueue::Focused() const {
    if (paths_.empty()) return std::nullopt;
    // After the focused last entry is removed, the stored index stays past the end: with three
    // entries focused at 2, removing entry 2 leaves the index at 2 and size 2, so this returns 1.
    return std::min(focused_, paths_.size() - 1);
}

void FileQueue::SetFocused(std::size_t i) {
    if (i < paths_.size()) focused_ = i;
}

void FileQueue::Choose(std::size_t i) {
    if (i >= paths_.size()) return;
    selected_.assign(paths_.size(), false);
    selected_[i] = true;
    focused_ = i;
}

std::vector<std::string> FileQueue::SelectedPaths() const {
    std::vector<std::string> chosen;
    for (std::size_t i = 0; i < paths_.size(); ++i)
        if (selected_[i]) chosen.push_back(paths_[i]);
    return chosen;
}

bool FileQueue::MoveFocused(int step) {
    const auto from = Focused();
    if (!from) return false;
    const auto to = static_cast<std::ptrdiff_t>(*from) + step;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(paths_.size())) return false;
    const auto target = static_cast<std::size_t>(to);
    std::swap(paths_[*from], paths_[target]);
    const bool movedSelection = selected_[*from];
    selected_[*from] = selected_[target];
    selected_[target] = movedSelection;
    focused_ = target;
    return true;
}

void FileQueue::RemoveAt(std::size_t i) {
    paths_.erase(paths_.begin() + static_cast<std::ptrdiff_t>(i));
    selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(i));
    if (focused_ > i) --focused_;
}

void FileQueue::RemoveSelected() {
    // Walks from the back so that each erase shifts only entries already visited, leaving the
    // indexes still to check valid.
    for (std::size_t i = paths_.size(); i-- > 0;)
        if (selected_[i]) RemoveAt(i);
}

std::size_t FileQueue::RemoveMissing() {
    std::size_t removed = 0;
    for (std::size_t i = paths_.size(); i-- > 0;) {
        if (files::IsFile(paths_[i])) continue;
        RemoveAt(i);
        ++removed;
    }
    return removed;
}

std::string ShortenForRow(std::string_view path, int room, const std::function<int(std::string_view)>& width) {
    std::string text(path);
    bool cut = false;
    // Paths are UTF-8, so the split is a plain byte search rather than a CP949 one.
    for (auto slash = text.find('/'); slash != std::string::npos && width(">" + text) > room; slash = text.find('/')) {
        text.erase(0, slash + 1);
        cut = true;
    }
    return cut ? ">" + text : text;
}

} // namespace tessaline
