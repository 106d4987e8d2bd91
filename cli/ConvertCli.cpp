/*
 * Parses the converter's command line into an Invocation, settles the output format and the book
 * options, then takes one of three paths: a single conversion to a file or standard output, a
 * batch into --out-dir run as parallel jobs, or a join of many inputs into one e-book. Rule
 * changes from --set, --smart and --settings are collected as closures while parsing and applied
 * only afterwards, so they act in command-line order on one OptionValues. A mistake on the command
 * line ends with status 2 and a hint to --help; a failure to read settings, a cover or a file ends
 * with status 1.
 */
#include "cli/ConvertCli.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "cli/BatchPlan.h"
#include "cli/BatchReport.h"
#include "cli/ConvertBook.h"
#include "cli/ConvertFile.h"
#include "cli/Help.h"
#include "cli/JobPool.h"
#include "cli/Messages.h"
#include "cli/SettingsRules.h"
#include "options/OptionValues.h"
#include "paths/TextFileSearch.h"
#include "system/AppError.h"
#include "system/Utf8.h"
#include "textfile/Cp949.h"
#include "reflow/Pipeline.h"

namespace tessaline::cli {
namespace {

namespace fs = std::filesystem;

// A separate type lets RunConvert tell a mistake on the command line (status 2, with the --help
// hint) from a failure to read or write (status 1).
struct UsageError : AppError {
    using AppError::AppError;
};

// Lowers each of the last bytes of `name` and compares it with `extension`, so the extension must
// be given in lower case: "BOOK.EPUB" matches ".epub". A name shorter than the extension never
// matches.
bool EndsWith(const std::string& name, std::string_view extension) {
    if (name.size() < extension.size()) return false;
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - extension.size() + i])) != extension[i])
            return false;
    return true;
}

// Whether an output of that name is an e-book; nothing when its name does not say.
std::optional<bool> EpubByName(const std::string& name) {
    if (EndsWith(name, ".epub")) return true;
    if (EndsWith(name, ".txt")) return false;
    // Any other name, such as "out" or "book.html", leaves the choice to --format or to the
    // settings' result format.
    return std::nullopt;
}

// One change of the rules, applied in command-line order once the whole line is parsed.
using RuleChange = std::function<void(OptionValues&)>;

// Everything the command line asks for, filled by Parse. Optional fields stay empty when their
// option is absent, so later steps can tell "not given" from a given value.
struct Invocation {
    std::vector<RuleChange> RuleChanges;
    bool Progress = false;
    bool Help = false;
    std::vector<std::string> Inputs;
    // Absent: RunSingle and RunJoin write to standard output.
    std::optional<std::string> Output;
    std::optional<std::string> OutDir;
    bool Recursive = false;
    unsigned Jobs = 0; // 0: one per core
    // No input is ever replaced, so an output lost to a crash can be made again: like any
    // command-line tool, the converter leaves write-back to the system unless asked.
    files::Durability Durability = files::Durability::BySystem;
    EncodingChoices Encodings;
    bool AllowPartial = false; // a file whose reading stopped early is converted as far as it was read
    // --format, else the output's name; nothing: the settings files' result format decides.
    std::optional<bool> Epub;
    bool Join = false;
    books::BookRequest Book;
    std::optional<std::string> CoverPath;
    std::optional<std::string> ReportPath;
    std::optional<books::VolumePlan> Volumes; // --volumes, --volume-size; nothing: the settings'
};

// Splits at the first '=', so a value may itself hold '=': "K=a=b" gives the value "a=b". The key
// must name a rule or a book option. The value is checked against the option's kind now, so a bad
// --set is a usage error before any file is read; the returned closure only stores the parsed
// value.
RuleChange ParseSetting(const std::string& setting) {
    const auto eq = setting.find('=');
    if (eq == std::string::npos) throw UsageError("--set expects KEY=VALUE, got \"%s\"", {utf8::Visible(setting)});
    const std::string key = setting.substr(0, eq);
    const std::string value = setting.substr(eq + 1);

    // The rules, and how a book is made.
    const Option* option = FindOption(key);
    if (!option || (option->Use() != OptionUse::Rule && option->Place.Group != OptionGroup::Book))
        throw UsageError("unknown rule key \"%s\"", {utf8::Visible(key)});
    OptionValue parsed;
    switch (option->Kind()) {
    case OptionKind::Switch:
        if (value != "0" && value != "1")
            throw UsageError("the value of %s must be 0 or 1, got \"%s\"", {key, utf8::Visible(value)});
        // A switch takes exactly "0" or "1"; "true" and "" are refused.
        parsed = value == "1";
        break;
    case OptionKind::Text:
        // The value arrives as UTF-8 and must convert to code page 949 without loss.
        if (!cp949::FromUtf8Exact(value))
            throw UsageError("the value of %s has a character that code page 949 lacks", {key});
        parsed = value;
        break;
    case OptionKind::Choice: {
        const auto& choices = option->Choices;
        const auto word =
            std::find_if(choices.begin(), choices.end(), [&](const OptionChoice& c) { return c.Word == value; });
        if (word == choices.end())
            throw UsageError("the value of %s is none of its words, got \"%s\"", {key, utf8::Visible(value)});
        // A choice is stored as the index of its word in Choices, not as the word: the second word
        // is stored as 1.
        parsed = static_cast<int>(word - choices.begin());
        break;
    }
    }
    // The closure assigns the same value whatever earlier changes did, so the last change of a key
    // on the command line wins.
    return [option, parsed](OptionValues& rules) { rules[*option] = parsed; };
}

// Only these three lower-case words are accepted; "UTF-8" or "utf8" is a usage error that names
// the option.
EncodingChoice ParseEncoding(const char* option, const std::string& value) {
    if (value == "auto") return EncodingChoice::Auto;
    if (value == "cp949") return EncodingChoice::Cp949;
    if (value == "utf-8") return EncodingChoice::Utf8;
    throw UsageError("%s expects auto, cp949 or utf-8, got \"%s\"", {option, utf8::Visible(value)});
}

// from_chars must use up the whole value and give 1 to kMostJobs: "8" gives 8, while "8x" (stops
// early), "0", "-2" (no sign for an unsigned type) and "2000" are refused.
unsigned ParseJobs(const std::string& value) {
    constexpr unsigned kMostJobs = 1024;
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    if (error != std::errc() || end != value.data() + value.size() || jobs == 0 || jobs > kMostJobs)
        throw UsageError("--jobs expects a number from 1 to %s, got \"%s\"", {std::to_string(kMostJobs), utf8::Visible(value)});
    return jobs;
}

// Walks the arguments once. After "--" every argument, even "--help" or "-o", is an INPUT, and a
// lone "-" is always an INPUT (standard input). Checks that need the whole line come after the
// loop.
Invocation Parse(const std::vector<std::string>& args) {
    Invocation call;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // valueOf moves i onto the value, so the loop's own ++i goes on to the argument after it.
        // An option at the end of the line has no value and is a usage error.
        auto valueOf = [&](const char* option) -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError("%s expects a value", {option});
            return args[++i];
        };
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            call.Help = true;
        } else if (!optionsEnded && arg == "--smart") {
            // The shorthand goes through ParseSetting like any --set, so it keeps its place in the
            // order of rule changes.
            call.RuleChanges.push_back(ParseSetting("ChkSmartReflow=1"));
        } else if (!optionsEnded && arg == "--progress") {
            call.Progress = true;
        } else if (!optionsEnded && arg == "--set") {
            call.RuleChanges.push_back(ParseSetting(valueOf("--set")));
        } else if (!optionsEnded && arg == "--settings") {
            // Only the path is kept; the file is read in SettingsOf, so a missing settings file is
            // a file error (status 1), not a usage error.
            call.RuleChanges.push_back([path = valueOf("--settings")](OptionValues& rules) { ReadRules(path, rules); });
        } else if (!optionsEnded && arg == "--input-encoding") {
            call.Encodings.Input = ParseEncoding("--input-encoding", valueOf("--input-encoding"));
        } else if (!optionsEnded && arg == "--output-encoding") {
            call.Encodings.Output = ParseEncoding("--output-encoding", valueOf("--output-encoding"));
        } else if (!optionsEnded && arg == "-o") {
            if (call.Output) throw UsageError("-o given twice");
            call.Output = valueOf("-o");
        } else if (!optionsEnded && arg == "--out-dir") {
            if (call.OutDir) throw UsageError("--out-dir given twice");
            call.OutDir = valueOf("--out-dir");
            if (call.OutDir->empty()) throw UsageError("--out-dir expects a folder");
        } else if (!optionsEnded && (arg == "-r" || arg == "--recursive")) {
            call.Recursive = true;
        } else if (!optionsEnded && (arg == "-j" || arg == "--jobs")) {
            // A repeated -j replaces the earlier count.
            call.Jobs = ParseJobs(valueOf("--jobs"));
        } else if (!optionsEnded && arg == "--format") {
            const std::string& format = valueOf("--format");
            if (format != "txt" && format != "epub")
                throw UsageError("--format expects txt or epub, got \"%s\"", {utf8::Visible(format)});
            call.Epub = format == "epub";
        } else if (!optionsEnded && arg == "--title") {
            call.Book.Title = utf8::Visible(valueOf("--title"));
        } else if (!optionsEnded && arg == "--author") {
            call.Book.Author = utf8::Visible(valueOf("--author"));
        } else if (!optionsEnded && arg == "--cover") {
            call.CoverPath = valueOf("--cover");
        } else if (!optionsEnded && arg == "--join") {
            call.Join = true;
        } else if (!optionsEnded && arg == "--report") {
            call.ReportPath = valueOf("--report");
        } else if (!optionsEnded && arg == "--volumes") {
            const std::string& how = valueOf("--volumes");
            if (how != "parts" && how != "one")
                throw UsageError("--volumes expects parts or one, got \"%s\"", {utf8::Visible(how)});
            // --volumes and --volume-size both set Volumes, so whichever of them comes last on the
            // line decides.
            call.Volumes = books::VolumePlan{how == "parts" ? books::VolumeSplit::Parts : books::VolumeSplit::None, 0};
        } else if (!optionsEnded && arg == "--volume-size") {
            const std::string& size = valueOf("--volume-size");
            std::size_t episodes = 0;
            const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), episodes);
            // "0" and a number followed by other characters are refused.
            if (error != std::errc() || end != size.data() + size.size() || episodes == 0)
                throw UsageError("--volume-size expects a number of episodes, got \"%s\"", {utf8::Visible(size)});
            call.Volumes = books::VolumePlan{books::VolumeSplit::Size, episodes};
        } else if (!optionsEnded && arg == "--allow-partial") {
            call.AllowPartial = true;
        } else if (!optionsEnded && arg == "--sync") {
            call.Durability = files::Durability::OnDisk;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option \"%s\"", {utf8::Visible(arg)});
        } else {
            call.Inputs.push_back(arg);
        }
    }
    // --help succeeds even without INPUT and skips every check below.
    if (call.Help) return call;
    if (call.Inputs.empty()) throw UsageError("no INPUT given");
    // The name given with -o decides the format only when --format did not and there is no
    // --out-dir: "-o book.epub" makes a book, while "-o out" leaves Epub empty for SettleFormat.
    if (!call.Epub && call.Output && !call.OutDir) call.Epub = EpubByName(*call.Output);
    // A join returns before the single and batch checks, so several INPUTs and -r are allowed
    // without --out-dir. Epub is compared with false, not tested as empty, so only an explicit txt
    // (by --format or an "*.txt" name) is refused.
    if (call.Join) {
        if (call.OutDir) throw UsageError("--join makes one book: use -o, not --out-dir");
        if (call.Epub == false) throw UsageError("--join makes an e-book: name it \"*.epub\" or give --format epub");
        call.Epub = true;
        return call;
    }
    if (call.OutDir) {
        if (call.Output) throw UsageError("-o and --out-dir exclude each other");
        // A batch names each output after its input, and "-" has no name to take.
        if (std::ranges::find(call.Inputs, kStandardStream) != call.Inputs.end())
            throw UsageError("standard input has no name to take into --out-dir; use -o");
    } else {
        // Without --out-dir only one INPUT fits the single path, and -r has nowhere to put a
        // folder's files.
        if (call.Inputs.size() > 1) throw UsageError("several INPUTs need --out-dir DIR");
        if (call.Recursive) throw UsageError("-r needs --out-dir DIR");
    }
    return call;
}

// The folders on the way to a converted file below --out-dir.
void MakeFolderFor(const std::string& output) {
    const fs::path folder = fs::path(output).parent_path();
    std::error_code error;
    // create_directories with an error_code reports failure instead of throwing, so the message
    // names the output file whose folder could not be made; folders that already exist are no
    // error.
    fs::create_directories(folder, error);
    if (error) throw AppError("Cannot create file \"%s\". %s", {utf8::Visible(output), error.message()});
}

InputReading ReadingOf(const Invocation& call) { return {call.Encodings.Input, call.AllowPartial}; }

// Starts from the defaults and runs each change in command-line order: "--settings a.ini --set
// K=1" ends with K=1 whatever a.ini holds for K. An unreadable settings file throws here.
OptionValues SettingsOf(const Invocation& call) {
    OptionValues settings;
    for (const RuleChange& change : call.RuleChanges) change(settings);
    return settings;
}

// A format the command line does not choose is the settings files'; the book's own options
// need a book.
void SettleFormat(Invocation& call, const OptionValues& settings) {
    // Fills Epub only when the command line left it empty: no --format and "-o out" make a book
    // when the settings' result format is Epub.
    if (!call.Epub) call.Epub = settings.Program().CmbResultFormat == ResultFormat::Epub;
    // Checked after the format is settled, because an output not named "*.epub" can still become a
    // book through the settings.
    if ((call.Book.Title || call.Book.Author || call.CoverPath || call.ReportPath) && !*call.Epub)
        throw UsageError(
            "--title, --author, --cover and --report need an e-book: name it \"*.epub\" or give --format epub");
    if (call.Volumes && !*call.Epub)
        throw UsageError("--volumes and --volume-size split an e-book: name it \"*.epub\" or give --format epub");
    // A report describes one book, and a batch makes one book per input.
    if (call.ReportPath && call.OutDir) throw UsageError("--report tells of one book: use -o, not --out-dir");
}

// Prints the message and the --help hint on Err and gives status 2.
int UsageFailure(const UsageError& e, const Console& console) {
    console.Err << Said(ErrorText(e)) << '\n' << Tr("Try 'tessaline-convert --help'.") << '\n';
    return kUsageError;
}

// Parse leaves exactly one INPUT on this path, so the text branch takes front(). Without -o both
// branches write to Console::Out. Any exception, AppError or not, prints one line and gives status
// 1.
int RunSingle(const Invocation& call, const ReflowOptions& rules, const BookMaking& making, const Console& console) {
    try {
        ProgressSink progress;
        if (call.Progress) progress = [&err = console.Err](const std::string& text) { err << text << '\n'; };
        const NoteSink notes = [&err = console.Err](const std::string& note) { err << Said(note) << '\n'; };
        if (*call.Epub)
            ConvertToBook(call.Inputs, call.Output.value_or(kStandardStream), call.Durability, rules, ReadingOf(call),
                          call.Book, making, progress, notes, console.In, console.Out);
        else
            ConvertFile(call.Inputs.front(), call.Output.value_or(kStandardStream), call.Durability, rules,
                        ReadingOf(call), call.Encodings.Output, progress, notes, console.In, console.Out);
    } catch (const std::exception& e) {
        // Running out of memory included: a file too large to hold is an error like any other.
        console.Err << ErrorLine(e) << '\n';
        return kFileError;
    }
    return kSuccess;
}

// Plans an output under --out-dir for each input (asking for ".epub" when making books), reports
// refused entries first, then converts every planned file as a job, call.Jobs at a time or one per
// core. The bar is drawn only when Err is a terminal and there are at least two files.
int RunBatch(const Invocation& call, const ReflowOptions& rules, const BookMaking& making, const Console& console) {
    const bool epub = *call.Epub;
    const BatchPlan plan = PlanBatch(call.Inputs, call.Recursive, *call.OutDir, epub ? ".epub" : "");
    BatchReport report(console.Err, plan.Files.size(), console.ErrIsTerminal && plan.Files.size() > 1);
    for (const RefusedFile& refused : plan.Refused) report.Refused(refused.Reason);

    // Each job makes its own folders and sinks; a failure is recorded in the report and the other
    // jobs go on.
    RunJobs(plan.Files.size(), call.Jobs ? call.Jobs : AvailableCores(), [&](std::size_t i) {
        const PlannedFile& file = plan.Files[i];
        ProgressSink progress;
        if (call.Progress)
            progress = [&report, name = utf8::Visible(file.Input)](const std::string& text) {
                report.Note(name + ": " + text);
            };
        try {
            MakeFolderFor(file.Output);
            const NoteSink notes = [&report](const std::string& note) { report.Note(Said(note)); };
            if (epub)
                ConvertToBook({file.Input}, file.Output, call.Durability, rules, ReadingOf(call), call.Book, making,
                              progress, notes, console.In, console.Out);
            else
                ConvertFile(file.Input, file.Output, call.Durability, rules, ReadingOf(call), call.Encodings.Output,
                            progress, notes, console.In, console.Out);
            report.Converted();
        } catch (const AppError& e) {
            report.Failed(e);
        } catch (const std::exception& e) {
            // Running out of memory included: this file fails, the others go on.
            report.Failed(AppError("Cannot convert \"%s\". %s", {utf8::Visible(file.Input), ErrorMessage(e)}));
        }
    });
    report.Finish();
    // Status 1 when any file failed.
    return report.FailedCount() == 0 ? kSuccess : kFileError;
}

// One book of every INPUT, the files below folder INPUTs included, in name order.
int RunJoin(const Invocation& call, const ReflowOptions& rules, const BookMaking& making, const Console& console) {
    std::vector<std::string> files;
    try {
        for (const std::string& input : call.Inputs) {
            // "-" is never tested as a folder; it joins as a file in its own right.
            if (input == kStandardStream || !files::IsFolder(input)) {
                files.push_back(input);
            } else if (!call.Recursive) {
                // Without -r a folder INPUT fails the whole join rather than being skipped.
                throw AppError("\"%s\" is a folder: -r converts the text files below it", {utf8::Visible(input)});
            } else {
                const ChildFiles found = GetChildFiles(input);
                // The first entry below the folder that could not be taken fails the whole join
                // with its path and error.
                if (!found.Untaken.empty())
                    throw files::CannotOpenError(found.Untaken.front().Path, found.Untaken.front().Error);
                files.insert(files.end(), found.Files.begin(), found.Files.end());
            }
        }
        if (files.empty()) throw AppError("No text file to join");
        // All the files are sorted together, folder or not, so the order on the command line does
        // not decide the chapter order; stable_sort keeps the given order of files that
        // NameOrderLess ranks equal.
        std::stable_sort(files.begin(), files.end(), files::NameOrderLess);
        ProgressSink progress;
        if (call.Progress) progress = [&err = console.Err](const std::string& text) { err << text << '\n'; };
        const NoteSink notes = [&err = console.Err](const std::string& note) { err << Said(note) << '\n'; };
        ConvertToBook(files, call.Output.value_or(kStandardStream), call.Durability, rules, ReadingOf(call), call.Book,
                      making, progress, notes, console.In, console.Out);
    } catch (const std::exception& e) {
        console.Err << ErrorLine(e) << '\n';
        return kFileError;
    }
    return kSuccess;
}

} // namespace

// Runs in stages, each with its own status on failure: parse (2), help, settings (1), format
// checks (2), cover (1), then one of the three paths.
int RunConvert(const std::vector<std::string>& args, const Console& console) {
    Invocation call;
    try {
        call = Parse(args);
    } catch (const UsageError& e) {
        return UsageFailure(e, console);
    }
    if (call.Help) {
        console.Out << HelpText();
        // Status 1 when the help text could not be written.
        return console.Out ? kSuccess : kFileError;
    }

    OptionValues settings;
    try {
        settings = SettingsOf(call);
    } catch (const std::exception& e) {
        console.Err << ErrorLine(e) << '\n';
        return kFileError;
    }
    try {
        SettleFormat(call, settings);
    } catch (const UsageError& e) {
        return UsageFailure(e, console);
    }
    const ReflowOptions rules = settings.Rules();

    if (call.CoverPath) {
        try {
            // The cover is read once, before any conversion, so a bad image stops the run before
            // any output is written.
            call.Book.Cover = books::ReadCover(*call.CoverPath);
        } catch (const AppError& e) {
            console.Err << ErrorLine(e) << '\n';
            return kFileError;
        }
    }
    const ProgramOptions& program = settings.Program();
    // Volumes from the command line replace the settings' plan; the smart mode, site lines and
    // notes switches come from the settings alone, which --set and --settings shape.
    const BookMaking making{program.ChkBookSmart, {program.ChkBookSiteLines, program.ChkBookNotes, program.ChkBookNotesOut}, call.ReportPath,
                            call.Volumes.value_or(books::VolumePlan::Of(program.VolumesByParts(), program.EpisodesPerVolume()))};
    if (call.Join) return RunJoin(call, rules, making, console);
    return call.OutDir ? RunBatch(call, rules, making, console) : RunSingle(call, rules, making, console);
}

// The Console made here keeps ErrIsTerminal false, so no progress bar is drawn.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunConvert(args, Console{std::cin, out, err});
}

} // namespace tessaline::cli
