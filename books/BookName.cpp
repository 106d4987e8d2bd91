/*
 * Reads book and episode details out of file names as byte strings. TitleAndAuthorOf tries the
 * name's shapes in a fixed order: a bracketed author first, then a spaced dash, a trailing
 * parenthesis, an all-underscore name, and finally a last underscore. Every split ends in Made,
 * which trims both pieces and strips trailing range and status words from the title. EpisodeOf
 * keeps the name from its last run of digits, together with that run's marker, to the end.
 */
#include "books/BookName.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "textfile/ShownNames.h"

namespace tessaline::books {
namespace {

std::string_view Stem(std::string_view name) {
    const auto dot = name.rfind('.');
    // The dot must not be the first byte, and the extension, dot included, may be at most 5 bytes.
    // So "a.txt" becomes "a", while ".txt" and "a.backup1" stay whole.
    if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= 5) name = name.substr(0, dot);
    return name;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '_' || s.front() == '-')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '_' || s.back() == '-')) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::array<std::string_view, 7> kUnits = {"화", "편", "회", "권", "부", "장", "話"};

// A word that says how far a serial goes or that it is finished: "1-250화", "001~120", "완결",
// "(완)", "외전포함".
bool IsStatusWord(std::string_view word) {
    // One pair of brackets, ( or [ opening and ) or ] closing in any mix, is stripped, so "(완)"
    // matches the list. The scan then accepts only digits, -, ~, + and the units, and needs at
    // least one digit, so a lone unit or an empty word is not a status word.
    std::string_view bare = word;
    if (bare.size() >= 2 && (bare.front() == '(' || bare.front() == '[') && (bare.back() == ')' || bare.back() == ']'))
        bare = bare.substr(1, bare.size() - 2);
    for (std::string_view status : {"완결", "완", "完", "연재중", "외전포함", "외전", "+외전", "합본", "전권", "完結"})
        if (bare == status) return true;
    bool digits = false;
    for (std::size_t at = 0; at < bare.size();) {
        if (IsDigit(bare[at])) {
            digits = true;
            ++at;
        } else if (bare[at] == '-' || bare[at] == '~' || bare[at] == '+') {
            ++at;
        } else {
            const auto unit = std::find_if(kUnits.begin(), kUnits.end(),
                                           [&](std::string_view u) { return bare.substr(at).starts_with(u); });
            if (unit == kUnits.end()) return false;
            // The units are UTF-8 and span several bytes, so the scan steps by the unit's byte
            // length.
            at += unit->size();
        }
    }
    return digits;
}

// The title without the range and status words that follow it.
std::string_view WithoutStatus(std::string_view title) {
    title = Trimmed(title);
    // Words after the last space are dropped while they are status words: "제목 1-250화 완결" loses
    // "완결", then "1-250화", leaving "제목". The first word is never dropped.
    for (;;) {
        const auto space = title.rfind(' ');
        if (space == std::string_view::npos) {
            // "제목1-250화": a range stuck to the title.
            return title;
        }
        if (!IsStatusWord(title.substr(space + 1))) return title;
        title = Trimmed(title.substr(0, space));
    }
}

TitleAndAuthor Made(std::string_view title, std::string_view author, std::string_view fallback) {
    title = WithoutStatus(title);
    author = Trimmed(author);
    // A title left empty falls back to the whole name, with no author.
    if (title.empty()) return {std::string(fallback), ""};
    return {std::string(title), std::string(author)};
}

} // namespace

std::string BookNameOf(std::string_view fileName) {
    std::string name = ShownName(fileName);
    if (name.ends_with(kCp949NameMark)) name.resize(name.size() - kCp949NameMark.size());
    return name;
}

TitleAndAuthor TitleAndAuthorOf(std::string_view fileName) {
    const std::string_view stem = Stem(fileName);
    // A name made only of trim characters, such as "___", is kept as it is, so the title is not
    // left empty.
    const std::string_view whole = Trimmed(stem).empty() ? stem : Trimmed(stem);
    // "[작가] 제목"
    if (whole.starts_with('[')) {
        const auto close = whole.find(']');
        // close > 1 requires a non-empty author, and a bracketed status word such as "[완결]" is not
        // taken for one.
        if (close != std::string_view::npos && close > 1 && !IsStatusWord(whole.substr(0, close + 1)))
            return Made(whole.substr(close + 1), whole.substr(1, close - 1), whole);
    }
    // "제목 1-250화 완결 - 작가"
    if (const auto dash = whole.rfind(" - "); dash != std::string_view::npos && dash > 0)
        return Made(whole.substr(0, dash), whole.substr(dash + 3), whole);
    // "제목(작가)"
    if (whole.ends_with(')')) {
        const auto open = whole.rfind('(');
        if (open != std::string_view::npos && open > 0 && !IsStatusWord(whole.substr(open)))
            return Made(whole.substr(0, open), whole.substr(open + 1, whole.size() - open - 2), whole);
    }
    // "전지적_독자_시점": a name whose spaces became underscores is a title alone.
    if (whole.find(' ') == std::string_view::npos && std::count(whole.begin(), whole.end(), '_') >= 2) {
        std::string words(whole);
        std::replace(words.begin(), words.end(), '_', ' ');
        return Made(words, "", words);
    }
    // "제목_작가"
    if (const auto underscore = whole.rfind('_'); underscore != std::string_view::npos && underscore > 0 &&
                                                   !IsStatusWord(whole.substr(underscore + 1)))
        return Made(whole.substr(0, underscore), whole.substr(underscore + 1), whole);
    return Made(whole, "", whole);
}

std::string EpisodeOf(std::string_view fileName) {
    const std::string_view stem = Trimmed(Stem(fileName));
    std::size_t end = stem.size();
    while (end > 0 && !IsDigit(stem[end - 1])) --end;
    // With no digit at all, this returns the trimmed stem, or the untrimmed stem when trimming
    // leaves nothing.
    if (end == 0) return std::string(stem.empty() ? Stem(fileName) : stem);
    std::size_t begin = end;
    while (begin > 0 && IsDigit(stem[begin - 1])) --begin;
    // What marks the number: "제", "EP.", "Ep ", "#".
    std::string_view before = stem.substr(0, begin);
    // Longer marks are listed before their own prefixes, so "EP." wins over "EP". For "EP.3 만남"
    // the digit run is "3", "EP." stands before it, and the result is "EP.3 만남".
    for (std::string_view mark : {"제 ", "제", "EP.", "EP ", "Ep.", "Ep ", "ep.", "EP", "Ep", "ep", "#"}) {
        if (before.ends_with(mark)) {
            begin -= mark.size();
            break;
        }
    }
    return std::string(stem.substr(begin));
}

} // namespace tessaline::books
