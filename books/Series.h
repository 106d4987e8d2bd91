#pragma once
// A serial read as a whole, as readers get it: a folder of episode files or one file of joined
// episodes. Its episodes in the order of their numbers, an episode saved twice kept once, the
// numbers missing between the first and the last, the site's lines around every episode (a
// banner, a date and view count, "다음 화에 계속") left out, and each author's note that closes
// an episode set apart from its story. Works on document text before conversion, where every
// line the site wrote still stands alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::books {

// One source of a serial: a file's document text (CP949, CR LF), before conversion.
struct SeriesSource {
    std::string Name; // the file's name as shown (UTF-8), without its folder
    std::string_view Text;
    // The string `Text` views, where its holder has no more use for it: converting a book may
    // take it, so that a source that is one episode is converted in its own memory.
    std::string* Owned = nullptr;
};

struct SeriesOptions {
    bool DropSiteLines = true;
    bool SetNotesApart = true;
    bool LeaveNotesOut = false; // the notes set apart are left out of the book
};

// One episode as the book holds it. Story and Note are parts of its source's text.
struct SeriesEpisode {
    std::int64_t Number = -1; // -1: the episode says no number
    std::string Title; // UTF-8: its title line, or where it has none, its file name's episode
    std::string File; // the name of the source it came from
    std::size_t Source = 0; // which source
    std::string_view Story; // from its title (or its start) to its story's end
    std::string_view Note; // the author's note closing it, or empty
};

// A line of the site's, left out.
struct DroppedLine {
    std::string Text; // UTF-8, as it first stood (its digits too)
    std::size_t Count = 0; // how often it was left out
};

struct Series {
    std::vector<SeriesEpisode> Episodes; // in reading order
    std::vector<std::int64_t> Missing; // ascending
    // Ascending: numbers whose episode is present more than once with the same story, kept once.
    // A number told again with another story starts the numbering again (a volume, a part): both
    // stay where they stand, and no number is missing.
    std::vector<std::int64_t> Duplicates;
    std::vector<DroppedLine> Dropped; // in order of first occurrence
    std::size_t Notes = 0; // notes set apart
};

// Reads `sources` (one file of joined episodes, or a file per episode) as one serial. A single
// source without episode titles, or a single episode, loses nothing and is one episode.
Series ReadSeries(const std::vector<SeriesSource>& sources, const SeriesOptions& options);

// What a reader is told of the episodes: "37화, 52화 없음; 12화 두 번 — 한 번만 넣음", or empty
// when nothing is missing or twice.
std::string SeriesSummary(const Series& series);

} // namespace tessaline::books
