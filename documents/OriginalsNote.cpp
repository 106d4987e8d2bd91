/*
 * Adds up the counts of several disposals and turns them into the status line's note, naming only
 * the places that took at least one original.
 */
#include "documents/OriginalsNote.h"

#include <utility>
#include <vector>

#include "textfile/ShownNames.h"

namespace tessaline {

OriginalsGone& OriginalsGone::operator+=(const OriginalsGone& more) {
    Trashed += more.Trashed;
    Deleted += more.Deleted;
    BackedUp += more.BackedUp;
    LeftByAnswer += more.LeftByAnswer;
    // An addition that backed nothing up keeps the earlier folder rather than blanking it.
    if (more.BackedUp != 0) BackupFolder = more.BackupFolder;
    return *this;
}

std::string OriginalsNote(const OriginalsGone& gone) {
    const std::vector<std::pair<int, std::string>> places = {
        {gone.Trashed, "휴지통으로"},
        {gone.BackedUp, "백업폴더로 (" + ShownPath(gone.BackupFolder) + ")"},
        {gone.Deleted, "삭제됨"},
        {gone.LeftByAnswer, "그대로"},
    };
    std::vector<std::pair<int, std::string>> taken;
    for (const auto& place : places)
        if (place.first != 0) taken.push_back(place);
    if (taken.empty()) return {};
    std::string note = ", 원본은 ";
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (i != 0) note += ", ";
        note += taken[i].second;
        // One place reads ", 원본은 휴지통으로"; two read like ", 원본은 휴지통으로 2개, 삭제됨 1개".
        if (taken.size() > 1) note += " " + std::to_string(taken[i].first) + "개";
    }
    return note;
}

} // namespace tessaline
