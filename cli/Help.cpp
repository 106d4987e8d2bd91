/*
 * Builds the --help text: fixed, translated sections on usage, encodings, batches, e-books and
 * options, then one generated entry per settings key, listed from the same option table that --set
 * accepts. Each generated hint is wrapped to 80 terminal columns, counting East Asian wide
 * characters as two, so Hangul captions stay within the width.
 */
#include "cli/Help.h"

#include <string_view>
#include <variant>

#include "cli/Messages.h"
#include "options/OptionKey.h"
#include "system/Utf8.h"

namespace tessaline::cli {
namespace {

// The widest a hint line may be, its indent included.
constexpr std::size_t kWidth = 80;
constexpr std::string_view kHintIndent = "      ";

// Columns a terminal gives the text: two for the wide characters of East Asian scripts (Hangul
// above all), one for any other.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Decodes one UTF-8 step at a time; an invalid sequence still moves on by its length and
        // counts as '?', one column.
        const utf8::Step step = utf8::Decode(text, at);
        at += step.Length;
        const char32_t c = step.CodePoint.value_or(U'?');
        // Wide ranges include Hangul Jamo, Hangul syllables and the fullwidth forms: "한글 a" counts
        // 2 + 2 + 1 + 1 = 6 columns.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// `text` broken at single spaces into lines of at most kWidth columns, each after `indent`; a run
// of spaces stays as it is (the hints show them in examples), and a word longer than a line
// stands on a line of its own.
std::string Wrapped(std::string_view text, std::string_view indent) {
    // A break is only a single space with a non-space on each side; a space at the start or end of
    // the text, or one in a run of two or more, stays in its word: "a  b c" gives the words "a  b"
    // and "c".
    auto breaksAt = [&](std::size_t i) {
        return text[i] == ' ' && (i == 0 || text[i - 1] != ' ') && i + 1 < text.size() && text[i + 1] != ' ';
    };
    std::string lines, line;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && !breaksAt(end)) ++end;
        const std::string_view word = text.substr(start, end - start);
        // Counts the indent, the line, one joining space and the word: with the 6-column indent
        // and a 70-column line, a 4-column word gives 6 + 70 + 1 + 4 = 81 > 80 and starts a new
        // line. An empty line never breaks, so an overlong word gets a line of its own.
        if (!line.empty() && Columns(indent) + Columns(line) + 1 + Columns(word) > kWidth) {
            lines.append(indent).append(line).append("\n");
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // end + 1 steps over the breaking space; at the end of the text end equals its size and
        // the loop stops.
        start = end + 1;
    }
    // The last line is written after the loop; an empty text gives an empty string.
    if (!line.empty()) lines.append(indent).append(line).append("\n");
    return lines;
}

// "KEY=VALUE (default ...)", then the window's caption and hint.
std::string KeyEntry(const Option& option) {
    std::string values;
    // The accepted forms: "0|1" for a switch, a translated placeholder for text, and a choice's
    // words joined by '|' in their order.
    switch (option.Kind()) {
    case OptionKind::Switch:
        values = "0|1";
        break;
    case OptionKind::Text:
        values = Tr("TEXT");
        break;
    case OptionKind::Choice:
        for (const OptionChoice& choice : option.Choices) {
            if (!values.empty()) values += '|';
            values += choice.Word;
        }
        break;
    }
    // The default is a variant: a bool shows as 1 or 0, text as it is, and a choice's int is an
    // index into Choices, the same index ParseSetting stores.
    const OptionValue initial = DefaultValue(option);
    std::string shown;
    if (const bool* on = std::get_if<bool>(&initial)) shown.push_back(*on ? '1' : '0');
    else if (const std::string* text = std::get_if<std::string>(&initial))
        shown = *text;
    else
        shown = std::string(option.Choices[static_cast<std::size_t>(std::get<int>(initial))].Word);

    // A switch key K that defaults to on gives "  K=0|1 (default: 1)", with the "(default: …)"
    // part translated.
    std::string entry = "  ";
    entry.append(option.Key)
        .append("=")
        .append(values)
        .append(" ")
        .append(TrFill("(default: %s)", {shown}))
        .append("\n");
    // A hint that names its setting itself (a drop-down list's, which shows no caption) stands alone.
    std::string words(option.Caption);
    // A hint that already begins with the caption replaces it, so the caption is not said twice;
    // without a hint only the caption is shown.
    if (option.Hint.starts_with(option.Caption)) words = option.Hint;
    else if (!option.Hint.empty())
        words.append(": ").append(option.Hint);
    return entry + Wrapped(words, kHintIndent);
}

} // namespace

// Sections are separated by blank lines; every fixed piece passes through Tr, so the whole text
// follows the chosen language.
std::string HelpText() {
    std::string text =
        Tr("Usage: tessaline-convert [--settings FILE] [--set KEY=VALUE]... [--smart] [--progress] INPUT "
           "[-o OUTPUT]\n"
           "       tessaline-convert [OPTION]... [-r] [--jobs N] INPUT... --out-dir DIR\n"
           "       tessaline-convert [OPTION]... [-r] --join INPUT... -o BOOK.epub\n");
    text += "\n";
    text += Tr("Reflows a serialised novel: INPUT is converted with the default rules, changed by\n"
               "--settings and --set in the order given, and written to OUTPUT, or to standard output\n"
               "when OUTPUT is absent or \"-\". INPUT \"-\" is standard input. The program's own\n"
               "Settings.ini is not read.\n");
    text += "\n";
    text += Tr("INPUT may be code page 949, UTF-8 or UTF-16. A file with a byte-order mark is read as\n"
               "its mark says; otherwise UTF-16 whose zero bytes show it (spaces and line breaks have a\n"
               "zero byte beside them) is UTF-16, valid UTF-8 with at least one non-ASCII character is\n"
               "UTF-8, and anything else code page 949. A file read as UTF-8 is written as UTF-8 (with\n"
               "the mark if it had one, and with LF line breaks if all of its breaks were LF); anything\n"
               "else in code page 949 with CR LF line breaks. Characters that the output encoding has no\n"
               "form for are written as \"?\"; they, and any part of INPUT that could not be read, are\n"
               "counted on standard error. A file whose reading stops at a zero byte fails, unless\n"
               "--allow-partial is given.\n");
    text += "\n";
    text += Tr("With --out-dir, every INPUT is converted into DIR under its own name. A folder INPUT\n"
               "needs -r: its text files (\"*.txt\", letter case ignored, in every subfolder, in name\n"
               "order; links to folders are not followed) go to DIR/<folder name>/, their subfolders\n"
               "kept. An input is never overwritten. A file that fails is reported and the others are\n"
               "still converted; so is every \"*.txt\" entry that cannot be taken (a link that leads\n"
               "nowhere, a FIFO, a folder that cannot be listed), and a file that changes while it is\n"
               "read. A summary line ends the run.\n");
    text += "\n";
    text += Tr("An OUTPUT whose name ends in \".epub\" (or --format epub) is an e-book: the chapter\n"
               "titles found in the converted text make its table of contents, parts above episodes;\n"
               "a text without titles is one chapter, or parts of about 300 KB named by their first\n"
               "words. Title and author come from the file name (\"TITLE 1-250화 완결 - AUTHOR.txt\",\n"
               "\"[AUTHOR] TITLE.txt\", \"TITLE(AUTHOR).txt\", \"TITLE_AUTHOR.txt\"), else the name is\n"
               "the title; the cover is drawn from them. The book's date is SOURCE_DATE_EPOCH when\n"
               "set, else the input's modification time, so the same input gives the same book.\n"
               "With --out-dir and --format epub, every INPUT becomes a book of its own.\n");
    text += "\n";
    text += Tr("A book is made for reading, whatever the rules say: its paragraphs are found by the\n"
               "smart mode and the text's own middle dots are kept. Its INPUTs are read as one serial\n"
               "(a file per episode, or one file of joined episodes): episodes in the order of their\n"
               "numbers, one saved twice kept once, the site's lines that recur around every episode\n"
               "(a banner, a date and view count, \"다음 화에 계속\") left out, and authors' notes\n"
               "(\"작가의 말\", \"후기\", \"ps.\") set apart after their episode, never in the table of\n"
               "contents. Episodes missing or twice are named on standard error. --set ChkBookSmart=0,\n"
               "ChkBookSiteLines=0 or ChkBookNotes=0 turns each off; text results keep the rules.\n");
    text += "\n";
    text += Tr("Options:\n"
               "  --settings FILE  take the rules and the result format from FILE, a settings file as\n"
               "                   the program saves it; what FILE does not hold keeps its value\n"
               "  --set KEY=VALUE  change one rule; the keys are listed below\n"
               "  --smart          the same as --set ChkSmartReflow=1: paragraphs are found from the\n"
               "                   layout of the whole text\n"
               "  --progress       write every progress text to standard error, one a line (with\n"
               "                   --out-dir, after the name of its file)\n"
               "  --input-encoding auto|cp949|utf-8\n"
               "                   how an INPUT without a byte-order mark is read (default auto)\n"
               "  --output-encoding auto|cp949|utf-8\n"
               "                   how results are written (default auto: as INPUT was read)\n"
               "  -o OUTPUT        write the converted text to OUTPUT\n"
               "  --format txt|epub\n"
               "                   write a text or an e-book, whatever OUTPUT's name (default: an\n"
               "                   OUTPUT ending in \".epub\" or \".txt\" decides, else the result\n"
               "                   format of --settings, listed below, else a text)\n"
               "  --title TITLE, --author AUTHOR\n"
               "                   the e-book's title and author instead of the file name's\n"
               "  --cover IMAGE    the e-book's cover: a JPEG, PNG or GIF image\n"
               "  --join           make one e-book of all INPUTs (with -o), in name order (numbers\n"
               "                   by value: \"2화\" before \"10화\"); a file without titles of its\n"
               "                   own is one chapter, titled by its name's episode (\"12화\")\n"
               "  --out-dir DIR    convert every INPUT into the folder DIR, made when missing\n"
               "  -r, --recursive  convert the text files below folder INPUTs (with --out-dir)\n"
               "  -j, --jobs N     convert N files at once (default: the number of processor cores)\n"
               "  --sync           flush every output file to disk before reporting it written\n"
               "                   (slower; by default the system writes it back in its own time)\n"
               "  --help           show this help\n");
    // The options list continues in further translated pieces, in the order they are shown.
    text += Tr("  --report FILE    write what the book's serial holds to FILE as JSON: its episodes,\n"
               "                   the numbers missing and twice, the site's lines left out and the\n"
               "                   notes set apart\n");
    text += Tr("  --volumes parts|one\n"
               "                   split the e-book at its volumes or parts (권, 부) where it has two\n"
               "                   or more: each is a book of its own beside OUTPUT, named as\n"
               "                   \"TITLE 1권 (1-100화).epub\" for \"TITLE.epub\" (default: the settings'\n"
               "                   CmbBookVolumes, listed below)\n"
               "  --volume-size N  split the e-book into books of N episodes, named alike\n");
    text += Tr("  --allow-partial  convert a file whose reading stopped at a zero byte as far as it\n"
               "                   was read, and count the bytes left out on standard error (without\n"
               "                   it such a file fails)\n");
    text += "\n";
    text += Tr("Rule keys for --set, each with its caption and hint on the settings page of the window\n"
               "(tessaline). A switch takes 0 or 1, a character list UTF-8 text (may be empty), a choice\n"
               "one of its words:\n");
    // Only options used as rules are listed here; the book group follows after the result format,
    // and these are the two kinds of key ParseSetting accepts.
    for (const Option& option : kOptions)
        if (option.Use() == OptionUse::Rule) text += KeyEntry(option);
    text += "\n";
    text += Tr("The result format a settings file may hold, which applies where neither --format nor\n"
               "OUTPUT's name chooses:\n");
    // The result format is looked up by its key and shown on its own, since it chooses the kind of
    // output rather than a rule of the text.
    text += KeyEntry(ChoiceKey("CmbResultFormat").Entry());
    text += "\n";
    text += Tr("How a book is made, for --set or a settings file:\n");
    for (const Option& option : kOptions)
        if (option.Place.Group == OptionGroup::Book) text += KeyEntry(option);
    text += "\n";
    // Matches RunBatch, which draws the bar only when Err is a terminal and there are several
    // files.
    text += Tr("Standard error shows a progress bar while several files are converted, when it is a\n"
               "terminal. Only a regular file is read or written; a FIFO, device or socket is refused.\n");
    text += "\n";
    // The same statuses as kSuccess, kFileError and kUsageError.
    text += Tr("Exit status: 0 success, 1 a file could not be read or written (or did not fit in\n"
               "memory), 2 usage error.\n");
    return text;
}

} // namespace tessaline::cli
