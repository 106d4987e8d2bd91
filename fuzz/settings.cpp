// Any settings file: reading it never fails but as the program's error says, and the settings
// read, written back into that file and read again, are the same settings; a second write
// changes no byte.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Check.h"
#include "settings/IniDocument.h"
#include "settings/SettingsFile.h"
#include "system/AppError.h"

namespace {

using namespace tessaline;

std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaline-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        return pattern;
    }();
    return folder;
}

std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The INI layer by itself: its text is a fixed point.
    const std::string text = ini::IniDocument(bytes).Text();
    FUZZ_CHECK(ini::IniDocument(text).Text() == text);

    const std::string path = Folder() + "/Settings.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const SettingsFile file(path);
    SettingsModel first;
    try {
        FoundKeys rejected;
        const FoundKeys found = file.Read(first, &rejected);
        FUZZ_CHECK(rejected.size() <= found.size());
    } catch (const AppError&) {
        return 0;
    }
    file.Write(first);
    const std::string written = Bytes(path);
    SettingsModel second;
    file.Read(second);
    FUZZ_CHECK(second == first);
    file.Write(second);
    FUZZ_CHECK(Bytes(path) == written);
    return 0;
}
