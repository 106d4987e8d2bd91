#include "cli/Messages.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "system/AppError.h"

namespace tessaline::cli {
namespace {

constexpr const char* kDomain = "tessaline-convert";

// Reasons the program words itself, which stand in an error's fills beside names and the
// system's own reasons.
constexpr const char* kOwnReasons[] = {TESSALINE_N_("Not a regular file"), TESSALINE_N_("Out of memory")};

std::string TranslatedFill(const std::string& fill) {
    const bool own =
        std::any_of(std::begin(kOwnReasons), std::end(kOwnReasons), [&](const char* reason) { return fill == reason; });
    return own ? Tr(fill.c_str()) : fill;
}

} // namespace

void UseUsersLanguage() {
    // Messages only: character classes and number formats stay those of C, so the progress
    // texts and the conversion itself read the same under any locale.
    std::setlocale(LC_MESSAGES, "");
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) ::bindtextdomain(kDomain, (program.parent_path().parent_path() / "share" / "locale").c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
    // The system's reasons ("No such file or directory") come from the C library's catalogue:
    // UTF-8 too, whatever the character set of the locale.
    ::bind_textdomain_codeset("libc", "UTF-8");
}

std::string Tr(const char* english) { return ::dgettext(kDomain, english); }

std::string TrFill(const char* form, const std::vector<std::string>& fills) { return FillForm(Tr(form), fills); }

std::string TrCount(const char* one, const char* many, std::size_t count, std::vector<std::string> more) {
    more.insert(more.begin(), std::to_string(count));
    return FillForm(::dngettext(kDomain, one, many, count), more);
}

std::string Said(std::string_view text) { return std::string("tessaline-convert: ").append(text); }

std::string ErrorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const AppError*>(&error); own && own->Form()) {
        std::vector<std::string> fills;
        std::ranges::transform(own->Fills(), std::back_inserter(fills), TranslatedFill);
        return TrFill(own->Form(), fills);
    }
    return Tr(ErrorMessage(error).c_str());
}

std::string ErrorLine(const std::exception& error) { return Said(ErrorBoxText(ErrorText(error))); }

} // namespace tessaline::cli
