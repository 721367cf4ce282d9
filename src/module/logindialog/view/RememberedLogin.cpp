/*
 * Keeps the remembered login in a pair of stores that are opened on first use and then cached for
 * each runtime. Reading, writing and replacing all go through stores(), and each registers the
 * password with the log as a secret. Reading also moves plain entries into the sealed store when
 * that one is empty.
 */
#include "module/logindialog/view/RememberedLogin.h"

#include <filesystem>

#include "core/vm/KalvoVMGlobals.h"
#include "platform/log/Log.h"
#include "platform/store/KeyVault.h"
#include "platform/store/LocalStores.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

struct State {
    RememberedLogin::Provider provider;
    RememberedLogin::Stores stores;
    // Tells "not opened yet" from "opened, but there are no stores", which look alike in `stores`.
    bool made = false;
};

State& state() {
    return platform::perRuntime<State>();
}

std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger("com.kalvo.module.logindialog::RememberedLogin");
}

RememberedLogin::Stores clientStores() {
    auto globals = KalvoVMGlobals::getInstance();
    auto app = globals ? globals->application() : nullptr;
    const auto& local = app ? app->localStores() : nullptr;
    // Without an application or its local stores the pair stays empty: read() then returns null
    // entries, write() throws and replacePassword() returns false.
    if (!local) return {};
    const auto folder = std::filesystem::path(local->databasePath()).parent_path();
    // The key in the desktop keyring where one answers; else in a file beside the database.
    auto vault = openKeyVault(RememberedLogin::STORE_NAME, local->databasePath(),
                              (folder / "KalvoVMLogin.key").string(), local->files());
    // Both stores share a name and their entry keys; the differing paths keep them apart.
    auto sealed =
        std::make_shared<EncryptedStore>(local->getLocal(RememberedLogin::STORE_NAME, "/sealed"), std::move(vault));
    return {sealed, local->getLocal(RememberedLogin::STORE_NAME, "/")};
}

Text entry(const ISecretStore& store, const char* key) {
    auto value = store.get(key);
    return value ? Text(*value) : Text();
}

// Later log lines never show a remembered password in clear.
void maskPassword(const Text& password) {
    if (!password.isNull()) Log::instance().setSecret("loginPassword", password.view());
}

}  // namespace

void RememberedLogin::setProvider(Provider provider) {
    State& s = state();
    s.provider = std::move(provider);
    // Dropping the cached pair makes the next stores() call ask the new provider.
    s.stores = {};
    s.made = false;
}

RememberedLogin::Stores RememberedLogin::stores() {
    State& s = state();
    if (!s.made) {
        s.stores = s.provider ? s.provider() : clientStores();
        // Set only after the provider has returned, so one that throws is asked again next time.
        // The warning below is logged once per opening.
        s.made = true;
        if (auto* sealed = dynamic_cast<EncryptedStore*>(s.stores.sealed.get()); sealed && !sealed->problem().empty())
            logger()->warn("the remembered login cannot be read and counts as empty: {0}",
                           {Value(Text(sealed->problem()))});
    }
    return s.stores;
}

RememberedLogin::Entries RememberedLogin::read() {
    Stores s;
    try {
        s = stores();
    } catch (const std::exception& e) {
        logger()->warn("the remembered login cannot be opened: {0}", {Value(Text(e.what()))});
        return {};
    }
    if (!s.sealed) return {};
    // An earlier installation's plain entries move over once, and are gone from there.
    if (s.sealed->empty() && s.plain && (s.plain->has(EMAIL) || s.plain->has(PASSWORD))) {
        const Value email = s.plain->get(EMAIL);
        const Value password = s.plain->get(PASSWORD);
        try {
            // Only text values are carried over; a value of another type is still removed from the
            // plain store below.
            if (email.isText()) s.sealed->set(EMAIL, email.asText().str());
            if (password.isText()) s.sealed->set(PASSWORD, password.asText().str());
            // The sealed store is flushed before the plain entries go, so a failure here leaves
            // them in place.
            s.sealed->flush();
            s.plain->remove(EMAIL);
            s.plain->remove(PASSWORD);
            s.plain->flush();
        } catch (const std::exception& e) {
            logger()->warn("moving the remembered login to the encrypted store failed: {0}", {Value(Text(e.what()))});
        }
    }
    // Read after the move, so entries just carried over are returned by the same call.
    Entries out{entry(*s.sealed, EMAIL), entry(*s.sealed, PASSWORD)};
    maskPassword(out.password);
    return out;
}

void RememberedLogin::write(const Text& email, const Text& password) {
    // Masked before the stores are opened, so log lines from the opening are covered too.
    maskPassword(password);
    Stores s = stores();
    if (!s.sealed) throw Error("no store for the remembered login");
    // Null removes an entry, while an empty text is stored as such.
    if (email.isNull())
        s.sealed->remove(EMAIL);
    else
        s.sealed->set(EMAIL, email.str());
    if (password.isNull())
        s.sealed->remove(PASSWORD);
    else
        s.sealed->set(PASSWORD, password.str());
    s.sealed->flush();
}

bool RememberedLogin::replacePassword(const Text& password) {
    maskPassword(password);
    Stores s = stores();
    if (!s.sealed || !s.sealed->get(EMAIL) || !s.sealed->get(PASSWORD)) return false;
    // Null becomes an empty text here instead of a removal, so both entries remain and a later
    // replacement still finds them.
    s.sealed->set(PASSWORD, password.isNull() ? std::string() : password.str());
    s.sealed->flush();
    return true;
}

}  // namespace kalvo
