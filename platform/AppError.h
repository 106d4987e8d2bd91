#pragma once
// The program's own error: a command that fails throws one of these, carrying the
// message exactly as the user will see it (UTF-8).

#include <stdexcept>
#include <string>

namespace tessaline {

class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text an error box shows: a full stop is appended unless the message is empty or
// already ends with a full stop or a character whose code is below it.
inline std::string ErrorBoxText(const std::string& message) {
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') return message;
    return message + ".";
}

} // namespace tessaline
