// Guarded by tests/books/SeriesTest.cpp.
#include "books/Series.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "books/BookName.h"
#include "books/ChapterFinder.h"
#include "books/TitleShape.h"
#include "textfile/Cp949.h"

namespace tessaline::books {
namespace {

// Lines near an episode's edges that the site's lines are looked for among: a site writes a few
// lines before the title and after the story and notes.
constexpr std::size_t kEdgeLines = 8;
// How far into a numbered episode title its number stands at most ("[제 12화]", "EP.12").
constexpr std::size_t kNumberWithin = 24;
// An author's note is a short block: a longer one after a note's head is a chapter of its own.
constexpr std::size_t kLongestNote = 16;

bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    for (;;) {
        if (!s.empty() && IsBlankByte(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        else if (s.size() >= 2 && s.substr(0, 2) == "\xA1\xA1") // ideographic space
            s.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!s.empty() && IsBlankByte(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        else if (s.size() >= 2 && s.substr(s.size() - 2) == "\xA1\xA1")
            s.remove_suffix(2);
        else
            break;
    }
    return s;
}

// The lines of a text that are not blank (everything here passes over blank ones), by where they
// begin; a text may hold millions of lines, so their content (without the spaces at its edges)
// is read again where asked for, and where they begin takes four bytes a line, room for all
// taken at once: a text of a million short lines is not held twice over. A line longer than
// 4 GB is cut there (it is no title, and no site's line).
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {
        std::size_t breaks = 0;
        for (const char* at = text.data(); (at = static_cast<const char*>(
                                                 std::memchr(at, '\n', text.data() + text.size() - at)));
             ++at)
            ++breaks;
        begins_.reserve(breaks + 1);
        for (std::size_t at = 0; at < text.size();) {
            const auto [content, next] = Read(at);
            if (!content.empty()) {
                while ((static_cast<std::uint64_t>(at) >> 32) > past4G_.size()) past4G_.push_back(begins_.size());
                begins_.push_back(static_cast<std::uint32_t>(at));
            }
            at = next;
        }
    }
    std::size_t size() const { return begins_.size(); }
    std::size_t Begin(std::size_t i) const {
        const auto high = std::upper_bound(past4G_.begin(), past4G_.end(), i) - past4G_.begin();
        return static_cast<std::size_t>(begins_[i] + (static_cast<std::uint64_t>(high) << 32));
    }
    std::string_view Content(std::size_t i) const { return Read(Begin(i)).first; }

private:
    // The content of the line at `at`, and where the next begins.
    std::pair<std::string_view, std::size_t> Read(std::size_t at) const {
        // Document text breaks its lines with CR LF, and has no LF alone.
        const char* lf = static_cast<const char*>(std::memchr(text_.data() + at, '\n', text_.size() - at));
        std::size_t end = lf ? static_cast<std::size_t>(lf - text_.data()) : text_.size();
        const std::size_t next = lf ? end + 1 : end;
        if (lf && end > at && text_[end - 1] == '\r') --end;
        return {Trimmed(text_.substr(at, std::min<std::size_t>(end - at, UINT32_MAX))), next};
    }

    std::string_view text_;
    std::vector<std::uint32_t> begins_; // the low 32 bits of where each line begins
    std::vector<std::size_t> past4G_; // the first line beginning past each further 4 GB
};

// A line with its digits as one mark: "2021.03.05 조회 1,234" and "2021.04.11 조회 987" alike.
std::string DigitsAsOne(std::string_view content) {
    std::string key;
    for (std::size_t i = 0; i < content.size();) {
        const auto c = static_cast<unsigned char>(content[i]);
        const bool fullWidthDigit = c == 0xA3 && i + 1 < content.size() &&
                                    static_cast<unsigned char>(content[i + 1]) >= 0xB0 &&
                                    static_cast<unsigned char>(content[i + 1]) <= 0xB9;
        if ((c >= '0' && c <= '9') || fullWidthDigit) {
            key += '#';
            // One number: its digits, and the commas between them.
            while (i < content.size()) {
                const auto d = static_cast<unsigned char>(content[i]);
                if ((d >= '0' && d <= '9') || (d == ',' && i + 1 < content.size() && content[i + 1] >= '0' &&
                                               content[i + 1] <= '9'))
                    ++i;
                else if (d == 0xA3 && i + 1 < content.size() && static_cast<unsigned char>(content[i + 1]) >= 0xB0 &&
                         static_cast<unsigned char>(content[i + 1]) <= 0xB9)
                    i += 2;
                else
                    break;
            }
            continue;
        }
        const std::size_t size = c >= 0x81 && c <= 0xFE && i + 1 < content.size() ? 2 : 1;
        key.append(content.substr(i, size));
        i += size;
    }
    return key;
}

std::optional<TitleShape> ShapeOf(std::string_view content) {
    if (content.empty() || content.size() > 4 * kLongestTitle) return std::nullopt;
    return ReadTitleShape(LineCharacters(content));
}

// Whether `content` may hold a digit, which every number is made of: an ASCII one, or a full-width
// one (A3 B0 to A3 B9; read as bytes, so a syllable's trail byte A3 before a lead byte B0-B9
// counts too).
bool MayHoldDigit(std::string_view content) {
    for (std::size_t i = 0; i < content.size(); ++i) {
        const auto c = static_cast<unsigned char>(content[i]);
        if ((c >= '0' && c <= '9') || (c == 0xA3 && i + 1 < content.size() &&
                                       static_cast<unsigned char>(content[i + 1]) >= 0xB0 &&
                                       static_cast<unsigned char>(content[i + 1]) <= 0xB9))
            return true;
    }
    return false;
}

// An author's note's head: "작가의 말" in its brackets and dress ("[작가의 말]", "- 작가의 말 -",
// "<작가의 말>"), "후기", "작가 후기", "작가의 한마디"; or a line opening "ps." or "P.S.", which
// is a note itself.
enum class NoteHead { None, Head, Opening };
NoteHead NoteHeadOf(std::string_view content) {
    std::string lower;
    for (char c : content.substr(0, 5)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (std::string_view opening : {"p.s.", "p.s ", "ps.", "ps)", "ps:", "ps "})
        if (std::string_view(lower).starts_with(opening)) return NoteHead::Opening;
    if (content.size() > 40) return NoteHead::None;
    // The words alone: brackets, dashes, stars and spaces around them left out.
    std::string words;
    for (std::size_t i = 0; i < content.size();) {
        const auto c = static_cast<unsigned char>(content[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < content.size()) {
            const auto t = static_cast<unsigned char>(content[i + 1]);
            // Hangul syllables stay; the symbol rows (brackets, dashes, stars) go.
            if (c >= 0xB0 && c <= 0xC8) words.append(content.substr(i, 2));
            else if (!(c >= 0xA1 && c <= 0xAC))
                return NoteHead::None;
            (void)t;
            i += 2;
        } else {
            if ((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return NoteHead::None;
            ++i;
        }
    }
    for (std::string_view head : {"\xC0\xDB\xB0\xA1\xC0\xC7\xB8\xBB", // 작가의말
                                  "\xC8\xC4\xB1\xE2", // 후기
                                  "\xC0\xDB\xB0\xA1\xC8\xC4\xB1\xE2", // 작가후기
                                  "\xC0\xDB\xB0\xA1\xC0\xC7\xC7\xD1\xB8\xB6\xB5\xF0", // 작가의한마디
                                  "\xC0\xDB\xB0\xA1\xC4\xDA\xB8\xE0\xC6\xAE"}) // 작가코멘트
        if (words == head) return NoteHead::Head;
    return NoteHead::None;
}

// One episode's place in its source, before the site's lines are taken off.
struct Found {
    std::size_t Source;
    std::size_t First; // its first line
    std::size_t Title; // its title line, or First where it has none
    bool HasTitle;
    std::size_t Last; // after its last line
};

// The lines that open the episodes of one joined text: titles of the series most of its titles
// belong to, with numbers that mostly differ (one title said again and again is no series of
// episodes, and would make a million of them). None where there is no such series.
std::vector<std::size_t> EpisodeTitles(const Lines& lines) {
    // A text may hold a million titles: they are read again for each question rather than kept,
    // but a bit a line says where they stand after the first reading.
    std::vector<bool> titled(lines.size());
    bool found = false;
    auto forEachTitle = [&lines, &titled, &found](auto&& onTitle) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (found && !titled[i]) continue;
            // A numbered title shows its number early, and has a digit: most lines need no closer
            // look. (A3 is also a trail byte of many syllables; only a digit, ASCII or full width,
            // makes a number.)
            const std::string_view content = lines.Content(i);
            const std::string_view head = content.substr(0, kNumberWithin);
            if (!found && std::none_of(head.begin(), head.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                (head.find("\xA3") == std::string_view::npos || content.size() > 4 * kLongestTitle ||
                 !MayHoldDigit(content)))
                continue;
            const std::optional<TitleShape> shape = ShapeOf(content);
            if (shape && shape->Number >= 0 && shape->Rank == TitleRank::Episode) {
                titled[i] = true;
                onTitle(i, *shape);
            }
        }
        found = true;
    };
    // Each series in the order first seen: of two as common, the earlier opens the episodes.
    std::map<std::u32string, std::size_t> places;
    std::vector<std::size_t> counts;
    forEachTitle([&places, &counts](std::size_t, const TitleShape& shape) {
        const auto [place, fresh] = places.try_emplace(shape.Series, counts.size());
        if (fresh) counts.push_back(0);
        ++counts[place->second];
    });
    if (counts.empty()) return {};
    const auto commonestPlace = static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const std::u32string& series = std::find_if(places.begin(), places.end(), [commonestPlace](const auto& entry) {
        return entry.second == commonestPlace;
    })->first;

    std::set<std::int64_t> numbers;
    forEachTitle([&numbers, &series](std::size_t, const TitleShape& shape) {
        if (shape.Series == series) numbers.insert(shape.Number);
    });
    if (numbers.size() * 2 < counts[commonestPlace]) return {};

    std::vector<std::size_t> titles;
    titles.reserve(counts[commonestPlace]);
    forEachTitle([&titles, &series](std::size_t line, const TitleShape& shape) {
        if (shape.Series == series) titles.push_back(line);
    });
    return titles;
}

std::int64_t NumberOfName(std::string_view name) {
    const std::string episode = EpisodeOf(name);
    std::int64_t number = -1;
    for (std::size_t i = 0; i < episode.size(); ++i) {
        if (episode[i] < '0' || episode[i] > '9') continue;
        number = 0;
        while (i < episode.size() && episode[i] >= '0' && episode[i] <= '9' && number < (std::int64_t{1} << 40))
            number = number * 10 + (episode[i++] - '0');
        break;
    }
    return number;
}

// The text of a story without its spaces and line breaks, as a hash: two saves of one episode,
// converted alike or not, hash alike.
struct Ink {
    std::uint64_t Hash = 0xcbf29ce484222325ULL;
    std::size_t Length = 0;
    bool operator==(const Ink&) const = default;
};
Ink InkOf(std::string_view text) {
    Ink ink;
    for (char c : text)
        if (!IsBlankByte(static_cast<unsigned char>(c)) && c != '\r' && c != '\n') {
            ink.Hash = (ink.Hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
            ++ink.Length;
        }
    return ink;
}

} // namespace

Series ReadSeries(const std::vector<SeriesSource>& sources, const SeriesOptions& options) {
    std::vector<Lines> lines;
    for (const SeriesSource& source : sources) lines.emplace_back(source.Text);

    // The episodes: every file one, or a joined file cut at its episode titles.
    std::vector<Found> found;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const Lines& ls = lines[s];
        const std::vector<std::size_t> titles = sources.size() == 1 ? EpisodeTitles(ls) : std::vector<std::size_t>();
        if (titles.size() >= 2) {
            for (std::size_t t = 0; t < titles.size(); ++t)
                found.push_back({s, t == 0 ? 0 : titles[t], titles[t], true, t + 1 < titles.size() ? titles[t + 1] : ls.size()});
            continue;
        }
        // A file of one episode: its first title near its start.
        std::size_t title = 0, seen = 0;
        bool hasTitle = false;
        for (std::size_t i = 0; i < ls.size() && seen < kEdgeLines; ++i) {
            if (ls.Content(i).empty()) continue;
            ++seen;
            if (const auto shape = ShapeOf(ls.Content(i)); shape && shape->Rank != TitleRank::Named) {
                title = i;
                hasTitle = true;
                break;
            }
        }
        found.push_back({s, 0, title, hasTitle, ls.size()});
    }

    // The site's lines: lines at episodes' edges (before the title, and the last ones) that
    // recur, but for their digits, at the edges of two thirds of the episodes, and of two at
    // least; an episode saved twice counts once. A story's own lines that recur (a short reply,
    // a refrain) recur far less often, and never before the title.
    std::set<std::string> site;
    if (options.DropSiteLines && found.size() >= 2) {
        std::map<std::string, std::set<std::string>> edgeOf; // line -> the episodes at whose edges it stands
        std::set<std::string> episodes;
        for (const Found& e : found) {
            const Lines& ls = lines[e.Source];
            // An episode by its title, or where it has none, by its source.
            const std::string episode =
                e.HasTitle ? std::string(ls.Content(e.Title)) : "\n" + std::to_string(e.Source);
            episodes.insert(episode);
            std::set<std::string> atEdges;
            // A title ("제2장" above its first episode, "2부") is the book's, however often its
            // shape recurs.
            auto candidate = [&](std::string_view content) {
                if (!content.empty() && !ShapeOf(content)) atEdges.insert(DigitsAsOne(content));
            };
            for (std::size_t i = e.First; i < e.Title; ++i) candidate(ls.Content(i));
            std::size_t taken = 0;
            for (std::size_t i = e.Last; i > e.Title + 1 && taken < kEdgeLines; --i, ++taken)
                candidate(ls.Content(i - 1));
            for (const std::string& key : atEdges) edgeOf[key].insert(episode);
        }
        const std::size_t least = std::max<std::size_t>(2, (2 * episodes.size() + 2) / 3);
        for (const auto& [key, at] : edgeOf)
            if (at.size() >= least) site.insert(key);
    }

    Series series;
    std::map<std::string, std::size_t> droppedAt; // key -> index in series.Dropped
    auto drop = [&](std::string_view content) {
        const std::string key = DigitsAsOne(content);
        auto [it, fresh] = droppedAt.try_emplace(key, series.Dropped.size());
        if (fresh) series.Dropped.push_back({cp949::ToUtf8(content), 0});
        ++series.Dropped[it->second].Count;
    };
    auto isSite = [&](std::string_view content) { return !site.empty() && site.contains(DigitsAsOne(content)); };

    struct Placed {
        SeriesEpisode Episode;
        std::string_view Story; // its story as read, to tell two saves of it apart
        std::optional<Ink> Inked; // the story's ink, once it has been asked for
        NoteHead Head; // what opens its note
    };
    std::vector<Placed> placed;
    for (const Found& e : found) {
        const Lines& ls = lines[e.Source];
        const std::string_view text = sources[e.Source].Text;
        // Site lines come off the edges only, up to the first line that is not one.
        // Blank lines go with them, but only on the way to one.
        std::size_t first = e.First, last = e.Last;
        for (std::size_t probe = first; probe < e.Title && (ls.Content(probe).empty() || isSite(ls.Content(probe))); ++probe)
            if (!ls.Content(probe).empty()) {
                drop(ls.Content(probe));
                first = probe + 1;
            }
        const std::size_t floor = e.HasTitle ? e.Title + 1 : first;
        for (std::size_t probe = last; probe > floor && (ls.Content(probe - 1).empty() || isSite(ls.Content(probe - 1)));
             --probe)
            if (!ls.Content(probe - 1).empty()) {
                drop(ls.Content(probe - 1));
                last = probe - 1;
            }
        // The note: from the first note head among the episode's last lines to its end; never
        // the whole episode.
        std::size_t noteFrom = last;
        NoteHead head = NoteHead::None;
        if (options.SetNotesApart) {
            std::size_t lines = 0;
            for (std::size_t i = last; i > floor && lines < kLongestNote; --i) {
                if (ls.Content(i - 1).empty()) continue;
                ++lines;
                if (const NoteHead h = NoteHeadOf(ls.Content(i - 1)); h != NoteHead::None) {
                    noteFrom = i - 1;
                    head = h;
                }
            }
            // Story must stand above it.
            bool storyAbove = false;
            for (std::size_t i = floor; i < noteFrom && !storyAbove; ++i) storyAbove = !ls.Content(i).empty();
            if (!storyAbove) noteFrom = last;
        }
        SeriesEpisode episode;
        episode.Source = e.Source;
        episode.File = sources[e.Source].Name;
        if (e.HasTitle) {
            episode.Title = cp949::ToUtf8(ls.Content(e.Title));
            if (const auto shape = ShapeOf(ls.Content(e.Title))) episode.Number = shape->Number;
        } else {
            episode.Title = EpisodeOf(episode.File);
        }
        if (episode.Number < 0 && sources.size() > 1) episode.Number = NumberOfName(episode.File);
        // What stands between the site's head and the title (a preface of the file's own) stays.
        auto at = [&](std::size_t line) { return line < ls.size() ? ls.Begin(line) : text.size(); };
        const std::size_t begin = at(first), storyEnd = std::max(begin, at(noteFrom)), noteEnd = at(last);
        episode.Story = text.substr(begin, storyEnd - begin);
        if (noteFrom < last) {
            episode.Note = text.substr(storyEnd, noteEnd - storyEnd);
            ++series.Notes;
        }
        placed.push_back({std::move(episode), text.substr(begin, storyEnd - begin), std::nullopt, head});
    }
    // One note under a head, closing the last episode: the book's last chapter, not a note.
    if (series.Notes == 1 && !placed.empty() && placed.back().Head == NoteHead::Head) {
        SeriesEpisode& last = placed.back().Episode;
        last.Story = std::string_view(last.Story.data(), last.Story.size() + last.Note.size());
        last.Note = {};
        series.Notes = 0;
    }

    // Copies: the same number and the same story. Numbers told twice with other stories
    // start again (volumes, parts): then the given order stands, and nothing is missing.
    // A story's ink is read only where its number is told twice: most never are.
    auto inkOf = [&placed](std::size_t i) -> const Ink& {
        if (!placed[i].Inked) placed[i].Inked = InkOf(placed[i].Story);
        return *placed[i].Inked;
    };
    std::map<std::int64_t, std::vector<std::size_t>> byNumber; // episodes of each number, copies left out
    std::set<std::int64_t> copied, retold;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const std::int64_t n = placed[i].Episode.Number;
        if (n >= 0) {
            std::vector<std::size_t>& same = byNumber[n];
            if (std::any_of(same.begin(), same.end(), [&](std::size_t j) { return inkOf(j) == inkOf(i); })) {
                copied.insert(n);
                if (!placed[i].Episode.Note.empty()) --series.Notes;
                continue;
            }
            if (!same.empty()) retold.insert(n);
            same.push_back(i);
        }
        kept.push_back(i);
    }
    // Files come in any order: by number, an episode without one after the one before it. One
    // joined file keeps its own.
    const bool restarts = !retold.empty();
    if (sources.size() > 1 && !restarts) {
        std::vector<std::pair<std::int64_t, std::size_t>> order;
        std::int64_t previous = -1;
        for (std::size_t i : kept) {
            if (placed[i].Episode.Number >= 0) previous = placed[i].Episode.Number;
            order.emplace_back(previous, i);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < order.size(); ++k) kept[k] = order[k].second;
    }
    for (std::size_t i : kept) series.Episodes.push_back(std::move(placed[i].Episode));
    series.Duplicates.assign(copied.begin(), copied.end());
    if (!restarts && byNumber.size() >= 2)
        for (std::int64_t n = byNumber.begin()->first + 1; n < byNumber.rbegin()->first; ++n)
            if (!byNumber.contains(n)) series.Missing.push_back(n);
    return series;
}

std::string SeriesSummary(const Series& series) {
    std::string summary;
    // A sentence, not a list: the first few numbers, and how many more.
    auto list = [](const std::vector<std::int64_t>& numbers) {
        constexpr std::size_t kNamed = 10;
        std::string text;
        for (std::size_t i = 0; i < numbers.size() && i < kNamed; ++i)
            text += (text.empty() ? "" : ", ") + std::to_string(numbers[i]) + "화";
        if (numbers.size() > kNamed) text += " 외 " + std::to_string(numbers.size() - kNamed) + "개";
        return text;
    };
    if (!series.Missing.empty()) summary = list(series.Missing) + " 없음";
    if (!series.Duplicates.empty())
        summary += (summary.empty() ? "" : "; ") + list(series.Duplicates) + " 두 번 — 한 번만 넣음";
    return summary;
}

} // namespace tessaline::books
