/*
 * Walks a folder tree, gathering regular files whose names end in ".txt" and noting what it could
 * not take. GetChildFiles trims a trailing slash, then Collect recurses into each subfolder where
 * it appears in the listing.
 */
#include "paths/TextFileSearch.h"

#include "system/Files.h"

namespace tessaline {
namespace {

bool IsTextFileName(std::string_view name) {
    constexpr std::string_view kExtension = ".txt";
    if (name.size() < kExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // Only ASCII capitals fold, so "A.TXT" matches, and so does a name that is just ".txt".
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != kExtension[i]) return false;
    }
    return true;
}

void Collect(const std::string& folder, ChildFiles& found) {
    int error = 0;
    const std::vector<files::FolderEntry> entries = files::ListFolder(folder, &error);
    // A folder that cannot be listed is recorded as a folder and skipped, while its siblings are
    // still searched.
    if (error != 0) {
        found.Untaken.push_back({folder, UntakenEntry::Why::Unreachable, true, error});
        return;
    }
    for (const files::FolderEntry& entry : entries) {
        const std::string path = folder + "/" + entry.Name;
        // Folders recurse whatever their name. Other entries are filtered by name first, so only
        // ".txt" entries can be reported.
        if (entry.Kind == files::EntryKind::Folder) Collect(path, found);
        else if (!IsTextFileName(entry.Name))
            continue;
        else if (entry.Kind == files::EntryKind::File)
            found.Files.push_back(path);
        else if (entry.Kind == files::EntryKind::Special)
            found.Untaken.push_back({path, UntakenEntry::Why::Special});
        else if (entry.Error != 0)
            found.Untaken.push_back({path, UntakenEntry::Why::Unreachable, false, entry.Error});
    }
}

} // namespace

ChildFiles GetChildFiles(const std::string& folder) {
    ChildFiles found;
    // The size check keeps "/" from being trimmed to an empty path.
    const bool endsWithSlash = folder.size() > 1 && folder.back() == '/';
    Collect(endsWithSlash ? folder.substr(0, folder.size() - 1) : folder, found);
    return found;
}

} // namespace tessaline
