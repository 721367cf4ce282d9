/*
 * Imitates file storage for tests: a ticket names a folder, and later store and delete calls are
 * confined to that folder. Stored files are kept in a map by path and also handed to the world to
 * be served. Requests are recorded along the way, so a test can compare what was asked with what
 * is kept. The handlers and the accessors share these records under one mutex.
 */
#include "support/world/services/S3Service.h"

#include <cstdio>

#include "platform/value/ByteArray.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// The added slash keeps sibling names apart: "/a/bc" is not within "/a/b", while "/a/b" and
// "/a/b/c" are. An empty folder contains nothing, and ".." anywhere in the path refuses it.
bool within(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.find("..") != std::string::npos) return false;
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

// A call without arguments yields an empty folder, which within rejects for any path.
std::string ticketFolder(const ValueList& arguments) {
    return arguments.empty() ? std::string() : textOf(memberOf(arguments[0], "path"));
}

}  // namespace

// Each part is cut to three digits, so 1234567 gives "/User/001/234/567". A negative id is treated
// as 0.
std::string S3Service::userDir(int32_t profileId) {
    char buffer[32];
    const int id = profileId < 0 ? 0 : profileId;
    std::snprintf(buffer, sizeof buffer, "/User/%03d/%03d/%03d", id / 1000000 % 1000, id / 1000 % 1000, id % 1000);
    return buffer;
}

// The handlers capture this object itself, so it must outlive any call to them.
S3Service::S3Service(TestWorld& world) : world_(world) {
    world_.setHandler("ProfileService", "getS3PermissionTicket", [this](const WorldCall& call) {
        const std::string folder = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
        {
            // Recorded before the check, so refused folders show up in ticketRequests too.
            std::lock_guard lock(mutex_);
            ticketRequests_.push_back(folder);
        }
        // Ids of 0 or below are turned away first, since userDir would still give them a
        // directory.
        if (call.profileId <= 0 || !within(folder, userDir(call.profileId)))
            return WorldReply::failure(accessDenied, "no storage permission for " + folder);
        return WorldReply::ok(typedObject(
            "com.kalvo.domain.PermissionTicket",
            {{"path", Value(Text(folder))}, {"signature", Value(Text("ticket-" + std::to_string(call.profileId)))}}));
    });
    world_.setHandler(destination, "store", [this](const WorldCall& call) {
        const std::string folder = ticketFolder(call.arguments);
        // The batch is completed before anything is kept, so one refused path leaves the stored
        // files and the records untouched.
        std::vector<File> batch;
        for (const Value& v : call.arguments.size() < 2 ? ValueList{} : itemsOf(call.arguments[1])) {
            File f;
            f.path = textOf(memberOf(v, "path"));
            f.contentType = textOf(memberOf(v, "contentType"));
            if (auto data = memberOf(v, "data").as<ByteArray>())
                f.data.assign(data->bytes().begin(), data->bytes().end());
            const Value meta = memberOf(v, "metaData");
            // True for an object without members; a value that is not an object leaves it false.
            f.metaDataIsEmptyMap = meta.isObject() && meta.asObject()->members().size() == 0;
            if (!within(f.path, folder))
                return WorldReply::failure(accessDenied, "the path " + f.path + " is outside " + folder);
            batch.push_back(std::move(f));
        }
        std::lock_guard lock(mutex_);
        for (const auto& f : batch) {
            // Copied, because the batch itself is moved into the record after the loop. A path
            // stored before is replaced.
            files_[f.path] = f;
            world_.addFile(f.path, f.data, f.contentType);
        }
        batches_.push_back(std::move(batch));
        return WorldReply::ok();
    });
    world_.setHandler(destination, "delete", [this](const WorldCall& call) {
        const std::string folder = ticketFolder(call.arguments);
        std::vector<std::string> paths;
        for (const Value& v : call.arguments.size() < 2 ? ValueList{} : itemsOf(call.arguments[1]))
            paths.push_back(textOf(v));
        std::lock_guard lock(mutex_);
        // Records the paths as asked, including those skipped below for lying outside the folder.
        deletes_.push_back(paths);
        for (const auto& p : paths) {
            if (!within(p, folder)) continue;
            // The path acts as a folder here: deleting "/a/b" removes "/a/b" and "/a/b/c.jpg" but
            // leaves "/a/bc.jpg".
            std::erase_if(files_, [&](const auto& entry) { return within(entry.first, p); });
        }
        return WorldReply::ok();
    });
}

// The accessors return copies taken under the lock, so a test can inspect them while handlers run.
std::vector<std::vector<S3Service::File>> S3Service::batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}
std::map<std::string, S3Service::File> S3Service::files() const {
    std::lock_guard lock(mutex_);
    return files_;
}
std::vector<std::vector<std::string>> S3Service::deletes() const {
    std::lock_guard lock(mutex_);
    return deletes_;
}
std::vector<std::string> S3Service::ticketRequests() const {
    std::lock_guard lock(mutex_);
    return ticketRequests_;
}

}  // namespace kalvo::testing
