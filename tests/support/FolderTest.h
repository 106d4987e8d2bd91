#pragma once
// A test with a temporary folder of its own, and the few file helpers such tests need.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "system/AppError.h"
#include "support/TempFolder.h"

namespace tessaline::test {

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = temp_.Root(); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Writes `bytes` to `name` in the folder, making its subfolders, and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Every file below the folder, relative to it.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
            if (!entry.is_directory()) names.insert(entry.path().lexically_relative(folder_).string());
        return names;
    }

    TempFolder temp_;
    std::filesystem::path folder_;
};

// The program's message that `command` fails with, or "no error".
inline std::string ErrorOf(const std::function<void()>& command) {
    try {
        command();
    } catch (const AppError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace tessaline::test
