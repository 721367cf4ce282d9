/*
 * Forwards permission changes and renames to the system and hands back the error code itself.
 */
#include "platform/store/StoreFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace kalvo::platform {

namespace {

// Must receive the call's result directly, since errno holds only until another call changes it.
int result(int rc) {
    return rc == 0 ? 0 : errno;
}

}  // namespace

int StoreFiles::chmod(const std::string& path, mode_t mode) const {
    return result(::chmod(path.c_str(), mode));
}

int StoreFiles::fchmod(int fd, mode_t mode) const {
    return result(::fchmod(fd, mode));
}

int StoreFiles::rename(const std::string& from, const std::string& to) const {
    return result(std::rename(from.c_str(), to.c_str()));
}

std::shared_ptr<const StoreFiles> StoreFiles::system() {
    // Created on first use and shared by all callers.
    static const auto files = std::make_shared<const StoreFiles>();
    return files;
}

}  // namespace kalvo::platform
