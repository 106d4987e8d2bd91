#include "books/SerialBook.h"

namespace tessaline::books {

SerialBook ConvertSerial(const std::vector<SeriesSource>& sources,
                         const std::vector<const PrivateCharacters*>& characters, const SeriesOptions& options,
                         const std::function<PartConverter(std::string_view all)>& converterFor) {
    SerialBook book;
    book.Read = ReadSeries(sources, options);
    // What the layout is learnt from: one source as it is; several, episodes spread over the
    // serial, as much as the layout analysis reads of a long text.
    constexpr std::size_t kLearntFrom = 4u << 20;
    std::string all;
    std::size_t total = 0;
    for (const SeriesEpisode& e : book.Read.Episodes) total += e.Story.size() + e.Note.size();
    if (sources.size() > 1) {
        const std::size_t step = total > kLearntFrom ? total / kLearntFrom + 1 : 1;
        for (std::size_t i = 0; i < book.Read.Episodes.size(); i += step)
            all.append(book.Read.Episodes[i].Story).append(book.Read.Episodes[i].Note);
    }
    const PartConverter convert = converterFor(sources.size() == 1 ? sources.front().Text : std::string_view(all));
    std::string().swap(all);

    auto keep = [&](std::string text) -> std::string& {
        book.Converted.push_back(std::make_unique<std::string>(std::move(text)));
        return *book.Converted.back();
    };
    std::vector<std::size_t> episodesOf(sources.size(), 0);
    for (const SeriesEpisode& e : book.Read.Episodes) ++episodesOf[e.Source];
    auto converted = [&](std::string_view part) {
        std::string text(part);
        convert(text);
        return text;
    };
    for (SeriesEpisode& e : book.Read.Episodes) {
        const bool joinedFile = sources.size() == 1 && !book.Parts.empty();
        std::string note = e.Note.empty() ? std::string() : converted(e.Note);
        std::string story;
        if (std::string* owned = sources[e.Source].Owned; owned && episodesOf[e.Source] == 1) {
            // The story is a part of the source's string: cut to it where it stands (measured
            // before the move, which copies a short string elsewhere).
            const std::size_t begin = static_cast<std::size_t>(e.Story.data() - owned->data());
            const std::size_t size = e.Story.size();
            story = std::move(*owned);
            story.resize(begin + size);
            story.erase(0, begin);
            e.Story = e.Note = {};
            convert(story);
        } else {
            story = converted(e.Story);
        }
        if (!joinedFile && sources.size() == 1) story.reserve(total + total / 8);
        if (joinedFile) {
            // The parts point into the one text, which grows: they are set once it is whole.
            std::string& whole = *book.Converted.front();
            if (!note.empty()) book.Parts.front().Notes.push_back({whole.size() + story.size(), keep(std::move(note))});
            whole += story;
            continue;
        }
        const std::size_t end = story.size();
        BookText part{keep(std::move(story)), characters[e.Source], e.File, true, {}};
        if (!note.empty()) part.Notes.push_back({end, keep(std::move(note))});
        book.Parts.push_back(std::move(part));
    }
    if (sources.size() == 1 && !book.Parts.empty()) book.Parts.front().Text = *book.Converted.front();
    return book;
}

} // namespace tessaline::books
