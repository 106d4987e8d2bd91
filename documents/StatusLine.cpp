/*
 * Joins the name, GetFileVersion's text and, only for a non-empty message, " : " and the message.
 */
#include "documents/StatusLine.h"

#include "system/Version.h"

namespace tessaline {

std::string StatusLineText(std::string_view message) {
    std::string text = "Tessaline " + GetFileVersion();
    if (!message.empty()) {
        text += " : ";
        text.append(message);
    }
    return text;
}

} // namespace tessaline
