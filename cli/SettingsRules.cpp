/*
 * Loads a settings file into a full settings model that starts as a copy of the caller's values.
 * Only the rule options and the result format that the file actually held are then copied back
 * into the caller's values.
 */
#include "cli/SettingsRules.h"

#include <algorithm>

#include "settings/SettingsFile.h"
#include "system/AppError.h"
#include "system/Utf8.h"
#include "textfile/Cp949.h"

namespace tessaline::cli {

void ReadRules(const std::string& path, OptionValues& settings) {
    SettingsModel file;
    // A switch whose stored value is no integer falls back to the rule as it stands.
    static_cast<OptionValues&>(file) = settings;
    const FoundKeys found = SettingsFile(path).Read(file);

    const Option& format = ChoiceKey("CmbResultFormat").Entry();
    for (const Option& option : kOptions) {
        // Only options used as rules pass this test, plus the result-format choice, which is no
        // rule but is read too.
        if (option.Use() != OptionUse::Rule && &option != &format) continue;
        // An option the file did not hold keeps the caller's value, even though the model carries
        // the copied value for it.
        if (std::find(found.begin(), found.end(), option.Key) == found.end()) continue;
        // A text value must convert to code page 949 without loss. Otherwise the read stops with
        // an error naming the key and the shown path.
        if (option.Kind() == OptionKind::Text && !cp949::FromUtf8Exact(std::get<std::string>(file[option])))
            throw AppError("The value of %s in \"%s\" has a character that code page 949 lacks",
                           {std::string(option.Key), utf8::Visible(path)});
        settings[option] = file[option];
    }
}

} // namespace tessaline::cli
