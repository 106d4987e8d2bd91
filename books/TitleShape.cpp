/*
 * Decides whether one UTF-32 line is a chapter title, and reads its rank, unit, number and dress.
 * ReadTitleShape trims the line and tries three layouts in turn: a title in brackets, a title
 * framed by decoration symbols, and a bare title. Each layout strips its outer dressing and passes
 * the inside to ReadCore, which tries the Korean numbered, Latin numbered and named forms in that
 * order. AcceptRest then judges whatever follows the title proper, using SentenceEndOf to turn
 * prose away. ShapeOf joins the outer dress and the core's dress with "|", so titles dressed alike
 * compare equal.
 */
#include "books/TitleShape.h"

#include <array>
#include <utility>

namespace tessaline::books {
namespace {

using View = std::u32string_view;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

// Accepts ASCII and fullwidth digits. The -1 it returns for anything else is what every caller
// tests as "not a digit".
int DigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'\uFF10' && c <= U'\uFF19') return static_cast<int>(c - U'\uFF10');
    return -1;
}

bool IsHangul(char32_t c) { return c >= U'\uAC00' && c <= U'\uD7A3'; }

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Folds only ASCII capitals, so StartsWithFolded matches case-insensitively only because every
// table word is written in lowercase. Hangul and CJK entries compare exactly.
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

View Trim(View s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool StartsWithFolded(View s, View word) {
    if (s.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(s[i]) != word[i]) return false;
    return true;
}

// Only the line's first character is checked against each opener, and the first pair that matches
// decides the layout.
constexpr std::array<std::pair<char32_t, char32_t>, 13> kBrackets{{
    {U'[', U']'}, {U'<', U'>'}, {U'(', U')'}, {U'\u3008', U'\u3009'}, {U'\u300A', U'\u300B'},
    {U'\u3010', U'\u3011'}, {U'\u300E', U'\u300F'}, {U'\u300C', U'\u300D'}, {U'\u3014', U'\u3015'},
    {U'\uFF3B', U'\uFF3D'}, {U'\uFF1C', U'\uFF1E'}, {U'\uFF62', U'\uFF63'}, {U'\uFF08', U'\uFF09'},
}};

// Symbols that dress a title on both sides ("- 1화 -", "=== 1화 ===") or stand alone as a
// break between scenes.
constexpr View kDecoration = U"-=*~+_\u2500\u2501\u25A0\u25A1\u25C6\u25C7\u25CF\u25CB\u25CE\u2605\u2606"
                             U"\u25B6\u25C0\u25B7\u25C1\u25C8\u203B\u2661\u2665\u2660\u2663\u2667\u2664"
                             U"\u00B7\u2022\u2042\u2756\u273D\u2731\u2732\u2014\u2013";

bool IsDecoration(char32_t c) { return kDecoration.find(c) != View::npos; }

// What may stand between a title's number and its subtitle.
bool IsSeparator(char32_t c) {
    return IsSpace(c) || c == U'-' || c == U'.' || c == U':' || c == U'\u2014' || c == U'\u2013' || c == U'~' ||
           c == U')' || c == U',' || c == U'|' || c == U'/' || c == U'(' || c == U'\uFF1A';
}

struct Core {
    TitleRank Rank;
    std::u32string Series;
    std::u32string Dress;
    std::int64_t Number = -1;
    View Rest; // after the title proper: empty, or a separator and a subtitle
};

// Reads a number of at most six digits at the front of `s`.
bool ReadNumber(View& s, std::int64_t& number, std::u32string& dress) {
    std::size_t digits = 0;
    number = 0;
    while (digits < s.size() && DigitValue(s[digits]) >= 0) {
        // A seventh digit fails the whole read instead of cutting the number short, so "1234567화"
        // is no title. Six digits keep the value far inside int64.
        if (digits == 6) return false;
        number = number * 10 + DigitValue(s[digits]);
        ++digits;
    }
    if (digits == 0) return false;
    // Zero padding goes into the dress as "0" plus the digit count. "001" adds "03" and "1" adds
    // nothing, so padded and unpadded titles differ, while pads of equal width match.
    if (digits > 1 && DigitValue(s[0]) == 0) dress += U"0" + std::u32string(1, static_cast<char32_t>(U'0' + digits));
    s.remove_prefix(digits);
    return true;
}

struct Unit {
    char32_t Character;
    TitleRank Rank;
};
constexpr std::array<Unit, 12> kUnits{{
    {U'\uD654', TitleRank::Episode}, // 화
    {U'\uD3B8', TitleRank::Episode}, // 편
    {U'\uD68C', TitleRank::Episode}, // 회
    {U'\uB9C9', TitleRank::Episode}, // 막
    {U'\u8A71', TitleRank::Episode}, // 話
    {U'\u7BC7', TitleRank::Episode}, // 篇
    {U'\uC7A5', TitleRank::Chapter}, // 장
    {U'\u7AE0', TitleRank::Chapter}, // 章
    {U'\uBD80', TitleRank::Part}, // 부
    {U'\u90E8', TitleRank::Part}, // 部
    {U'\uAD8C', TitleRank::Volume}, // 권
    {U'\u5377', TitleRank::Volume}, // 卷
}};

// "제1화", "제 1 화", "1화", "001화", "第1話".
std::optional<Core> ReadKoreanNumbered(View s) {
    Core core;
    // Both 제 and 第 are written into the dress as 제, so the two spellings share a dress. Each
    // following space adds a space, so "제 1화" and "제1화" differ.
    if (!s.empty() && (s[0] == U'\uC81C' || s[0] == U'\u7B2C')) { // 제 第
        core.Dress += U"\uC81C";
        s.remove_prefix(1);
        while (!s.empty() && IsSpace(s[0])) {
            core.Dress += U" ";
            s.remove_prefix(1);
        }
    }
    if (!ReadNumber(s, core.Number, core.Dress)) return std::nullopt;
    while (!s.empty() && IsSpace(s[0])) {
        core.Dress += U" ";
        s.remove_prefix(1);
    }
    // A bare number such as "12" is not a Korean title. A unit must follow the number, with only
    // spaces between them.
    if (s.empty()) return std::nullopt;
    for (const Unit& unit : kUnits)
        if (s[0] == unit.Character) {
            core.Rank = unit.Rank;
            // Series is the unit character itself, so 화 and 話 count as different series, even
            // though both have Episode rank.
            core.Series = std::u32string(1, unit.Character);
            core.Rest = s.substr(1);
            return core;
        }
    return std::nullopt;
}

struct LatinWord {
    View Word;
    TitleRank Rank;
    View Series;
};
// Longer words first, so that "chapter" is not read as "ch".
constexpr std::array<LatinWord, 9> kLatinWords{{
    {U"episode", TitleRank::Episode, U"EP"},
    {U"chapter", TitleRank::Chapter, U"CH"},
    {U"volume", TitleRank::Volume, U"VOL"},
    {U"part", TitleRank::Part, U"PART"},
    {U"book", TitleRank::Volume, U"VOL"},
    {U"chap", TitleRank::Chapter, U"CH"},
    {U"vol", TitleRank::Volume, U"VOL"},
    {U"ep", TitleRank::Episode, U"EP"},
    {U"ch", TitleRank::Chapter, U"CH"},
}};

// "Chapter 1", "EP.01", "Ep 3", "#12".
std::optional<Core> ReadLatinNumbered(View s) {
    Core core;
    // For "#12" the series is always "#" and the dress gets nothing. ReadNumber must start right
    // after the "#", so "# 12" fails here.
    if (!s.empty() && (s[0] == U'#' || s[0] == U'\uFF03')) {
        core.Rank = TitleRank::Episode;
        core.Series = U"#";
        s.remove_prefix(1);
    } else {
        const LatinWord* found = nullptr;
        for (const LatinWord& word : kLatinWords)
            if (StartsWithFolded(s, word.Word)) {
                found = &word;
                break;
            }
        if (found == nullptr) return std::nullopt;
        core.Rank = found->Rank;
        core.Series = found->Series;
        // The dress keeps the word as it was written, case included, so "EP.01" and "Ep.01" dress
        // differently while sharing the series "EP".
        core.Dress = s.substr(0, found->Word.size());
        s.remove_prefix(found->Word.size());
        // The search stops at the first table word that matches, so a longer word such as
        // "Bookmark 3" or "Episodes 2" is rejected here. It never falls back to a shorter entry.
        if (!s.empty() && IsAsciiLetter(s[0])) return std::nullopt;
        if (!s.empty() && s[0] == U'.') {
            core.Dress += U".";
            s.remove_prefix(1);
        }
        while (!s.empty() && IsSpace(s[0])) s.remove_prefix(1);
    }
    if (!ReadNumber(s, core.Number, core.Dress)) return std::nullopt;
    if (!s.empty() && (IsAsciiLetter(s[0]) || IsHangul(s[0]))) return std::nullopt; // "#4번", "ep3d"
    core.Rest = s;
    return core;
}

// A longer name stands before any name it begins with ("번외편" before "번외", "작가 후기" before "후기"),
// because the first match wins and the remainder goes to AcceptRest as Rest.
constexpr std::array<View, 19> kNamed{
    U"\uD504\uB864\uB85C\uADF8", // 프롤로그
    U"\uC5D0\uD544\uB85C\uADF8", // 에필로그
    U"\uC11C\uC7A5", // 서장
    U"\uC885\uC7A5", // 종장
    U"\uB9C9\uAC04", // 막간
    U"\uC678\uC804", // 외전
    U"\uBC88\uC678\uD3B8", // 번외편
    U"\uBC88\uC678", // 번외
    U"\uD2B9\uBCC4\uD3B8", // 특별편
    U"\uC791\uAC00\uC758 \uB9D0", // 작가의 말
    U"\uC791\uAC00\uC758\uB9D0", // 작가의말
    U"\uC791\uAC00 \uD6C4\uAE30", // 작가 후기
    U"\uC644\uACB0 \uD6C4\uAE30", // 완결 후기
    U"\uC791\uAC00\uD6C4\uAE30", // 작가후기
    U"\uD6C4\uC77C\uB2F4", // 후일담
    U"\uD6C4\uAE30", // 후기
    U"prologue",
    U"epilogue",
    U"interlude",
};

// "프롤로그", "외전 2", "에필로그 - 부제".
std::optional<Core> ReadNamed(View s) {
    for (View name : kNamed) {
        if (!StartsWithFolded(s, name)) continue;
        Core core;
        core.Rank = TitleRank::Named;
        core.Series = name;
        s.remove_prefix(name.size());
        View afterSpaces = s;
        while (!afterSpaces.empty() && IsSpace(afterSpaces[0])) afterSpaces.remove_prefix(1);
        // A number after a name is optional. When it is read, one 화 after it is skipped. When no
        // digit follows, Number stays -1 and the spaces stay in Rest to serve as a separator.
        if (!afterSpaces.empty() && DigitValue(afterSpaces[0]) >= 0) {
            View number = afterSpaces;
            if (ReadNumber(number, core.Number, core.Dress)) {
                if (!number.empty() && number[0] == U'\uD654') number.remove_prefix(1); // 외전 1화
                s = number;
            }
        }
        core.Rest = s;
        return core;
    }
    return std::nullopt;
}

// The order settles overlaps: a Korean unit is tried before Latin words, and names come last.
std::optional<Core> ReadCore(View s) {
    if (auto core = ReadKoreanNumbered(s)) return core;
    if (auto core = ReadLatinNumbered(s)) return core;
    return ReadNamed(s);
}

bool IsStatement(View s) { return SentenceEndOf(s) == SentenceEnd::Statement; }

constexpr std::size_t kLongestSubtitle = 40;

// What follows a title proper: nothing, or a separator and a subtitle that is no sentence.
bool AcceptRest(View rest, bool named, bool& subtitled) {
    subtitled = false;
    if (rest.empty()) return true;
    // Rest must open with a separator, so "1화입니다" is rejected because nothing separates the unit
    // from the word after it.
    if (!IsSeparator(rest[0])) return false;
    View subtitle = rest;
    bool strongSeparator = false;
    while (!subtitle.empty() && IsSeparator(subtitle[0])) {
        strongSeparator = strongSeparator || !IsSpace(subtitle[0]);
        subtitle.remove_prefix(1);
    }
    subtitle = Trim(subtitle);
    // Separators alone after the title ("1화 -", "1화:") make a title without a subtitle.
    if (subtitle.empty()) return true;
    // A subtitle longer than 40 characters, or one ending in Hangul plus a full stop, is taken as
    // prose. For example, "1화. 그는 떠났다." ends in "다." and is rejected.
    if (subtitle.size() > kLongestSubtitle || IsStatement(subtitle)) return false;
    // A named title followed by a word after a plain space is too often prose ("후기 같은 건...").
    if (named && !strongSeparator && subtitle.size() > 15) return false;
    subtitled = true;
    return true;
}

std::optional<TitleShape> ShapeOf(const Core& core, std::u32string dress, bool subtitled) {
    TitleShape shape;
    shape.Rank = core.Rank;
    shape.Series = core.Series;
    // Joins the outer dress and the core's dress with "|". "[제1화]" gives "[|제", "=== 1화 ===" gives
    // "===~===|", and a bare "001화" gives "|03".
    shape.Dress = std::move(dress) + U"|" + core.Dress;
    shape.Number = core.Number;
    shape.Subtitled = subtitled;
    return shape;
}

} // namespace

std::optional<TitleShape> ReadTitleShape(View line) {
    line = Trim(line);
    // The 60-character limit counts UTF-32 characters after trimming.
    if (line.empty() || line.size() > kLongestTitle) return std::nullopt;

    // In brackets: "[1화]", "【제3화 부제】", "[제1화] 부제".
    for (const auto& [open, close] : kBrackets) {
        if (line[0] != open) continue;
        const std::size_t end = line.find(close, 1);
        // An opener without its closer gives no shape at once; the other layouts are not tried.
        if (end == View::npos) return std::nullopt;
        const View inner = Trim(line.substr(1, end - 1));
        const std::optional<Core> core = ReadCore(inner);
        if (!core) return std::nullopt;
        bool innerSubtitle = false, outerSubtitle = false;
        if (!AcceptRest(core->Rest, core->Rank == TitleRank::Named, innerSubtitle)) return std::nullopt;
        const View after = line.substr(end + 1);
        // Text right after the closer, with no separator, is checked only for length and statement
        // form. The named-title rule does not apply to it.
        if (!after.empty() && !IsSeparator(after[0])) { // "[1화]부제": the bracket separates
            if (Trim(after).size() > kLongestSubtitle || IsStatement(after)) return std::nullopt;
            outerSubtitle = true;
        } else if (!AcceptRest(after, false, outerSubtitle)) {
            return std::nullopt;
        }
        // Only the opener goes into the dress, so every "[" title shares this part of the dress.
        return ShapeOf(*core, std::u32string(1, open), innerSubtitle || outerSubtitle);
    }

    // Dressed on both sides: "- 1화 -", "=== 1화 ===", "*** 1화 ***".
    std::size_t lead = 0;
    while (lead < line.size() && IsDecoration(line[lead])) ++lead;
    // Any leading decoration selects this layout, and trailing decoration is optional, so "- 1화"
    // is read here with an empty trail.
    if (lead > 0) {
        std::size_t trail = line.size();
        while (trail > lead && IsDecoration(line[trail - 1])) --trail;
        // A line made only of decoration is no title; IsSceneBreak reads such lines.
        if (trail == lead) return std::nullopt;
        const View inner = Trim(line.substr(lead, trail - lead));
        const std::optional<Core> core = ReadCore(inner);
        if (!core) return std::nullopt;
        bool subtitled = false;
        if (!AcceptRest(core->Rest, core->Rank == TitleRank::Named, subtitled)) return std::nullopt;
        // The exact lead and trail are kept, joined by "~", so "- 1화 -" and "-- 1화 --" dress
        // differently.
        return ShapeOf(*core, std::u32string(line.substr(0, lead)) + U"~" + std::u32string(line.substr(trail)),
                       subtitled);
    }

    const std::optional<Core> core = ReadCore(line);
    if (!core) return std::nullopt;
    bool subtitled = false;
    if (!AcceptRest(core->Rest, core->Rank == TitleRank::Named, subtitled)) return std::nullopt;
    return ShapeOf(*core, U"", subtitled);
}

SentenceEnd SentenceEndOf(View line) {
    line = Trim(line);
    View bare = line;
    while (!bare.empty() && (bare.back() == U'\u201D' || bare.back() == U'\u2019' || bare.back() == U'"' ||
                             bare.back() == U'\''))
        bare.remove_suffix(1);
    // The statement test looks at the line with closing quotes removed, but the other test below
    // looks at the trimmed line itself. "떠났다.”" is a Statement, "OK." is Other, and "1화" is None.
    if (bare.size() >= 2 && (bare.back() == U'.' || bare.back() == U'\u3002') && IsHangul(bare[bare.size() - 2]))
        return SentenceEnd::Statement;
    // A full stop, a question or exclamation mark, a closing quote, an ellipsis.
    constexpr View kEnds = U".?!\"'\u201D\u2026\u300D\u300F";
    return !line.empty() && kEnds.find(line.back()) != View::npos ? SentenceEnd::Other : SentenceEnd::None;
}

bool IsSceneBreak(View line) {
    line = Trim(line);
    // Lines over 40 characters are not breaks. "#" is allowed alongside the decoration set, so
    // "###" and "* * *" count as breaks.
    if (line.empty() || line.size() > 40) return false;
    for (char32_t c : line)
        if (!IsSpace(c) && !IsDecoration(c) && c != U'#') return false;
    return true;
}

} // namespace tessaline::books
