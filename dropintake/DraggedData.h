#pragma once
// What a drop target may ask of the data being dragged. The drag-and-drop adapter answers it
// from the platform's drag; tests answer it from a script. Names and texts are UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// The format whose text is a dragged link.
inline constexpr std::string_view kLinkFormat = "UniformResourceLocator";

class DraggedData {
public:
    virtual ~DraggedData() = default;

    // The full paths of the dragged files and folders, whole and in the order the source lists
    // them; nothing when the drag carries no file list.
    virtual std::optional<std::vector<std::string>> FileList() const = 0;

    // The text the drag carries in the named format; nothing when it does not offer the format.
    virtual std::optional<std::string> FormatText(std::string_view format) const = 0;
};

} // namespace tessaline
