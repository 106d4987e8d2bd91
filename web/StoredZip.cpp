#include "web/StoredZip.h"

#include <array>
#include <limits>

#include "system/AppError.h"

namespace tessaline::web {
namespace {

constexpr std::uint16_t kUtf8Names = 1u << 11;
constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint32_t>::max();

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace

std::uint32_t Crc32(std::string_view data) {
    static constexpr auto kTable = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data) crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string ZipEntryName(std::string_view name) {
    std::string entry(name);
    // A file's name may hold control characters; ZIP readers refuse them in a UTF-8 name.
    for (char& c : entry)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    return entry;
}

void StoredZip::Add(std::string_view shownName, std::string_view data) {
    const std::string name = ZipEntryName(shownName);
    if (body_.size() + directory_.size() + 2 * (name.size() + 46) + data.size() + 22 > kMostBytes ||
        entries_ == 0xFFFF)
        throw AppError("ZIP 파일이 너무 큽니다 (4GB까지)");
    const std::uint32_t crc = Crc32(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto offset = static_cast<std::uint32_t>(body_.size());
    const auto nameSize = static_cast<std::uint32_t>(name.size());

    Put32(body_, 0x04034B50);
    Put16(body_, 10); // version needed: stored entries
    Put16(body_, kUtf8Names);
    Put16(body_, 0); // stored
    Put16(body_, time_);
    Put16(body_, date_);
    Put32(body_, crc);
    Put32(body_, size);
    Put32(body_, size);
    Put16(body_, nameSize);
    Put16(body_, 0);
    body_ += name;
    body_ += data;

    Put32(directory_, 0x02014B50);
    Put16(directory_, 0x031E); // made by: Unix, 3.0
    Put16(directory_, 10);
    Put16(directory_, kUtf8Names);
    Put16(directory_, 0);
    Put16(directory_, time_);
    Put16(directory_, date_);
    Put32(directory_, crc);
    Put32(directory_, size);
    Put32(directory_, size);
    Put16(directory_, nameSize);
    Put16(directory_, 0); // extra
    Put16(directory_, 0); // comment
    Put16(directory_, 0); // disk
    Put16(directory_, 0); // internal attributes
    Put32(directory_, 0100644u << 16); // a regular file, rw-r--r--
    Put32(directory_, offset);
    directory_ += name;
    ++entries_;
}

std::string StoredZip::Finish() {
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
    body_.clear();
    directory_.clear();
    entries_ = 0;
    return archive;
}

} // namespace tessaline::web
