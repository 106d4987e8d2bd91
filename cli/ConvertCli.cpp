#include "cli/ConvertCli.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "cli/SettingsRules.h"
#include "platform/AppError.h"
#include "platform/Cp949.h"
#include "platform/DocumentFile.h"
#include "platform/Files.h"
#include "reflow/Pipeline.h"
#include "options/OptionValues.h"

namespace tessaline::cli {
namespace {

constexpr std::string_view kUsageHead =
    "Usage: tessaline-convert [--settings FILE] [--set KEY=VALUE]... [--progress] INPUT [-o OUTPUT]\n"
    "\n"
    "Reflows a serialised novel: INPUT (code page 949, or UTF-16LE with a byte-order mark)\n"
    "is converted with the default rules, changed by --settings and --set in the order\n"
    "given, and written in code page 949 with CR LF line breaks to OUTPUT, or to standard\n"
    "output when OUTPUT is absent or \"-\". The program's own Settings.ini is not read.\n"
    "\n"
    "Options:\n"
    "  --settings FILE  take the rules from FILE, a settings file as the program saves it;\n"
    "                   a rule that FILE does not hold keeps its value\n"
    "  --set KEY=VALUE  change one rule.";

constexpr std::string_view kUsageTail =
    "  --progress       write every progress text to standard error, one a line\n"
    "  -o OUTPUT        write the converted text to OUTPUT\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 usage error.\n";

// The rule keys of one kind, wrapped under the --set line.
std::string KeyLines(OptionKind kind) {
    constexpr std::size_t kIndent = 21, kWidth = 80;
    std::string lines, line;
    for (const Option& option : kOptions) {
        if (option.Use() != OptionUse::Rule || option.Kind() != kind) continue;
        std::string word(option.Key);
        if (kind == OptionKind::Choice) {
            word += " (";
            for (const OptionChoice& choice : option.Choices) word += std::string(choice.Word) + (&choice == &option.Choices.back() ? ")" : " ");
        }
        if (!line.empty() && kIndent + line.size() + 1 + word.size() > kWidth) {
            lines += std::string(kIndent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines += std::string(kIndent, ' ') + line + "\n";
    return lines;
}

std::string Usage() {
    struct KindIntro {
        OptionKind Kind;
        std::string_view Intro;
    };
    constexpr KindIntro kinds[] = {
        {OptionKind::Switch, "a switch with VALUE 0 or 1"},
        {OptionKind::Text, "a character list with VALUE as UTF-8 text (may be empty)"},
        {OptionKind::Choice, "a choice with VALUE one of the words in brackets"},
    };
    std::string usage(kUsageHead);
    const char* joint = " KEY is ";
    for (const KindIntro& kind : kinds) {
        const std::string keys = KeyLines(kind.Kind);
        if (keys.empty()) continue;
        usage += std::string(joint) + std::string(kind.Intro) + ":\n" + keys;
        joint = "                   or ";
    }
    return usage + std::string(kUsageTail);
}

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One change of the rules, applied in command-line order once the whole line is parsed.
using RuleChange = std::function<void(OptionValues&)>;

struct Invocation {
    std::vector<RuleChange> RuleChanges;
    bool Progress = false;
    bool Help = false;
    std::optional<std::string> Input;
    std::optional<std::string> Output;
};

RuleChange ParseSetting(const std::string& setting) {
    const auto eq = setting.find('=');
    if (eq == std::string::npos) throw UsageError("--set expects KEY=VALUE, got \"" + setting + "\"");
    const std::string key = setting.substr(0, eq);
    const std::string value = setting.substr(eq + 1);

    const Option* option = FindOption(key);
    if (!option || option->Use() != OptionUse::Rule) throw UsageError("unknown rule key \"" + key + "\"");
    OptionValue parsed;
    switch (option->Kind()) {
    case OptionKind::Switch:
        if (value != "0" && value != "1")
            throw UsageError("the value of " + key + " must be 0 or 1, got \"" + value + "\"");
        parsed = value == "1";
        break;
    case OptionKind::Text:
        if (!cp949::FromUtf8Exact(value))
            throw UsageError("the value of " + key + " has a character that code page 949 lacks");
        parsed = value;
        break;
    case OptionKind::Choice: {
        const auto& choices = option->Choices;
        const auto word = std::find_if(choices.begin(), choices.end(), [&](const OptionChoice& c) { return c.Word == value; });
        if (word == choices.end()) throw UsageError("the value of " + key + " is none of its words, got \"" + value + "\"");
        parsed = static_cast<int>(word - choices.begin());
        break;
    }
    }
    return [option, parsed](OptionValues& rules) { rules[*option] = parsed; };
}

Invocation Parse(const std::vector<std::string>& args) {
    Invocation call;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto valueOf = [&](const char* option) -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(std::string(option) + " expects a value");
            return args[++i];
        };
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            call.Help = true;
        } else if (!optionsEnded && arg == "--progress") {
            call.Progress = true;
        } else if (!optionsEnded && arg == "--set") {
            call.RuleChanges.push_back(ParseSetting(valueOf("--set")));
        } else if (!optionsEnded && arg == "--settings") {
            call.RuleChanges.push_back(
                [path = valueOf("--settings")](OptionValues& rules) { ReadRules(path, rules); });
        } else if (!optionsEnded && arg == "-o") {
            if (call.Output) throw UsageError("-o given twice");
            call.Output = valueOf("-o");
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option \"" + arg + "\"");
        } else {
            if (call.Input) throw UsageError("only one INPUT may be given");
            call.Input = arg;
        }
    }
    if (!call.Help && !call.Input) throw UsageError("no INPUT given");
    return call;
}

} // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Invocation call;
    try {
        call = Parse(args);
    } catch (const UsageError& e) {
        err << "tessaline-convert: " << e.what() << "\nTry 'tessaline-convert --help'.\n";
        return kUsageError;
    }
    if (call.Help) {
        out << Usage();
        return out ? kSuccess : kFileError;
    }

    try {
        OptionValues settings;
        for (const RuleChange& change : call.RuleChanges) change(settings);
        const ReflowOptions rules = settings.Rules();
        // The text is converted where it was read and written from there: one buffer in all.
        std::string converted = ReadDocumentText(*call.Input);
        ProgressSink progress;
        if (call.Progress) progress = [&err](const std::string& text) { err << text << '\n'; };
        ConvertTextInPlace(converted, rules, progress);

        if (call.Output && *call.Output != "-") {
            files::WriteAtomically(*call.Output, converted);
        } else {
            out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
            out.flush();
            if (!out) throw AppError("Cannot write to standard output");
        }
    } catch (const AppError& e) {
        err << ErrorBoxText(e.what()) << '\n';
        return kFileError;
    }
    return kSuccess;
}

} // namespace tessaline::cli
