#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The storage service "S3Service" of the test world and the profile service's storage tickets.
//
// - "ProfileService.getS3PermissionTicket" (folder): a "com.kalvo.domain.PermissionTicket" for
//   the folder, which must lie in the caller's own user directory ("/User/001/234/567" for the
//   profile the session signed on as); any other folder is refused with "IllegalState.AccessDenied".
// - "store" (ticket, files): each S3File is kept and served as a static file at its path on every
//   listener (the avatar host's addresses), provided it lies below the ticket's folder; a path
//   outside it or with ".." refuses the whole batch with "IllegalState.AccessDenied". Faults are
//   scripted with TestWorld::script("S3Service", "store", n, ...).
// - "delete" (ticket, paths): forgets every stored file at or below each path (below the ticket's
//   folder only) and answers null; what was served stays served.
class S3Service {
public:
    static constexpr const char* destination = "S3Service";
    static constexpr const char* accessDenied = "IllegalState.AccessDenied";

    explicit S3Service(TestWorld& world);

    struct File {
        std::string path;
        std::string contentType;
        std::string data;
        bool metaDataIsEmptyMap = false;
    };
    // The batches of each store call that was answered here, in order.
    std::vector<std::vector<File>> batches() const;
    // The files kept now, by path.
    std::map<std::string, File> files() const;
    // The path lists of each delete call.
    std::vector<std::vector<std::string>> deletes() const;
    // The folders tickets were asked for, in order.
    std::vector<std::string> ticketRequests() const;
    // The user directory of a profile: "/User/" and the id's millions, thousands and units.
    static std::string userDir(int32_t profileId);

private:
    TestWorld& world_;
    mutable std::mutex mutex_;
    std::vector<std::vector<File>> batches_;
    std::map<std::string, File> files_;
    std::vector<std::vector<std::string>> deletes_;
    std::vector<std::string> ticketRequests_;
};

}  // namespace kalvo::testing
