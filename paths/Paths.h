#pragma once
// Path pieces as the program names them: the file name is what follows the last "/", the
// folder part everything up to and including it.

#include <string>
#include <string_view>

namespace tessaline {

inline std::string FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

inline std::string FolderPartOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
}

} // namespace tessaline
