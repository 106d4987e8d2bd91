/*
 * Chooses which entries of the option table the page offers, lists them as JSON, and reads the
 * page's KEY=VALUE lines back into option values. OnPage is the one filter used in both
 * directions, so a key the page never listed is refused when it comes back. A choice travels as
 * its word but is held as that word's position in Choices.
 */
#include "web/PageOptions.h"

#include <algorithm>
#include <array>

#include "system/AppError.h"
#include "textfile/Cp949.h"
#include "textfile/Json.h"

namespace tessaline::web {
namespace {

// Program settings that still mean something where there is no queue and no folder.
constexpr std::array<std::string_view, 4> kPageProgramKeys = {"CmbSourceEncoding", "CmbResultEncoding",
                                                              "EdtFileHeader", "CmbResultFormat"};

bool OnPage(const Option& option) {
    // The page hands back one file: a book split into volumes would be several.
    if (option.Key == "CmbBookVolumes") return false;
    return option.Use() == OptionUse::Rule || option.Place.Group == OptionGroup::Book ||
           std::find(kPageProgramKeys.begin(), kPageProgramKeys.end(), option.Key) != kPageProgramKeys.end();
}

std::string_view KindWord(OptionKind kind) {
    switch (kind) {
    case OptionKind::Switch: return "switch";
    case OptionKind::Text: return "text";
    case OptionKind::Choice: return "choice";
    }
    return "";
}

std::string ValueJson(const Option& option, const OptionValue& value) {
    switch (option.Kind()) {
    case OptionKind::Switch: return std::get<bool>(value) ? "true" : "false";
    case OptionKind::Text: return JsonString(std::get<std::string>(value));
    // The stored int is the chosen entry's position in Choices, as ParseValue returns it, so it
    // indexes the word back out.
    case OptionKind::Choice: return JsonString(option.Choices[static_cast<std::size_t>(std::get<int>(value))].Word);
    }
    return "null";
}

AppError Refused(const Option& option, const char* why) {
    return AppError("설정 '%s': %s", {std::string(option.Caption), why});
}

OptionValue ParseValue(const Option& option, const std::string& value) {
    switch (option.Kind()) {
    case OptionKind::Switch:
        if (value != "0" && value != "1") throw Refused(option, "0 또는 1이어야 합니다");
        return value == "1";
    case OptionKind::Text:
        if (option.Use() == OptionUse::Rule && !cp949::FromUtf8Exact(value))
            throw Refused(option, "CP949에 없는 문자가 있습니다");
        // The view is given length 4 so that the NUL counts as a refused character instead of
        // ending the literal.
        if (option.NamesAFile && value.find_first_of(std::string_view("\0\r\n/", 4)) != std::string::npos)
            throw Refused(option, "파일 이름에 쓸 수 없는 문자가 있습니다");
        return value;
    case OptionKind::Choice: {
        const auto& choices = option.Choices;
        const auto word = std::find_if(choices.begin(), choices.end(), [&](const OptionChoice& c) { return c.Word == value; });
        if (word == choices.end()) throw Refused(option, "알 수 없는 값입니다");
        // A choice holds the position of its matching word: for choices "a", "b", "c" the value
        // "b" gives 1.
        return static_cast<int>(word - choices.begin());
    }
    }
    return {};
}

} // namespace

std::string PageOptionsJson() {
    std::string json = "[";
    for (const Option& option : kOptions) {
        if (!OnPage(option)) continue;
        // json starts as "[", so a size above 1 means an object is already written and needs a
        // comma first.
        if (json.size() > 1) json += ',';
        json += "{\"key\":" + JsonString(option.Key) + ",\"caption\":" + JsonString(option.Caption) +
                ",\"hint\":" + JsonString(option.Hint) + ",\"kind\":" + JsonString(KindWord(option.Kind())) +
                ",\"rule\":" + (option.Use() == OptionUse::Rule ? "true" : "false") +
                ",\"value\":" + ValueJson(option, DefaultValue(option)) + ",\"choices\":[";
        for (const OptionChoice& choice : option.Choices)
            json += std::string(&choice == option.Choices.data() ? "" : ",") + "{\"word\":" + JsonString(choice.Word) +
                    ",\"caption\":" + JsonString(choice.Caption) + "}";
        json += "]}";
    }
    return json + "]";
}

OptionValues ReadPageSettings(std::string_view settings) {
    OptionValues values;
    while (!settings.empty()) {
        // find returns npos when no newline is left, and min turns that into the text's end, so
        // the last line needs no newline.
        const std::size_t end = std::min(settings.find('\n'), settings.size());
        const std::string_view line = settings.substr(0, end);
        // Drops the line and its newline but never more than remains: for "A=1\nB=0" the first
        // step drops 4 bytes, the second only 3.
        settings.remove_prefix(std::min(end + 1, settings.size()));
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        const Option* option = FindOption(line.substr(0, eq));
        // A line without '=' is refused even when its whole text is a key.
        if (eq == std::string_view::npos || !option || !OnPage(*option))
            throw AppError("알 수 없는 설정입니다: %s", {std::string(line.substr(0, eq))});
        // A key given twice keeps the value of its last line.
        values[*option] = ParseValue(*option, std::string(line.substr(eq + 1)));
    }
    return values;
}

} // namespace tessaline::web
