#pragma once
// Every event handler of the window runs through here: an error that escapes it ends the
// command, is shown in the error box, and the program carries on with the state it left.

#include <exception>
#include <utility>

#include "documents/Shell.h"
#include "system/AppError.h"
#include "system/Utf8.h"
#include "textfile/ShownNames.h"

namespace tessaline {

// The message with the names it holds shown as the queue shows them: the files layer writes a
// name's bytes as "\xHH", which Korean fonts draw as "₩xHH".
inline std::string ShownMessage(const std::exception& error) {
    const auto* own = dynamic_cast<const AppError*>(&error);
    if (!own || !own->Form()) return ErrorMessage(error);
    std::vector<std::string> fills;
    for (const std::string& fill : own->Fills()) fills.push_back(ShownPath(utf8::FromVisible(fill)));
    return FillForm(own->Form(), fills);
}

template <typename Handler>
void RunHandler(Shell& shell, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        // Running out of memory too has the program's own text, not the library's.
        shell.ShowError(ErrorBoxText(ShownMessage(error)));
    }
}

} // namespace tessaline
