/*
 * Turns converted texts into one EPUB or a series of volumes. ChaptersOf splits each text into
 * chapters and hangs its author's notes on them, and InfoOf takes title, author, time and cover
 * from the request, else from the book's name. Written sets the archive's expected size and gives
 * WriteEpub a callback that returns the memory of disposable texts once their pages are in the
 * archive. MakeVolumes cuts those chapters by the plan and writes each volume into a new archive.
 */
#include "books/MakeBook.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <ctime>

#include "books/BookName.h"
#include "system/AppError.h"
#include "system/Files.h"
#include "system/LargePages.h"
#include "system/Utf8.h"

namespace tessaline::books {

// Only data that ImageMediaType recognizes is taken; its media type goes with the bytes.
CoverImage ReadCover(const std::string& path) {
    std::string bytes = files::ReadAll(path);
    std::optional<std::string> type = ImageMediaType(bytes);
    if (!type) throw AppError("Cannot use \"%s\" as a cover. It is no JPEG, PNG or GIF image", {utf8::Visible(path)});
    return {std::move(bytes), std::move(*type)};
}

std::int64_t BookTime(const std::vector<std::string>& paths) {
    // SOURCE_DATE_EPOCH wins only when all of it is a non-negative whole number: "12x" stops
    // from_chars before the end and is passed over.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        std::int64_t seconds = 0;
        const char* end = epoch + std::char_traits<char>::length(epoch);
        const auto [at, error] = std::from_chars(epoch, end, seconds);
        if (error == std::errc() && at == end && seconds >= 0) return seconds;
    }
    std::optional<std::int64_t> newest;
    for (const std::string& path : paths)
        if (const auto identity = files::IdentityOf(path))
            newest = std::max(newest.value_or(identity->ModifiedSeconds), identity->ModifiedSeconds);
    // With no readable path, the current time.
    return newest.value_or(static_cast<std::int64_t>(std::time(nullptr)));
}

namespace {

std::vector<Chapter> ChaptersOf(const std::vector<BookText>& texts) {
    // Only when texts are joined does a text without titles become one chapter named by its
    // episode.
    const bool joined = texts.size() > 1;
    std::vector<Chapter> chapters;
    for (const BookText& text : texts) {
        std::optional<std::string> untitled;
        if (joined) untitled = EpisodeOf(text.Name);
        const std::size_t first = chapters.size();
        AddChapters(chapters, text.Text, *text.Characters, untitled);
        // A note closes the last chapter that begins before its end.
        for (const NoteAt& note : text.Notes) {
            // Walks back from this text's last chapter past every chapter that begins at or after
            // the note's end, never past the text's first chapter. Chapters at offsets 0, 500 and
            // 900 with a note ending at 700: the one at 500 gets the note.
            std::size_t at = chapters.size();
            while (at > first + 1 &&
                   static_cast<std::size_t>(chapters[at - 1].Body.data() - text.Text.data()) >= note.End)
                --at;
            // A text that added no chapters keeps no note.
            if (at > first) chapters[at - 1].Note = note.Text;
        }
    }
    return chapters;
}

BookInfo InfoOf(const std::optional<std::string>& bookName, std::int64_t time, const BookRequest& request) {
    const TitleAndAuthor fromName = bookName ? TitleAndAuthorOf(*bookName) : TitleAndAuthor{"Untitled", ""};
    BookInfo info;
    info.Title = request.Title.value_or(fromName.Title);
    info.Author = request.Author.value_or(fromName.Author);
    info.Time = time;
    info.Cover = request.Cover;
    return info;
}

// Writes `chapters` as one book, giving the memory of `texts` that are disposable back as its
// pages are written.
std::string Written(const std::vector<Chapter>& chapters, const std::vector<BookText>& texts, const BookInfo& info,
                    ZipArchive& archive) {
    // Deflated UTF-8 with its markup stays well under twice the CP949 text.
    std::size_t expected = (1u << 20) + (info.Cover ? info.Cover->Bytes.size() : 0);
    // Plus 1 MiB and the cover, twice every body and note.
    for (const Chapter& chapter : chapters) expected += 2 * (chapter.Body.size() + chapter.Note.size());
    archive.Expect(expected);
    const PageWritten giveBack = [&texts](std::string_view body) {
        const auto at = reinterpret_cast<std::uintptr_t>(body.data());
        // Disposable texts that follow one another in memory (a serial's short episodes converted
        // into one buffer) go back as one: a short text alone fills no large page.
        const char* stretch = nullptr;
        const char* stretchEnd = nullptr;
        for (const BookText& text : texts) {
            if (!text.Disposable) {
                stretch = nullptr;
                continue;
            }
            // A stretch restarts after a non-disposable text or a gap in memory, so it only spans
            // texts that lie end to end.
            if (!stretch || text.Text.data() != stretchEnd) stretch = text.Text.data();
            stretchEnd = text.Text.data() + text.Text.size();
            const auto begin = reinterpret_cast<std::uintptr_t>(text.Text.data());
            // A page wholly inside a disposable text frees everything from its stretch's start up
            // to the page's end.
            if (at >= begin && at + body.size() <= begin + text.Text.size())
                pages::GiveBack(stretch, body.data() + body.size());
        }
    };
    return WriteEpub(chapters, info, archive, giveBack);
}

} // namespace

std::string MakeBook(const std::vector<BookText>& texts, const std::optional<std::string>& bookName, std::int64_t time,
                     const BookRequest& request, ZipArchive& archive) {
    return Written(ChaptersOf(texts), texts, InfoOf(bookName, time, request), archive);
}

void MakeVolumes(const std::vector<BookText>& texts, const std::optional<std::string>& bookName, std::int64_t time,
                 const BookRequest& request, const VolumePlan& plan, const NewArchive& newArchive,
                 const VolumeWritten& written) {
    const std::vector<Chapter> chapters = ChaptersOf(texts);
    const BookInfo whole = InfoOf(bookName, time, request);
    const std::vector<VolumeCut> cuts = CutVolumes(chapters, plan);
    // A single cut is the whole book: no series, the title unchanged, and a null cut for the
    // callback.
    if (cuts.size() == 1) {
        written(nullptr, Written(chapters, texts, whole, *newArchive()));
        return;
    }
    for (const VolumeCut& cut : cuts) {
        BookInfo info = whole;
        info.Title = VolumeTitle(whole.Title, cut);
        info.Collection = BookCollection{whole.Title, cut.Number};
        // The copied chapters still view the same texts, so `texts` must outlive each volume's
        // writing.
        const std::vector<Chapter> part(chapters.begin() + static_cast<std::ptrdiff_t>(cut.Begin),
                                        chapters.begin() + static_cast<std::ptrdiff_t>(cut.End));
        written(&cut, Written(part, texts, info, *newArchive()));
    }
}

} // namespace tessaline::books
