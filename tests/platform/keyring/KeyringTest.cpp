// The key of the remembered login in the desktop keyring: each case runs in a process of its
// own, in a private session bus with a real gnome-keyring-daemon, or with no bus at all, so no
// case ever sees the keyring of the desktop it runs on.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/EncryptedStore.h"
#include "platform/store/KeyVault.h"
#include "platform/store/LocalStores.h"
#include "platform/store/SecretServiceKeyVault.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOwnProcess = "KALVO_KEYRING_TEST";
constexpr const char* kHome = "KALVO_KEYRING_TEST_HOME";
constexpr int kOwnProcessLimitMs = 120000;

// In the private bus: a keyring daemon unlocked with a throw-away password (its "login"
// collection, the default, is made on the spot), the test once the daemon owns its name on the
// bus, then the daemon ended.
constexpr const char* kSessionScript = R"(
printf %s kalvo-test | gnome-keyring-daemon --foreground --unlock --components=secrets >"$HOME/daemon.log" 2>&1 &
daemon=$!
if ! gdbus wait --session --timeout 30 org.freedesktop.secrets; then
  echo "gnome-keyring-daemon did not come up on the private bus:"; cat "$HOME/daemon.log"; kill $daemon; exit 97
fi
"$@"; status=$?
kill $daemon; wait $daemon
exit $status
)";

std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const fs::path dir(std::string(rest.substr(0, colon)));
        if (::access((dir / program).c_str(), X_OK) == 0) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

struct Session {
    std::vector<std::string> wrapper;  // runs the test binary (its arguments follow)
    std::vector<std::string> needs;    // programs on the PATH, with their Debian package
    std::vector<std::string> packages;
    std::vector<std::string> unset;  // taken out of the environment
};

Session keyringSession() {
    return {{"dbus-run-session", "--", "sh", "-c", kSessionScript, "sh"},
            {"dbus-run-session", "gnome-keyring-daemon", "gdbus"},
            {"dbus-daemon", "gnome-keyring", "libglib2.0-bin"},
            {}};
}

Session noBus() {
    return {{}, {}, {}, {"DBUS_SESSION_BUS_ADDRESS"}};
}

// True in the process of the test's own run, which then does the test; in the first process,
// starts that run in the session and checks it passed (its output comes before this one's).
bool inOwnProcess(const Session& session) {
    const std::string name = testName();
    if (const char* marker = std::getenv(kOwnProcess); marker && name == marker) return true;
    for (std::size_t i = 0; i < session.needs.size(); ++i)
        if (!onPath(session.needs[i])) {
            ADD_FAILURE() << session.needs[i] << " is not installed (Debian package " << session.packages[i]
                          << "): scripts/setup installs it";
            return false;
        }
    const fs::path home = fs::temp_directory_path() / ("kalvo-keyring-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);

    std::vector<std::string> args = session.wrapper;
    args.push_back(fs::read_symlink("/proc/self/exe").string());
    args.push_back("--gtest_filter=" + name);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start the test's own process";
        return false;
    }
    if (child == 0) {
        ::setpgid(0, 0);  // its daemons end with it
        ::setenv(kOwnProcess, name.c_str(), 1);
        ::setenv(kHome, home.c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "GNOME_KEYRING_CONTROL"}) ::unsetenv(var);
        for (const auto& var : session.unset) ::unsetenv(var.c_str());
        ::execvp(argv[0], argv.data());
        std::perror(argv[0]);
        ::_exit(127);
    }
    // Bounded, so a hanging daemon fails the test rather than the whole run.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    pollfd exited{pidfd, POLLIN, 0};
    const bool ended = pidfd >= 0 && ::poll(&exited, 1, kOwnProcessLimitMs) == 1;
    if (!ended) ::kill(-child, SIGKILL);
    if (pidfd >= 0) ::close(pidfd);
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::remove_all(home);
    EXPECT_TRUE(ended) << "the own run of " << name << " did not end within " << kOwnProcessLimitMs << " ms";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the own run of " << name << " failed (its output is above); status " << status;
    return false;
}

class Lines final : public LogTarget {
public:
    void logEvent(const LogEntry& entry) override {
        lines.push_back(std::string(levelName(entry.level)) + " " + entry.message.str());
    }
    std::vector<std::string> lines;
};

// One start of the client: its runtime, its local stores and the remembered login's store.
struct Client {
    explicit Client(const fs::path& dir, std::chrono::milliseconds timeout = kKeyringTimeout) {
        lines->setFilters({"com.kalvo.platform.store.*"});
        Log::instance().setTargetLevel(lines, LogEventLevel::ALL);
        stores = std::make_unique<LocalStores>((dir / "stores").string(), runtime.classes());
        vault = openKeyVault("KalvoVMLogin", stores->databasePath(), keyFile(dir).string(), stores->files(), timeout);
        sealed = std::make_unique<EncryptedStore>(stores->getLocal("KalvoVMLogin", "/sealed"), vault);
    }
    static fs::path keyFile(const fs::path& dir) { return dir / "stores" / "KalvoVMLogin.key"; }
    std::string database() const {
        std::ifstream in(stores->databasePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : lines->lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    Runtime runtime;
    std::shared_ptr<Lines> lines = std::make_shared<Lines>();
    std::unique_ptr<LocalStores> stores;
    std::shared_ptr<IKeyVault> vault;
    std::unique_ptr<EncryptedStore> sealed;
};

fs::path home() {
    return std::getenv(kHome);
}

void remember(Client& c, const char* email, const char* password) {
    c.sealed->set("loginEmail", email);
    c.sealed->set("loginPassword", password);
    c.sealed->flush();
}

TEST(KeyringTest, ALoginKeptWithTheKeyringComesBackAfterARestartAndNoKeyFileIsWritten) {
    if (!inOwnProcess(keyringSession())) return;
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    {
        Client first(home());
        ASSERT_TRUE(std::dynamic_pointer_cast<SecretServiceKeyVault>(first.vault)) << first.vault->where();
        EXPECT_EQ(first.linesWith("is kept in").size(), 1u);
        EXPECT_EQ(first.linesWith("is kept in"),
                  std::vector<std::string>{"INFO the key of the store KalvoVMLogin is kept in the desktop keyring"});
        remember(first, "ada@kalvo.test", "Keyring-Pa55");
    }
    Client again(home());
    ASSERT_TRUE(std::dynamic_pointer_cast<SecretServiceKeyVault>(again.vault));
    EXPECT_EQ(again.sealed->problem(), "");
    EXPECT_EQ(again.sealed->get("loginEmail"), "ada@kalvo.test");
    EXPECT_EQ(again.sealed->get("loginPassword"), "Keyring-Pa55");
    EXPECT_FALSE(fs::exists(Client::keyFile(home())));
    EXPECT_EQ(again.database().find("Keyring-Pa55"), std::string::npos);
    // Nothing of the key lies beside the stores: the folder holds the database alone.
    for (const auto& entry : fs::directory_iterator(home() / "stores"))
        EXPECT_EQ(entry.path().filename().string().rfind("localstores.sqlite", 0), 0u) << entry.path();
}

// A start without a keyring kept the key in a file; the first start with one moves it there, and
// the login still opens.
TEST(KeyringTest, AKeyFileOfAStartWithoutKeyringMovesIntoTheKeyring) {
    if (!inOwnProcess(keyringSession())) return;
    {
        Runtime runtime;
        LocalStores stores((home() / "stores").string(), runtime.classes());
        EncryptedStore sealed(stores.getLocal("KalvoVMLogin", "/sealed"), Client::keyFile(home()).string());
        sealed.set("loginPassword", "From-File-7");
        sealed.flush();
    }
    ASSERT_TRUE(fs::exists(Client::keyFile(home())));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Client c(home());
        ASSERT_TRUE(std::dynamic_pointer_cast<SecretServiceKeyVault>(c.vault));
        EXPECT_EQ(c.sealed->problem(), "");
        EXPECT_EQ(c.sealed->get("loginPassword"), "From-File-7");
        EXPECT_FALSE(fs::exists(Client::keyFile(home())));
    }
}

TEST(KeyringTest, WithoutASessionBusTheKeyStaysInItsFileAndTheLoginComesBack) {
    if (!inOwnProcess(noBus())) return;
    ASSERT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    {
        Client first(home());
        ASSERT_TRUE(std::dynamic_pointer_cast<FileKeyVault>(first.vault));
        const auto said = first.linesWith("is kept in");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("INFO the key of the store KalvoVMLogin is kept in the key file " +
                                    Client::keyFile(home()).string() + ": no desktop keyring answered (",
                                0),
                  0u)
            << said[0];
        // It fell back on the missing bus, not at the deadline.
        EXPECT_EQ(said[0].find("no answer within"), std::string::npos) << said[0];
        remember(first, "ada@kalvo.test", "File-Pa55");
    }
    Client again(home());
    EXPECT_EQ(again.sealed->get("loginPassword"), "File-Pa55");
    struct stat st {};
    ASSERT_EQ(::stat(Client::keyFile(home()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A bus that takes the connection and never answers: the open waits the timeout, no more, and
// goes on with the key file.
TEST(KeyringTest, ABusThatNeverAnswersCostsTheOpenOnlyItsTimeout) {
    if (!inOwnProcess(noBus())) return;
    const fs::path socketPath = home() / "run" / "silent-bus";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);  // connections wait in the backlog, never taken
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socketPath.string()).c_str(), 1);

    Client c(home(), std::chrono::milliseconds(200));
    ASSERT_TRUE(std::dynamic_pointer_cast<FileKeyVault>(c.vault));
    const auto said = c.linesWith("is kept in");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("no desktop keyring answered (no answer within 200 ms)"), std::string::npos) << said[0];
    remember(c, "ada@kalvo.test", "Silent-Pa55");
    EXPECT_EQ(Client(home(), std::chrono::milliseconds(200)).sealed->get("loginPassword"), "Silent-Pa55");
    ::close(listener);
}

}  // namespace
}  // namespace kalvo::platform
