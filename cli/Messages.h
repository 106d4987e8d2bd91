#pragma once
// The converter's words in the user's language. Every text it writes is an English original
// looked up in the message catalogue "tessaline-convert" (built from po/*.po); a text that the
// catalogue lacks, or a language it has no catalogue for, stays English. A new text is marked
// where it is written, with Tr, TrCount or TrFill, or as the form of an AppError, so that
// `xgettext` finds it (see po/README).

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogue where it is only declared; Tr translates it where it is used.
#define TESSALINE_N_(text) text

namespace tessaline::cli {

// Takes the language of messages from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// and the catalogues from PREFIX/share/locale for PREFIX/bin/tessaline-convert, which for a
// build is the build's own folder. Until this is called every text stays English.
void UseUsersLanguage();

std::string Tr(const char* english);
// `form` translated, its "%s" places filled in order.
std::string TrFill(const char* form, const std::vector<std::string>& fills);
// The form for `count` ("%s file" or "%s files"), filled with the count and then `more`.
std::string TrCount(const char* one, const char* many, std::size_t count, std::vector<std::string> more = {});

// The text with the program's name before it, as every message of the converter begins.
std::string Said(std::string_view text);

// An error's message in the user's language, without the program's name.
std::string ErrorText(const std::exception& error);
// The line that reports an error: the program's name, the message and a full stop.
std::string ErrorLine(const std::exception& error);

} // namespace tessaline::cli
