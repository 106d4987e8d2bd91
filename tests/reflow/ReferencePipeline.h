/*
 * Converts a text by the reflow switches one plain pass at a time, for comparison with the fast
 * engine. Breaks to keep are first turned into "{}" markers. The join pass near the end then
 * replaces every remaining "\r\n", and the last pass turns the markers back into breaks, so every
 * marking step must run before the join. Each step calls report first, which adds a progress line
 * only when reports is given.
 */
#pragma once
// The conversion written down step by step with nothing but AutoPos and ReplaceAll, slow and
// obvious, as the yardstick for the fast engine on random texts.

#include <string>
#include <vector>

#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"
#include "reflow/Text.h"

namespace tessaline::test {

// pos1 is the 1-based position of a "\r\n", as AutoPos returns it; its two bytes become "{}". For
// "ab\r\ncd", AutoPos gives 3, and the text becomes "ab{}cd".
inline void MarkAt(std::string& text, std::size_t pos1) {
    text[pos1 - 1] = '{';
    text[pos1] = '}';
}

inline std::string ReferenceConvert(const std::string& source, const ReflowOptions& o,
                                    std::vector<std::string>* reports = nullptr) {
    const auto ends = SplitCharList(o.LineEnd);
    const auto heads = SplitCharList(o.LineHead);
    // The denominator handed to FormatProgress: one step per listed character plus 12.
    const int total = static_cast<int>(ends.size() + heads.size()) + 12;
    int step = 0;
    // The line is pushed before step is incremented, so the first report shows step 0.
    auto report = [&](const char* name) {
        if (reports) reports->push_back(FormatProgress(step, total, name));
        ++step;
    };
    const std::string n = "\r\n";
    std::string t = source;

    report("다중 엔터 보호");
    // Runs of four or more breaks shrink to three, then each triple becomes three markers, so the
    // merging and joining passes leave it. Five breaks become three, then "{}{}{}".
    if (o.Prsv3 && AutoPos(t, n + n + n, 1) != 0) {
        t = ReplaceWhilePresent(t, n + n + n + n, n + n + n);
        t = ReplaceWhilePresent(t, n + n + n, "{}{}{}");
    }
    report("이중 엔터 병합");
    // Repeated until absent, so a run of any length ends as one break.
    if (o.DoubleReturn) t = ReplaceWhilePresent(t, n + n, n);
    report("·문자 삭제");
    // The same two-byte sequence that Dot joins lines with at the end.
    if (o.DelFlag) t = ReplaceAll(t, "\xA1\xA4", " ");
    report("연속 공백 병합");
    if (o.DoubleSpace) t = ReplaceWhilePresent(t, "  ", " ");
    report("들여쓰기 삭제");
    if (o.Indent) {
        t = ReplaceWhilePresent(t, n + " ", n);
        t = ReplaceWhilePresent(t, n + "\t", n);
    }
    report("줄 끝 빈칸 삭제");
    if (o.LineEndSpace) t = ReplaceWhilePresent(t, " " + n, n);
    report("제목으로 처리할 짧은 줄 검색");
    if (o.ShortTitle) {
        // a starts at 1 and then holds each break's position, with p the next break. A line is
        // short when p < a + 50: with breaks at 10 and 30, the break at 30 becomes "{}". The
        // marked break no longer matches, so the next search from p moves on.
        std::size_t a = 1;
        while (AutoPos(t, n, a) != 0) {
            const std::size_t p = AutoPos(t, n, a + 1);
            if (p > a + 1 && p < a + 50) MarkAt(t, p);
            if (p == 0) break;
            a = p;
        }
    }
    report("제목으로 처리할 숫자 머릿문자 검색");
    if (o.NumBreak) {
        // For each digit, each break followed by that digit is kept as it is, and the next break,
        // which ends the numbered line, is marked. Digits that head no line are skipped.
        for (char d = '0'; d <= '9'; ++d) {
            const std::string head = n + d;
            if (AutoPos(t, head, 1) == 0) continue;
            std::size_t pos = 1;
            while (true) {
                const std::size_t q = AutoPos(t, head, pos);
                if (q == 0) break;
                pos = AutoPos(t, n, q + 1);
                if (pos == 0) break;
                MarkAt(t, pos);
            }
        }
    }
    // A line ending in a listed character keeps its break.
    for (const auto& ch : ends) {
        report("줄 꼬릿문자 분석");
        t = ReplaceAll(t, ch + n, ch + "{}");
    }
    for (const auto& ch : heads) {
        report("줄 머릿문자 분석");
        t = ReplaceAll(t, n + ch, "{}" + ch);
    }
    if (o.DelMarks) {
        report("과용된 마침표 소거");
        t = ReplaceWhilePresent(t, "....", "...");
        report("과용된 물결표 소거");
        t = ReplaceWhilePresent(t, "~~", "~");
        report("과용된 느낌표 소거");
        t = ReplaceWhilePresent(t, "!!", "!");
        report("과용된 물음표 소거");
        t = ReplaceWhilePresent(t, "??", "?");
    }
    report("분석 결과대로 줄 잇기");
    // Every break not marked by now is joined, with the two-byte sequence when Dot is on, else
    // with a space.
    t = ReplaceAll(t, n, o.Dot ? "\xA1\xA4" : " ");
    report("결과물 최종 마무리");
    // A "{}" already in the source also becomes a break here. DblResult doubles every kept break.
    return ReplaceAll(t, "{}", o.DblResult ? n + n : n);
}

} // namespace tessaline::test
