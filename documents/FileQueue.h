#pragma once
// The file queue: paths in the order they were added (duplicates allowed), any number of them
// selected, and one focused entry whenever the queue is not empty.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

class FileQueue {
public:
    std::size_t Size() const { return paths_.size(); }
    bool Empty() const { return paths_.empty(); }
    const std::string& At(std::size_t i) const { return paths_.at(i); }
    const std::vector<std::string>& Paths() const { return paths_; }

    void Append(const std::string& path);
    void Append(const std::vector<std::string>& paths);
    void Clear();

    std::optional<std::size_t> Focused() const;
    void SetFocused(std::size_t i);

    // Focuses entry `i` and selects it alone, as a click on its row does.
    void Choose(std::size_t i);

    bool IsSelected(std::size_t i) const { return selected_.at(i); }
    void SetSelected(std::size_t i, bool selected) { selected_.at(i) = selected; }
    std::vector<std::string> SelectedPaths() const;

    // Swaps the focused entry with its neighbour; the focus and the selection move with it.
    // False at either end.
    bool MoveFocused(int step);

    // Both go from the last entry to the first.
    void RemoveSelected();
    std::size_t RemoveMissing(); // entries with no file at their path (a folder counts as missing)

private:
    void RemoveAt(std::size_t i);

    std::vector<std::string> paths_;
    std::vector<bool> selected_;
    std::size_t focused_ = 0;
};

// The text a queue row shows for `path` in `room` pixels: while ">" + text is too wide and the
// text holds a "/", everything up to the first "/" is dropped; a shortened text starts with ">".
std::string ShortenForRow(std::string_view path, int room, const std::function<int(std::string_view)>& width);

} // namespace tessaline
