#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/store/KeyVault.h"

namespace kalvo::platform {

// The key in the desktop's keyring: an item of the client's own schema "com.kalvo.Client.StoreKey"
// in the default collection of the Secret Service on the session bus, found by the store's name
// and its database file. Every call is bounded by the timeout (the bus may hang), and the
// connection is let go after each round, so nothing of it stays with the client's loop.
class SecretServiceKeyVault final : public IKeyVault {
public:
    static constexpr const char* kSchema = "com.kalvo.Client.StoreKey";

    // Reads the store's key; when adopt is given it replaces what the keyring held, and when the
    // keyring holds no usable key a fresh one is kept there. Throws Error, saying why, when no
    // Secret Service answers within timeout or it refuses.
    SecretServiceKeyVault(std::string store, std::string database, std::chrono::milliseconds timeout,
                          std::optional<Key> adopt = std::nullopt);

    std::optional<Key> key() const override { return key_; }
    Key makeKey() override;
    std::string where() const override { return "the desktop keyring"; }

private:
    std::string store_;
    std::string database_;
    std::chrono::milliseconds timeout_;
    std::optional<Key> key_;
};

}  // namespace kalvo::platform
