#pragma once
// The program's own error: a command that fails throws one of these, carrying the
// message exactly as the user will see it (UTF-8).

#include <new>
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

// The program's text for an error that escaped a command: running out of memory (which the
// library reports in its own words) has one of its own, every other error says what it is.
inline std::string ErrorMessage(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error))
        return "Out of memory";
    return error.what();
}

} // namespace tessaline
