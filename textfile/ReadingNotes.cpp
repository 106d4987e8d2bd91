/*
 * Builds Korean status-line text from what reading found. KeepOriginalReason lists each nonzero
 * count, joined by commas. OpenedNote adds the encoding name and that reason after a file opens,
 * and ReplacedNote reports characters saved as "?".
 */
#include "textfile/ReadingNotes.h"

#include <vector>

namespace tessaline {
namespace {

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    // A separator goes only before the second and later parts: two parts give "a, b", and no parts
    // give an empty string.
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

} // namespace

std::string KeepOriginalReason(const TextFacts& facts, std::size_t replacedOnSave) {
    std::vector<std::string> reasons;
    if (facts.BytesAfterZero != 0)
        reasons.push_back("0 바이트 뒤의 " + std::to_string(facts.BytesAfterZero) + "바이트를 읽지 못함");
    if (facts.InvalidSequences != 0)
        reasons.push_back(std::string(EncodingName(facts.Encoding)) + "에 맞지 않는 부분 " +
                          std::to_string(facts.InvalidSequences) + "곳");
    if (facts.Unplaced != 0) reasons.push_back("문서에 담지 못한 문자 " + std::to_string(facts.Unplaced) + "개");
    if (replacedOnSave != 0) reasons.push_back("?로 저장된 문자 " + std::to_string(replacedOnSave) + "개");
    return Joined(reasons);
}

std::string OpenedNote(const TextFacts& facts) {
    std::string note;
    if (facts.Encoding != TextEncoding::Cp949) {
        note += " (";
        note += EncodingName(facts.Encoding);
        note += ')';
    }
    // Called without replacedOnSave, so after opening only the reading's own losses are reported.
    if (const std::string reason = KeepOriginalReason(facts); !reason.empty()) {
        note += ' ';
        note += kOriginalKeptHead;
        note += reason;
    }
    return note;
}

std::string ReplacedNote(TextEncoding written, std::size_t replaced) {
    // Nothing is said when no character was replaced, so a clean save adds no text.
    if (replaced == 0) return {};
    const std::string count = std::to_string(replaced);
    if (written == TextEncoding::Cp949) return " (CP949에 없는 문자 " + count + "개를 ?로 바꿈)";
    // Bytes of a CP949 file that were no character, or codes CP949 leaves unassigned.
    return " (" + std::string(EncodingName(written)) + "로 옮길 수 없는 부분 " + count + "곳을 ?로 바꿈)";
}

} // namespace tessaline
