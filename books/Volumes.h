#pragma once
// A long serial split into several books: a reader opens a book of a hundred episodes at once,
// where one of two thousand keeps it waiting for minutes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "books/EpubBook.h"

namespace tessaline::books {

enum class VolumeSplit {
    None, // one book
    Parts, // a book for each of its volumes or parts (권, 부), where it has two or more
    Size, // books of `Size` episodes
};

struct VolumePlan {
    VolumeSplit Split = VolumeSplit::None;
    std::size_t Size = 0; // episodes a book, for VolumeSplit::Size

    // At the parts, else every `size` episodes, else not at all.
    static VolumePlan Of(bool byParts, std::size_t size) {
        if (byParts) return {VolumeSplit::Parts, 0};
        return {size ? VolumeSplit::Size : VolumeSplit::None, size};
    }
};

// One book of a split serial: chapters [Begin, End) of the whole.
struct VolumeCut {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t Number = 1; // from 1
    std::string Episodes; // UTF-8, the episodes it holds by their numbers ("1-100화"), or empty
};

// Where `chapters` are cut into books by `plan`: one cut for all of them where the plan cuts
// nothing (no split asked, a book of fewer episodes, a book without parts). Text before the
// first title goes with the first book; a part's title goes with the episodes under it.
std::vector<VolumeCut> CutVolumes(const std::vector<Chapter>& chapters, const VolumePlan& plan);

// The name of a volume's file beside `path` (the whole book's): "제목 1권 (1-100화).epub" for
// "제목.epub".
std::string VolumePath(std::string_view path, const VolumeCut& cut);

// A volume's title: "제목 1권".
std::string VolumeTitle(const std::string& title, const VolumeCut& cut);

} // namespace tessaline::books
