#pragma once
// The text files below a folder, as the window takes a dropped folder and the converter a folder
// INPUT.

#include <string>
#include <vector>

namespace tessaline {

// A "*.txt" entry, or a folder, that the search found but could not take.
struct UntakenEntry {
    enum class Why {
        Special, // a FIFO, device or socket
        Unreachable, // a link that leads nowhere or in a loop, an entry that cannot be examined, a
                     // folder that cannot be listed
    };
    std::string Path;
    Why Reason;
    bool IsFolder = false;
    int Error = 0; // the system's error for Unreachable
};

struct ChildFiles {
    std::vector<std::string> Files;
    std::vector<UntakenEntry> Untaken;
};

// Regular files whose names end in ".txt" (letter case ignored) below `folder`, each folder's
// entries in name order and every subfolder searched where it stands; links to folders are not
// followed, which is no failure.
ChildFiles GetChildFiles(const std::string& folder);

} // namespace tessaline
