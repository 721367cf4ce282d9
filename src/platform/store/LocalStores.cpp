#include "platform/store/LocalStores.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/amf/Amf3Reader.h"
#include "platform/log/Log.h"
#include "platform/store/StoreDatabase.h"

namespace kalvo::platform {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.platform.store.LocalStores");
}

// Store names are paths inside the settings folder: refuse what could leave it or clash
// (the characters below), and any control character.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.find("..") != std::string_view::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == ' ' || std::strchr("~%&\\;:\"',<>?#", c)) return false;
    return true;
}

bool validPath(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.size() > 1024) return false;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    return true;
}

void makeDirectories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw Error(Text("local store: cannot create folder " + dir + ": " + ec.message()));
    ::chmod(dir.c_str(), 0700);
}

}  // namespace

std::string LocalStores::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kalvo";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/kalvo";
    throw Error(Text("local store: neither XDG_DATA_HOME nor HOME names an absolute folder"));
}

LocalStores::LocalStores(std::string directory, const ClassRegistry& classes)
    : directory_(std::move(directory)), classes_(classes) {
    makeDirectories(directory_);
    file_ = directory_ + "/" + kFileName;
    open();
}

LocalStores::~LocalStores() = default;

void LocalStores::open() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto db = std::make_shared<LocalStore::Database>();
        int rc = sqlite3_open_v2(file_.c_str(), &db->db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        std::string why;
        if (rc != SQLITE_OK) {
            why = std::string("cannot open: ") + (db->db ? sqlite3_errmsg(db->db) : sqlite3_errstr(rc));
        } else {
            try {
                sqlite3_busy_timeout(db->db, kBusyTimeoutMs);
                Statement check(*db, "PRAGMA quick_check");
                std::string verdict;
                if (check.step()) {
                    const unsigned char* t = sqlite3_column_text(check.get(), 0);
                    verdict = t ? reinterpret_cast<const char*>(t) : "";
                }
                if (verdict != "ok") throw Error(Text("check failed: " + verdict));
                db->exec("PRAGMA synchronous = FULL");
                db->exec(
                    "CREATE TABLE IF NOT EXISTS entries (store TEXT NOT NULL, path TEXT NOT NULL, key TEXT NOT NULL, "
                    "value BLOB NOT NULL, PRIMARY KEY (store, path, key)) WITHOUT ROWID");
                ::chmod(file_.c_str(), 0600);
                db_ = std::move(db);
                return;
            } catch (const Error& e) {
                why = e.what();
            }
        }
        db.reset();
        if (attempt == 1) throw Error(Text("local store: cannot open a fresh database at " + file_ + ": " + why));
        setAside(why);
    }
}

void LocalStores::setAside(const std::string& why) {
    std::string target;
    for (int n = 1;; ++n) {
        target = file_ + ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(target)) break;
    }
    std::error_code ec;
    std::filesystem::rename(file_, target, ec);
    if (ec) throw Error(Text("local store: damaged database " + file_ + " cannot be moved aside: " + ec.message()));
    // Its journal belongs to it: replayed into a fresh file it would damage that one too.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string side = file_ + suffix;
        if (std::filesystem::exists(side)) std::filesystem::rename(side, target + suffix, ec);
    }
    problems_.push_back({"damaged local store database (" + why + ") moved aside", target});
    logger().warn("damaged local store database (" + why + ") moved aside to " + target);
}

std::shared_ptr<LocalStore> LocalStores::getLocal(std::string_view name, std::string_view path) {
    if (!validName(name)) throw Error(Text("invalid local store name: " + std::string(name)));
    if (!validPath(path)) throw Error(Text("invalid local store path: " + std::string(path)));
    std::string key = std::string(path) + '\n' + std::string(name);
    if (auto existing = open_[key].lock()) return existing;

    std::map<std::string, Value> values;
    Statement read(*db_, "SELECT key, value FROM entries WHERE store = ?1 AND path = ?2");
    read.bind(1, std::string(name)).bind(2, std::string(path));
    while (read.step()) {
        const unsigned char* k = sqlite3_column_text(read.get(), 0);
        std::string valueKey = k ? reinterpret_cast<const char*>(k) : "";
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(read.get(), 1));
        int n = sqlite3_column_bytes(read.get(), 1);
        try {
            values[valueKey] =
                decodeAmf3(std::span<const uint8_t>(data, data ? static_cast<std::size_t>(n) : 0), classes_);
        } catch (const Error& e) {
            // Left in the database: a later flush only rewrites keys that were set again.
            std::string text =
                "unreadable value of " + valueKey + " in local store " + std::string(name) + ": " + e.what();
            problems_.push_back({text, {}});
            logger().warn(text);
        }
    }
    auto store = std::make_shared<LocalStore>(db_, classes_, std::string(name), std::string(path), std::move(values));
    open_[key] = store;
    return store;
}

}  // namespace kalvo::platform
