// File names are bytes; a reader sees them as text. Every name shows as a text no other name
// shows, and that text gives the name's bytes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfile/ShownNames.h"

namespace tessaline::test {
namespace {

const std::string kHangul949 = "\xC7\xD1\xB1\xDB"; // "한글" in CP949

// Each case is checked both ways: ShownName must give exactly the expected text, and NameOfShown
// must turn that text back into the original bytes, so a one-way match still fails.
TEST(ShownNames, ShowsEachNameReadablyAndGivesItsBytesBack) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
    };
    // Iterating a braced list of Case builds an initializer_list, so each Case is a temporary that
    // lives for the whole loop.
    for (const Case& c : {
             Case{"ASCII", "plain.txt", "plain.txt"},
             Case{"UTF-8 Hangul", "한글.txt", "한글.txt"},
             Case{"empty", "", ""},
             Case{"an ASCII backslash is no escape any more", "a\\xC7.txt", "a\\xC7.txt"},
             Case{"CP949 Hangul", kHangul949 + ".txt", "한글.txt (CP949)"},
             Case{"CP949 symbols", "\xA1\xD9\xA1\xAC.txt", "☆＼.txt (CP949)"},
             Case{"an escape spelt out in a CP949 name", "\xA1\xAC" "xC7\xB0\xA1", "＼xC7가 (CP949)"},
             Case{"CP949 with a trail byte missing", "\xC7\xD1\xB1", "＼xC7ѱ"},
             Case{"CP949 with a trail no character has", "\xC7\xD1\xC7\xFF.txt", "＼xC7＼xD1＼xC7＼xFF.txt"},
             Case{"CP949 with a control character", "\xB0\xA1\x01", "＼xB0＼xA1＼x01"},
             Case{"CP949 with DEL", "\xB0\xA1\x7F.txt", "＼xB0＼xA1＼x7F.txt"},
             Case{"DEL alone", "\x7F", "＼x7F"},
             Case{"bytes of neither", "\x80\xFF\xFE", "＼x80＼xFF＼xFE"},
             Case{"a surrogate is no UTF-8", "\xED\xA0\x80", "＼xED＼xA0＼x80"},
             Case{"control characters", std::string("a\0b\nc\x7F", 6), "a＼x00b＼x0Ac＼x7F"},
             Case{"an escape spelt out in a UTF-8 name", "＼xC7 ＼xZZ", "＼xEF＼xBC＼xBCxC7 ＼xZZ"},
             Case{"an escape spelt out in lower case", "＼xc7", "＼xEF＼xBC＼xBCxc7"},
             Case{"the mark spelt out in a UTF-8 name", "가 (CP949)", "가＼x20(CP949)"},
             Case{"the mark inside a UTF-8 name", "가 (CP949).txt", "가 (CP949).txt"},
             Case{"the mark after a CP949 name", "\xB0\xA1 (CP949)", "가 (CP949) (CP949)"},
         }) {
        SCOPED_TRACE(c.what);
        // The expected shown text is the only way to tell apart names that differ only in
        // encoding, escapes or the " (CP949)" mark.
        EXPECT_EQ(ShownName(c.bytes), c.shown);
        EXPECT_EQ(NameOfShown(c.shown), c.bytes);
    }
}

// Every name of up to four pieces that each play a part in one of the forms: a text that two
// names showed alike would give one of them the other's bytes.
TEST(ShownNames, EveryShortNameComesBackFromItsText) {
    // Pieces that can join into the forms the cases above exercise: the mark, the fullwidth
    // backslash, lone high bytes, a CP949 pair split and whole, a line break and a UTF-8 syllable.
    const std::vector<std::string> pieces = {"x", "C", " (CP949)", "＼", "\xEF", "\xBC", "\xB0\xA1",
                                             "\xB0", "\xA1", "\xFF", "\x0A", "가"};
    // Names collects every length so far, starting with the empty name; level holds only the names
    // of the last length built.
    std::vector<std::string> names = {""}, level = {""};
    // With 12 pieces this makes 12 + 144 + 1728 + 20736 names, plus the empty one: 22621 in all.
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& name : level)
            for (const std::string& piece : pieces) longer.push_back(name + piece);
        names.insert(names.end(), longer.begin(), longer.end());
        // Only the newest length is extended next round, so no name is built twice.
        level = std::move(longer);
    }
    // ASSERT stops at the first name that fails, so a broken form reports one clear case; the
    // message prints the shown text.
    for (const std::string& name : names) ASSERT_EQ(NameOfShown(ShownName(name)), name) << ShownName(name);
}

// ShownPath shows each part between slashes on its own, but puts a single mark at the very end
// whenever any part was read as CP949, even when only a folder was.
TEST(ShownNames, ShowsEachPartOfAPathOnItsOwnAndMarksCp949Once) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    for (const Case& c : {
             Case{"/home/u/소설/" + kHangul949 + ".txt", "/home/u/소설/한글.txt (CP949)"},
             Case{"/home/" + kHangul949 + "/" + kHangul949 + ".txt", "/home/한글/한글.txt (CP949)"},
             Case{"/home/" + kHangul949 + "/a.txt", "/home/한글/a.txt (CP949)"},
             Case{"/tmp/\xFF/" + kHangul949, "/tmp/＼xFF/한글 (CP949)"},
             Case{"/tmp/\xC7/a.txt", "/tmp/＼xC7/a.txt"},
             // As one name these bytes would be neither UTF-8 nor CP949.
             Case{kHangul949 + "/\xE2\x98\x86", "한글/☆ (CP949)"},
             Case{"/", "/"},
         }) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ShownPath(c.bytes), c.shown);
    }
}

// Typed text is read more loosely than shown text: lower-case escapes count, while a mark without
// its space, or on a name that needs no mark or has no CP949 form, stays literal.
TEST(ShownNames, ReadsTypedText) {
    struct Case {
        const char* typed;
        std::string bytes;
    };
    for (const Case& c : {
             Case{"＼xc7＼xd1.txt", "\xC7\xD1.txt"},
             Case{"[합침]한글.txt (CP949)", "[\xC7\xD5\xC4\xA7]" + kHangul949 + ".txt"},
             Case{"한글.txt(CP949)", "한글.txt(CP949)"},
             Case{"abc (CP949)", "abc (CP949)"}, // would show without the mark
             Case{"😀 (CP949)", "😀 (CP949)"}, // CP949 has no such character
             Case{"\\xC7.txt", "\\xC7.txt"},
         }) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NameOfShown(c.typed), c.bytes);
    }
}

// PrefixedName writes the prefix in CP949 only when the name is CP949 and CP949 has every
// character of the prefix; otherwise the prefix bytes are kept as given.
TEST(ShownNames, APrefixTakesTheEncodingOfTheNameWhereItCan) {
    struct Case {
        const char* prefix;
        std::string name;
        std::string bytes;
    };
    for (const Case& c : {
             Case{"[합침]", kHangul949, "[\xC7\xD5\xC4\xA7]" + kHangul949},
             Case{"[#]", kHangul949, "[#]" + kHangul949},
             Case{"[합침]", "한글", "[합침]한글"},
             Case{"[합침]", "\xFF", "[합침]\xFF"},
             Case{"😀", kHangul949, "😀" + kHangul949},
         }) {
        SCOPED_TRACE(c.prefix + c.name);
        EXPECT_EQ(PrefixedName(c.prefix, c.name), c.bytes);
    }
}

} // namespace
} // namespace tessaline::test
