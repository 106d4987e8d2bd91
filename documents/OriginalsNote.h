#pragma once
// Where the originals of a Quick Save or a batch went, in the status line's words: a reader who
// misses a file learns there whether to look in the trash or in the backup folder.

#include <string>

namespace tessaline {

// What became of the originals one command disposed of.
struct OriginalsGone {
    int Trashed = 0;
    int Deleted = 0; // for good
    int BackedUp = 0;
    int LeftByAnswer = 0; // the question about a backup of the same name was cancelled
    std::string BackupFolder; // where the backed-up ones went

    OriginalsGone& operator+=(const OriginalsGone& more);
};

// Follows " 저장 완료": ", 원본은 휴지통으로", ", 원본은 백업폴더로 (FOLDER)" and the like, with a
// count for each place when the originals went to more than one. Empty when none went anywhere.
std::string OriginalsNote(const OriginalsGone& gone);

} // namespace tessaline
