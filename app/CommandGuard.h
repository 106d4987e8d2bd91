#pragma once
// Every event handler of the window runs through here: an error that escapes it ends the
// command, is shown in the error box, and the program carries on with the state it left.

#include <exception>
#include <utility>

#include "documents/Shell.h"
#include "system/AppError.h"

namespace tessaline {

template <typename Handler>
void RunHandler(Shell& shell, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        // Running out of memory too has the program's own text, not the library's.
        shell.ShowError(ErrorBoxText(ErrorMessage(error)));
    }
}

} // namespace tessaline
