/*
 * Writes a byte buffer to a file with POSIX calls, looping until the kernel has taken every byte,
 * and turns a failed open, write or close into an Error with the path and the system's reason.
 */
#include "platform/render/ImageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

[[noreturn]] void cannotWrite(const std::string& path, int error) {
    throw Error("cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

void writeImageFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) cannotWrite(path, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before anything was written; done is unchanged, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // close may overwrite errno, so the reason is saved first; a write of 0 bytes sets no
            // errno and is reported as EIO.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            cannotWrite(path, error);
        }
        done += static_cast<std::size_t>(n);
    }
    // A file system may report a failed write-back only here.
    if (::close(fd) != 0) cannotWrite(path, errno);
}

}  // namespace kalvo::platform
