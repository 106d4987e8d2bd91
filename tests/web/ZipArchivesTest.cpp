// The page's ZIP archives (its books and its "all results" file) against what ZIP readers expect,
// beside the desktop's book archive where both write the same thing.

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "books/Deflater.h"
#include "books/DosDate.h"
#include "books/LibzipArchive.h"
#include "books/MakeBook.h"
#include "books/UtcTime.h"
#include "books/ZipArchive.h"
#include "web/PageBookArchive.h"
#include "web/StoredZip.h"

namespace tessaline::web {
namespace {

std::uint16_t Get16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

// A DOS date and time as "YYYY-MM-DD hh:mm:ss".
std::string DosText(std::uint16_t date, std::uint16_t time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", 1980 + (date >> 9), date >> 5 & 0xF, date & 0x1F,
                  time >> 11, time >> 5 & 0x3F, (time & 0x1F) * 2);
    return text;
}

// The date of an archive's first entry in its local header and in the central directory, or
// where they disagree, both.
std::string FirstEntryDate(const std::string& archive) {
    const std::string local = DosText(Get16(archive, 12), Get16(archive, 10));
    const std::size_t central = archive.find("PK\x01\x02");
    if (central == std::string::npos) return "no central directory";
    const std::string listed = DosText(Get16(archive, central + 14), Get16(archive, central + 12));
    return local == listed ? local : local + " / " + listed;
}

std::unique_ptr<books::ZipArchive> Writer(bool desktop) {
    if (desktop) return std::make_unique<books::LibzipArchive>(books::kBookDeflateLevel);
    return std::make_unique<PageBookArchive>(books::kBookDeflateLevel);
}

// Dates in 64 bits, where a 32-bit time_t (the page's) turns 2038 and later into 1901 and on.
TEST(ZipArchives, UtcTimesHoldBeyond2038) {
    const struct {
        std::int64_t time;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {2147483647, "2038-01-19T03:14:07Z"},
        {2147483648, "2038-01-19T03:14:08Z"},
        {2147558400, "2038-01-20T00:00:00Z"},
        {4102444800, "2100-01-01T00:00:00Z"},
        {4107542399, "2100-02-28T23:59:59Z"},
        {4107542400, "2100-03-01T00:00:00Z"}, // 2100 has no leap day
        {951782400, "2000-02-29T00:00:00Z"}, // 2000 has one
        {-1, "1969-12-31T23:59:59Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(books::IsoUtcText(c.time), c.text) << c.time;
}

// The CRC-32 every archive carries: ZIP's, with its check value.
TEST(ZipArchives, Crc32IsZips) {
    EXPECT_EQ(books::Crc32(""), 0u);
    EXPECT_EQ(books::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(books::Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Both book writers date every entry alike, in UTC, within the years a DOS date holds.
TEST(ZipArchives, BothBookWritersDateEntriesInUtc) {
    const struct {
        std::int64_t time;
        const char* date;
    } cases[] = {
        {1703980798, "2023-12-30 23:59:58"}, // December
        {1704067200, "2024-01-01 00:00:00"}, {1709210096, "2024-02-29 12:34:56"},
        {1700000001, "2023-11-14 22:13:20"}, // odd seconds round down
        {0, "1980-01-01 00:00:00"}, // before DOS dates begin
        {2147558400, "2038-01-20 00:00:00"}, // past a 32-bit time_t
        {4102444800, "2100-01-01 00:00:00"},
        {7258118400, "2107-12-31 23:59:58"}, // 2200, after they end
    };
    for (const bool desktop : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop ? "desktop " : "page ") + c.date);
            const auto archive = Writer(desktop);
            archive->Add(
                "mimetype", [] { return std::string("application/epub+zip"); }, books::Packing::Stored);
            EXPECT_EQ(FirstEntryDate(archive->Finish(c.time)), c.date);
        }
    }
}

struct ReadEntry {
    std::string Name;
    std::string Bytes;
};

// The entries as a ZIP reader that keeps to the format gives them: a name not marked UTF-8 is read
// as code page 437.
std::vector<ReadEntry> ReadZip(const std::string& bytes) {
    std::vector<ReadEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!zip) {
        if (source) zip_source_free(source);
        ADD_FAILURE() << zip_error_strerror(&error);
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (file) {
            zip_fread(file, data.data(), data.size());
            zip_fclose(file);
        }
        entries.push_back({zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT), data});
    }
    zip_close(zip);
    zip_error_fini(&error);
    return entries;
}

std::string Hex(const std::string& bytes, std::size_t at) {
    std::string text;
    char digits[4];
    for (std::size_t i = at; i < std::min(bytes.size(), at + 48); ++i) {
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(bytes[i]));
        text += digits;
    }
    return text;
}

// The page's book archive writes the converter's bytes: the same entries, stored and deflated,
// with ASCII and Korean names, empty and large, make the same archive.
TEST(ZipArchives, ThePagesBookArchiveWritesTheConvertersBytes) {
    std::string large;
    for (int i = 0; large.size() < 3'000'000; ++i) large += "제" + std::to_string(i * 7919 % 1000) + "화 그는 말했다. ";
    const struct {
        const char* name;
        std::string bytes;
        books::Packing packing;
    } entries[] = {
        {"mimetype", "application/epub+zip", books::Packing::Stored},
        {"META-INF/container.xml", "<?xml version=\"1.0\"?><container/>", books::Packing::Deflated},
        {"OEBPS/빈 장.xhtml", "", books::Packing::Deflated},
        {"OEBPS/empty.png", "", books::Packing::Stored},
        {"OEBPS/large.xhtml", large, books::Packing::Deflated},
        {"OEBPS/cover.png", std::string("\x89PNG\0\xFF", 7), books::Packing::Stored},
    };
    for (const std::int64_t time : {1700000001LL, 0LL, 4102444800LL}) {
        std::string made[2];
        for (const bool desktop : {true, false}) {
            const auto archive = Writer(desktop);
            archive->Expect(large.size());
            for (const auto& entry : entries)
                archive->Add(entry.name, [&entry] { return entry.bytes; }, entry.packing);
            made[desktop] = archive->Finish(time);
        }
        std::size_t differs = 0;
        while (differs < std::min(made[0].size(), made[1].size()) && made[0][differs] == made[1][differs]) ++differs;
        EXPECT_EQ(made[0], made[1]) << "at " << time << ", from byte " << differs << " of " << made[1].size()
                                    << "\n converter " << Hex(made[1], differs) << "\n page      "
                                    << Hex(made[0], differs);
    }
}

// Korean names of results come out of the page's ZIP as they went in, and so do their bytes.
TEST(ZipArchives, ThePagesZipKeepsKoreanNamesForEveryReader) {
    const books::DosStamp stamp = books::DosStampOf(1700000000);
    StoredZip zip(stamp.Date, stamp.Time);
    zip.Add("[#]달빛 조각사 1화.txt", "본문");
    zip.Add("폴더/두 번째.epub", std::string("\0\x01\xFF", 3));
    zip.Add("제어\x01문자.txt", "");
    const std::string bytes = zip.Finish();
    const std::vector<ReadEntry> entries = ReadZip(bytes);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "[#]달빛 조각사 1화.txt");
    EXPECT_EQ(entries[0].Bytes, "본문");
    EXPECT_EQ(entries[1].Name, "폴더/두 번째.epub");
    EXPECT_EQ(entries[1].Bytes, std::string("\0\x01\xFF", 3));
    EXPECT_EQ(entries[2].Name, "제어_문자.txt");
}

// Names a script made unpack inside the folder they are unpacked into, with no control codes.
TEST(ZipArchives, EntryNamesLoseWhatLeadsOutOfTheirFolder) {
    const struct {
        std::string_view name;
        const char* entry;
    } cases[] = {
        {"폴더/1화.txt", "폴더/1화.txt"},
        {"../../etc/passwd", "etc/passwd"},
        {"/절대/경로.txt", "절대/경로.txt"},
        {"a/./b//c.txt", "a/b/c.txt"},
        {"..\\윈도\\경로.txt", "윈도/경로.txt"},
        {std::string_view("널\0문자.txt", 14), "널_문자.txt"},
        {"탭\t줄\n.txt", "탭_줄_.txt"},
        {"..", "_"},
        {"", "_"},
        {"...txt", "...txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZipEntryName(c.name), c.entry) << c.name;
}

} // namespace
} // namespace tessaline::web
