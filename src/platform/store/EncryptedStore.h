#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyVault.h"

namespace kalvo::platform {

class LocalStore;

// A store of a few text entries that must not lie on disk in clear (a remembered password).
class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    virtual std::optional<std::string> get(std::string_view key) const = 0;
    virtual void set(std::string_view key, std::string value) = 0;
    virtual void remove(std::string_view key) = 0;
    virtual bool empty() const = 0;
    // Writes the entries; throws Error when they cannot be written.
    virtual void flush() = 0;
};

// The entries sealed with AES-256-GCM as one value of a local store: a fresh random nonce per
// write, so two writes of one value never give the same bytes. The 32-byte key lives apart, in
// a key vault (the desktop keyring, or a file only the user may read), made at the first write
// when the vault holds none. A sealed value that does not open (a changed byte, a lost or other
// key) reads as empty: problem() says why, and the next flush replaces it.
class EncryptedStore final : public ISecretStore {
public:
    static constexpr std::size_t kKeySize = IKeyVault::kKeySize;
    static constexpr std::size_t kNonceSize = 12;
    static constexpr std::size_t kTagSize = 16;
    // Where the sealed entries are kept in the local store.
    static constexpr const char* kSealedKey = "sealed";

    EncryptedStore(std::shared_ptr<LocalStore> store, std::shared_ptr<IKeyVault> vault);
    // With the key in that file.
    EncryptedStore(std::shared_ptr<LocalStore> store, std::string keyFile);

    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string value) override;
    void remove(std::string_view key) override;
    bool empty() const override { return entries_.empty(); }
    void flush() override;

    // Why the stored entries could not be read; empty when they were read (or there were none).
    const std::string& problem() const { return problem_; }
    const std::shared_ptr<IKeyVault>& vault() const { return vault_; }

    // The sealed form of plain bytes, and back; open throws Error when they do not open with key.
    static std::vector<unsigned char> seal(const std::vector<unsigned char>& key, std::string_view plain);
    static std::string open(const std::vector<unsigned char>& key, const std::vector<unsigned char>& sealed);

private:
    void load();
    std::shared_ptr<LocalStore> store_;
    std::shared_ptr<IKeyVault> vault_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::string problem_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::EncryptedStore;
using platform::ISecretStore;
}  // namespace kalvo
