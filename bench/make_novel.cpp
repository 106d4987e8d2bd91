// Writes a generated novel to a file, for trying the converter by hand.
// Usage: make_novel <size in bytes> <output path> [seed]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/NovelText.h"

namespace {

// Only a string that strtoull reads to its end in base 10 is accepted, so "" and "12x" both fail.
bool ParseCount(const char* arg, std::uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(arg, &end, 10);
    return end != arg && *end == '\0';
}

bool WriteFile(const char* path, const std::string& data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    // The stream's state after the write shows whether opening or writing failed.
    return static_cast<bool>(file);
}

std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    // The search resumes past each CR LF found. Since the generated text ends with CR LF, the
    // count equals the number of lines.
    for (std::size_t pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos + 2)) ++lines;
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t bytes = 0;
    std::uint64_t seed = 1;
    // Two or three arguments are required, and the size and any seed must be plain decimal
    // numbers. A usage error exits with 2 and a write failure with 1.
    if (argc < 3 || argc > 4 || !ParseCount(argv[1], bytes) || (argc == 4 && !ParseCount(argv[3], seed))) {
        std::fprintf(stderr, "usage: make_novel <size in bytes> <output path> [seed]\n");
        return 2;
    }
    // The seed defaults to 1, as in MakeSerialisedNovel itself, so giving no seed and giving 1
    // yield the same text.
    const std::string text = tessaline::bench::MakeSerialisedNovel(static_cast<std::size_t>(bytes), seed);
    if (!WriteFile(argv[2], text)) {
        std::fprintf(stderr, "make_novel: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu bytes, %zu lines (CR LF), seed %llu\n", argv[2], text.size(), CountLines(text),
                static_cast<unsigned long long>(seed));
    return 0;
}
