#pragma once
// A serial's episodes converted for its book: what MakeBook takes, made the same way by the
// converter, the window and the page.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "books/MakeBook.h"
#include "books/Series.h"
#include "textfile/PrivateCharacters.h"

namespace tessaline::books {

// Converts one part of a source's document text (an episode's story or note) in its place.
using PartConverter = std::function<void(std::string& part)>;

struct SerialBook {
    Series Read; // what the serial held
    std::vector<BookText> Parts; // for MakeBook, in reading order
    std::vector<std::unique_ptr<std::string>> Converted; // what the parts point into
};

// Reads `sources` as one serial (see ReadSeries) and converts its episodes with the converter
// `converterFor` gives for all of their text together (`all`), so that the layout is learnt from
// the whole serial. A file per episode gives a part per episode; one joined file stays one part,
// its titles read together, its notes closing their episodes' chapters. `characters[i]` are the
// characters of `sources[i]` beyond CP949. The sources need to live only during the call; one
// that is a single episode and gives its string (`Owned`) is converted in that string's memory,
// which it leaves empty, and its episode's Story and Note in `Read` are then gone; one of several
// episodes that gives its string has that string's memory given back as they are converted, and
// reads as zeros afterwards (its episodes' Story and Note too).
SerialBook ConvertSerial(const std::vector<SeriesSource>& sources,
                         const std::vector<const PrivateCharacters*>& characters, const SeriesOptions& options,
                         const std::function<PartConverter(std::string_view all)>& converterFor);

} // namespace tessaline::books
