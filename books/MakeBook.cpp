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

CoverImage ReadCover(const std::string& path) {
    std::string bytes = files::ReadAll(path);
    std::optional<std::string> type = ImageMediaType(bytes);
    if (!type) throw AppError("Cannot use \"%s\" as a cover. It is no JPEG, PNG or GIF image", {utf8::Visible(path)});
    return {std::move(bytes), std::move(*type)};
}

std::int64_t BookTime(const std::vector<std::string>& paths) {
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
    return newest.value_or(static_cast<std::int64_t>(std::time(nullptr)));
}

std::string MakeBook(const std::vector<BookText>& texts, const std::optional<std::string>& bookName, std::int64_t time,
                     const BookRequest& request, ZipArchive& archive) {
    const bool joined = texts.size() > 1;
    std::vector<Chapter> chapters;
    for (const BookText& text : texts) {
        std::optional<std::string> untitled;
        if (joined) untitled = EpisodeOf(text.Name);
        const std::size_t first = chapters.size();
        AddChapters(chapters, text.Text, *text.Characters, untitled);
        // A note closes the last chapter that begins before its end.
        for (const NoteAt& note : text.Notes) {
            std::size_t at = chapters.size();
            while (at > first + 1 &&
                   static_cast<std::size_t>(chapters[at - 1].Body.data() - text.Text.data()) >= note.End)
                --at;
            if (at > first) chapters[at - 1].Note = note.Text;
        }
    }
    const TitleAndAuthor fromName = bookName ? TitleAndAuthorOf(*bookName) : TitleAndAuthor{"Untitled", ""};
    BookInfo info;
    info.Title = request.Title.value_or(fromName.Title);
    info.Author = request.Author.value_or(fromName.Author);
    info.Time = time;
    info.Cover = request.Cover;
    // Deflated UTF-8 with its markup stays well under twice the CP949 text.
    std::size_t expected = (1u << 20) + (info.Cover ? info.Cover->Bytes.size() : 0);
    for (const BookText& text : texts) expected += 2 * text.Text.size();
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
            if (!stretch || text.Text.data() != stretchEnd) stretch = text.Text.data();
            stretchEnd = text.Text.data() + text.Text.size();
            const auto begin = reinterpret_cast<std::uintptr_t>(text.Text.data());
            if (at >= begin && at + body.size() <= begin + text.Text.size())
                pages::GiveBack(stretch, body.data() + body.size());
        }
    };
    return WriteEpub(chapters, info, archive, giveBack);
}

} // namespace tessaline::books
