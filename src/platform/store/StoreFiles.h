#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace kalvo::platform {

// The file operations whose failure keeps a store from opening or writing: the stores call them
// through here, so a test can refuse one (tests run as root, where a real refusal cannot be had).
// Each returns 0, or the errno of the failure.
class StoreFiles {
public:
    virtual ~StoreFiles() = default;
    virtual int chmod(const std::string& path, mode_t mode) const;
    virtual int fchmod(int fd, mode_t mode) const;
    virtual int rename(const std::string& from, const std::string& to) const;

    // The operations of the system.
    static std::shared_ptr<const StoreFiles> system();
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::StoreFiles;
}  // namespace kalvo
