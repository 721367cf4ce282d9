#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The object repository of the test world: "getRefs" answers from the entries put here, "store"
// records its attachments, "invalidate" records the name; "listFolders" and "list" give the
// folders (as names) and the objects (as references) directly below a path among the entries; stored content is served
// as a file under "/repository" on the listener it was put for, and that address is the entry's public URL.
class RepositoryService {
public:
    // Installs the handlers; files are served by host.
    RepositoryService(TestWorld& world, std::string host);

    // An entry with content: the bytes served at its public URL.
    void put(const std::string& uri, std::string bytes);
    // A property bundle of a domain: a plain object of texts at "object:/Properties/<name>/<domain>".
    void putPropertyBundle(const std::string& name, int domain,
                           const std::vector<std::pair<std::string, std::string>>& entries);
    static std::string propertyBundleUri(const std::string& name, int domain);
    // An entry that claims content but has no public URL.
    void putBroken(const std::string& uri);
    // A w x h PNG picture of one opaque colour 0xRRGGBB.
    void putPicture(const std::string& uri, int w, int h, uint32_t rgb);
    // A content clip file: clipBytes(name), which a test's clip source reads.
    void putClip(const std::string& uri, const std::string& name);
    // An entry whose public URL answers 404.
    void putFailing(const std::string& uri);
    // The content of uri is served only once release(uri) is called (hold before put).
    void hold(const std::string& uri);
    void release(const std::string& uri);
    // The repository names whose content host was asked for, in the order the requests arrived.
    std::vector<std::string> fileRequests() const;

    // The bytes of a clip file named name: a movie file's signature, then the name.
    static std::string clipBytes(const std::string& name);
    // The name in clip bytes, empty for other bytes.
    static std::string clipName(const std::vector<uint8_t>& bytes);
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
    static std::string pathOf(const std::string& uri);

    TestWorld& world_;
    std::string host_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> urls_;  // uri -> public URL ("" for a broken entry)
    std::vector<std::vector<Stored>> stores_;
    std::vector<std::string> invalidated_;
    std::vector<std::vector<std::string>> getRefs_;
};

}  // namespace kalvo::testing
