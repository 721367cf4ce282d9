/*
 * Checks EncryptedStore both through its own calls and from below, through the sealed bytes, the
 * key file and the database file that it leaves on disk. The fixture's open() builds a store over
 * the entry KalvoVMLogin at /sealed, with its key in login.key, both inside a temporary folder. A
 * typical test writes and flushes through one store, then looks at the raw bytes or alters them
 * behind the store's back, and opens a second store to see what comes back. Entries must be
 * flushed before that second look, because the tests compare what was stored and not what one
 * object remembers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/EncryptedStore.h"
#include "platform/store/LocalStores.h"
#include "platform/store/RefusingFiles.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

namespace fs = std::filesystem;

// The members are public because the spoil lambdas further down reach them through a reference to
// this base class, which protected access from a derived test class would not allow.
class EncryptedStoreTest : public ::testing::Test {
public:
    EncryptedStoreTest() {
        // The process id and the test name keep runs that go on side by side out of each other's
        // folder. The removal below clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("kalvo-sealed-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        stores = std::make_unique<LocalStores>(dir.string(), runtime.classes());
    }
    ~EncryptedStoreTest() override {
        // The stores go first, so that the folder is not deleted under a live LocalStores object.
        stores.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<EncryptedStore> open() {
        return std::make_unique<EncryptedStore>(stores->getLocal("KalvoVMLogin", "/sealed"),
                                                (dir / "login.key").string());
    }
    std::vector<uint8_t> sealedBytes() {
        // Reads the value beneath the encryption, without any key. An entry that is missing or is
        // no ByteArray gives an empty vector, so callers can test for "nothing sealed" with
        // empty().
        auto bytes = stores->getLocal("KalvoVMLogin", "/sealed")->get(EncryptedStore::kSealedKey).as<ByteArray>();
        return bytes ? bytes->bytes() : std::vector<uint8_t>{};
    }
    std::string fileBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Runtime runtime;
    fs::path dir;
    std::unique_ptr<LocalStores> stores;
};

TEST_F(EncryptedStoreTest, EntriesComeBackInAFreshStoreAndNeverLieInTheDatabaseInClear) {
    {
        auto store = open();
        store->set("loginEmail", "ada@kalvo.test");
        store->set("loginPassword", "Secret-Pa55");
        store->flush();
    }
    // The new object is built before the assignment destroys the old one, so for a moment two
    // LocalStores stand on one database. After it the entries can come from the file alone, not
    // from memory.
    stores = std::make_unique<LocalStores>(dir.string(), runtime.classes());
    auto again = open();
    EXPECT_EQ(again->problem(), "");
    EXPECT_EQ(again->get("loginEmail"), "ada@kalvo.test");
    EXPECT_EQ(again->get("loginPassword"), "Secret-Pa55");
    EXPECT_FALSE(again->get("other"));

    const std::string db = fileBytes(stores->databasePath());
    EXPECT_EQ(db.find("Secret-Pa55"), std::string::npos);
    EXPECT_EQ(db.find("ada@kalvo.test"), std::string::npos);

    struct stat st {};
    ASSERT_EQ(::stat((dir / "login.key").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, static_cast<off_t>(EncryptedStore::kKeySize));
}

// A key file that cannot be made the user's alone is not kept, and nothing is sealed with it.
TEST_F(EncryptedStoreTest, AKeyFileThatCannotBeMadePrivateIsNotKept) {
    auto files = std::make_shared<RefusingFiles>();
    files->refuseFchmod = true;
    EncryptedStore store(stores->getLocal("KalvoVMLogin", "/sealed"),
                         std::make_shared<FileKeyVault>((dir / "login.key").string(), files));
    // The set stands outside the try block: the refusal is expected from the flush, and an
    // exception here would fail the test.
    store.set("loginPassword", "Secret-Pa55");
    try {
        store.flush();
        ADD_FAILURE() << "the flush went through";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "the store key " + (dir / "login.key").string() +
                                             ": cannot make it private (mode 0600): Operation not permitted");
    }
    // A failed flush may leave neither half behind: no key file, and no entry sealed with a key
    // that was given up.
    EXPECT_FALSE(fs::exists(dir / "login.key"));
    EXPECT_TRUE(sealedBytes().empty());
}

TEST_F(EncryptedStoreTest, TwoWritesOfOneValueGiveDifferentBytes) {
    auto store = open();
    store->set("loginPassword", "same");
    store->flush();
    const auto first = sealedBytes();
    // Flushing again without a set in between must still seal anew. The length stays the same
    // while the bytes differ, so the database does not show that the value is unchanged.
    store->flush();
    const auto second = sealedBytes();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

// Whatever spoils the sealed entries, they read as empty and the store says why; a new write
// works again.
TEST_F(EncryptedStoreTest, ASpoiledStoreReadsAsEmptyAndSaysWhy) {
    // The spoil step runs after the writing store is gone and before the next one opens; problem
    // is a part of the message expected then, not the whole of it.
    struct Case {
        const char* name;
        std::function<void(EncryptedStoreTest&)> spoil;
        const char* problem;
    };
    const Case cases[] = {
        {"flipped byte",
         [](EncryptedStoreTest& t) {
             auto bytes = t.sealedBytes();
             // The index passes over the first kNonceSize bytes, so the flipped bit lies behind
             // them.
             bytes[EncryptedStore::kNonceSize + 1] ^= 0x01;
             auto s = t.stores->getLocal("KalvoVMLogin", "/sealed");
             s->set(EncryptedStore::kSealedKey,
                    Value(std::static_pointer_cast<Object>(std::make_shared<ByteArray>(bytes))));
             s->flush();
         },
         "changed"},
        {"flipped tag byte",
         [](EncryptedStoreTest& t) {
             auto bytes = t.sealedBytes();
             // The same check at the other end of the sealed bytes: one bit of the last byte is
             // enough to have the entries refused.
             bytes.back() ^= 0x80;
             auto s = t.stores->getLocal("KalvoVMLogin", "/sealed");
             s->set(EncryptedStore::kSealedKey,
                    Value(std::static_pointer_cast<Object>(std::make_shared<ByteArray>(bytes))));
             s->flush();
         },
         "changed"},
        {"cut short",
         [](EncryptedStoreTest& t) {
             auto s = t.stores->getLocal("KalvoVMLogin", "/sealed");
             // Five bytes are too few for a sealed entry, so the reason given must be the length
             // and not a change.
             s->set(EncryptedStore::kSealedKey,
                    Value(std::static_pointer_cast<Object>(std::make_shared<ByteArray>(std::vector<uint8_t>(5, 1)))));
             s->flush();
         },
         "cut short"},
        {"missing key", [](EncryptedStoreTest& t) { fs::remove(t.dir / "login.key"); }, "missing"},
        {"other key",
         [](EncryptedStoreTest& t) {
             // The sealed bytes stay as they were and the key alone differs, yet the expected word
             // is the one for altered bytes. The temporary stream closes at the end of the
             // statement, so the key is in the file before the store opens.
             std::ofstream(t.dir / "login.key", std::ios::binary | std::ios::trunc) << std::string(32, 'k');
         },
         "changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto store = open();
            store->set("loginPassword", "Secret-Pa55");
            store->flush();
        }
        c.spoil(*this);
        auto store = open();
        EXPECT_TRUE(store->empty());
        EXPECT_FALSE(store->get("loginPassword"));
        EXPECT_NE(store->problem().find(c.problem), std::string::npos) << store->problem();

        store->set("loginPassword", "Next-1");
        store->flush();
        // A further store has to read the new value, so after a missing or replaced key the flush
        // must also have left a key file that matches what it sealed.
        EXPECT_EQ(open()->get("loginPassword"), "Next-1");
        // Key and sealed entry go together, since the cases share one folder. With just the key
        // removed, the next case would begin with sealed bytes that nothing can open.
        fs::remove(dir / "login.key");
        auto s = stores->getLocal("KalvoVMLogin", "/sealed");
        s->remove(EncryptedStore::kSealedKey);
        s->flush();
    }
}

}  // namespace
}  // namespace kalvo::platform
