#pragma once
// Runs part of a test in a forked child process: as an unprivileged user (so that permissions
// hold even when the tests run as root), with a limited address space, and killed when it hangs.

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace tessaline::test {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves far more address space than any limit a test could set, and
// ends the process on a failed operator new instead of throwing std::bad_alloc.
inline constexpr bool kAddressSpaceCanBeLimited = false;
inline constexpr bool kFailedAllocationsThrow = false;
#else
inline constexpr bool kAddressSpaceCanBeLimited = true;
inline constexpr bool kFailedAllocationsThrow = true;
#endif

struct ChildOptions {
    bool Unprivileged = false; // runs as "nobody" when the test runs as root
    rlim_t AddressSpace = 0; // bytes; 0 for no limit (ignored under the address sanitizer)
    unsigned TimeoutSeconds = 20; // a child still running then is killed
};

struct ChildResult {
    std::string Output; // what the body returned
    bool Finished; // false when the child was killed or crashed
    bool operator==(const ChildResult&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ChildResult& result) {
        return out << (result.Finished ? "finished: \"" : "unfinished: \"") << result.Output << '"';
    }
};

// The body's text comes back through a pipe; a child that hangs or crashes comes back unfinished.
inline ChildResult RunInChild(const ChildOptions& options, const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {"pipe failed", false};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        alarm(options.TimeoutSeconds);
        if (options.AddressSpace != 0 && kAddressSpaceCanBeLimited) {
            const rlimit limit{options.AddressSpace, options.AddressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        constexpr uid_t kNobody = 65534;
        if (options.Unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(2);
        const std::string output = body();
        for (std::size_t written = 0; written < output.size();) {
            const ssize_t n = write(channel[1], output.data() + written, output.size() - written);
            if (n <= 0) _exit(3);
            written += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {output, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

} // namespace tessaline::test
