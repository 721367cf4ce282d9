#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/LocalStore.h"
#include "platform/store/StoreFiles.h"

namespace kalvo::platform {

class ClassRegistry;

// The named local stores of one user (the client's few kept settings), kept in
// one SQLite database, "localstores.sqlite", in a settings folder. One row per store, path and
// key holds the key's value in AMF3, so two client processes that flush different keys of one
// store never undo each other (SQLite's locking, with a busy timeout, orders their writes).
//
// Safety: the folder comes from settings, never from outside input; store names and paths are
// checked (no "..", no absolute names, no control characters) although they never become file
// names. Stores are not for secrets: passwords, tokens and session cookies stay out of them.
//
// Privacy: the folder is made mode 0700 and the database 0600, and a store that cannot be made
// so does not open. Deleted values are overwritten in the file (SQLite's secure delete).
//
// Damage: a database that cannot be opened or fails SQLite's check is moved aside to
// "localstores.sqlite.corrupt-<n>" (with its journal) and reported in problems(); a fresh one
// takes its place and no other file is touched. A journal that cannot be moved with it keeps the
// stores from opening (it would damage the fresh file). A value that no longer decodes is
// reported and left in place, never dropped silently.
class LocalStores {
public:
    static constexpr const char* kFileName = "localstores.sqlite";
    static constexpr int kBusyTimeoutMs = 5000;

    struct Problem {
        std::string text;
        std::string setAsidePath;  // empty when nothing was moved
    };

    // Creates the folder when missing. Throws Error, saying why, when the folder cannot be made
    // or made private, the database cannot be made private, a damaged one cannot be moved aside
    // with its journal, or a database cannot be opened even fresh. files: the file operations
    // (the system's unless a test refuses some).
    LocalStores(std::string directory, const ClassRegistry& classes,
                std::shared_ptr<const StoreFiles> files = StoreFiles::system());
    ~LocalStores();
    LocalStores(const LocalStores&) = delete;
    LocalStores& operator=(const LocalStores&) = delete;

    // $XDG_DATA_HOME/kalvo, else $HOME/.local/share/kalvo (relative values are ignored).
    static std::string defaultDirectory();

    // The store of that name and path, read from the database the first time it is asked for
    // in this process; the same object while it lives. Throws Error for an invalid name or path.
    std::shared_ptr<LocalStore> getLocal(std::string_view name, std::string_view path = "/");

    const std::vector<Problem>& problems() const noexcept { return problems_; }
    const std::string& databasePath() const noexcept { return file_; }
    const std::shared_ptr<const StoreFiles>& files() const noexcept { return files_; }
    // Whether the database overwrites what it deletes (true once open).
    bool securelyDeletes() const;

private:
    void open();
    void setAside(const std::string& why);

    std::string directory_;
    std::string file_;
    const ClassRegistry& classes_;
    std::shared_ptr<const StoreFiles> files_;
    std::shared_ptr<LocalStore::Database> db_;
    std::vector<Problem> problems_;
    std::unordered_map<std::string, std::weak_ptr<LocalStore>> open_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::LocalStores;
}  // namespace kalvo
