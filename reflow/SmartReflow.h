#pragma once
// The smart paragraph mode: the line breaks that end paragraphs are found by an analysis of
// the whole document's layout instead of the short-line, number-head and list rules; the
// switches for spaces, middle dots, punctuation, joining and doubled results keep their meaning.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "reflow/Progress.h"
#include "reflow/ReflowOptions.h"

namespace tessaline {

namespace detail {
struct Layout;
}

// As ConvertTextInPlace, for a non-empty `text`; reports its own steps through `progress`.
void ConvertSmartInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress);

// What the smart mode learnt of a text's layout, to read other texts by (the episodes of one
// serial, each too short to show it alone).
class SmartLayout {
public:
    explicit SmartLayout(std::shared_ptr<const detail::Layout> layout) : layout_(std::move(layout)) {}
    const detail::Layout& Get() const { return *layout_; }

private:
    std::shared_ptr<const detail::Layout> layout_;
};

// The layout of `text` (CP949, CR LF), or of a sample of a long one.
SmartLayout LearnSmartLayout(std::string_view text);

// As ConvertSmartInPlace, reading `text` by `layout` instead of its own; an empty text stays as it is.
void ConvertSmartInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress,
                         const SmartLayout& layout);

// A conversion in place of the parts of one text (a serial's episodes) with `options`: with the
// smart mode, each read by the layout of `all` of them together, so that a short part reads as
// well as the whole.
std::function<void(std::string& part)> PartsConverter(std::string_view all, const ReflowOptions& options,
                                                     const ProgressSink& progress);

// The rules a book made for reading converts by: paragraphs found by the smart mode, and the
// text's own middle dots ("3·1운동") kept, which the rules may take for filler.
ReflowOptions ReadingRules(ReflowOptions rules);

// A text whose lines were broken at one width, and what that width counts.
enum class WidthUnit { Characters, Columns, Bytes };
struct FixedWidthWrap {
    std::uint32_t Width;
    WidthUnit Unit;
    bool operator==(const FixedWidthWrap&) const = default;
};

// The width the lines of `text` (CP949, CR LF) were wrapped at, where its layout shows it
// plainly (most lines end at it, many of them), which the smart mode turns back into
// paragraphs; nothing for an unwrapped text, one that cannot tell, or one wrapped at several
// widths or by a proportional font's advances. Reads a sample of a long text.
std::optional<FixedWidthWrap> FindFixedWidthWrap(std::string_view text);

} // namespace tessaline
