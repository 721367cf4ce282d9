#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreFiles.h"

namespace kalvo::platform {

// Where the key of an encrypted store is kept, away from the sealed entries it opens.
class IKeyVault {
public:
    using Key = std::vector<unsigned char>;
    static constexpr std::size_t kKeySize = 32;

    virtual ~IKeyVault() = default;
    // The key; none when the vault holds none, or none of the right size.
    virtual std::optional<Key> key() const = 0;
    // Keeps a fresh random key in place of any other and returns it; throws Error when it cannot.
    virtual Key makeKey() = 0;
    // Where the key lives, for log lines and problems.
    virtual std::string where() const = 0;
};

// The key in a file of its own that only the user may read (mode 0600).
class FileKeyVault final : public IKeyVault {
public:
    explicit FileKeyVault(std::string path, std::shared_ptr<const StoreFiles> files = StoreFiles::system());

    std::optional<Key> key() const override;
    Key makeKey() override;
    std::string where() const override { return "the key file " + path_; }

    const std::string& path() const noexcept { return path_; }
    // Deletes the file; false when it is still there.
    bool remove() const;

private:
    std::string path_;
    std::shared_ptr<const StoreFiles> files_;
};

// How long the opening of a store may wait for the desktop keyring: a bus that hangs costs the
// start this much at most.
inline constexpr std::chrono::milliseconds kKeyringTimeout{2000};

// The vault of the key of the store `store` in the database file `database`: the desktop's
// keyring (a Secret Service on the session bus) when one answers within timeout, else the key
// file keyFile. A key left in that file (a start without a keyring) moves into the keyring, and
// the file goes. Logs at INFO which one holds the key. Talks to the bus only here, at the open.
std::shared_ptr<IKeyVault> openKeyVault(const std::string& store, const std::string& database,
                                        const std::string& keyFile,
                                        std::shared_ptr<const StoreFiles> files = StoreFiles::system(),
                                        std::chrono::milliseconds timeout = kKeyringTimeout);

}  // namespace kalvo::platform

namespace kalvo {
using platform::FileKeyVault;
using platform::IKeyVault;
using platform::openKeyVault;
}  // namespace kalvo
