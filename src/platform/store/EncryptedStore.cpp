/*
 * Keeps text entries in memory and stores them as a single sealed value of a LocalStore. The
 * constructor runs load(), which fetches that value, opens it with the vault's key and splits it
 * into the map; data that does not open leaves the map empty and the reason in problem_. get(),
 * set() and remove() then work on the map alone, so a change reaches the disk only through
 * flush(), which joins all entries, seals them and flushes the LocalStore too.
 */
#include "platform/store/EncryptedStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/store/LocalStore.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

// Frees the OpenSSL context on each way out of seal() and open(), their throws included. Copying
// is deleted because two owners would free the same context twice.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {
        if (!ctx) throw Error("cannot make a cipher context");
    }
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
    EVP_CIPHER_CTX* ctx;
};

// Appends n as four bytes, highest first: 300 becomes 00 00 01 2C. takePart() reads the same
// order.
void putLength(std::string& out, std::size_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((n >> shift) & 0xFF));
}

// Reads one length-prefixed part; false when the bytes end early.
bool takePart(std::string_view& in, std::string& part) {
    if (in.size() < 4) return false;
    std::size_t n = 0;
    // The cast to unsigned char keeps a byte such as 0xFF from being sign-extended and flooding
    // the higher bits of n.
    for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
    in.remove_prefix(4);
    // Checked before the cut because substr() would quietly shorten a length that runs past the
    // end, and a truncated part would pass for a whole one.
    if (n > in.size()) return false;
    part.assign(in.substr(0, n));
    in.remove_prefix(n);
    return true;
}

}  // namespace

EncryptedStore::EncryptedStore(std::shared_ptr<LocalStore> store, std::shared_ptr<IKeyVault> vault)
    : store_(std::move(store)), vault_(std::move(vault)) {
    if (!store_) throw Error("an encrypted store needs a local store");
    if (!vault_) throw Error("an encrypted store needs a key vault");
    load();
}

EncryptedStore::EncryptedStore(std::shared_ptr<LocalStore> store, std::string keyFile)
    : EncryptedStore(std::move(store), std::make_shared<FileKeyVault>(std::move(keyFile))) {}

// The result is nonce, ciphertext, tag in one buffer. GCM adds no padding, so 5 plain bytes give
// 12 + 5 + 16 = 33.
std::vector<unsigned char> EncryptedStore::seal(const std::vector<unsigned char>& key, std::string_view plain) {
    if (key.size() != kKeySize) throw Error("the store key has the wrong size");
    std::vector<unsigned char> out(kNonceSize + plain.size() + kTagSize);
    // The nonce goes straight to the front of the output, where the cipher setup below reads it
    // and open() finds it again. It must be new for each call: GCM loses its protection when a
    // nonce repeats under one key.
    if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1) throw Error("no random bytes for a nonce");
    CipherContext c;
    int len = 0;
    // The order matters: the cipher is chosen first, the nonce length is set before the nonce
    // itself is given, and the tag exists only after the final step.
    if (EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(c.ctx, out.data() + kNonceSize, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, out.data() + kNonceSize + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            out.data() + kNonceSize + plain.size()) != 1)
        throw Error("sealing the store failed");
    return out;
}

std::string EncryptedStore::open(const std::vector<unsigned char>& key, const std::vector<unsigned char>& sealed) {
    if (key.size() != kKeySize) throw Error("the store key has the wrong size");
    // 28 bytes is the least a sealed value can have, and exactly 28 opens to an empty string. 33
    // bytes leave n = 5.
    if (sealed.size() < kNonceSize + kTagSize) throw Error("the sealed entries are cut short");
    const std::size_t n = sealed.size() - kNonceSize - kTagSize;
    std::string plain(n, '\0');
    CipherContext c;
    int len = 0;
    std::vector<unsigned char> tag(sealed.end() - static_cast<std::ptrdiff_t>(kTagSize), sealed.end());
    if (EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), sealed.data()) != 1 ||
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, sealed.data() + kNonceSize,
                          static_cast<int>(n)) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1)
        throw Error("opening the store failed");
    // The final step compares the tag. Until it succeeds the decrypted bytes are unverified, so
    // plain is returned only after it.
    if (EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) != 1)
        throw Error("the sealed entries were changed or belong to another key");
    return plain;
}

void EncryptedStore::load() {
    entries_.clear();
    problem_.clear();
    const Value stored = store_->get(kSealedKey);
    // Nothing stored yet is no problem: the map stays empty and the vault is not asked for a key.
    if (stored.isUndefined() || stored.isNull()) return;
    auto bytes = stored.isObject() ? std::dynamic_pointer_cast<ByteArray>(stored.asObject()) : nullptr;
    if (!bytes) {
        problem_ = "the sealed entries are not bytes";
        return;
    }
    auto key = vault_->key();
    if (!key) {
        problem_ = "the store key in " + vault_->where() + " is missing";
        return;
    }
    std::string plain;
    try {
        plain = open(*key, std::vector<unsigned char>(bytes->bytes().begin(), bytes->bytes().end()));
    } catch (const Error& e) {
        problem_ = e.what();
        return;
    }
    std::string_view in = plain;
    // Parts are gathered aside and moved into entries_ only after the last one was read, so
    // malformed data never leaves half of the entries behind.
    std::map<std::string, std::string, std::less<>> read;
    // Each round takes a key and its value: "a" with "xy" is 4 + 1 + 4 + 2 = 11 bytes. An empty
    // plain text runs no round and gives an empty store.
    while (!in.empty()) {
        std::string k, v;
        if (!takePart(in, k) || !takePart(in, v)) {
            problem_ = "the sealed entries are malformed";
            return;
        }
        read[std::move(k)] = std::move(v);
    }
    entries_ = std::move(read);
}

std::optional<std::string> EncryptedStore::get(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void EncryptedStore::set(std::string_view key, std::string value) {
    entries_[std::string(key)] = std::move(value);
}

void EncryptedStore::remove(std::string_view key) {
    // The map's std::less<> lets find() take the string_view without building a string; erasing
    // goes by the iterator found.
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void EncryptedStore::flush() {
    std::string plain;
    for (const auto& [k, v] : entries_) {
        putLength(plain, k.size());
        plain += k;
        putLength(plain, v.size());
        plain += v;
    }
    // An existing key is asked for first, since makeKey() replaces whatever the vault holds.
    auto key = vault_->key();
    const auto sealed = seal(key ? *key : vault_->makeKey(), plain);
    // The plain form is gone before the call returns.
    OPENSSL_cleanse(plain.data(), plain.size());
    store_->set(kSealedKey, Value(std::static_pointer_cast<Object>(
                                std::make_shared<ByteArray>(std::vector<uint8_t>(sealed.begin(), sealed.end())))));
    store_->flush();
    // Reached only when the local store has written the new value; a throw above leaves the
    // earlier problem in place.
    problem_.clear();
}

}  // namespace kalvo::platform
