/*
 * Keeps the key of an encrypted store in a private file, and chooses at open between that file and
 * the desktop keyring. openKeyVault() reads the key file first and offers what it found to the
 * keyring vault. Only when that vault was built without an Error is the file deleted; otherwise
 * the file vault is returned and the file stays as it was.
 */
#include "platform/store/KeyVault.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/store/SecretServiceKeyVault.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.platform.store.KeyVault");
}

}  // namespace

// A null files falls back to the system's own file calls, so files_ can be used without a check.
FileKeyVault::FileKeyVault(std::string path, std::shared_ptr<const StoreFiles> files)
    : path_(std::move(path)), files_(files ? std::move(files) : StoreFiles::system()) {}

std::optional<IKeyVault::Key> FileKeyVault::key() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    // One byte more than a key is asked for, so a file that is too long shows up: it reads 33
    // bytes, not 32, and counts as no key, as a short one does.
    Key key(kKeySize + 1);
    const ssize_t got = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (got != static_cast<ssize_t>(kKeySize)) return std::nullopt;
    key.resize(kKeySize);
    return key;
}

IKeyVault::Key FileKeyVault::makeKey() {
    // A key that is there but unusable is replaced: what it sealed cannot be opened anyway.
    ::unlink(path_.c_str());
    Key key(kKeySize);
    if (RAND_bytes(key.data(), static_cast<int>(kKeySize)) != 1) throw Error("no random bytes for a key");
    // O_EXCL makes the call fail if something has appeared at the path since the unlink, so the
    // key is never written into a file made by someone else.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw Error("cannot create the store key " + path_ + ": " + std::strerror(errno));
    std::string problem;
    // Whatever the umask: a key others could read would open the sealed entries for them too.
    if (int error = files_->fchmod(fd, 0600))
        problem = std::string("cannot make it private (mode 0600): ") + std::strerror(error);
    else if (::write(fd, key.data(), key.size()) != static_cast<ssize_t>(kKeySize))
        problem = std::string("cannot write it: ") + std::strerror(errno);
    else if (::fsync(fd) != 0)
        problem = std::string("cannot write it: ") + std::strerror(errno);
    // The descriptor is closed whether or not a step failed, and an earlier problem is kept over
    // one from close().
    if (::close(fd) != 0 && problem.empty()) problem = std::string("cannot write it: ") + std::strerror(errno);
    // A key that was not fully written and synced must not be used to seal anything, so its file
    // is deleted and the caller gets an Error instead of the key.
    if (!problem.empty()) {
        ::unlink(path_.c_str());
        throw Error("the store key " + path_ + ": " + problem);
    }
    return key;
}

// A file that was not there counts as removed. After false, errno still tells why.
bool FileKeyVault::remove() const {
    return ::unlink(path_.c_str()) == 0 || errno == ENOENT;
}

std::shared_ptr<IKeyVault> openKeyVault(const std::string& store, const std::string& database,
                                        const std::string& keyFile, std::shared_ptr<const StoreFiles> files,
                                        std::chrono::milliseconds timeout) {
    auto file = std::make_shared<FileKeyVault>(keyFile, std::move(files));
    const auto left = file->key();
    try {
        // The file's key goes in with the constructor, and the file is deleted only afterwards, so
        // a failing keyring cannot cost the only copy. When left is none, the file is not touched.
        auto keyring = std::make_shared<SecretServiceKeyVault>(store, database, timeout, left);
        if (left && !file->remove())
            logger().warn("the key of the store " + store + " moved into the desktop keyring, but " + file->where() +
                          " cannot be deleted: " + std::strerror(errno));
        logger().info("the key of the store " + store + " is kept in the desktop keyring");
        return keyring;
    } catch (const Error& e) {
        logger().info("the key of the store " + store + " is kept in " + file->where() +
                      ": no desktop keyring answered (" + e.what() + ")");
        return file;
    }
}

}  // namespace kalvo::platform
