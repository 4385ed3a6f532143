/*
 * Reads a whole file into a string, refusing anything that is not a regular file or is larger than
 * the caller's limit, and splits the folder off a path; both calls are static and share no state.
 */
#include "models/orv_model_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/orv_file.h"

const char* OrvModelFile::read(const char* path, uint64_t limit, std::string* out) {
    out->clear();
    const int fd = OrvFile::openToRead(path);
    if (fd < 0) {
        return std::strerror(errno);
    }
    const char* cause = OrvFile::whyNotRegular(fd);
    struct stat info = {};
    if (cause == nullptr && fstat(fd, &info) != 0) {
        cause = std::strerror(errno);
    }
    // A file of exactly limit bytes still passes; only a larger one is refused.
    if (cause == nullptr && static_cast<uint64_t>(info.st_size) > limit) {
        cause = "larger than the memory limit";
    }
    if (cause == nullptr) {
        out->resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < out->size()) {
            const ssize_t got = ::read(fd, &(*out)[done], out->size() - done);
            // A read broken by a signal retries at the same offset; a zero-byte read before the
            // end means the file shrank after fstat.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                cause = got < 0 ? std::strerror(errno) : "cut short while being read";
                break;
            }
            done += static_cast<size_t>(got);
        }
    }
    close(fd);
    if (cause != nullptr) {
        out->clear();
    }
    return cause;
}

std::string OrvModelFile::folderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    // For "models/car.obj" this gives "models/"; for "car.obj" it gives "".
    return slash == nullptr ? std::string() : std::string(path, slash + 1);
}
