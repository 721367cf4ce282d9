/*
 * Fetches, makes and replaces a store's key as base64 text in the desktop's Secret Service through
 * libsecret. The constructor and makeKey() each open a Round, connect its bus first, and then run
 * lookUp() or keep() through Round::call, which turns an asynchronous libsecret call into a
 * blocking one. Bus, lookup and storing share the Round's single deadline. The member key_ is set
 * only after the keyring has answered, so it does not hold a key that the keyring refused to keep.
 */
#include "platform/store/SecretServiceKeyVault.h"

#include <libsecret/secret.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <string_view>

#include "platform/util/Base64.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// The function-local static is built once, on first use, and its address stays valid for the whole
// process. Value-initialising s leaves the attribute after "database" with a null name, which is
// how libsecret finds the end of the list.
const SecretSchema* keySchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = SecretServiceKeyVault::kSchema;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"store", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"database", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// One round of calls to the Secret Service. The calls run on a private main context, so their
// answers come back here and to no other loop, and one deadline bounds them all: at the deadline
// the calls are cancelled, and a call that does not even answer its cancelling is given up.
class Round {
public:
    // The timers start here and not at the first call, so every call of the round eats into the
    // same time. With a timeout of 2000 ms the calls are cancelled at 2000 ms and waiting ends at
    // 2250 ms.
    explicit Round(std::chrono::milliseconds timeout)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()), timeoutMs_(timeout.count()) {
        // GIO delivers an asynchronous answer to the context that was the thread's default when
        // the call began, so this push must come before any call, and the pop must happen on the
        // same thread.
        g_main_context_push_thread_default(context_);
        deadline_ = addTimer(static_cast<guint>(timeout.count()), &Round::onDeadline);
        giveUp_ = addTimer(static_cast<guint>(timeout.count()) + kGraceMs, &Round::onGiveUp);
    }
    ~Round() {
        // The keyring's proxies would go on queueing its signals for this context; letting them go
        // queues the release of their subscriptions here, which runs before the context goes.
        secret_service_disconnect();
        if (bus_) g_object_unref(bus_);
        // Passing FALSE only drains what is ready and never waits. A timer may still fire in this
        // loop, so the sources and cancellable_ are released after it.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_source_destroy(deadline_);
        g_source_unref(deadline_);
        g_source_destroy(giveUp_);
        g_source_unref(giveUp_);
        g_main_context_pop_thread_default(context_);
        g_object_unref(cancellable_);
        g_main_context_unref(context_);
    }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    GCancellable* cancellable() const { return cancellable_; }

    // Starts one call with (cancellable, callback, data) and hands its result to finish. Throws
    // Error when the call fails or the round's time is up.
    template <class Start, class Finish>
    auto call(Start start, Finish finish) {
        // The loop blocks inside the context, and since both timers sit in that same context it
        // wakes for them even when no answer comes. The cancellable stays cancelled after the
        // deadline, so a later call in the same round cannot gain new time.
        Waiter waiter;
        start(cancellable_, &Round::onReady, &waiter);
        while (!waiter.result && !givenUp_) g_main_context_iteration(context_, TRUE);
        if (!waiter.result) throw Error(noAnswer());
        GError* error = nullptr;
        // The finish function must run while the result is still referenced. What it returns then
        // belongs to the caller of call().
        auto out = finish(waiter.result, &error);
        g_object_unref(waiter.result);
        if (error) {
            // A call cancelled by the deadline reports only that it was cancelled, so the timeout
            // text replaces that message. The message is copied before the error that owns it is
            // freed.
            const std::string text = timedOut_ ? noAnswer() : std::string(error->message);
            g_error_free(error);
            throw Error(text);
        }
        return out;
    }

    // The session bus, which this round takes from here on: losing it never ends the client.
    void connectBus() {
        bus_ =
            call([](GCancellable* c, GAsyncReadyCallback cb, gpointer d) { g_bus_get(G_BUS_TYPE_SESSION, c, cb, d); },
                 [](GAsyncResult* r, GError** e) { return g_bus_get_finish(r, e); });
        // GIO's shared session connection ends the process by default when the bus closes.
        g_dbus_connection_set_exit_on_close(bus_, FALSE);
    }

private:
    static constexpr guint kGraceMs = 250;

    struct Waiter {
        GAsyncResult* result = nullptr;
    };

    // The returned reference belongs to the Round, beside the one the context holds. The
    // destructor can therefore destroy and release a source that has already fired and removed
    // itself.
    GSource* addTimer(guint ms, GSourceFunc fn) {
        GSource* source = g_timeout_source_new(ms);
        g_source_set_callback(source, fn, this, nullptr);
        g_source_attach(source, context_);
        return source;
    }
    static void onReady(GObject*, GAsyncResult* result, gpointer data) {
        // GIO lends the result for the length of the callback only, so a reference is taken here,
        // and call() drops it.
        static_cast<Waiter*>(data)->result = G_ASYNC_RESULT(g_object_ref(result));
    }
    static gboolean onDeadline(gpointer self) {
        auto* round = static_cast<Round*>(self);
        round->timedOut_ = true;
        g_cancellable_cancel(round->cancellable_);
        return G_SOURCE_REMOVE;
    }
    static gboolean onGiveUp(gpointer self) {
        static_cast<Round*>(self)->givenUp_ = true;
        return G_SOURCE_REMOVE;
    }
    std::string noAnswer() const { return "no answer within " + std::to_string(timeoutMs_) + " ms"; }

    GMainContext* context_;
    GCancellable* cancellable_;
    long long timeoutMs_;
    GSource* deadline_ = nullptr;
    GSource* giveUp_ = nullptr;
    GDBusConnection* bus_ = nullptr;
    bool timedOut_ = false;
    bool givenUp_ = false;
};

// The attributes that name the store's item; they borrow the texts.
class Attributes {
public:
    // The table has no free functions and copies nothing, so both strings must outlive this
    // object.
    Attributes(const std::string& store, const std::string& database)
        : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table_, const_cast<char*>("store"), const_cast<char*>(store.c_str()));
        g_hash_table_insert(table_, const_cast<char*>("database"), const_cast<char*>(database.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* get() const { return table_; }

private:
    GHashTable* table_;
};

// Returns nothing both when no item exists and when its text does not decode to exactly kKeySize
// bytes; the constructor answers either case with a fresh key. A failed call throws instead.
std::optional<IKeyVault::Key> lookUp(Round& round, const Attributes& attributes) {
    gchar* found = round.call([&](GCancellable* c, GAsyncReadyCallback cb,
                                  gpointer d) { secret_password_lookupv(keySchema(), attributes.get(), c, cb, d); },
                              [](GAsyncResult* r, GError** e) { return secret_password_lookup_finish(r, e); });
    if (!found) return std::nullopt;
    auto bytes = Base64::decode(found);
    secret_password_free(found);  // wipes it
    if (!bytes || bytes->size() != IKeyVault::kKeySize) return std::nullopt;
    IKeyVault::Key key(bytes->begin(), bytes->end());
    // The key has been copied out, so the decoded buffer is wiped with a call that the optimiser
    // may not drop.
    OPENSSL_cleanse(bytes->data(), bytes->size());
    return key;
}

// The keyring stores passwords as text, hence base64. An item with the same attributes is
// replaced, and a refusal arrives as an Error from call().
void keep(Round& round, const Attributes& attributes, const std::string& store, const IKeyVault::Key& key) {
    std::string text = Base64::encode(std::span<const uint8_t>(key.data(), key.size()));
    const std::string label = "Kalvo client: key of the store " + store;
    try {
        round.call(
            [&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
                secret_password_storev(keySchema(), attributes.get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                       text.c_str(), c, cb, d);
            },
            [](GAsyncResult* r, GError** e) { return secret_password_store_finish(r, e); });
    } catch (...) {
        // The text spells out the key, so it is wiped on the failing path too before the error
        // travels on.
        OPENSSL_cleanse(text.data(), text.size());
        throw;
    }
    OPENSSL_cleanse(text.data(), text.size());
}

IKeyVault::Key freshKey() {
    IKeyVault::Key key(IKeyVault::kKeySize);
    // Any result but 1 means the buffer was not filled with random bytes, and it must not become a
    // key.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw Error("no random bytes for a key");
    return key;
}

}  // namespace

SecretServiceKeyVault::SecretServiceKeyVault(std::string store, std::string database, std::chrono::milliseconds timeout,
                                             std::optional<Key> adopt)
    : store_(std::move(store)), database_(std::move(database)), timeout_(timeout) {
    Round round(timeout_);
    round.connectBus();
    const Attributes attributes(store_, database_);
    // An adopted key is written without a lookup, whatever the keyring held before.
    if (adopt) {
        keep(round, attributes, store_, *adopt);
        key_ = std::move(adopt);
        return;
    }
    // When the lookup itself fails, its Error leaves the constructor here. Only an answered lookup
    // without a usable key reaches the branch below, so a silent keyring does not get its existing
    // key overwritten.
    key_ = lookUp(round, attributes);
    if (!key_) {
        Key key = freshKey();
        keep(round, attributes, store_, key);
        key_ = std::move(key);
    }
}

// Replaces the key in the keyring first and in key_ second: if keep() throws, key_ still holds the
// previous key.
IKeyVault::Key SecretServiceKeyVault::makeKey() {
    Round round(timeout_);
    round.connectBus();
    Key key = freshKey();
    keep(round, Attributes(store_, database_), store_, key);
    key_ = key;
    return key;
}

}  // namespace kalvo::platform
