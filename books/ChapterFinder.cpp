#include "books/ChapterFinder.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "books/TextLines.h"
#include "books/TitleShape.h"
#include "system/Beside.h"
#include "textfile/Cp949.h"

namespace tessaline::books {
namespace {

struct Candidate {
    std::size_t Begin;
    std::size_t End;
    TitleShape Shape;
};

// A title line is short; a longer line is not looked at.
constexpr std::size_t kLongestLineBytes = 200;

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// Whether a line holds more characters than any title between its first and last one that is
// no space (the ideographic space counted as one): read from the bytes, so that the many long
// lines of a book are never decoded.
bool LongerThanTitles(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t characters = 0, first = 0, last = 0;
    bool seen = false;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const bool pair = cp949::IsLeadByte(p[i]) && i + 1 < text.size();
        const bool space = pair ? p[i] == 0xA1 && p[i + 1] == 0xA1 : IsBlankByte(static_cast<char>(p[i]));
        if (!space) {
            if (!seen) first = characters;
            seen = true;
            last = characters;
            if (last - first >= kLongestTitle) return true;
        }
        i += pair ? 2 : 1;
    }
    return false;
}

bool SameLine(std::string_view text, const Candidate& candidate, std::string_view line) {
    return text.substr(candidate.Begin, candidate.End - candidate.Begin) == line;
}

// The candidates among the lines that start in [begin, stop). A title line said again with no
// other between (the site's "1화" above the author's own) is its first time only: an again is
// never a chapter, and a line said a million times costs no more than once.
std::vector<Candidate> CandidatesBetween(std::string_view text, std::size_t begin, std::size_t stop) {
    std::vector<Candidate> found;
    std::u32string characters;
    while (begin < stop) {
        const TextLine whole = LineAt(text, begin);
        const std::size_t next = whole.End;
        std::size_t end = begin + whole.Text.size();
        std::size_t first = begin;
        while (first < end && IsBlankByte(text[first])) ++first;
        while (end > first && IsBlankByte(text[end - 1])) --end;
        const std::string_view line = text.substr(first, end - first);
        if (end > first && end - first <= kLongestLineBytes && !LongerThanTitles(line) &&
            !(!found.empty() && SameLine(text, found.back(), line))) {
            if (auto shape = ReadTitleShape(LineCharacters(line, characters)))
                found.push_back({first, end, std::move(*shape)});
        }
        begin = next;
    }
    return found;
}

// Every line is judged by itself, so a large book's two halves are read on two cores.
std::vector<Candidate> Candidates(std::string_view text) {
    const std::size_t half = HalfAfterLineBreak(text);
    if (half == 0) return CandidatesBetween(text, 0, text.size());
    std::vector<Candidate> first, second;
    RunBeside([&] { second = CandidatesBetween(text, half, text.size()); },
              [&] { first = CandidatesBetween(text, 0, half); });
    // A line said again across the cut counts once, as in one walk.
    const auto titleOf = [text](const Candidate& c) { return text.substr(c.Begin, c.End - c.Begin); };
    const bool again = !first.empty() && !second.empty() && SameLine(text, first.back(), titleOf(second.front()));
    first.insert(first.end(), std::make_move_iterator(second.begin() + again), std::make_move_iterator(second.end()));
    return first;
}

// What one step between two titles of a series costs: nothing when the number goes up by one.
double StepCost(std::int64_t from, std::int64_t to) {
    const std::int64_t step = to - from;
    if (step == 1) return 0.0;
    if (step > 1) return 0.4 + 0.02 * static_cast<double>(std::min<std::int64_t>(step, 50));
    // Numbering starts again, as under a new part; the same number again never does, or a line
    // said a million times would be a million chapters.
    if (to <= 1 && step != 0) return 0.3;
    return 1.5; // a repeat or a step back
}

// The dress most members of a series wear, and whether any wears another.
struct Dresses {
    std::u32string Usual;
    bool Several = false;
};

Dresses DressesOf(const std::vector<const Candidate*>& members) {
    std::map<std::u32string, std::size_t> counts;
    for (const Candidate* m : members) ++counts[m->Shape.Dress];
    const auto usual =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return {usual == counts.end() ? std::u32string() : usual->first, counts.size() > 1};
}

// Chooses which members of one series are titles: the chain that keeps the most members for the
// fewest broken steps. Members dressed as most of the series are worth more.
std::vector<std::size_t> BestChain(const std::vector<const Candidate*>& members) {
    const std::u32string usual = DressesOf(members).Usual;

    constexpr std::size_t kLookBack = 64;
    const std::size_t n = members.size();
    std::vector<double> best(n);
    std::vector<std::size_t> from(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        const double worth = members[i]->Shape.Dress == usual ? 1.0 : 0.6;
        best[i] = worth;
        for (std::size_t j = i > kLookBack ? i - kLookBack : 0; j < i; ++j) {
            const double value = best[j] - StepCost(members[j]->Shape.Number, members[i]->Shape.Number) + worth;
            if (value > best[i]) {
                best[i] = value;
                from[i] = j;
            }
        }
    }
    std::size_t last = static_cast<std::size_t>(std::max_element(best.begin(), best.end()) - best.begin());
    std::vector<std::size_t> chain;
    if (best[last] < 1.0) return chain;
    for (std::size_t at = last; at != n; at = from[at]) chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Whether only blank lines, and at most one short line that is no sentence (a part's
// subtitle), stand in [from, to).
bool NothingButASubtitleBetween(std::string_view text, std::size_t from, std::size_t to) {
    constexpr std::size_t kSubtitleBytes = 40;
    std::size_t lines = 0;
    std::u32string characters;
    const std::string_view upTo = text.substr(0, to);
    for (std::size_t at = from; at < to;) {
        const TextLine line = LineAt(upTo, at);
        if (line.Text.find_first_not_of(" \t\r") != std::string_view::npos &&
            (++lines > 1 || line.Text.size() > kSubtitleBytes ||
             SentenceEndOf(LineCharacters(line.Text, characters)) != SentenceEnd::None))
            return false;
        at = line.End;
    }
    return true;
}

// The members of one series that may be its titles: those dressed as most of them, and any
// other whose number fills a gap between theirs. A series dressed otherwise whose numbers run
// beside the main one's (a quoted text's own "제2장" between this book's "2장" and "3장") is
// prose of the book, not its outline.
std::vector<const Candidate*> AlikeMembers(const std::vector<const Candidate*>& members) {
    const Dresses dresses = DressesOf(members);
    if (!dresses.Several) return members;
    const std::u32string& usual = dresses.Usual;
    std::vector<const Candidate*> main;
    for (const Candidate* m : members)
        if (m->Shape.Dress == usual) main.push_back(m);
    std::vector<const Candidate*> kept;
    std::size_t next = 0; // the first main member after the one looked at
    for (const Candidate* m : members) {
        if (m->Shape.Dress == usual) {
            kept.push_back(m);
            ++next;
            continue;
        }
        const std::int64_t n = m->Shape.Number;
        const bool afterPrevious = next == 0 || main[next - 1]->Shape.Number < n;
        const bool beforeNext = next == main.size() || n < main[next]->Shape.Number;
        if (afterPrevious && beforeNext) kept.push_back(m);
    }
    return kept;
}

} // namespace

std::u32string_view LineCharacters(std::string_view text, std::u32string& buffer) {
    // Written by index into a buffer kept between lines: most of a book's lines are read here.
    if (buffer.size() < text.size()) buffer.resize(text.size());
    const cp949::CharacterTable& table = cp949::Characters();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++count) {
        if (cp949::IsLeadByte(p[i]) && i + 1 < size) {
            const char16_t c = table[static_cast<std::uint16_t>(p[i] << 8 | p[i + 1])];
            buffer[count] = c != 0 ? static_cast<char32_t>(c) : U'\uFFFD';
            i += 2;
        } else {
            buffer[count] = p[i] < 0x80 ? static_cast<char32_t>(p[i]) : U'\uFFFD';
            ++i;
        }
    }
    return std::u32string_view(buffer.data(), count);
}

std::u32string LineCharacters(std::string_view text) {
    std::u32string buffer;
    buffer.resize(LineCharacters(text, buffer).size());
    return buffer;
}

std::vector<Heading> FindChapters(std::string_view text) {
    const std::vector<Candidate> candidates = Candidates(text);

    std::map<std::pair<TitleRank, std::u32string>, std::vector<const Candidate*>> series;
    std::vector<const Candidate*> named;
    for (const Candidate& c : candidates) {
        if (c.Shape.Rank == TitleRank::Named)
            named.push_back(&c);
        else
            series[{c.Shape.Rank, c.Shape.Series}].push_back(&c);
    }

    struct Kept {
        TitleRank Rank;
        std::vector<const Candidate*> Titles;
    };
    std::vector<Kept> kept;
    std::size_t largest = 0;
    for (auto& [key, members] : series) {
        Kept k{key.first, {}};
        const std::vector<const Candidate*> alike = AlikeMembers(members);
        for (std::size_t at : BestChain(alike)) k.Titles.push_back(alike[at]);
        if (!k.Titles.empty()) {
            largest = std::max(largest, k.Titles.size());
            kept.push_back(std::move(k));
        }
    }
    if (kept.empty() && named.empty()) return {};

    // A series of a few titles beside a long one of the same or a lower rung is prose that
    // happens to look like titles; a higher rung may be rare (one "1권" above many episodes).
    TitleRank mainRank = TitleRank::Named;
    for (const Kept& k : kept)
        if (k.Titles.size() == largest) mainRank = std::min(mainRank, k.Rank);
    std::erase_if(kept, [&](const Kept& k) {
        return k.Titles.size() < largest && k.Rank >= mainRank && k.Titles.size() < std::max<std::size_t>(3, largest / 10);
    });

    // Two series of one rung that alternate through the book (a quoted text's own "제2장"
    // among this book's "Chapter 2", "Chapter 3") are not both its outline: the larger stays.
    // One that follows the other (a book that changed its titles' style) is no alternation.
    auto alternations = [](const Kept& a, const Kept& b) {
        std::size_t changes = 0, i = 0, j = 0;
        int last = -1;
        while (i < a.Titles.size() || j < b.Titles.size()) {
            const bool fromA = j == b.Titles.size() || (i < a.Titles.size() && a.Titles[i]->Begin < b.Titles[j]->Begin);
            const int side = fromA ? 0 : 1;
            if (last >= 0 && side != last) ++changes;
            last = side;
            fromA ? ++i : ++j;
        }
        return changes;
    };
    std::vector<bool> beside(kept.size(), false);
    for (std::size_t a = 0; a < kept.size(); ++a)
        for (std::size_t b = 0; b < kept.size(); ++b) {
            if (a == b || kept[a].Rank != kept[b].Rank) continue;
            const bool smaller = kept[a].Titles.size() < kept[b].Titles.size() ||
                                 (kept[a].Titles.size() == kept[b].Titles.size() &&
                                  kept[a].Titles.front()->Begin > kept[b].Titles.front()->Begin);
            if (smaller && alternations(kept[a], kept[b]) >= kept[a].Titles.size()) beside[a] = true;
        }
    for (std::size_t a = kept.size(); a-- > 0;)
        if (beside[a]) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(a));

    // A part or chapter above episodes opens with one of them; a higher series whose titles
    // mostly stand inside a chapter's prose (the numbered chapters of a quoted text) is no
    // level of this book's outline.
    const Kept* mainSeries = nullptr;
    for (const Kept& k : kept)
        if (k.Titles.size() == largest && k.Rank == mainRank) mainSeries = &k;
    if (mainSeries) {
        std::vector<std::size_t> starts;
        for (const Kept& k : kept)
            for (const Candidate* c : k.Titles) starts.push_back(c->Begin);
        for (const Candidate* c : named) starts.push_back(c->Begin);
        std::sort(starts.begin(), starts.end());
        std::erase_if(kept, [&](const Kept& k) {
            if (k.Rank >= mainRank || k.Titles.size() >= largest) return false;
            std::size_t opening = 0;
            for (const Candidate* c : k.Titles) {
                const auto next = std::upper_bound(starts.begin(), starts.end(), c->Begin);
                if (next != starts.end() && NothingButASubtitleBetween(text, c->End, *next)) ++opening;
            }
            return opening * 2 < k.Titles.size();
        });
    }

    std::vector<TitleRank> rungs;
    for (const Kept& k : kept) rungs.push_back(k.Rank);
    std::sort(rungs.begin(), rungs.end());
    rungs.erase(std::unique(rungs.begin(), rungs.end()), rungs.end());
    auto levelOf = [&](TitleRank rank) {
        if (rank == TitleRank::Named) return std::max<int>(1, static_cast<int>(rungs.size()));
        return static_cast<int>(std::lower_bound(rungs.begin(), rungs.end(), rank) - rungs.begin()) + 1;
    };

    std::vector<Heading> headings;
    for (const Kept& k : kept)
        for (const Candidate* c : k.Titles) headings.push_back({c->Begin, c->End, levelOf(k.Rank)});
    for (const Candidate* c : named) headings.push_back({c->Begin, c->End, levelOf(TitleRank::Named)});
    std::sort(headings.begin(), headings.end(), [](const Heading& a, const Heading& b) { return a.Begin < b.Begin; });
    return headings;
}

} // namespace tessaline::books
