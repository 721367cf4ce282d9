#pragma once

#include <cerrno>
#include <string>

#include "platform/store/StoreFiles.h"

namespace kalvo::platform {

// The system's file operations, but for the one that a test refuses as a real system would
// refuse a user that does not own the file.
struct RefusingFiles final : StoreFiles {
    std::string chmodOf;   // refuses chmod of this path
    std::string renameOf;  // refuses moving this path
    bool refuseFchmod = false;

    int chmod(const std::string& path, mode_t mode) const override {
        return path == chmodOf ? EPERM : StoreFiles::chmod(path, mode);
    }
    int fchmod(int fd, mode_t mode) const override { return refuseFchmod ? EPERM : StoreFiles::fchmod(fd, mode); }
    int rename(const std::string& from, const std::string& to) const override {
        return from == renameOf ? EACCES : StoreFiles::rename(from, to);
    }
};

}  // namespace kalvo::platform
