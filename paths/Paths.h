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

// `path` with the extension of its file name (".txt", ".TXT", none) replaced by `extension`.
inline std::string WithExtension(std::string_view path, std::string_view extension) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
    return std::string(hasExtension ? path.substr(0, dot) : path) + std::string(extension);
}

} // namespace tessaline
