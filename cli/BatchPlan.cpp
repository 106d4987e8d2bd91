/*
 * Plans a batch run in two passes. The first walks the INPUTs in order. A file becomes one planned
 * output in the output folder. A folder (only with `recursive`) has its found files mapped below
 * the output folder under its own name, skipping anything inside the output folder itself.
 * Everything that cannot be taken goes to Refused. The second pass sets the extension, then
 * refuses each output that is the same file as some input (by device and inode) or repeats an
 * earlier output path.
 */
#include "cli/BatchPlan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "paths/Paths.h"
#include "paths/TextFileSearch.h"
#include "system/Files.h"
#include "system/Utf8.h"

namespace tessaline::cli {
namespace {

namespace fs = std::filesystem;

using FileId = std::pair<dev_t, ino_t>;

// Yields nothing where stat fails, as for an output not yet created, and such an output then
// matches no input.
std::optional<FileId> IdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The folder's path as the folder search writes it before each name.
std::string SearchPrefix(const std::string& folder) {
    // "books/" and "books" both give "books/"; its length is cut off each found path to get the
    // part below the folder.
    const bool endsWithSlash = folder.size() > 1 && folder.back() == '/';
    return (endsWithSlash ? folder.substr(0, folder.size() - 1) : folder) + "/";
}

// The name a folder INPUT keeps below the output folder: its own, also when given as "." or
// "sub/.."; none for the root.
std::string FolderName(const std::string& folder) {
    std::error_code error;
    // The canonical path gives "." or "sub/.." the folder's real name. Where it cannot be
    // resolved, the lexically normalised path is used instead. For the root the filename is empty.
    const fs::path real = fs::canonical(folder, error);
    return error ? fs::path(folder).lexically_normal().filename().string() : real.filename().string();
}

bool Inside(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(file, error);
    if (error || folder.empty()) return false;
    // Compares whole path components, so with output folder "/a/out", "/a/out/x.txt" is inside but
    // "/a/outer/x.txt" is not. The file is weakly canonicalised first, so links and ".." are
    // resolved.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    return end == folder.end();
}

AppError UntakenError(const UntakenEntry& entry) {
    // A folder that cannot be listed reports its errno. A special entry, such as a FIFO, gets
    // kNotRegular in place of errno.
    if (entry.IsFolder)
        return AppError("Cannot open folder \"%s\". %s", {utf8::Visible(entry.Path), std::strerror(entry.Error)});
    return files::CannotOpenError(entry.Path,
                                  entry.Reason == UntakenEntry::Why::Special ? files::kNotRegular : entry.Error);
}

} // namespace

BatchPlan PlanBatch(const std::vector<std::string>& inputs, bool recursive, const std::string& outDir,
                    const std::string& extension) {
    BatchPlan plan;
    std::string outFolder = outDir;
    // Ends with a slash so names can be appended. An empty `outDir` stays empty and the outputs
    // become bare names.
    if (!outFolder.empty() && outFolder.back() != '/') outFolder += '/';
    std::error_code error;
    fs::path realOutDir = fs::weakly_canonical(outDir, error);
    // weakly_canonical of "out/" ends in an empty filename element; dropping it lets Inside match
    // the folder's components.
    if (!realOutDir.has_filename()) realOutDir = realOutDir.parent_path();

    for (const std::string& input : inputs) {
        if (files::IsFile(input)) {
            plan.Files.push_back({input, outFolder + FileNameOf(input)});
        } else if (files::IsFolder(input)) {
            if (!recursive) {
                plan.Refused.push_back(
                    {input, AppError("\"%s\" is a folder: -r converts the text files below it", {utf8::Visible(input)})});
                continue;
            }
            const std::string prefix = SearchPrefix(input);
            std::string below = FolderName(input);
            if (!below.empty()) below += '/';
            const ChildFiles found = GetChildFiles(input);
            for (const std::string& file : found.Files) {
                if (Inside(file, realOutDir)) continue;
                // Input "novels" with found file "novels/a/b.txt" and outDir "out" gives
                // "out/novels/a/b.txt".
                plan.Files.push_back({file, outFolder + below + file.substr(prefix.size())});
            }
            for (const UntakenEntry& entry : found.Untaken)
                if (!Inside(entry.Path, realOutDir)) plan.Refused.push_back({entry.Path, UntakenError(entry)});
        } else {
            struct stat st {};
            // The condition's stat runs before `errno` is read in the branch, so the error is
            // stat's own.
            plan.Refused.push_back({input, ::stat(input.c_str(), &st) != 0
                                               ? files::CannotOpenError(input, errno)
                                               : AppError("\"%s\" is neither a file nor a folder", {utf8::Visible(input)})});
        }
    }

    // The extension is set before the collision checks, so they compare the final names.
    if (!extension.empty())
        for (PlannedFile& file : plan.Files) file.Output = WithExtension(file.Output, extension);

    // Never write over an input, nor twice to one output.
    std::set<FileId> inputIds;
    // Every input's identity is gathered first, so an output is refused even when the input it is
    // comes later in the list.
    for (const PlannedFile& file : plan.Files)
        if (auto id = IdOf(file.Input)) inputIds.insert(*id);
    std::set<std::string> outputs;
    std::vector<PlannedFile> kept;
    for (PlannedFile& file : plan.Files) {
        // Normalising makes "out/./a.txt" and "out/a.txt" one output, though links are not
        // resolved. The first file to claim a path keeps it.
        const std::string normal = fs::path(file.Output).lexically_normal().string();
        const auto id = IdOf(file.Output);
        if (id && inputIds.contains(*id)) {
            plan.Refused.push_back(
                {file.Input, AppError("Cannot create file \"%s\". It is one of the inputs", {utf8::Visible(file.Output)})});
        } else if (!outputs.insert(normal).second) {
            plan.Refused.push_back({file.Input, AppError("Cannot create file \"%s\". An earlier input is converted into it",
                                                         {utf8::Visible(file.Output)})});
        } else {
            kept.push_back(std::move(file));
        }
    }
    plan.Files = std::move(kept);
    return plan;
}

} // namespace tessaline::cli
