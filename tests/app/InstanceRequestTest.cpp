// The request a later start sends the running window, read from whatever bytes arrive.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>

#include <string>
#include <vector>

#include "app/InstanceRequest.h"

namespace tessaline::instance {
namespace {

using namespace std::literals;
using Outcome = ParsedRequest::Outcome;

// Four bytes, most significant first, as QDataStream writes numbers by default.
std::string Number(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 8 & 0xFF),
            static_cast<char>(value & 0xFF)};
}

TEST(InstanceRequest, IsReadBackWhenWholeAndWaitedForUntilThen) {
    const std::vector<std::vector<std::string>> kLists = {
        {}, {"/a.txt"}, {"", "/novels/\xB1\xE8.txt", "nul\0inside"s, std::string(300, 'x')}};
    for (const auto& files : kLists) {
        const std::string request = EncodeRequest(files);
        // The start's answer may follow in the same bytes.
        const ParsedRequest parsed = ParseRequest(request + "L");
        ASSERT_EQ(parsed.Result, Outcome::Complete);
        EXPECT_EQ(parsed.Files, files);
        EXPECT_EQ(parsed.Length, request.size());
        // Every strict prefix, down to no bytes at all, must still be waiting for more.
        for (std::size_t cut = 0; cut < request.size(); ++cut)
            ASSERT_EQ(ParseRequest(std::string_view(request).substr(0, cut)).Result, Outcome::Incomplete) << cut;
    }
}

TEST(InstanceRequest, HasTheBytesEarlierVersionsWrite) {
    QList<QByteArray> paths = {QByteArray("/a.txt"), QByteArray("/novels/\xB1\xE8.txt")};
    QByteArray written;
    QDataStream stream(&written, QIODevice::WriteOnly);
    stream << quint32{kRequestMark} << paths;
    // The encoding matches what QDataStream writes for the mark followed by a QList of byte
    // arrays.
    EXPECT_EQ(EncodeRequest({"/a.txt", "/novels/\xB1\xE8.txt"}), written.toStdString());

    // A null byte array is written with a length of its own, and reads as an empty path.
    QByteArray withNull;
    QDataStream nullStream(&withNull, QIODevice::WriteOnly);
    nullStream << quint32{kRequestMark} << QList<QByteArray>{QByteArray()};
    // QDataStream marks a null array with the length 0xFFFFFFFF instead of a byte count.
    const ParsedRequest parsed = ParseRequest(withNull.toStdString());
    ASSERT_EQ(parsed.Result, Outcome::Complete);
    EXPECT_EQ(parsed.Files, std::vector<std::string>{""});
}

TEST(InstanceRequest, BytesThatCannotBecomeOneAreRefusedAtOnce) {
    const std::string mark = Number(kRequestMark);
    // Each case is refused before the rest arrives. In the last one, the mark, count, first
    // length, three bytes and second length take 4 + 4 + 4 + 3 + 4 = 19 bytes, and a second path
    // of kMaxRequestBytes - 16 would bring the request to kMaxRequestBytes + 3.
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"another first byte", "G"},
        {"another mark", "GET / HTTP/1.1\r\n"},
        {"more paths than the limit holds", mark + Number(0xFFFFFFFE)},
        {"a path longer than the limit", mark + Number(1) + Number(kMaxRequestBytes)},
        {"a later path past the limit", mark + Number(2) + Number(3) + "abc" + Number(kMaxRequestBytes - 16)},
    };
    for (const auto& c : kCases) EXPECT_EQ(ParseRequest(c.bytes).Result, Outcome::Invalid) << c.name;
}

} // namespace
} // namespace tessaline::instance
