#include "cli/SeriesReport.h"

#include <cstdio>

namespace tessaline::cli {
namespace {

std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + '"';
}

std::string Numbers(const std::vector<std::int64_t>& numbers) {
    std::string out = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) out += (i ? ", " : "") + std::to_string(numbers[i]);
    return out + "]";
}

} // namespace

std::string SeriesReportJson(const books::Series& series) {
    std::string json = "{\n  \"episodes\": [";
    for (std::size_t i = 0; i < series.Episodes.size(); ++i) {
        const books::SeriesEpisode& e = series.Episodes[i];
        json += i ? ",\n    " : "\n    ";
        json += "{\"number\": " + (e.Number >= 0 ? std::to_string(e.Number) : std::string("null")) +
                ", \"title\": " + Quoted(e.Title) + ", \"file\": " + Quoted(e.File) + "}";
    }
    json += series.Episodes.empty() ? "],\n" : "\n  ],\n";
    json += "  \"missing\": " + Numbers(series.Missing) + ",\n";
    json += "  \"duplicates\": " + Numbers(series.Duplicates) + ",\n";
    json += "  \"dropped\": [";
    for (std::size_t i = 0; i < series.Dropped.size(); ++i)
        json += (i ? ",\n    " : "\n    ") + std::string("{\"text\": ") + Quoted(series.Dropped[i].Text) +
                ", \"count\": " + std::to_string(series.Dropped[i].Count) + "}";
    json += series.Dropped.empty() ? "],\n" : "\n  ],\n";
    json += "  \"notes\": " + std::to_string(series.Notes) + "\n}\n";
    return json;
}

} // namespace tessaline::cli
