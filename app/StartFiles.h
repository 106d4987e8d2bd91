#pragma once
// The files named on the command line (`tessaline [FILE|FOLDER]...`), as a file manager passes
// them to the program.

#include <string>
#include <vector>

namespace tessaline {

// Every argument after the program's name is a path (bytes, as given); a relative one is taken
// from `workingFolder`, so that the paths still name the same files in another process.
std::vector<std::string> StartFiles(int argc, const char* const argv[], const std::string& workingFolder);

// The process's working folder; empty when it cannot be told.
std::string WorkingFolder();

} // namespace tessaline
