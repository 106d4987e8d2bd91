// Every test process gets a data folder of its own, so that originals a test disposes of go to a
// trash that is removed with it, never to the trash of the user running the tests. It stands
// beside the tests' own folders, on the same file system, so that their files go to the home
// trash and not to one at the top of that file system.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class PrivateDataHome {
public:
    PrivateDataHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaline-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    ~PrivateDataHome() {
        std::error_code ignored;
        // Not by a forked child on its way out: the folder is the parent's.
        if (!folder_.empty() && ::getpid() == owner_) std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
    pid_t owner_ = ::getpid();
};

const PrivateDataHome privateDataHome;

} // namespace
