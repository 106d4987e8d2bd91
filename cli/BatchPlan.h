#pragma once
// Which files a run over several INPUTs converts, and where each result goes.

#include <string>
#include <vector>

#include "system/AppError.h"

namespace tessaline::cli {

// One file to convert: `Output` is where its converted text goes.
struct PlannedFile {
    std::string Input;
    std::string Output;
};

// An INPUT, or an entry found below one, that is not converted, with the program's message
// (without a final full stop).
struct RefusedFile {
    std::string Input;
    AppError Reason;
};

struct BatchPlan {
    std::vector<PlannedFile> Files; // in the order of the INPUTs, each folder in name order
    std::vector<RefusedFile> Refused;
};

// A file INPUT is converted into `outDir` under its own name. A folder INPUT is searched with
// `recursive` as the window searches a dropped folder ("*.txt", every subfolder, name order);
// its files go below `outDir`/<folder name>, with their subfolders kept, and every "*.txt"
// entry it cannot take (a FIFO, a link that leads nowhere, a folder it cannot list) is refused.
// Files inside
// `outDir` are not taken as inputs. A file whose output would be one of the inputs, or the
// output of an earlier file, is refused, and so is an INPUT that does not exist or is a folder
// without `recursive`.
// With `extension` (".epub"), each output's name takes it in place of its own.
BatchPlan PlanBatch(const std::vector<std::string>& inputs, bool recursive, const std::string& outDir,
                    const std::string& extension = {});

} // namespace tessaline::cli
