/*
 * Builds a ZIP archive in two strings. Each Add appends a local header, the name and the data to
 * body_, and a matching central directory record to directory_. Finish joins the two strings and
 * appends the end record that points at the directory. It then resets the writer. Offsets and
 * sizes are 32-bit and the entry count is 16-bit, which Add's checks keep in range.
 */
#include "web/ZipWriter.h"

#include <algorithm>
#include <limits>
#include <new>

#include "system/AppError.h"

namespace tessaline::web {
namespace {

constexpr std::uint16_t kUtf8Names = 1u << 11;
constexpr std::uint16_t kMethodStored = 0, kMethodDeflated = 8;
constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint32_t>::max();

// ZIP fields are little-endian, so the low byte goes first.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void ZipWriter::Expect(std::size_t bytes) {
    try {
        body_.reserve(bytes);
    } catch (const std::bad_alloc&) {
        // Grown as it comes, then.
    }
}

void ZipWriter::Add(std::string_view name, std::string_view data, std::uint64_t size, std::uint32_t crc,
                    bool deflated) {
    // This is a bound checked before writing. The term 2 * (name + 46) covers the local header (30
    // + name) and the directory record (46 + name), and 22 is the end record. With a 10-byte name
    // it counts 112 bytes for the 96 actually written. The entry count stops at 0xFFFF, the most
    // its 16-bit fields hold.
    if (body_.size() + directory_.size() + 2 * (name.size() + 46) + data.size() + 22 > kMostBytes ||
        size > kMostBytes || entries_ == 0xFFFF)
        throw AppError("ZIP 파일이 너무 큽니다 (4GB까지)");
    // Version needed to extract: 2.0 for deflate data, 1.0 for stored data.
    const std::uint16_t needed = deflated ? 20 : 10;
    // Only a name that is not ASCII is marked UTF-8.
    const std::uint16_t flags = IsAscii(name) ? 0 : kUtf8Names;
    const std::uint16_t method = deflated ? kMethodDeflated : kMethodStored;
    const auto packed = static_cast<std::uint32_t>(data.size());
    // The entry's local header starts where body_ ends now, and the directory record points back
    // to that offset.
    const auto offset = static_cast<std::uint32_t>(body_.size());
    const auto nameSize = static_cast<std::uint32_t>(name.size());

    Put32(body_, 0x04034B50);
    Put16(body_, needed);
    Put16(body_, flags);
    Put16(body_, method);
    Put16(body_, stamp_.Time);
    Put16(body_, stamp_.Date);
    Put32(body_, crc);
    Put32(body_, packed);
    Put32(body_, static_cast<std::uint32_t>(size));
    Put16(body_, nameSize);
    Put16(body_, 0); // extra
    body_ += name;
    body_ += data;

    Put32(directory_, 0x02014B50);
    Put16(directory_, 0x033F); // made by: Unix, 6.3
    Put16(directory_, needed);
    Put16(directory_, flags);
    Put16(directory_, method);
    Put16(directory_, stamp_.Time);
    Put16(directory_, stamp_.Date);
    Put32(directory_, crc);
    Put32(directory_, packed);
    Put32(directory_, static_cast<std::uint32_t>(size));
    Put16(directory_, nameSize);
    Put16(directory_, 0); // extra
    Put16(directory_, 0); // comment
    Put16(directory_, 0); // disk
    Put16(directory_, 0); // internal attributes
    // External attributes carry a Unix mode in their upper 16 bits, matching the Unix host named
    // in made-by.
    Put32(directory_, 0100666u << 16);
    Put32(directory_, offset);
    directory_ += name;
    ++entries_;
}

std::string ZipWriter::Finish() {
    std::string archive = std::move(body_);
    const auto directoryAt = static_cast<std::uint32_t>(archive.size());
    archive += directory_;
    Put32(archive, 0x06054B50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, entries_);
    Put16(archive, entries_);
    Put32(archive, static_cast<std::uint32_t>(directory_.size()));
    Put32(archive, directoryAt);
    Put16(archive, 0);
    // A moved-from string is valid but unspecified, so body_ is emptied explicitly for the next
    // archive.
    body_ = {};
    directory_ = {};
    entries_ = 0;
    return archive;
}

} // namespace tessaline::web
