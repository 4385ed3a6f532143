/*
 * Opens files for reading whole without blocking on FIFOs, and tells in words why a descriptor is
 * not a regular file.
 */
#include "core/orv_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

int OrvFile::openToRead(const char* path) {
    if (path == nullptr) {
        errno = EFAULT;
        return -1;
    }
    // Without O_NONBLOCK, opening a FIFO nobody writes to blocks.
    return open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

const char* OrvFile::whyNotRegular(int fd) {
    struct stat about = {};
    if (fstat(fd, &about) != 0) {
        return std::strerror(errno);
    }
    // Directories get their own message, since fstat succeeds on them.
    if (S_ISDIR(about.st_mode)) {
        return std::strerror(EISDIR);
    }
    return S_ISREG(about.st_mode) ? nullptr : "not a regular file";
}
