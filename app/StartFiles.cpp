/*
 * Turns command-line arguments into paths, skipping argv[0] and empty arguments, and puts the
 * working folder in front of relative ones.
 */
#include "app/StartFiles.h"

#include <unistd.h>

#include <memory>

namespace tessaline {

std::vector<std::string> StartFiles(int argc, const char* const argv[], const std::string& workingFolder) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        if (path.empty()) continue;
        if (path.front() != '/' && !workingFolder.empty())
            path = workingFolder + (workingFolder.back() == '/' ? "" : "/") + path;
        files.push_back(std::move(path));
    }
    return files;
}

std::string WorkingFolder() {
    // getcwd with a null buffer allocates the string, and free releases it; a failure gives an
    // empty string, and then relative arguments stay as given.
    const std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
    return folder ? std::string(folder.get()) : std::string();
}

} // namespace tessaline
