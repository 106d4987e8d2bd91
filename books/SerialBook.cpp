#include "books/SerialBook.h"

#include <algorithm>
#include <optional>

#include "system/LargePages.h"

namespace tessaline::books {
namespace {

// A short episode is converted into one buffer with the others: memory goes back to the system
// by whole large pages as the book takes its text in, and a short text alone fills none.
constexpr std::size_t kGatheredBelow = pages::kLargePage;

// A source's text whose holder has no more use for it, read front to back: its memory goes back
// behind the episodes converted, so that a joined file is not held whole beside its conversion.
class Behind {
public:
    explicit Behind(std::string_view text) : from_(text.data()) {}
    void GiveBackTo(const char* end) {
        if (end <= from_) return;
        pages::GiveBack(from_, end);
        from_ = std::max(from_, reinterpret_cast<const char*>(pages::LargePageDown(end)));
    }

private:
    const char* from_;
};

} // namespace

SerialBook ConvertSerial(const std::vector<SeriesSource>& sources,
                         const std::vector<const PrivateCharacters*>& characters, const SeriesOptions& options,
                         const std::function<PartConverter(std::string_view all)>& converterFor) {
    SerialBook book;
    book.Read = ReadSeries(sources, options);
    std::vector<SeriesEpisode>& episodes = book.Read.Episodes;
    // What the layout is learnt from: one source as it is; several, episodes spread over the
    // serial, as much as the layout analysis reads of a long text.
    constexpr std::size_t kLearntFrom = 4u << 20;
    std::string all;
    std::size_t total = 0;
    for (const SeriesEpisode& e : episodes) total += e.Story.size() + e.Note.size();
    if (sources.size() > 1) {
        const std::size_t step = total > kLearntFrom ? total / kLearntFrom + 1 : 1;
        for (std::size_t i = 0; i < episodes.size(); i += step) all.append(episodes[i].Story).append(episodes[i].Note);
    }
    const PartConverter convert = converterFor(sources.size() == 1 ? sources.front().Text : std::string_view(all));
    std::string().swap(all);

    auto keep = [&](std::string text) -> std::string& {
        book.Converted.push_back(std::make_unique<std::string>(std::move(text)));
        return *book.Converted.back();
    };
    auto converted = [&](std::string_view part) {
        std::string text(part);
        convert(text);
        return text;
    };
    std::vector<std::size_t> episodesOf(sources.size(), 0);
    std::vector<const char*> lastEnd(sources.size(), nullptr);
    std::vector<bool> inOrder(sources.size(), true);
    for (const SeriesEpisode& e : episodes) {
        ++episodesOf[e.Source];
        inOrder[e.Source] = inOrder[e.Source] && e.Story.data() >= lastEnd[e.Source];
        lastEnd[e.Source] = e.Story.data() + e.Story.size() + e.Note.size();
    }
    std::vector<std::optional<Behind>> behind(sources.size());
    for (std::size_t s = 0; s < sources.size(); ++s)
        if (sources[s].Owned && episodesOf[s] > 1 && inOrder[s]) behind[s].emplace(sources[s].Text);

    // One file of joined episodes stays one part, its notes closing their episodes' chapters.
    const bool joinedFile = sources.size() == 1 && episodes.size() > 1;
    auto ownString = [&](const SeriesEpisode& e) {
        return !joinedFile && (episodes.size() == 1 || e.Story.size() >= kGatheredBelow);
    };
    std::size_t gatheredTotal = 0;
    for (const SeriesEpisode& e : episodes)
        if (!ownString(e)) gatheredTotal += e.Story.size();
    std::unique_ptr<std::string> gathered;
    if (gatheredTotal > 0) {
        gathered = std::make_unique<std::string>();
        pages::ReserveLarge(*gathered, gatheredTotal + gatheredTotal / 8);
    }
    // Where each part's text stands in `gathered` (set once it is whole, as it grows), or none.
    struct Span {
        bool Gathered;
        std::size_t Begin, Size;
    };
    std::vector<Span> spans;
    std::size_t freed = 0; // bytes of sources' strings freed since the allocator last gave them back

    for (SeriesEpisode& e : episodes) {
        const bool own = ownString(e);
        std::string note = e.Note.empty() || options.LeaveNotesOut ? std::string() : converted(e.Note);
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
            if (behind[e.Source]) behind[e.Source]->GiveBackTo(e.Story.data() + e.Story.size() + e.Note.size());
        }
        if (joinedFile && !book.Parts.empty()) {
            if (!note.empty())
                book.Parts.front().Notes.push_back({gathered->size() + story.size(), keep(std::move(note))});
            gathered->append(story);
            spans.front().Size = gathered->size();
            continue;
        }
        BookText part{{}, characters[e.Source], e.File, true, {}};
        if (!note.empty()) part.Notes.push_back({story.size(), keep(std::move(note))});
        if (own) {
            part.Text = keep(std::move(story));
            spans.push_back({false, 0, 0});
        } else {
            spans.push_back({true, gathered->size(), story.size()});
            gathered->append(story);
            freed += story.capacity();
            std::string().swap(story);
            if (freed >= pages::kLargePage) {
                pages::GiveBackFreed();
                freed = 0;
            }
        }
        book.Parts.push_back(std::move(part));
    }
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i].Gathered) book.Parts[i].Text = std::string_view(*gathered).substr(spans[i].Begin, spans[i].Size);
    if (gathered) book.Converted.push_back(std::move(gathered));
    return book;
}

} // namespace tessaline::books
