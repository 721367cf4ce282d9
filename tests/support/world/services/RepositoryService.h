#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The object repository of the test world: "getRefs" answers from the entries put here, "store"
// records its attachments, "invalidate" records the name; stored content is served as a file
// under "/repository" on the listener it was put for, and that address is the entry's public URL.
class RepositoryService {
public:
    // Installs the handlers; files are served by host.
    RepositoryService(TestWorld& world, std::string host);

    // An entry with content: the bytes served at its public URL.
    void put(const std::string& uri, std::string bytes);
    // An entry that claims content but has no public URL.
    void putBroken(const std::string& uri);
    // An entry whose public URL answers 404 (an object the repository does not hold).
    void putMissing(const std::string& uri);
    std::string publicUrlOf(const std::string& uri) const;

    struct Stored {
        std::string kind;  // "object" or "resource"
        std::string uri;
        bool allowUpdate = false;
        bool managed = false;
        std::string name;
        std::size_t bytes = 0;
    };
    std::vector<std::vector<Stored>> stores() const;
    std::vector<std::string> invalidated() const;
    std::vector<std::vector<std::string>> getRefsCalls() const;

private:
    TestWorld& world_;
    std::string host_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> urls_;  // uri -> public URL ("" for a broken entry)
    std::vector<std::vector<Stored>> stores_;
    std::vector<std::string> invalidated_;
    std::vector<std::vector<std::string>> getRefs_;
};

}  // namespace kalvo::testing
