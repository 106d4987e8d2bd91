#pragma once
// Every event handler of the window runs through here: an error that escapes it ends the
// command, is shown in the error box, and the program carries on with the state it left.

#include <exception>
#include <utility>

#include "app/Dialogs.h"
#include "platform/AppError.h"

namespace tessaline {

inline constexpr const char* kApplicationTitle = "Tessaline 2";

template <typename Handler>
void RunHandler(Dialogs& dialogs, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        dialogs.ShowError(kApplicationTitle, ErrorBoxText(error.what()));
    }
}

} // namespace tessaline
