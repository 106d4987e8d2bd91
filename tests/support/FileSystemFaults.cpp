// Preloaded (LD_PRELOAD) into a test process: file-system behaviours that a test cannot get
// otherwise without root or special hardware. Each is switched on by an environment variable,
// read at every call, so that a test turns it on and off around the code it tries:
//   TESSALINE_FAULT_NO_HARD_LINKS  link() and linkat() fail with EPERM and a renameat2() with
//                                  flags fails with EINVAL, as on FAT, exFAT and SMB shares;
//   TESSALINE_FAULT_UNLINK=TEXT    unlink() of a path that contains TEXT fails with EACCES.
// It also counts the calls that wait for data to reach the disk (fsync, fdatasync,
// sync_file_range); TessalineFaultFlushes(), found with dlsym, tells how many there were.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

namespace {

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool NoHardLinks() { return getenv("TESSALINE_FAULT_NO_HARD_LINKS") != nullptr; }

std::atomic<long> flushes{0};

} // namespace

extern "C" {

int link(const char* from, const char* to) {
    if (NoHardLinks()) {
        errno = EPERM;
        return -1;
    }
    return Next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    if (NoHardLinks()) {
        errno = EPERM;
        return -1;
    }
    return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from, toFolder, to, flags);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if (flags != 0 && NoHardLinks()) {
        errno = EINVAL;
        return -1;
    }
    return Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(fromFolder, from, toFolder, to,
                                                                                        flags);
}

int unlink(const char* path) {
    const char* failing = getenv("TESSALINE_FAULT_UNLINK");
    if (failing && *failing && strstr(path, failing)) {
        errno = EACCES;
        return -1;
    }
    return Next<int (*)(const char*)>("unlink")(path);
}

long TessalineFaultFlushes() { return flushes.load(); }

int fsync(int fd) {
    ++flushes;
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    ++flushes;
    return Next<int (*)(int)>("fdatasync")(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t size, unsigned int flags) {
    ++flushes;
    return Next<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range")(fd, offset, size, flags);
}

} // extern "C"
