/*
 * Checks LocalStores against a real database in a temporary folder: what is kept across a
 * reopening, who may read the files, which names are accepted, and what happens to a damaged file
 * or with two processes at once. The usual path is to take a store by name with getLocal, set
 * values, flush, and then open another LocalStores on the same folder to read them back. Tests
 * that need an operation of the system to fail hand in RefusingFiles, and openingFailure turns the
 * resulting exception into text. Several tests also read the database file byte by byte, because
 * the tables alone would not show what is left in it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/LocalStores.h"
#include "platform/store/RefusingFiles.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

namespace fs = std::filesystem;

class LocalStoresTest : public ::testing::Test {
protected:
    LocalStoresTest() {
        dir = fs::temp_directory_path() / ("kalvo-stores-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is removed but not made again here; LocalStores creates it when it opens.
        // Tests that put files in it beforehand have to create it themselves.
        fs::remove_all(dir);
    }
    ~LocalStoresTest() override { fs::remove_all(dir); }
    std::string readFile(const fs::path& p) {
        // A file that cannot be opened reads as an empty string, not as an error, so a search that
        // finds nothing proves little unless the same file was seen to hold the text before.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Runtime runtime;
    fs::path dir;
};

TEST_F(LocalStoresTest, ValuesSurviveARestartOfTheStore) {
    {
        LocalStores stores(dir.string(), runtime.classes());
        auto s = stores.getLocal("somewhereover");
        auto obj = makeObject();
        obj->set(Text("volume"), Value(0.5));
        auto list = std::make_shared<Array>(ValueList{Value(1), Value(Text("two"))});
        obj->set(Text("list"), Value(list));
        s->set("settings", Value(obj));
        s->set("name", Value(Text("Zoë")));
        // This value is flushed before it is removed, so the second flush has to delete something
        // already in the database and not merely forget a pending write.
        s->set("gone", Value(true));
        s->flush();
        s->remove("gone");
        s->flush();
        // The key "name" is used in both paths with different values, which would overwrite each
        // other if the path were not part of a store's identity.
        auto other = stores.getLocal("somewhereover", "/rooms");
        other->set("name", Value(7));
        other->flush();
        // No flush follows, and the stores go out of scope right after, so this also shows that
        // closing them does not write pending values.
        auto unflushed = stores.getLocal("scratch");
        unflushed->set("x", Value(1));
        EXPECT_EQ(stores.getLocal("somewhereover"), s) << "one object per name and path";
    }
    LocalStores stores(dir.string(), runtime.classes());
    auto s = stores.getLocal("somewhereover");
    EXPECT_EQ(s->get("name").asText().str(), "Zoë");
    EXPECT_FALSE(s->has("gone"));
    auto settings = s->get("settings").asObject();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->get("volume").asNumber(), 0.5);
    // The two keys are "settings" and "name": "gone" was deleted, and the "name" under /rooms must
    // not be counted here.
    EXPECT_EQ(s->keys().size(), 2u);
    EXPECT_EQ(stores.getLocal("somewhereover", "/rooms")->get("name").asNumber(), 7) << "paths are apart";
    EXPECT_FALSE(stores.getLocal("scratch")->has("x")) << "only flushed values are kept";
    EXPECT_TRUE(stores.problems().empty());
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(stores.databasePath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// Gives the message of the Error that opening throws, or an empty string if it opens. Other
// exceptions pass through and fail the test, and stores that did open are closed again before the
// return.
std::string openingFailure(const std::string& dir, const ClassRegistry& classes,
                           std::shared_ptr<const StoreFiles> files) {
    try {
        LocalStores stores(dir, classes, std::move(files));
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Where the folder or the database cannot be made the user's alone, the stores do not open and
// say why; the database is not taken for damaged, and opens once the refusal is gone.
TEST_F(LocalStoresTest, AStoreThatCannotBeMadePrivateDoesNotOpenAndSaysWhy) {
    const std::string file = (dir / LocalStores::kFileName).string();
    {
        // Folder and database are first made without any refusal, so the loop below meets files
        // that already exist and hold a value.
        LocalStores stores(dir.string(), runtime.classes());
        auto s = stores.getLocal("kept");
        s->set("k", Value(1));
        s->flush();
    }
    struct Case {
        std::string refused;
        std::string mode;
    };
    // One path is refused at a time. A refused chmod of the database can be reached only if the
    // one of the folder went through, so the two cases tell the two steps apart.
    for (const Case& c : {Case{dir.string(), "0700"}, Case{file, "0600"}}) {
        SCOPED_TRACE(c.refused);
        auto files = std::make_shared<RefusingFiles>();
        files->chmodOf = c.refused;
        EXPECT_EQ(openingFailure(dir.string(), runtime.classes(), files),
                  "local store: cannot make " + c.refused + " private (mode " + c.mode + "): Operation not permitted");
    }
    // A set-aside copy would mean that the refusal had been mistaken for damage and the value lost
    // to the user.
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    LocalStores stores(dir.string(), runtime.classes());
    EXPECT_TRUE(stores.problems().empty());
    EXPECT_EQ(stores.getLocal("kept")->get("k").asNumber(), 1);
}

// A damaged database's journal that cannot be moved with it (here the WAL index, which SQLite
// leaves in place when it opens the damaged file; a plain journal it rolls back itself): the
// stores do not open over it, the damaged file stays beside it, and a later start moves both.
TEST_F(LocalStoresTest, ADamagedDatabaseWhoseJournalCannotBeMovedIsNotOpenedOver) {
    // The 8192 letters do not begin with the header of an SQLite database, so SQLite will not
    // accept the file as one.
    fs::create_directories(dir);
    const std::string file = (dir / LocalStores::kFileName).string();
    const std::string garbage(8192, 'Z');
    { std::ofstream(file, std::ios::binary) << garbage; }
    { std::ofstream(file + "-shm", std::ios::binary) << "shm"; }
    auto files = std::make_shared<RefusingFiles>();
    // Only the move of the index file is refused, with EACCES, which is where "Permission denied"
    // in the message comes from. The move of the database file itself would succeed.
    files->renameOf = file + "-shm";
    const std::string why = openingFailure(dir.string(), runtime.classes(), files);
    EXPECT_NE(why.find("its journal " + file + "-shm cannot be moved aside: Permission denied"), std::string::npos)
        << why;
    EXPECT_EQ(readFile(file), garbage);
    EXPECT_EQ(readFile(file + "-shm"), "shm");
    // The database could have been moved, but must be found under its own name: the pair stays
    // together or moves together.
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));

    // This time the moves are not refused. Two files are set aside, but they count as one problem.
    LocalStores stores(dir.string(), runtime.classes());
    ASSERT_EQ(stores.problems().size(), 1u);
    EXPECT_EQ(readFile(file + ".corrupt-1"), garbage);
    // The journal's ending goes behind the new name, giving localstores.sqlite.corrupt-1-shm, so
    // it still belongs to the file it was found with.
    EXPECT_EQ(readFile(file + ".corrupt-1-shm"), "shm");
    EXPECT_FALSE(fs::exists(file + "-shm"));
}

// What a flush deletes is gone from the file, not only from the table (a login an earlier
// installation kept in clear, moved out of its plain store).
TEST_F(LocalStoresTest, ADeletedValueLeavesTheDatabaseFile) {
    LocalStores stores(dir.string(), runtime.classes());
    EXPECT_TRUE(stores.securelyDeletes());
    const std::string secret = "Clear-Secret-" + std::string(64, 'q');
    auto plain = stores.getLocal("KalvoVMLogin");
    plain->set("loginPassword", Value(Text(secret)));
    plain->set("other", Value(Text("stays")));
    plain->flush();
    // Shows that the text can be found as plain bytes while it is stored. Without this the search
    // after the removal would also succeed if the text were never visible in the file.
    ASSERT_NE(readFile(stores.databasePath()).find(secret), std::string::npos);
    plain->remove("loginPassword");
    plain->flush();
    // The file is read while the stores are still open, so the bytes must be gone with the flush
    // and not just after closing.
    EXPECT_EQ(readFile(stores.databasePath()).find(secret), std::string::npos);
}

TEST_F(LocalStoresTest, ClearDeletesEveryKeyOfOneStoreOnly) {
    LocalStores stores(dir.string(), runtime.classes());
    auto a = stores.getLocal("a");
    auto b = stores.getLocal("b");
    a->set("k1", Value(1));
    a->set("k2", Value(2));
    b->set("k1", Value(3));
    a->flush();
    b->flush();
    // The clear and the new key go out in one flush, and their order must hold: k1 and k2 are
    // deleted, while k3, set after the clear, stays.
    a->clear();
    a->set("k3", Value(4));
    a->flush();
    // A second LocalStores on the same folder reads what was committed, although the first one is
    // still open.
    LocalStores again(dir.string(), runtime.classes());
    EXPECT_EQ(again.getLocal("a")->keys(), std::vector<std::string>{"k3"});
    EXPECT_EQ(again.getLocal("b")->get("k1").asNumber(), 3);
}

TEST_F(LocalStoresTest, RefusesNamesAndPathsThatCouldEscape) {
    LocalStores stores(dir.string(), runtime.classes());
    // Refused are the empty name, steps to a parent, an absolute path, and the characters
    // backslash, colon, space, newline, question mark and hash.
    for (const char* name : {"", "../x", "/etc/passwd", "a/../b", "a\\b", "a:b", "a b", "a\nb", "x?y", "x#y"})
        EXPECT_THROW(stores.getLocal(name), Error) << name;
    for (const char* path : {"", "relative", "/a/../b", "/a/./b", "/..", "/a\\b"})
        EXPECT_THROW(stores.getLocal("ok", path), Error) << path;
    // Dots, underscores, hyphens and digits remain allowed. A dot inside a name is harmless,
    // whereas "." or ".." as a whole step of a path is refused above.
    EXPECT_NO_THROW(stores.getLocal("user.settings_1-2", "/a/b"));
}

TEST_F(LocalStoresTest, ADamagedDatabaseIsReportedAndSetAsideWithoutTouchingOtherFiles) {
    fs::create_directories(dir);
    const std::string garbage(8192, 'Z');
    { std::ofstream(dir / LocalStores::kFileName, std::ios::binary) << garbage; }
    { std::ofstream(dir / "other.txt") << "keep me"; }
    LocalStores stores(dir.string(), runtime.classes());
    ASSERT_EQ(stores.problems().size(), 1u);
    const auto& problem = stores.problems().front();
    // The copy is numbered from 1 and lies beside the database, under the same name with an ending
    // added.
    EXPECT_EQ(problem.setAsidePath, (dir / "localstores.sqlite.corrupt-1").string());
    EXPECT_EQ(readFile(problem.setAsidePath), garbage) << "kept as it was, not emptied";
    EXPECT_EQ(readFile(dir / "other.txt"), "keep me");
    auto s = stores.getLocal("fresh");
    s->set("k", Value(1));
    s->flush();
    LocalStores again(dir.string(), runtime.classes());
    // The damage is reported by the start that found it. Later starts see the new, sound database
    // and have nothing to say.
    EXPECT_TRUE(again.problems().empty());
    EXPECT_EQ(again.getLocal("fresh")->get("k").asNumber(), 1);
}

TEST_F(LocalStoresTest, TwoProcessesWritingAtOnceLoseNoCommittedValue) {
    { LocalStores make(dir.string(), runtime.classes()); }
    constexpr int kWrites = 40;
    // No LocalStores is open at this point, because an SQLite connection must not be carried
    // across a fork. Parent and child each open their own.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        // An exception must not climb back into the test framework inside the child, so it is
        // turned into the exit code that the parent checks.
        try {
            LocalStores stores(dir.string(), runtime.classes());
            auto s = stores.getLocal("shared");
            for (int i = 0; i < kWrites; ++i) {
                s->set("child" + std::to_string(i), Value(i));
                s->flush();
            }
        } catch (...) {
            code = 1;
        }
        ::_exit(code);  // no test teardown in the child
    }
    {
        LocalStores stores(dir.string(), runtime.classes());
        auto s = stores.getLocal("shared");
        // The keys differ from the child's, so neither process replaces a value of the other. A
        // flush that wrote back its whole store from memory would drop the other side's keys and
        // be caught by the count below.
        for (int i = 0; i < kWrites; ++i) {
            s->set("parent" + std::to_string(i), Value(i));
            s->flush();
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself, so a death by signal is ruled
    // out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    LocalStores stores(dir.string(), runtime.classes());
    auto s = stores.getLocal("shared");
    // 40 keys from each process make 80, read through a store that wrote none of them.
    EXPECT_EQ(s->keys().size(), 2u * kWrites);
    EXPECT_EQ(s->get("child39").asNumber(), 39);
    EXPECT_EQ(s->get("parent0").asNumber(), 0);
}

}  // namespace
}  // namespace kalvo::platform
