#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo::platform {

class ClassRegistry;

// One named store: keys with values of any kind, read at open, changed in memory, and written
// by flush() in one transaction (all of its changes or none). Made by LocalStores::getLocal.
class LocalStore {
public:
    struct Database;

    LocalStore(std::shared_ptr<Database> db, const ClassRegistry& classes, std::string name, std::string path,
               std::map<std::string, Value> values);
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    const std::string& name() const noexcept { return name_; }
    const std::string& path() const noexcept { return path_; }

    // Undefined when the key has no value.
    Value get(std::string_view key) const;
    bool has(std::string_view key) const { return values_.count(std::string(key)) != 0; }
    void set(std::string_view key, Value value);
    // The "delete" of a key.
    void remove(std::string_view key);
    // Deletes every key (written by the next flush).
    void clear();
    std::vector<std::string> keys() const;
    bool dirty() const noexcept { return cleared_ || !changed_.empty(); }

    // Writes the changes since the last flush. Throws Error when the database refuses (full
    // disk, a lock held past the busy timeout): nothing of this flush is written then, and the
    // changes stay pending for the next try.
    void flush();

private:
    std::shared_ptr<Database> db_;
    const ClassRegistry& classes_;
    std::string name_;
    std::string path_;
    std::map<std::string, Value> values_;
    std::set<std::string> changed_;  // set or removed since the last flush
    bool cleared_ = false;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::LocalStore;
}  // namespace kalvo
