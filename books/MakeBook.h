#pragma once
// A book made of converted texts: their chapters, the title and author their names say unless
// the user says them, a date, and the EPUB written into an archive. The converter, the window
// and the page make their books this one way.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/EpubBook.h"
#include "books/Volumes.h"
#include "books/ZipArchive.h"
#include "textfile/PrivateCharacters.h"

namespace tessaline::books {

// Deflate level of a book's text, chosen with the e-book benchmark: on a 50 MB serial, level 3
// made the whole conversion 1.1 times as long for a book 5 per cent smaller, level 6 the writer
// 1.2 times as long for 7 per cent, and time is what a reader waits for.
inline constexpr int kBookDeflateLevel = 1;

// An author's note set apart after the text before `End` (a byte of the text it belongs to).
struct NoteAt {
    std::size_t End;
    std::string_view Text;
};

// One converted text of a book.
struct BookText {
    std::string_view Text; // converted document text (CP949, CR LF)
    const PrivateCharacters* Characters = nullptr; // its characters beyond CP949
    std::string Name; // its file's name as shown (UTF-8); names a joined text's chapter
    // The caller has no more use for the text: its memory goes back to the system as the book
    // takes it in, so that a large book is never held beside its whole text. It reads as zeros
    // afterwards.
    bool Disposable = false;
    // Authors' notes, converted alike, each closing the chapter that holds the text up to `End`.
    std::vector<NoteAt> Notes;
};

// What the user says of the book; what is not said comes from the names.
struct BookRequest {
    std::optional<std::string> Title; // UTF-8
    std::optional<std::string> Author;
    std::optional<CoverImage> Cover;
};

// Reads the cover image at `path`. Throws AppError for an unreadable file or one that is no JPEG,
// PNG or GIF image.
CoverImage ReadCover(const std::string& path);

// The date a book of the files at `paths` carries: SOURCE_DATE_EPOCH when set, else the newest
// modification time of those files, else now.
std::int64_t BookTime(const std::vector<std::string>& paths);

// The book of `texts`, as `archive`'s bytes. One text makes a book of its own titles; several
// are joined in order, each a chapter titled by its name's episode where it holds no titles of
// its own. Title and author, unless `request` gives them, come from `bookName` (a file name as
// shown, UTF-8; nothing: "Untitled"). The texts need to live only during the call.
std::string MakeBook(const std::vector<BookText>& texts, const std::optional<std::string>& bookName, std::int64_t time,
                     const BookRequest& request, ZipArchive& archive);

using NewArchive = std::function<std::unique_ptr<ZipArchive>()>;
// Called with each book as it is made: the volume it is, or nullptr for the whole, unsplit.
using VolumeWritten = std::function<void(const VolumeCut* volume, std::string book)>;

// The books of `texts` as MakeBook makes one, split by `plan` into volumes, each with its own
// cover, its title numbered ("제목 1권") and its place in the series in its metadata; each in an
// archive of its own. Where the plan cuts nothing, the one whole book.
void MakeVolumes(const std::vector<BookText>& texts, const std::optional<std::string>& bookName, std::int64_t time,
                 const BookRequest& request, const VolumePlan& plan, const NewArchive& newArchive,
                 const VolumeWritten& written);

} // namespace tessaline::books
