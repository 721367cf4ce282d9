/*
 * Holds one store's values in memory and writes its pending changes to the shared database. set()
 * and remove() change the map and note the key in changed_, clear() raises cleared_, and flush()
 * turns those notes into SQL. Dropping the object does not flush it.
 */
#include "platform/store/LocalStore.h"

#include "platform/amf/Amf3Writer.h"
#include "platform/store/StoreDatabase.h"

namespace kalvo::platform {

LocalStore::LocalStore(std::shared_ptr<Database> db, const ClassRegistry& classes, std::string name, std::string path,
                       std::map<std::string, Value> values)
    : db_(std::move(db)),
      classes_(classes),
      name_(std::move(name)),
      path_(std::move(path)),
      values_(std::move(values)) {}

Value LocalStore::get(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? Value() : it->second;
}

void LocalStore::set(std::string_view key, Value value) {
    std::string k(key);
    // The key is used for the map before it is moved into changed_.
    values_[k] = std::move(value);
    changed_.insert(std::move(k));
}

void LocalStore::remove(std::string_view key) {
    std::string k(key);
    values_.erase(k);
    changed_.insert(std::move(k));
}

void LocalStore::clear() {
    values_.clear();
    // The notes can go because the flush deletes all rows of this store and path, including those
    // whose values could not be read at open.
    changed_.clear();
    cleared_ = true;
}

std::vector<std::string> LocalStore::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

void LocalStore::flush() {
    if (!dirty()) return;
    // Encoded before the transaction, so a value that cannot be written changes nothing.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> writes;
    std::vector<std::string> deletes;
    // The map decides what a noted key means: present is written, absent is deleted. A key set and
    // then removed before the flush therefore ends as one delete.
    for (const std::string& k : changed_) {
        auto it = values_.find(k);
        if (it == values_.end())
            deletes.push_back(k);
        else
            writes.emplace_back(k, encodeAmf3(it->second, classes_));
    }
    // IMMEDIATE takes the write lock at once (waiting up to the busy timeout), so two
    // processes never deadlock upgrading read locks.
    db_->exec("BEGIN IMMEDIATE");
    // The BEGIN stays outside the try, since there is no transaction to roll back when it fails.
    try {
        // The full delete must run before the inserts: after clear() and set("a"), the old rows go
        // and "a" remains.
        if (cleared_)
            Statement(*db_, "DELETE FROM entries WHERE store = ?1 AND path = ?2").bind(1, name_).bind(2, path_).run();
        for (const auto& k : deletes)
            Statement(*db_, "DELETE FROM entries WHERE store = ?1 AND path = ?2 AND key = ?3")
                .bind(1, name_)
                .bind(2, path_)
                .bind(3, k)
                .run();
        for (const auto& [k, bytes] : writes)
            Statement(*db_, "INSERT OR REPLACE INTO entries (store, path, key, value) VALUES (?1, ?2, ?3, ?4)")
                .bind(1, name_)
                .bind(2, path_)
                .bind(3, k)
                .bindBlob(4, bytes.data(), bytes.size())
                .run();
        db_->exec("COMMIT");
    } catch (...) {
        // Called directly with its result ignored, so that the error that stopped the flush is the
        // one thrown on.
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // The notes are dropped only after the COMMIT, which keeps them pending when anything above
    // throws.
    changed_.clear();
    cleared_ = false;
}

}  // namespace kalvo::platform
