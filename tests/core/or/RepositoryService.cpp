/*
 * Plays the server's object repository for tests: it answers getRefs, store and invalidate calls
 * in a simulated world and records what was asked. Adding content puts a file into the world and
 * notes its address in urls_, which getRefs then turns into references that a client can download.
 * The handlers and the accessors share this state under one mutex.
 */
#include "core/or/RepositoryService.h"

#include "domain/DefaultClassMappings.gen.h"
#include "domain/content/Attachments.gen.h"
#include "domain/content/References.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"

namespace kalvo::testing {

namespace {

// Accepts both list forms, a plain Array and an ArrayCollection; other values, null included,
// count as an empty list.
ValueList itemsOf(const Value& v) {
    if (auto a = v.as<Array>()) return a->items();
    if (auto c = v.as<ArrayCollection>()) return ValueList(c->items());
    return {};
}

}  // namespace

RepositoryService::RepositoryService(TestWorld& world, std::string host) : world_(world), host_(std::move(host)) {
    // The repository speaks in wire references and attachments.
    DefaultClassMappings::registerDefaultClassMappings(world_.classRegistry());
    world_.setHandler("ObjectRepository", "getRefs", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        auto reply = std::make_shared<Array>();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            const std::string uri = v.asText().str();
            names.push_back(uri);
            const bool isObject = uri.rfind("object:", 0) == 0;
            std::shared_ptr<Object> ref;
            // Generic because the two reference classes are filled alike; ref takes the result as
            // a plain Object. A name gets one of three replies: not in urls_, content is left
            // unset; an empty entry, content without an address; otherwise content and address.
            auto fill = [&](auto r) {
                r->setUri(Text(uri));
                r->setIsObject(isObject);
                if (auto it = urls_.find(uri); it != urls_.end()) {
                    r->setHasContent(true);
                    if (!it->second.empty()) r->setPublicUrl(Text(it->second));
                }
                ref = r;
            };
            if (isObject)
                fill(std::make_shared<ObjectRef>());
            else
                fill(std::make_shared<ResourceRef>());
            reply->push(Value(ref));
        }
        getRefs_.push_back(names);
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(reply)));
    });
    world_.setHandler("ObjectRepository", "store", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<Stored> stored;
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            Stored s;
            if (auto o = v.as<ObjectAttachment>()) {
                // An object is recorded without a name or byte count, so these stay empty and 0.
                s = {"object", o->uri().str(), o->allowUpdate(), o->managed(), {}, 0};
            } else if (auto r = v.as<ResourceAttachment>()) {
                // A resource without data is recorded with 0 bytes, the same as one with empty
                // data.
                s = {"resource",   r->uri().str(),  r->allowUpdate(),
                     r->managed(), r->name().str(), r->data() ? r->data()->bytes().size() : 0};
            } else {
                s.kind = "unknown";
            }
            stored.push_back(s);
        }
        stores_.push_back(stored);
        return WorldReply::ok(Value(true));
    });
    world_.setHandler("ObjectRepository", "invalidate", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        invalidated_.push_back(call.arguments.empty() ? std::string() : call.arguments[0].asText().str());
        return WorldReply::ok();
    });
}

// The colon is left out of the path: object:/A becomes /repository/object/A. The name has to
// contain a colon, since both halves are cut at it.
void RepositoryService::put(const std::string& uri, std::string bytes) {
    const auto colon = uri.find(':');
    const std::string path = "/repository/" + uri.substr(0, colon) + uri.substr(colon + 1);
    world_.addFile(path, std::move(bytes));
    // Locked after the file is added, so a getRefs reply can't name an address whose file isn't
    // there yet.
    std::lock_guard lock(mutex_);
    urls_[uri] = "http://" + host_ + ":" + std::to_string(world_.port(host_)) + path;
}

void RepositoryService::putBroken(const std::string& uri) {
    std::lock_guard lock(mutex_);
    urls_[uri] = "";
}

std::string RepositoryService::publicUrlOf(const std::string& uri) const {
    std::lock_guard lock(mutex_);
    auto it = urls_.find(uri);
    // Empty both for an unknown name and for one entered by putBroken.
    return it == urls_.end() ? std::string() : it->second;
}

std::vector<std::vector<RepositoryService::Stored>> RepositoryService::stores() const {
    std::lock_guard lock(mutex_);
    // Returned as a copy made under the lock, so the caller can read it while handlers add more.
    return stores_;
}

std::vector<std::string> RepositoryService::invalidated() const {
    std::lock_guard lock(mutex_);
    return invalidated_;
}

std::vector<std::vector<std::string>> RepositoryService::getRefsCalls() const {
    std::lock_guard lock(mutex_);
    return getRefs_;
}

}  // namespace kalvo::testing
