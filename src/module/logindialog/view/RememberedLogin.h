#pragma once

#include <functional>
#include <memory>

#include "platform/store/EncryptedStore.h"
#include "platform/store/LocalStore.h"
#include "platform/value/Value.h"

namespace kalvo {

// The e-mail address and password of the last login attempt, kept for the next start of the
// installed application in the encrypted store "KalvoVMLogin". An earlier installation kept
// them in clear in the plain local store of that name: they are moved over once and deleted
// there. The password never goes to a log.
class RememberedLogin {
public:
    static constexpr const char* STORE_NAME = "KalvoVMLogin";
    static constexpr const char* EMAIL = "loginEmail";
    static constexpr const char* PASSWORD = "loginPassword";

    struct Entries {
        Text email;     // null when missing
        Text password;  // null when missing
    };
    struct Stores {
        std::shared_ptr<ISecretStore> sealed;
        std::shared_ptr<LocalStore> plain;  // the earlier installation's; may be null
    };
    // Where the stores come from, per runtime; by default the client's own local stores, with
    // the store key in the desktop keyring, or where none answers in a file beside the database.
    using Provider = std::function<Stores()>;
    static void setProvider(Provider provider);

    // Empty when nothing is remembered or the store cannot be read (which is logged).
    static Entries read();
    // Writes both entries at once; throws Error when the store cannot be written.
    static void write(const Text& email, const Text& password);
    // Replaces the password only when both entries exist; true when it did.
    static bool replacePassword(const Text& password);

private:
    static Stores stores();
};

}  // namespace kalvo
