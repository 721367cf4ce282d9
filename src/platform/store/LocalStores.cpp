/*
 * Opens the SQLite database behind the local stores and hands out LocalStore objects by path and
 * name. The constructor makes the folder private, then open() checks the file; one that fails is
 * renamed by setAside() together with its side files, and a fresh one is tried once. getLocal()
 * checks both names, then returns the store if someone still holds it or reads its rows anew. The
 * stores share one connection through db_, and damage that did not stop the work is gathered in
 * problems_.
 */
#include "platform/store/LocalStores.h"

#include <cerrno>
#include <cstdio>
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
    // A slash inside is allowed but not in front, and two dots in a row are refused anywhere:
    // "a/b" passes, "/a" and "a..b" do not.
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.find("..") != std::string_view::npos)
        return false;
    // Read as unsigned char, bytes from 0x80 up (UTF-8 letters) pass the control check. A zero
    // byte is caught by that check before strchr(), which would match it against the list's end.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == ' ' || std::strchr("~%&\\;:\"',<>?#", c)) return false;
    return true;
}

bool validPath(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.size() > 1024) return false;
    // Looks at each piece between slashes, so "/a/../b" is refused while "/a..b" passes. Empty
    // pieces are let through: "/" and "/a/" are valid.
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

// The folder and the database are the user's alone; where that cannot be set the store does
// not open, since what it keeps would be readable by others.
void makePrivate(const StoreFiles& files, const std::string& path, mode_t mode) {
    if (int error = files.chmod(path, mode)) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
        throw Error(
            Text("local store: cannot make " + path + " private (mode " + octal + "): " + std::strerror(error)));
    }
}

// An existing folder is no error and gets its mode set again on each start. Only dir itself is
// made 0700, not the parents created on the way.
void makeDirectories(const StoreFiles& files, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw Error(Text("local store: cannot create folder " + dir + ": " + ec.message()));
    makePrivate(files, dir, 0700);
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The suffixes SQLite adds to the database name for its rollback journal, its write-ahead log and
// that log's shared memory.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

}  // namespace

std::string LocalStores::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is skipped: with XDG_DATA_HOME "data" and HOME "/home/u" the
    // result is "/home/u/.local/share/kalvo".
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kalvo";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/kalvo";
    throw Error(Text("local store: neither XDG_DATA_HOME nor HOME names an absolute folder"));
}

LocalStores::LocalStores(std::string directory, const ClassRegistry& classes, std::shared_ptr<const StoreFiles> files)
    : directory_(std::move(directory)), classes_(classes), files_(files ? std::move(files) : StoreFiles::system()) {
    // The folder comes first because SQLite creates the file but not the folders above it.
    makeDirectories(*files_, directory_);
    file_ = directory_ + "/" + kFileName;
    open();
}

LocalStores::~LocalStores() = default;

void LocalStores::open() {
    // The first failure moves the file aside and tries again with a new one; the second throws, so
    // a folder where no database can be opened does not loop. An Error from makePrivate() is
    // outside the inner try and ends the open at once, without moving the file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto db = std::make_shared<LocalStore::Database>();
        int rc = sqlite3_open_v2(file_.c_str(), &db->db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        std::string why;
        if (rc != SQLITE_OK) {
            why = std::string("cannot open: ") + (db->db ? sqlite3_errmsg(db->db) : sqlite3_errstr(rc));
        } else {
            // Before anything is written into it (SQLite made it under the umask).
            makePrivate(*files_, file_, 0600);
            try {
                sqlite3_busy_timeout(db->db, kBusyTimeoutMs);
                Statement check(*db, "PRAGMA quick_check");
                std::string verdict;
                if (check.step()) {
                    const unsigned char* t = sqlite3_column_text(check.get(), 0);
                    verdict = t ? reinterpret_cast<const char*>(t) : "";
                }
                // A sound database answers with the single word "ok". No row at all leaves the
                // verdict empty and counts as a failure too.
                if (verdict != "ok") throw Error(Text("check failed: " + verdict));
                db->exec("PRAGMA synchronous = FULL");
                // A deleted value is overwritten in the file, so an entry moved out of a plain
                // store (a login kept in clear by an earlier installation) is gone from the disk.
                db->exec("PRAGMA secure_delete = ON");
                db->exec(
                    "CREATE TABLE IF NOT EXISTS entries (store TEXT NOT NULL, path TEXT NOT NULL, key TEXT NOT NULL, "
                    "value BLOB NOT NULL, PRIMARY KEY (store, path, key)) WITHOUT ROWID");
                // db_ is set only here, after the check, the settings and the table have all
                // succeeded.
                db_ = std::move(db);
                return;
            } catch (const Error& e) {
                why = e.what();
            }
        }
        // Lets go of the failed connection before setAside() renames the files under it.
        db.reset();
        if (attempt == 1) throw Error(Text("local store: cannot open a fresh database at " + file_ + ": " + why));
        setAside(why);
    }
}

void LocalStores::setAside(const std::string& why) {
    std::string target;
    // Takes the first number for which neither the file nor a side file exists: with ".corrupt-1"
    // and ".corrupt-2-wal" present it is 3. Earlier damaged copies are thus not overwritten.
    for (int n = 1;; ++n) {
        target = file_ + ".corrupt-" + std::to_string(n);
        bool taken = exists(target);
        for (const char* suffix : kSideFiles) taken = taken || exists(target + suffix);
        if (!taken) break;
    }
    const std::string damaged = "damaged local store database (" + why + ")";
    // Its journal goes first: replayed into a fresh file it would damage that one too, so a journal
    // that stays keeps the store from opening, and the damaged file stays beside it.
    for (const char* suffix : kSideFiles) {
        const std::string side = file_ + suffix;
        if (!exists(side)) continue;
        // The side file gets the new name with its own suffix, so it still belongs to the damaged
        // database if that is opened later.
        if (int error = files_->rename(side, target + suffix)) {
            const std::string text =
                damaged + ": its journal " + side + " cannot be moved aside: " + std::strerror(error);
            logger().error(text);
            throw Error(Text("local store: " + text));
        }
    }
    if (int error = files_->rename(file_, target))
        throw Error(Text("local store: " + damaged + ": " + file_ + " cannot be moved aside: " + std::strerror(error)));
    problems_.push_back({damaged + " moved aside", target});
    logger().warn(damaged + " moved aside to " + target);
}

bool LocalStores::securelyDeletes() const {
    Statement query(*db_, "PRAGMA secure_delete");
    // Only full overwriting reports 1; SQLite's FAST mode reports 2 and counts as false here.
    return query.step() && sqlite3_column_int(query.get(), 0) == 1;
}

std::shared_ptr<LocalStore> LocalStores::getLocal(std::string_view name, std::string_view path) {
    if (!validName(name)) throw Error(Text("invalid local store name: " + std::string(name)));
    if (!validPath(path)) throw Error(Text("invalid local store path: " + std::string(path)));
    // Neither part can contain a newline, as both checks above refuse control characters, so two
    // different pairs never give the same key.
    std::string key = std::string(path) + '\n' + std::string(name);
    // Callers that hold the same store share one object and see each other's unflushed changes.
    // When the last of them has let go, lock() gives null and the rows are read again.
    if (auto existing = open_[key].lock()) return existing;

    std::map<std::string, Value> values;
    Statement read(*db_, "SELECT key, value FROM entries WHERE store = ?1 AND path = ?2");
    read.bind(1, std::string(name)).bind(2, std::string(path));
    while (read.step()) {
        const unsigned char* k = sqlite3_column_text(read.get(), 0);
        std::string valueKey = k ? reinterpret_cast<const char*>(k) : "";
        // The pointer belongs to the current row, so the value is decoded before the next step().
        // SQLite gives null for an empty blob, which becomes an empty span below.
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(read.get(), 1));
        int n = sqlite3_column_bytes(read.get(), 1);
        // Each value has its own try, so one that cannot be decoded does not hide the others. The
        // right side of the assignment runs first, so a throw leaves no empty entry under that
        // key.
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
