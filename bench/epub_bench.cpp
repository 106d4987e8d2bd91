// An e-book against a text from the same serial: tessaline-convert --smart to .txt and to .epub,
// run alternately so that both see the same machine, with their peak memory; then the book
// writer alone at each deflate level, for choosing one.
//   epub_bench [size in MB] [runs] [converter]
// Defaults: 50 MB, 3 runs, the converter built beside this benchmark.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildRun.h"
#include "bench/NovelText.h"
#include "books/EpubBook.h"
#include "books/LibzipArchive.h"

namespace {

using tessaline::bench::ChildRun;
using tessaline::bench::RunChild;

constexpr const char* kName = "epub_bench";

double Best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The generated serial with an episode title about every 20 KB, at a line's start.
std::string WithTitles(const std::string& novel) {
    std::string out;
    // One extra byte per thousand covers a short title every 20000 bytes.
    out.reserve(novel.size() + novel.size() / 1000);
    int episode = 1;
    std::size_t since = 0;
    for (std::size_t at = 0; at < novel.size();) {
        const std::size_t end = novel.find('\n', at);
        // The line runs through its LF, or to the end of the string if the last line has none.
        const std::size_t next = end == std::string::npos ? novel.size() : end + 1;
        // Titles go only between lines, once at least 20000 bytes have been copied since the last
        // title. The first title therefore comes after the first 20 KB or so, never at the very
        // start. Each title has a CR LF before it and a blank line after it.
        if (since >= 20000) {
            out += "\r\n" + std::to_string(episode++) + "\xC8\xAD\r\n\r\n"; // "N화"
            since = 0;
        }
        out.append(novel, at, next - at);
        since += next - at;
        at = next;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 50.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string converter = argc > 3 ? argv[3] : TESSALINE_CONVERT_PATH;

    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("epub_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string input = (folder / "serial.txt").string();
    const std::string text = (folder / "serial.out.txt").string();
    const std::string book = (folder / "serial.out.epub").string();
    std::size_t inputBytes = 0;
    {
        const std::string novel =
            WithTitles(tessaline::bench::MakeSerialisedNovel(static_cast<std::size_t>(megabytes * 1e6)));
        inputBytes = novel.size();
        std::ofstream(input, std::ios::binary).write(novel.data(), static_cast<std::streamsize>(novel.size()));
    }

    // One untimed run of each output, so both start with the input cached and an existing output
    // file to replace.
    RunChild({converter, "--smart", input, "-o", text}, kName);
    RunChild({converter, "--smart", input, "-o", book}, kName);
    std::vector<double> txt, epub;
    double txtPeak = 0, epubPeak = 0;
    // TXT and EPUB alternate within each run, so a change in machine load falls on both alike.
    for (int run = 0; run < runs; ++run) {
        const ChildRun t = RunChild({converter, "--smart", input, "-o", text}, kName);
        const ChildRun e = RunChild({converter, "--smart", input, "-o", book}, kName);
        txt.push_back(t.Seconds);
        epub.push_back(e.Seconds);
        // PeakKiB / 1024 gives MiB, so both peaks print in MiB.
        txtPeak = std::max(txtPeak, t.PeakKiB / 1024.0);
        epubPeak = std::max(epubPeak, e.PeakKiB / 1024.0);
    }
    const double bookMB = static_cast<double>(fs::file_size(book)) / 1e6 * 1.048576;
    std::printf("epub_bench: %s --smart on a %.1f MB generated serial, %d runs alternating\n", converter.c_str(),
                static_cast<double>(inputBytes) / 1e6, runs);
    std::printf("  to TXT   best %.3f s  peak %.1f MiB\n", Best(txt), txtPeak);
    std::printf("  to EPUB  best %.3f s  peak %.1f MiB  book %.1f MiB\n", Best(epub), epubPeak, bookMB);
    // The second figure subtracts the TXT run's peak plus the book's size from the EPUB run's
    // peak. A positive value means the EPUB run held more than the text result plus the finished
    // book.
    std::printf("  time ratio %.2fx (target <= 3x)   peak over TXT's plus the book %+.1f MiB\n",
                Best(epub) / Best(txt), epubPeak - (txtPeak + bookMB));

    // The book writer alone on the converted text, level by level.
    std::ifstream in(text, std::ios::binary);
    // This is the text left by the last timed TXT run, so the writer below works on the same
    // content the converter produced.
    const std::string converted{std::istreambuf_iterator<char>(in), {}};
    // An empty private-character table is passed along with the converted text.
    tessaline::PrivateCharacters none;
    std::vector<tessaline::books::Chapter> chapters;
    // Chapters are built once, outside the timed loop, so each level's time covers only WriteEpub.
    tessaline::books::AddChapters(chapters, converted, none);
    tessaline::books::BookInfo info;
    info.Title = "bench";
    for (int level : {1, 3, 6, 9}) {
        // Each deflate level gets a new archive object, so no level reuses another's state.
        tessaline::books::LibzipArchive archive(level);
        const auto start = std::chrono::steady_clock::now();
        const std::size_t size = tessaline::books::WriteEpub(chapters, info, archive).size();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The book size is the length of what WriteEpub returned, as a percentage of the converted
        // text's bytes.
        std::printf("  writer at deflate level %d: %.3f s, book %.1f%% of the text\n", level, seconds,
                    100.0 * static_cast<double>(size) / static_cast<double>(converted.size()));
    }
    fs::remove_all(folder);
    return 0;
}
