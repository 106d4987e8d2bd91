/*
 * Cuts a serial's chapters into books. CutVolumes keeps only listed chapters, reading each one's
 * level and title shape, and takes those at the deepest level as episodes. It then picks start
 * positions: either the level-1 titles ranked as volume or part, or every `plan.Size`-th episode,
 * pulled back over the part titles just before it. With fewer than two starts it returns one cut
 * over everything. Otherwise each cut runs from its start's chapter to the next start's and is
 * labelled with its episode numbers by EpisodeRange. VolumePath and VolumeTitle turn a cut into
 * names.
 */
#include "books/Volumes.h"

#include <algorithm>
#include <optional>

#include "books/TitleShape.h"
#include "system/Utf8.h"

namespace tessaline::books {
namespace {

// A listed chapter as the cutting sees it.
struct Listed {
    std::size_t Index; // in the chapters
    int Level;
    std::optional<TitleShape> Shape;
};

// "1-100화", from the numbers of the episodes [begin, end) of `episodes`; empty where they say none.
std::string EpisodeRange(const std::vector<const Listed*>& episodes, std::size_t begin, std::size_t end) {
    // Episodes without a shape or with a negative number are skipped. The unit comes from the
    // first numbered episode only: episodes 1화 to 100화 give "1-100화".
    std::optional<std::int64_t> first, last;
    std::u32string unit;
    for (std::size_t i = begin; i < end; ++i) {
        const auto& shape = episodes[i]->Shape;
        if (!shape || shape->Number < 0) continue;
        if (!first) {
            first = shape->Number;
            unit = shape->Series;
        }
        last = shape->Number;
    }
    if (!first) return {};
    std::string range = std::to_string(*first);
    // A single numbered episode gives a lone number, "7화" rather than "7-7화".
    if (*last != *first) range += "-" + std::to_string(*last);
    // A Hangul unit names the episodes ("화", "회", "장"); others ("EP", "#") say nothing alone.
    if (unit.size() == 1 && unit[0] >= 0xAC00 && unit[0] <= 0xD7A3) utf8::Append(unit[0], range);
    return range;
}

} // namespace

std::vector<VolumeCut> CutVolumes(const std::vector<Chapter>& chapters, const VolumePlan& plan) {
    std::vector<Listed> listed;
    // `deepest` is the greatest level among the listed chapters, or 1 where none is listed.
    int deepest = 1;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        if (!chapters[i].Listed) continue;
        listed.push_back({i, chapters[i].Level, ReadTitleShape(utf8::CodePoints(chapters[i].Title))});
        deepest = std::max(deepest, chapters[i].Level);
    }
    // These point into `listed`, which does not grow after this, so the pointers stay valid.
    std::vector<const Listed*> episodes;
    for (const Listed& l : listed)
        if (l.Level == deepest) episodes.push_back(&l);

    // Each book begins at a listed chapter (its first cut at the whole book's start).
    std::vector<std::size_t> starts; // positions in `listed`
    if (plan.Split == VolumeSplit::Parts) {
        for (std::size_t at = 0; at < listed.size(); ++at) {
            const Listed& l = listed[at];
            if (l.Level == 1 && l.Shape && (l.Shape->Rank == TitleRank::Volume || l.Shape->Rank == TitleRank::Part))
                starts.push_back(at);
        }
    } else if (plan.Split == VolumeSplit::Size && plan.Size > 0) {
        std::size_t counted = 0;
        for (std::size_t at = 0; at < listed.size(); ++at) {
            if (listed[at].Level != deepest) continue;
            // The 1st, (Size+1)th, (2·Size+1)th episode each start a book: with Size 100, episodes
            // 1, 101 and 201.
            if (counted++ % plan.Size != 0) continue;
            // A part's title stands with the episodes under it.
            std::size_t start = at;
            // Walks back over shallower titles directly before the episode, but never onto or
            // before the previous start, so the starts stay strictly increasing.
            while (start > 0 && listed[start - 1].Level < deepest &&
                   (starts.empty() || start - 1 > starts.back()))
                --start;
            starts.push_back(start);
        }
    }
    // A single part, or 80 episodes with Size 100, gives one cut [0, chapters.size()) numbered 1
    // with empty Episodes.
    if (starts.size() < 2) {
        std::vector<VolumeCut> whole(1);
        whole.front().End = chapters.size();
        return whole;
    }
    std::vector<VolumeCut> cuts;
    for (std::size_t v = 0; v < starts.size(); ++v) {
        VolumeCut cut;
        cut.Number = v + 1;
        // The first cut begins at chapter 0 rather than at its start, so text before the first
        // title goes to book 1. The last cut ends at the last chapter.
        cut.Begin = v == 0 ? 0 : listed[starts[v]].Index;
        cut.End = v + 1 < starts.size() ? listed[starts[v + 1]].Index : chapters.size();
        const auto inside = [&](const Listed* e) { return e->Index >= cut.Begin && e->Index < cut.End; };
        // Episodes are in chapter order, so those inside a cut form one run: the first inside, up
        // to the first after it that is not.
        const auto firstEpisode = std::find_if(episodes.begin(), episodes.end(), inside);
        const auto endEpisode = std::find_if(firstEpisode, episodes.end(), [&](const Listed* e) { return !inside(e); });
        cut.Episodes = EpisodeRange(episodes, static_cast<std::size_t>(firstEpisode - episodes.begin()),
                                    static_cast<std::size_t>(endEpisode - episodes.begin()));
        cuts.push_back(std::move(cut));
    }
    return cuts;
}

std::string VolumeTitle(const std::string& title, const VolumeCut& cut) {
    return title + " " + std::to_string(cut.Number) + "권";
}

// The extension is dropped only where the last dot follows the last slash, so "x.d/book" keeps its
// whole name. For "a/제목.epub", cut 2 with "101-200화" gives "a/제목 2권 (101-200화).epub".
std::string VolumePath(std::string_view path, const VolumeCut& cut) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const std::string_view stem = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
                                      ? path.substr(0, dot)
                                      : path;
    std::string name = VolumeTitle(std::string(stem), cut);
    if (!cut.Episodes.empty()) name += " (" + cut.Episodes + ")";
    return name + ".epub";
}

} // namespace tessaline::books
