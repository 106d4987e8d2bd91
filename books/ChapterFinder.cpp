#include "books/ChapterFinder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "books/TitleShape.h"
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

std::vector<Candidate> Candidates(std::string_view text) {
    std::vector<Candidate> found;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const void* nl = std::memchr(text.data() + begin, '\n', text.size() - begin);
        const std::size_t next = nl ? static_cast<const char*>(nl) - text.data() + 1 : text.size();
        std::size_t end = nl ? next - 1 : text.size();
        if (end > begin && text[end - 1] == '\r') --end;
        std::size_t first = begin;
        while (first < end && IsBlankByte(text[first])) ++first;
        while (end > first && IsBlankByte(text[end - 1])) --end;
        if (end > first && end - first <= kLongestLineBytes) {
            if (auto shape = ReadTitleShape(LineCharacters(text.substr(first, end - first))))
                found.push_back({first, end, std::move(*shape)});
        }
        begin = next;
    }
    return found;
}

// What one step between two titles of a series costs: nothing when the number goes up by one.
double StepCost(std::int64_t from, std::int64_t to) {
    const std::int64_t step = to - from;
    if (step == 1) return 0.0;
    if (step > 1) return 0.4 + 0.02 * static_cast<double>(std::min<std::int64_t>(step, 50));
    if (to <= 1) return 0.3; // numbering starts again, as under a new part
    return 1.5; // a repeat or a step back
}

// Chooses which members of one series are titles: the chain that keeps the most members for the
// fewest broken steps. Members dressed as most of the series are worth more.
std::vector<std::size_t> BestChain(const std::vector<const Candidate*>& members) {
    std::map<std::u32string, int> dresses;
    for (const Candidate* m : members) ++dresses[m->Shape.Dress];
    const std::u32string& usual =
        std::max_element(dresses.begin(), dresses.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;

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

} // namespace

std::u32string LineCharacters(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        if (cp949::IsLeadByte(p[i]) && i + 1 < size) {
            const char16_t c = cp949::CharacterOf(static_cast<std::uint16_t>(p[i] << 8 | p[i + 1]));
            out.push_back(c != 0 ? static_cast<char32_t>(c) : U'\uFFFD');
            i += 2;
        } else {
            out.push_back(p[i] < 0x80 ? static_cast<char32_t>(p[i]) : U'\uFFFD');
            ++i;
        }
    }
    return out;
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
        for (std::size_t at : BestChain(members)) k.Titles.push_back(members[at]);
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
