/*
 * Tests how a document's bytes become the editor's internal text and how that text is shown and
 * saved. DecodeDocumentText finds or obeys an encoding, cuts at a zero byte, turns every break
 * into CR LF and records what it met in TextFacts. DocumentTextToUtf8 shows the text, and
 * EncodeDocumentText writes it in a form chosen by ChooseOutputForm. Characters CP949 lacks are
 * held as unassigned two-byte codes through a PrivateCharacters table, which every decode fills
 * and every later show or save of that text must be given. Tables pin exact results, and seeded
 * random tests compare the real paths with plain byte-by-byte rules written here.
 */
#include "textfile/DocumentFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "system/AppError.h"
#include "textfile/Cp949.h"
#include "system/Files.h"
#include "system/Utf8.h"
#include "support/FolderTest.h"
#include "support/Korean.h"
#include "support/LargeText.h"

namespace tessaline {
namespace {

using namespace std::literals;
using test::Breaks;
using test::K;
using test::Utf16File;

// Short names for the case table. kCut expects ReadWhole() to be false, as in rows that drop bytes
// after a zero, meet invalid sequences or lose an odd last byte.
constexpr auto Cp949 = TextEncoding::Cp949;
constexpr auto Utf8 = TextEncoding::Utf8;
constexpr auto Utf16Le = TextEncoding::Utf16Le;
constexpr auto Utf16Be = TextEncoding::Utf16Be;
constexpr bool kWhole = true, kCut = false;

// One file's bytes and what reading and saving them must give. The fields are the encoding found,
// the text as shown, the bytes saved with the automatic form, and whether the read kept
// everything. choice is the encoding forced on the read and stays Auto unless set.
struct Case {
    const char* name;
    std::string bytes;
    TextEncoding found;
    std::string shown; // the document text as a preview shows it (UTF-8, ⏎ for CR LF)
    std::string saved; // the bytes of the unconverted text saved with the automatic choice
    bool whole;
    EncodingChoice choice = EncodingChoice::Auto;
};

// Lets gtest name a failing parameter by its row name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The s suffix keeps the embedded zero bytes, at which a plain C string would end.
const std::string kElf = "\x7F"
                         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0"s;

// Text saved as CP949 always ends each line with CR LF. UTF-8 keeps LF breaks only where the
// source had LF and no CR LF, and keeps a mark only if the source had one. UTF-16 is saved as
// CP949 without its mark. Pure ASCII and bytes that are not valid UTF-8 are read as CP949.
const Case kCases[] = {
    // CP949 and ASCII, exactly as ever.
    {"empty file", "", Cp949, "", "", kWhole},
    {"final break added", "a", Cp949, "a⏎", "a\r\n", kWhole},
    {"ASCII with LF breaks", "a\nb\n", Cp949, "a⏎b⏎", "a\r\nb\r\n", kWhole},
    {"mixed breaks", "a\nb\rc\r\nd", Cp949, "a⏎b⏎c⏎d⏎", "a\r\nb\r\nc\r\nd\r\n", kWhole},
    {"LF then CR is two breaks", "a\n\rb", Cp949, "a⏎⏎b⏎", "a\r\n\r\nb\r\n", kWhole},
    {"trailing lone CR", "a\r", Cp949, "a⏎", "a\r\n", kWhole},
    {"CP949 text", K("가나\n다·"), Cp949, "가나⏎다·⏎", K("가나⏎다·⏎"), kWhole},
    {"CP949 unassigned code kept",
     "\xC9\xFE"
     "a",
     Cp949, "\uFFFDa⏎",
     "\xC9\xFE"
     "a\r\n",
     kWhole},
    {"zero byte cuts the text", "ab\0cd\r\nef"s, Cp949, "ab⏎", "ab\r\n", kCut},
    {"zero byte at the very end", "ab\0"s, Cp949, "ab⏎", "ab\r\n", kWhole},
    {"file starting with a zero byte", "\0abc\r\n"s, Cp949, "", "", kCut},
    {"binary with zero bytes", kElf, Cp949,
     "\x7F"
     "ELF\x02\x01\x01⏎",
     "\x7F"
     "ELF\x02\x01\x01\r\n",
     kCut},
    {"invalid CP949 kept byte for byte", "\x80\xFF\xB0", Cp949, "\uFFFD\uFFFD\uFFFD⏎", "\x80\xFF\xB0\r\n", kCut},
    {"lead byte before a space", K("가") + "\xB0 b", Cp949, "가\uFFFD b⏎", K("가") + "\xB0 b\r\n", kCut},
    {"stray zero bytes in CP949", K("가나다라 마바사 아자") + "\0"s + K("차카") + "\0"s + K("타파 하") + "\r\n", Cp949,
     "가나다라 마바사 아자⏎", K("가나다라 마바사 아자⏎"), kCut},
    {"invalid UTF-8 is CP949", "\xEA\xB0\x80\xFF", Cp949, "媛\uFFFD\uFFFD⏎", "\xEA\xB0\x80\xFF\r\n", kCut},

    // UTF-8, recognised or forced.
    {"UTF-8 with LF", "가\n😀 ｢a｣\n", Utf8, "가⏎😀 ｢a｣⏎", "가\n😀 ｢a｣\n", kWhole},
    {"UTF-8 with LF, last break missing", "가\né", Utf8, "가⏎é⏎", "가\né\n", kWhole},
    {"UTF-8 with CR LF", "가\r\n😀", Utf8, "가⏎😀⏎", "가\r\n😀\r\n", kWhole},
    {"UTF-8 with mixed breaks", "é\nb\r\nc", Utf8, "é⏎b⏎c⏎", "é\r\nb\r\nc\r\n", kWhole},
    {"UTF-8 with one line", "é", Utf8, "é⏎", "é\r\n", kWhole},
    {"UTF-8 mark, LF",
     "\xEF\xBB\xBF"
     "a\n가",
     Utf8, "a⏎가⏎",
     "\xEF\xBB\xBF"
     "a\n가\n",
     kWhole},
    {"UTF-8 mark, CR LF",
     "\xEF\xBB\xBF"
     "a\r\n",
     Utf8, "a⏎",
     "\xEF\xBB\xBF"
     "a\r\n",
     kWhole},
    {"UTF-8 mark, ASCII only",
     "\xEF\xBB\xBF"
     "abc",
     Utf8, "abc⏎",
     "\xEF\xBB\xBF"
     "abc\r\n",
     kWhole},
    {"UTF-8 mark only", "\xEF\xBB\xBF", Utf8, "", "\xEF\xBB\xBF", kWhole},
    {"UTF-8 cut at a zero byte", "가\0나"s, Utf8, "가⏎", "가\r\n", kCut},
    {"UTF-8 mark with invalid bytes",
     "\xEF\xBB\xBF"
     "a\xFF"
     "b",
     Utf8, "a\uFFFDb⏎",
     "\xEF\xBB\xBF"
     "a\uFFFDb\r\n",
     kCut},
    {"UTF-8 forced onto CP949 bytes", K("가나\n"), Utf8, "\uFFFD\uFFFD\uFFFD\uFFFD⏎", "\uFFFD\uFFFD\uFFFD\uFFFD\n",
     kCut, EncodingChoice::Utf8},
    {"ASCII forced to UTF-8", "a\nb", Utf8, "a⏎b⏎", "a\nb\n", kWhole, EncodingChoice::Utf8},
    {"UTF-8 forced to CP949", "가\n", Cp949, "媛\uFFFD⏎", "\xEA\xB0\x80\r\n", kCut, EncodingChoice::Cp949},
    {"a mark beats a forced choice",
     "\xEF\xBB\xBF"
     "é",
     Utf8, "é⏎",
     "\xEF\xBB\xBF"
     "é\r\n",
     kWhole, EncodingChoice::Cp949},

    // UTF-16 with a mark: saved as CP949, so characters CP949 lacks are written as "?".
    {"only the UTF-16 mark", "\xFF\xFE", Utf16Le, "", "", kWhole},
    {"UTF-16 mark and U+0000", Utf16File(u"\0a"sv), Utf16Le, "", "", kCut},
    {"UTF-16 ends with U+0000", Utf16File(u"ab\0"sv), Utf16Le, "ab⏎", "ab\r\n", kWhole},
    {"UTF-16 cut at U+0000", Utf16File(u"a\0b"sv), Utf16Le, "a⏎", "a\r\n", kCut},
    {"UTF-16 odd last byte dropped", Utf16File(u"ab") + "c", Utf16Le, "ab⏎", "ab\r\n", kCut},
    {"UTF-16 Hangul and Thai", Utf16File(u"가\u0E01·"), Utf16Le, "가\u0E01·⏎", K("가?·⏎"), kWhole},
    {"UTF-16 outside the BMP", Utf16File(u"a\U0001F600b"), Utf16Le, "a😀b⏎", "a?b\r\n", kWhole},
    {"UTF-16 lone surrogate",
     Utf16File(u"a\xD83D"
               u"b"),
     Utf16Le, "a\uFFFDb⏎", "a?b\r\n", kCut},
    {"UTF-16 breaks", Utf16File(u"a\rb\nc\u2028d\r\ne"), Utf16Le, "a⏎b⏎c⏎d⏎e⏎", "a\r\nb\r\nc\r\nd\r\ne\r\n", kWhole},
    {"UTF-16 CR then line separator", Utf16File(u"a\r\u2028b"), Utf16Le, "a⏎⏎b⏎", "a\r\n\r\nb\r\n", kWhole},
    {"UTF-16BE", Utf16File(u"가\nb\U0001F600", true), Utf16Be, "가⏎b😀⏎", K("가⏎b?⏎"), kWhole},
    {"only the UTF-16BE mark", "\xFE\xFF", Utf16Be, "", "", kWhole},
    {"UTF-16BE cut at U+0000", Utf16File(u"a\0b"sv, true), Utf16Be, "a⏎", "a\r\n", kCut},

    // UTF-16 without a mark, known by the zero halves of its spaces, digits and line breaks.
    {"unmarked UTF-16LE", Utf16File(u"1화\r\n가 나").substr(2), Utf16Le, "1화⏎가 나⏎", K("1화⏎가 나⏎"), kWhole},
    {"unmarked UTF-16BE", Utf16File(u"1화\r\n가 나", true).substr(2), Utf16Be, "1화⏎가 나⏎", K("1화⏎가 나⏎"), kWhole},
    {"unmarked UTF-16LE, ASCII", "a\0b\0c\0d\0"s, Utf16Le, "abcd⏎", "abcd\r\n", kWhole},
    {"too few zero bytes to tell", "a\0b\0"s, Cp949, "a⏎", "a\r\n", kCut},
    {"a binary's zero bytes beside control codes", "\x7F" "ELF\x02\x01\x01\0\0\0\x02\0>\0"s, Cp949,
     "\x7F" "ELF\x02\x01\x01⏎", "\x7F" "ELF\x02\x01\x01\r\n", kCut},
    {"unmarked UTF-16LE with U+xx00 characters", Utf16File(u"가방을 든 사람이 1명\n").substr(2), Utf16Le,
     "가방을 든 사람이 1명⏎", K("가방을 든 사람이 1명⏎"), kWhole},
    {"unmarked UTF-16 forced to CP949 is cut at zero", "a\0b\0"s, Cp949, "a⏎", "a\r\n", kCut, EncodingChoice::Cp949},
};

class DocumentTextTest : public testing::TestWithParam<Case> {};

// The decoded text must end in CR LF; an empty text passes because "\r\n" is then compared with
// itself. The shown text is checked after Breaks expands each ⏎, and saving with the Auto form
// must reproduce the saved bytes.
TEST_P(DocumentTextTest, EncodingFoundTextShownAndBytesSaved) {
    const Case& c = GetParam();
    PrivateCharacters characters;
    const DocumentRead read = DecodeDocumentText(c.bytes, c.choice, characters);
    EXPECT_EQ(read.Facts.Encoding, c.found);
    EXPECT_EQ(read.Text.size() >= 2 ? read.Text.substr(read.Text.size() - 2) : "\r\n", "\r\n") << "last line";
    EXPECT_EQ(DocumentTextToUtf8(read.Text, characters), Breaks(c.shown));
    EXPECT_EQ(read.Facts.ReadWhole(), c.whole);
    const EncodedText saved =
        EncodeDocumentText(read.Text, characters, ChooseOutputForm(read.Facts, EncodingChoice::Auto));
    EXPECT_EQ(saved.Bytes, c.saved);
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentTextTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // gtest allows only letters, digits and underscores in test names, so
                             // every other character becomes '_'. The cast to unsigned char keeps
                             // isalnum from receiving a negative value.
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(DocumentText, FactsSayWhatWasFoundAndWhatWasLost) {
    struct FactsCase {
        const char* name;
        std::string bytes;
        bool mark, lf;
        std::size_t afterZero, invalid;
    };
    // LfBreaks holds only with at least one LF and no CR LF: a single CR LF among LFs clears it,
    // as does U+2028 in UTF-16. BytesAfterZero is 2 for "a\0bc". In the invalid UTF-8 row, the
    // bytes of 가 read as CP949 leave a stray 0x80, and with 0xFF and the final lead 0xC3 that
    // makes 3.
    const FactsCase cases[] = {
        {"UTF-8 with LF", "가\n나\n", false, true, 0, 0},
        {"UTF-8 without breaks", "가", false, false, 0, 0},
        {"UTF-8 with one CR LF", "가\n나\r\n", false, false, 0, 0},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "a\n",
         true, true, 0, 0},
        {"invalid UTF-8 read as CP949", "가\xFF\xC3", false, false, 0, 3},
        {"zero byte", "a\0bc"s, false, false, 2, 0},
        {"CP949 broken", "\xB0\r\n\x80", false, false, 0, 2},
        {"UTF-16 lone LF", Utf16File(u"a\nb"), true, true, 0, 0},
        {"UTF-16 line separator", Utf16File(u"a\nb\u2028"), true, false, 0, 0},
        {"UTF-16 without a mark", Utf16File(u"a\nb\n").substr(2), false, true, 0, 0},
    };
    for (const FactsCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateCharacters characters;
        const TextFacts facts = DecodeDocumentText(c.bytes, EncodingChoice::Auto, characters).Facts;
        EXPECT_EQ(facts.HadMark, c.mark);
        EXPECT_EQ(facts.LfBreaks, c.lf);
        EXPECT_EQ(facts.BytesAfterZero, c.afterZero);
        EXPECT_EQ(facts.InvalidSequences, c.invalid);
    }
}

// The rule read byte by byte: cut at the first zero, every CR LF, lone CR and lone LF one CR LF,
// and a final break after a last line without one.
std::string NaiveLines(std::string_view bytes) {
    // find gives npos when there is no zero byte, and min turns that into the whole length.
    bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            out += "\r\n";
            // CR followed by LF is one break, but LF then CR is two, because the skip happens only
            // for an LF after a CR.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            out += bytes[i];
        }
    }
    // A final break is added only to a nonempty text whose last byte is not a break, so "" stays
    // empty and "a\r" gets one break, not two.
    if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n') out += "\r\n";
    return out;
}

TEST(DocumentText, AgreesWithTheRuleByteByByteOnRandomTexts) {
    // Mostly CR LF text, so that whole stretches take the fast way, with the odd exception.
    const std::string pieces[] = {"\r\n", "\r\n", "\r\n", "ab", "\xB0\xA1", "   ", "\r", "\n", "\0"s};
    // A fixed seed lets a failing round be replayed from its reported number.
    std::mt19937 rng(12);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        // Even rounds draw only from the first five pieces, with no lone CR, LF or zero byte; odd
        // rounds draw from all nine.
        const bool plain = round % 2 == 0;
        for (int i = static_cast<int>(rng() % 120); i > 0; --i)
            bytes += pieces[rng() % (plain ? 5 : std::size(pieces))];
        PrivateCharacters characters;
        // Read as CP949: random zero bytes may fall into UTF-16's pattern.
        const DocumentRead read = DecodeDocumentText(bytes, EncodingChoice::Cp949, characters);
        ASSERT_EQ(read.Text, NaiveLines(bytes)) << "round " << round;
        const std::string kept = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
        // LfBreaks must hold exactly when the text kept before any zero byte has an LF and no CR
        // at all.
        ASSERT_EQ(read.Facts.LfBreaks, kept.find('\r') == std::string::npos && kept.find('\n') != std::string::npos)
            << "round " << round;
    }
}

TEST(DocumentText, RecognisedUtf8DecodedWhereItStandsAgreesWithADecodingIntoANewText) {
    // Characters of one to four bytes, in CP949 and beyond it: each shrinks by its own amount,
    // so that a write ahead of the reading would show.
    const std::string pieces[] = {"a", " ", "\r\n", "é", "가", "｢", "\u0E01", "😀", "\u00A0"};
    std::mt19937 rng(29);
    for (int round = 0; round < 500; ++round) {
        // Starting every round with 가 makes the bytes valid UTF-8 that are not pure ASCII, so Auto
        // recognises UTF-8 while the second read is forced.
        std::string bytes = "가";
        for (int i = static_cast<int>(rng() % 200); i > 0; --i) bytes += pieces[rng() % std::size(pieces)];
        PrivateCharacters inPlace, copied;
        const DocumentRead recognised = DecodeDocumentText(bytes, EncodingChoice::Auto, inPlace);
        const DocumentRead forced = DecodeDocumentText(bytes, EncodingChoice::Utf8, copied);
        ASSERT_EQ(recognised.Facts.Encoding, Utf8) << "round " << round;
        ASSERT_EQ(recognised.Text, forced.Text) << "round " << round;
        // Each read uses its own table, so comparing the shown UTF-8 checks that both tables map
        // the codes to the same characters.
        ASSERT_EQ(DocumentTextToUtf8(recognised.Text, inPlace), DocumentTextToUtf8(forced.Text, copied))
            << "round " << round;
    }
}

TEST(DocumentText, ACharacterCp949LacksIsOneUnassignedDoubleByteCode) {
    PrivateCharacters characters;
    // The text is 😀 (2 bytes), '.' (1), CR LF (2), 😀 (2), CR LF (2), Thai (2) and the added CR LF
    // (2), 13 bytes in all. The foreign characters therefore sit at offsets 0, 5 and 9.
    const std::string text = DecodeDocumentText("😀.\n😀\n\u0E01", EncodingChoice::Auto, characters).Text;
    ASSERT_EQ(text.size(), 2 + 1 + 2 + 2 + 2 + 2 + 2u);
    EXPECT_EQ(text.substr(0, 2), text.substr(5, 2)) << "the same character, the same code";
    EXPECT_NE(text.substr(0, 2), text.substr(9, 2));
    for (std::size_t at : {0u, 5u, 9u}) {
        const auto lead = static_cast<unsigned char>(text[at]), trail = static_cast<unsigned char>(text[at + 1]);
        EXPECT_TRUE(cp949::IsLeadByte(lead));
        EXPECT_TRUE(cp949::CanBeTrail(trail));
        // Each code has a valid lead and trail but no CP949 character, so it cannot be mistaken
        // for real text. The table holds 2 entries because the repeated 😀 reuses its code.
        EXPECT_EQ(cp949::CharacterOf(static_cast<std::uint16_t>(lead << 8 | trail)), 0);
    }
    EXPECT_EQ(characters.Size(), 2u);
}

// A document of more characters CP949 lacks than it has free codes.
std::string ManyForeignCharacters(std::size_t count, char32_t from = 0x20000) {
    // Consecutive code points upward from `from`, each four bytes in UTF-8, so each one needs its
    // own table entry.
    std::string utf8;
    for (char32_t c = from; count > 0; ++c, --count) {
        std::string one;
        utf8::Append(c, one);
        utf8 += one;
    }
    return utf8;
}

// The CP949 rule one character at a time, on bytes without line breaks.
DocumentRead KeptAsCp949(std::string_view bytes, PrivateCharacters& characters) {
    // The expected CP949 read, built one code at a time. A byte below 0x80, or one that cannot
    // start a valid pair, is copied and counted as invalid if it is 0x80 or above. An assigned
    // pair is copied, and an unassigned pair takes the code CodeForRaw gives it, or becomes '?'
    // counted as Unplaced when none is free.
    DocumentRead read;
    // With no zero byte, find returns npos and substr keeps everything.
    bytes = bytes.substr(0, bytes.find('\0'));
    auto appendCode = [&](std::uint16_t code) {
        read.Text += static_cast<char>(code >> 8);
        read.Text += static_cast<char>(code & 0xFF);
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // next is 0 past the end, but the i + 1 == size test already sends that case down the
        // single-byte path.
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const auto code = static_cast<std::uint16_t>(b << 8 | next);
        if (b < 0x80 || !cp949::IsLeadByte(b) || i + 1 == bytes.size() || !cp949::CanBeTrail(next)) {
            read.Text += bytes[i];
            read.Facts.InvalidSequences += b < 0x80 ? 0 : 1;
            ++i;
            continue;
        }
        if (cp949::CharacterOf(code) != 0) {
            appendCode(code);
        } else if (const auto kept = characters.CodeForRaw(code)) {
            appendCode(*kept);
        } else {
            read.Text += '?';
            ++read.Facts.Unplaced;
        }
        i += 2;
    }
    // The inputs hold no breaks, so only the final CR LF is added, and an empty text stays empty.
    if (!read.Text.empty()) read.Text += "\r\n";
    return read;
}

TEST(DocumentText, Cp949CheckAgreesWithTheRuleOnRandomAndAwkwardBytes) {
    std::mt19937 rng(14);
    // A random byte in the inclusive range from..to.
    auto byte = [&](unsigned from, unsigned to) { return static_cast<char>(from + rng() % (to - from + 1)); };
    // Syllables, with the odd thing that is no plain syllable among them.
    auto piece = [&](bool awkward) -> std::string {
        // Plain pieces come only from cases 0 to 3: ASCII runs, and pairs with a lead of 0xB0 to
        // 0xC8 and a trail of 0xA1 to 0xFE. Awkward pieces may also hit cases 4 to 11.
        switch (rng() % (awkward ? 12 : 4)) {
        case 0:
            return std::string(1 + rng() % 3, byte(0x20, 0x7E));
        case 1:
        case 2:
        case 3:
            return {byte(0xB0, 0xC8), byte(0xA1, 0xFE)};
        case 4:
            return "\xA1\xB0"s; // a quotation mark
        case 5:
            return {byte(0x81, 0xC6), byte(0x41, 0x5A)}; // trail in the ASCII range
        case 6:
            return {byte(0xC9, 0xC9), byte(0xA1, 0xFE)}; // unassigned
        case 7:
            return {byte(0x80, 0xFF)}; // a lone byte
        case 8:
            return {byte(0x81, 0xFE), byte(0x00, 0xFF)}; // any pair
        case 9:
            return rng() % 8 == 0 ? "\0"s : "\x7F"s;
        case 10:
            return {byte(0xB0, 0xC8), byte(0xA1, 0xFE), byte(0xB0, 0xC8)}; // odd run
        default:
            return {byte(0xA1, 0xFE), byte(0xA1, 0xFE)};
        }
    };
    // A document whose table already gives some unassigned codes to characters, so that codes
    // of the file are moved.
    PrivateCharacters seeded;
    DecodeDocumentText(ManyForeignCharacters(300), EncodingChoice::Auto, seeded);
    for (int round = 0; round < 4000; ++round) {
        std::string bytes(rng() % 20, 'a'); // shifts everything against sixteen-byte blocks
        const bool awkward = round % 4 != 0;
        for (int i = static_cast<int>(rng() % 80); i > 0; --i) bytes += piece(awkward && rng() % 6 == 0);
        // Every seventh round adds up to 63 fully random bytes.
        if (round % 7 == 0)
            for (int i = static_cast<int>(rng() % 64); i > 0; --i) bytes += byte(0x00, 0xFF);
        // CR and LF are replaced because KeptAsCp949 handles no breaks, while zero bytes stay in.
        std::replace(bytes.begin(), bytes.end(), '\r', 'r');
        std::replace(bytes.begin(), bytes.end(), '\n', 'n');
        // Odd rounds start from a copy of the seeded table and even rounds from an empty one. The
        // expected table starts as a copy, so both tables must end up equal.
        PrivateCharacters characters = round % 2 == 0 ? PrivateCharacters() : seeded;
        PrivateCharacters expectedCharacters = characters;
        const DocumentRead read = DecodeDocumentText(bytes, EncodingChoice::Cp949, characters);
        const DocumentRead expected = KeptAsCp949(bytes, expectedCharacters);
        ASSERT_EQ(read.Text, expected.Text) << "round " << round;
        ASSERT_EQ(read.Facts.InvalidSequences, expected.Facts.InvalidSequences) << "round " << round;
        ASSERT_EQ(read.Facts.Unplaced, expected.Facts.Unplaced) << "round " << round;
        ASSERT_EQ(characters, expectedCharacters) << "round " << round;
    }
}

// Large enough to be checked in two halves at once where the machine has two cores; the odd
// codes sit in one half, the other, both, or next to the middle line break.
TEST(DocumentText, Cp949CheckOfALargeTextAgreesWithTheRuleWhereverTheOddCodesAre) {
    std::string lines;
    while (lines.size() < (5u << 20)) lines += "\xB0\xA1\xB3\xAA \xB4\xD9\xB6\xF3.\r\n";
    // middle is the first LF at or after the halfway point, so positions around it fall beside a
    // line break.
    const std::size_t middle = lines.find('\n', lines.size() / 2);
    const std::string unassigned = "\xC9\xA1", lone = "\xFF", ascii = "\x81\x41";
    const struct {
        const char* Name;
        std::vector<std::pair<std::size_t, std::string>> Inserts; // from the end, so positions hold
    } cases[] = {
        {"none", {}},
        {"first half", {{1000, unassigned}, {100, lone}}},
        {"second half", {{lines.size() - 10, unassigned}, {middle + 40, ascii}}},
        {"both", {{lines.size() - 10, lone}, {middle + 200, unassigned}, {50, unassigned}}},
        {"around the middle break", {{middle + 1, unassigned}, {middle - 1, lone}}},
    };
    for (const auto& c : cases) {
        std::string bytes = lines;
        // Each case lists its inserts from the highest position down, so an insert never shifts a
        // position used later.
        for (const auto& [at, insert] : c.Inserts) bytes.insert(at, insert);
        for (const bool seeded : {false, true}) {
            PrivateCharacters characters;
            if (seeded) DecodeDocumentText(ManyForeignCharacters(300), EncodingChoice::Auto, characters);
            PrivateCharacters expectedCharacters = characters;
            const DocumentRead read = DecodeDocumentText(bytes, EncodingChoice::Cp949, characters);
            // The rule keeps the CR LF pairs inside as ASCII and ends the text with one.
            const DocumentRead expected =
                KeptAsCp949(std::string_view(bytes).substr(0, bytes.size() - 2), expectedCharacters);
            // Not ASSERT_EQ: a diff of megabytes would take minutes.
            const auto differ =
                std::mismatch(read.Text.begin(), read.Text.end(), expected.Text.begin(), expected.Text.end());
            ASSERT_TRUE(read.Text == expected.Text)
                << c.Name << ", seeded " << seeded << ": first difference at byte "
                << (differ.first - read.Text.begin()) << " of " << read.Text.size() << " and " << expected.Text.size();
            // EXPECT rather than ASSERT, so the remaining cases still run after a mismatch in the
            // counts.
            EXPECT_EQ(read.Facts.InvalidSequences, expected.Facts.InvalidSequences) << c.Name;
            EXPECT_EQ(read.Facts.Unplaced, expected.Facts.Unplaced) << c.Name;
            EXPECT_EQ(characters, expectedCharacters) << c.Name;
        }
    }
}

TEST(DocumentText, CharactersBeyondTheFreeCodesBecomeQuestionMarksAndTheReadIsNotWhole) {
    PrivateCharacters characters;
    const std::size_t capacity = PrivateCharacters::Capacity();
    EXPECT_GT(capacity, 5000u);
    const DocumentRead read = DecodeDocumentText(ManyForeignCharacters(capacity + 3), EncodingChoice::Auto, characters);
    EXPECT_EQ(read.Facts.Unplaced, 3u);
    EXPECT_FALSE(read.Facts.ReadWhole());
    EXPECT_EQ(read.Text.substr(read.Text.size() - 5), "???\r\n");
    EXPECT_EQ(characters.Size(), capacity);

    // A full table still reads characters it holds, and CP949 as ever.
    const DocumentRead again = DecodeDocumentText(ManyForeignCharacters(2) + "가", EncodingChoice::Auto, characters);
    EXPECT_TRUE(again.Facts.ReadWhole());
    EXPECT_EQ(again.Text.substr(4), K("가⏎"));
}

// A long text goes into UTF-8 a block at a time: characters across a block's edge, and lines
// broken there, come out as each does alone.
TEST(DocumentText, ALongTextInUtf8IsItsCharactersInUtf8) {
    PrivateCharacters characters;
    // The two-byte code the table gives 😀, used as a piece of internal text.
    const std::string beyond = DecodeDocumentText("😀", EncodingChoice::Auto, characters).Text.substr(0, 2);
    const std::string pieces[] = {"a", "\r\n", K("가"), beyond, "\x80", "\xC9\xFE", " "};
    std::mt19937 rng(31);
    std::string text, shown, saved;
    while (text.size() < 200'000) {
        const std::string& piece = pieces[rng() % std::size(pieces)];
        text += piece;
        shown += DocumentTextToUtf8(piece, characters);
        saved += piece == "\r\n" ? "\n" : EncodeDocumentText(piece, characters, {Utf8, false, false}).Bytes;
    }
    EXPECT_TRUE(test::SameText(DocumentTextToUtf8(text, characters), shown));
    EXPECT_TRUE(test::SameText(EncodeDocumentText(text, characters, {Utf8, false, true}).Bytes, saved));
}

TEST(DocumentText, AppendedFilesShareTheTableWithoutClashing) {
    // A UTF-8 document, then a CP949 file that holds, unassigned, the very code the document gave 😀.
    PrivateCharacters characters;
    std::string document = DecodeDocumentText("😀\n", EncodingChoice::Auto, characters).Text;
    const std::string code = document.substr(0, 2);
    // The file's raw code is the one already given to 😀, so it must be moved to another code that
    // remembers the raw bytes; the read is still whole.
    const DocumentRead cp949 = DecodeDocumentText(code + K("가\n"), EncodingChoice::Auto, characters);
    EXPECT_TRUE(cp949.Facts.ReadWhole());
    EXPECT_NE(cp949.Text.substr(0, 2), code);
    document += cp949.Text;

    // Shown, the raw code stands for no character, so it becomes U+FFFD.
    EXPECT_EQ(DocumentTextToUtf8(document, characters), Breaks("😀⏎\uFFFD가⏎"));
    const EncodedText asCp949 = EncodeDocumentText(document, characters, {});
    // The default form writes CP949 with CR LF. 😀 has no CP949 code and becomes '?', counted in
    // Replaced, while the raw code goes back as its own two bytes.
    EXPECT_EQ(asCp949.Bytes, "?\r\n" + code + K("가⏎")) << "the CP949 file's code is written back as it was";
    EXPECT_EQ(asCp949.Replaced, 1u);
    const EncodedText asUtf8 = EncodeDocumentText(document, characters, {TextEncoding::Utf8, false, true});
    // In UTF-8 it is the other way round: 😀 is restored, and the raw code, which has no character,
    // becomes '?'.
    EXPECT_EQ(asUtf8.Bytes, "😀\n?가\n");
    EXPECT_EQ(asUtf8.Replaced, 1u);

    // The other way round: a CP949 document's unassigned codes are never handed to a character.
    PrivateCharacters second;
    // Read first, the raw code is kept as it is and reserved, so 😀 read afterwards gets a
    // different code.
    const std::string raw = DecodeDocumentText(code, EncodingChoice::Auto, second).Text;
    const std::string utf8 = DecodeDocumentText("😀", EncodingChoice::Auto, second).Text;
    EXPECT_EQ(raw.substr(0, 2), code);
    EXPECT_NE(utf8.substr(0, 2), code);
}

TEST(DocumentText, OutputFormFollowsTheSourceOrTheChoice) {
    TextFacts utf8Lf{.Encoding = TextEncoding::Utf8, .HadMark = true, .LfBreaks = true};
    TextFacts cp949Lf{.Encoding = TextEncoding::Cp949, .LfBreaks = true};
    TextFacts utf16{.Encoding = TextEncoding::Utf16Le, .HadMark = true};
    struct FormCase {
        const TextFacts* source;
        EncodingChoice choice;
        TextEncoding encoding;
        bool mark, lf;
    };
    // A UTF-8 source keeps its mark and LF breaks under Auto or Utf8, and forcing CP949 drops
    // both. A CP949 source with LF keeps LF only when saved as UTF-8. A UTF-16 source is saved as
    // CP949 under Auto, and its mark is kept in neither form.
    const FormCase cases[] = {
        {&utf8Lf, EncodingChoice::Auto, Utf8, true, true},     {&utf8Lf, EncodingChoice::Utf8, Utf8, true, true},
        {&utf8Lf, EncodingChoice::Cp949, Cp949, false, false}, {&cp949Lf, EncodingChoice::Auto, Cp949, false, false},
        {&cp949Lf, EncodingChoice::Utf8, Utf8, false, true},   {&utf16, EncodingChoice::Auto, Cp949, false, false},
        {&utf16, EncodingChoice::Utf8, Utf8, false, false},
    };
    for (const FormCase& c : cases) {
        const OutputForm form = ChooseOutputForm(*c.source, c.choice);
        EXPECT_EQ(form.Encoding, c.encoding);
        EXPECT_EQ(form.Mark, c.mark);
        EXPECT_EQ(form.LfBreaks, c.lf);
    }
}

TEST(DocumentText, ForcedCp949WritesQuestionMarksAndCountsThem) {
    PrivateCharacters characters;
    const std::string text = DecodeDocumentText("가😀\n｢é｣\n", EncodingChoice::Auto, characters).Text;
    // Forced CP949 with default facts: 😀, ｢, é and ｣ have no code here, giving four '?' and
    // Replaced 4.
    const EncodedText encoded = EncodeDocumentText(text, characters, ChooseOutputForm({}, EncodingChoice::Cp949));
    EXPECT_EQ(encoded.Bytes, K("가?⏎???⏎"));
    EXPECT_EQ(encoded.Replaced, 4u);
}

TEST(DocumentText, ShowingDecodesAPieceFromALineStart) {
    PrivateCharacters characters;
    const std::string text = DecodeDocumentText("첫 줄\n둘째 😀\n", EncodingChoice::Auto, characters).Text;
    const auto second = text.find("\r\n") + 2;
    // Lines hold whole codes, so decoding can begin at any line start.
    EXPECT_EQ(DocumentTextToUtf8(std::string_view(text).substr(second), characters), "둘째 😀\r\n");
    // A lone lead byte with "?" as the replacement gives just "?", and no break is added.
    EXPECT_EQ(DocumentTextToUtf8("\xB0", characters, "?"), "?");
}

class ReadDocumentFileTest : public test::FolderTest {};

TEST_F(ReadDocumentFileTest, ReadsAndDecodesAFile) {
    PrivateCharacters characters;
    // The first two bytes of Utf16File's output are the mark, as the substr(2) calls elsewhere
    // show, so this file is read as marked UTF-16LE.
    const DocumentRead read =
        ReadDocumentFile(Write("1화.txt", Utf16File(u"가\n나")), EncodingChoice::Auto, characters);
    EXPECT_EQ(read.Text, K("가⏎나⏎"));
    EXPECT_EQ(read.Facts.Encoding, TextEncoding::Utf16Le);
}

// A file is read in pieces: a CR LF, a lone CR, a zero byte or a mark may fall on the seam.
TEST_F(ReadDocumentFileTest, PiecesOfALargeFileJoinAsTheWholeBytesWould) {
    // The reader takes the file in pieces of kPieceSize. Each row's bytes start at seam - 1, so a
    // two-byte seam string has its first byte end the first piece and its second byte start the
    // next.
    const std::size_t seam = files::FileReader::kPieceSize;
    const std::string cp949Line = K("가나다라마바사 아자차카타파하.") + "\r\n";
    const std::string utf8Line = "가나다라마바사 아자차카타파하 😀.\n";
    struct Seam {
        const char* name;
        std::string at; // bytes written at the end of the first piece
        bool utf8;
    };
    const Seam seams[] = {{"CR LF split", "\r\n", false},       {"lone CR, then a letter", "\rx", false},
                          {"lone CR, then CR", "\r\r", false},  {"LF first", "\nx", false},
                          {"zero byte", "x\0"s, false},         {"no break at the end", "xy", false},
                          {"UTF-8, CR LF split", "\r\n", true}, {"UTF-8, zero byte", "x\0"s, true},
                          {"UTF-8 character split", "é", true}, {"UTF-16 without a mark", "", false}};
    for (const Seam& s : seams) {
        SCOPED_TRACE(s.name);
        const bool utf16 = std::string(s.name) == "UTF-16 without a mark";
        const std::string line = utf16 ? Utf16File(u"가나다 라마바사.\r\n").substr(2) : s.utf8 ? utf8Line : cp949Line;
        std::string bytes = s.utf8 ? "\xEF\xBB\xBF" : "";
        while (bytes.size() < 3 * seam) bytes += line;
        // The file is at least three pieces of repeated lines, and the UTF-8 rows begin with a
        // mark. In the unmarked UTF-16 row `at` is empty, so nothing is replaced.
        bytes.replace(seam - 1, s.at.size(), s.at);
        // The file ends 7 bytes into the third piece, in the middle of a line, so it has no final
        // break.
        if (std::string(s.name) == "no break at the end") bytes.resize(2 * seam + 7);
        PrivateCharacters fromFile, fromBytes;
        const DocumentRead read = ReadDocumentFile(Write("large.txt", bytes), EncodingChoice::Auto, fromFile);
        const DocumentRead whole = DecodeDocumentText(bytes, EncodingChoice::Auto, fromBytes);
        EXPECT_TRUE(test::SameText(read.Text, whole.Text));
        EXPECT_EQ(read.Facts.Encoding, whole.Facts.Encoding);
        EXPECT_EQ(read.Facts.LfBreaks, whole.Facts.LfBreaks);
        EXPECT_EQ(read.Facts.BytesAfterZero, whole.Facts.BytesAfterZero);
        EXPECT_EQ(read.Facts.InvalidSequences, whole.Facts.InvalidSequences);
        // Unmarked UTF-16 must still be recognised when the file is read in pieces.
        if (utf16) EXPECT_EQ(read.Facts.Encoding, TextEncoding::Utf16Le);
    }
}

TEST_F(ReadDocumentFileTest, MissingFileThrows) {
    PrivateCharacters characters;
    // The message names the path and gives the system's reason.
    EXPECT_EQ(test::ErrorOf([&] { ReadDocumentFile(Path("a.txt"), EncodingChoice::Auto, characters); }),
              "Cannot open file \"" + Path("a.txt") + "\". No such file or directory");
}

} // namespace
} // namespace tessaline
