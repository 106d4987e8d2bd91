#pragma once
// The program's own error: a command that fails throws one of these, carrying the
// message exactly as the user will see it (UTF-8).

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// `form` with each "%s" replaced by the next of `fills`; a "%s" without a fill stays.
inline std::string FillForm(std::string_view form, const std::vector<std::string>& fills) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < form.size(); ++at) {
        if (form.substr(at, 2) == "%s" && next < fills.size()) {
            text += fills[next++];
            ++at;
        } else {
            text += form[at];
        }
    }
    return text;
}

class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // A message made of a fixed English form and what fills its "%s" places (names, the
    // system's reasons), kept apart so that a front end can put the form in the user's language.
    AppError(const char* form, std::vector<std::string> fills)
        : std::runtime_error(FillForm(form, fills)),
          form_(form),
          fills_(std::make_shared<const std::vector<std::string>>(std::move(fills))) {}

    // The form, or nothing for a message that has none.
    const char* Form() const { return form_; }
    const std::vector<std::string>& Fills() const {
        static const std::vector<std::string> none;
        return fills_ ? *fills_ : none;
    }

private:
    const char* form_ = nullptr;
    std::shared_ptr<const std::vector<std::string>> fills_; // shared: an exception copies without throwing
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
