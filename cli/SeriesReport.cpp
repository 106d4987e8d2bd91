/*
 * Builds the serial's JSON report by hand from the Series fields: episodes, missing and duplicate
 * numbers, dropped texts with their counts, and the note count. Every string passes through
 * JsonString.
 */
#include "cli/SeriesReport.h"

#include "textfile/Json.h"

namespace tessaline::cli {
namespace {

std::string Numbers(const std::vector<std::int64_t>& numbers) {
    std::string out = "[";
    // The numbers are joined with ", " inside brackets: {3, 5} gives "[3, 5]" and an empty list
    // gives "[]".
    for (std::size_t i = 0; i < numbers.size(); ++i) out += (i ? ", " : "") + std::to_string(numbers[i]);
    return out + "]";
}

} // namespace

std::string SeriesReportJson(const books::Series& series) {
    std::string json = "{\n  \"episodes\": [";
    for (std::size_t i = 0; i < series.Episodes.size(); ++i) {
        const books::SeriesEpisode& e = series.Episodes[i];
        json += i ? ",\n    " : "\n    ";
        // A negative episode number means the episode states none, and it is written as null.
        json += "{\"number\": " + (e.Number >= 0 ? std::to_string(e.Number) : std::string("null")) +
                ", \"title\": " + JsonString(e.Title) + ", \"file\": " + JsonString(e.File) + "}";
    }
    // An empty array closes on the same line as "[],", while a non-empty one puts its closing
    // bracket on its own indented line. This keeps the output valid either way.
    json += series.Episodes.empty() ? "],\n" : "\n  ],\n";
    json += "  \"missing\": " + Numbers(series.Missing) + ",\n";
    json += "  \"duplicates\": " + Numbers(series.Duplicates) + ",\n";
    json += "  \"dropped\": [";
    for (std::size_t i = 0; i < series.Dropped.size(); ++i)
        json += (i ? ",\n    " : "\n    ") + std::string("{\"text\": ") + JsonString(series.Dropped[i].Text) +
                ", \"count\": " + std::to_string(series.Dropped[i].Count) + "}";
    json += series.Dropped.empty() ? "],\n" : "\n  ],\n";
    json += "  \"notes\": " + std::to_string(series.Notes) + "\n}\n";
    return json;
}

} // namespace tessaline::cli
