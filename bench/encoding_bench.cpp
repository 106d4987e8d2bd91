// Reading files of each encoding into document text and writing it back: throughput figures.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/NovelText.h"
#include "textfile/Cp949.h"
#include "textfile/DocumentFile.h"

namespace {

using namespace tessaline;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A UTF-8 novel in which one character in about fifty is one CP949 lacks (a few hundred kinds).
std::string WithForeignCharacters(const std::string& utf8) {
    std::string out;
    // The extra twentieth leaves room for the inserted characters, which add three or four UTF-8
    // bytes after every eighth space.
    out.reserve(utf8.size() + utf8.size() / 20);
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        out += utf8[i];
        // Only spaces are counted, and the new character goes right after the space. The 8th,
        // 24th, 40th space get "｢" and the 16th, 32nd, 48th get the emoji, so the two kinds are
        // inserted in equal numbers.
        if (utf8[i] == ' ' && ++count % 8 == 0) out += count % 16 == 0 ? "😀" : "｢";
    }
    return out;
}

void Measure(const char* name, const std::string& file, EncodingChoice choice) {
    constexpr int kRuns = 3;
    double readBest = 1e9, writeBest = 1e9;
    std::size_t textSize = 0, written = 0;
    // Read and write are timed separately, and each keeps its own best over the three runs. Each
    // run gets a new PrivateCharacters table, so no run starts with entries left by an earlier
    // one.
    for (int run = 0; run < kRuns; ++run) {
        PrivateCharacters characters;
        const auto start = Clock::now();
        const DocumentRead read = DecodeDocumentText(file, choice, characters);
        const auto middle = Clock::now();
        // The output form comes from the facts the decode found, so the write is measured in
        // whatever form ChooseOutputForm picks for that input under Auto.
        const EncodedText bytes =
            EncodeDocumentText(read.Text, characters, ChooseOutputForm(read.Facts, EncodingChoice::Auto));
        const auto end = Clock::now();
        readBest = std::min(readBest, Seconds(middle - start));
        writeBest = std::min(writeBest, Seconds(end - middle));
        textSize = read.Text.size();
        written = bytes.Bytes.size();
    }
    // Both throughputs divide the input file's size, not the decoded text or the output, so read
    // and write figures can be compared directly.
    const double mb = static_cast<double>(file.size()) / 1e6;
    std::printf("  %-28s %7.1f MB  read %7.3f s (%6.0f MB/s)  write %7.3f s (%6.0f MB/s)  text %.1f MB, out %.1f MB\n",
                name, mb, readBest, mb / readBest, writeBest, mb / writeBest, static_cast<double>(textSize) / 1e6,
                static_cast<double>(written) / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<double> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atof(argv[i]));
    if (sizes.empty()) sizes = {10, 100};
    std::printf("encoding_bench: DecodeDocumentText and EncodeDocumentText on generated novels (best of 3)\n");
    for (double megabytes : sizes) {
        const std::string cp949 = bench::MakeSerialisedNovel(static_cast<std::size_t>(megabytes * 1e6));
        // The UTF-8 cases are the same novel re-encoded, so the rows differ only in encoding.
        const std::string utf8 = cp949::ToUtf8(cp949);
        Measure("CP949", cp949, EncodingChoice::Auto);
        Measure("UTF-8", utf8, EncodingChoice::Auto);
        Measure("UTF-8, characters CP949 lacks", WithForeignCharacters(utf8), EncodingChoice::Auto);
    }
    return 0;
}
