/*
 * Plays the client's object repository for tests: it answers the "ObjectRepository" calls and has
 * the test world serve the content behind them. The put functions fill one table from uri to
 * public url, and getRefs, list and listFolders answer from that table as it stands when a call
 * arrives. Files themselves go to the world under a path derived from the uri, so a reference and
 * its download can be made to succeed, stall or fail separately. What the client sends is only
 * recorded: a store or invalidate call leaves the table as it was. One mutex guards the table and
 * the recordings, and the getters return copies.
 */
#include "support/world/services/RepositoryService.h"

#include <set>

#include "platform/amf/Amf3Writer.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "support/PictureBytes.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// The client's wire classes of the repository, by their aliases.
constexpr std::string_view kObjectRef = "com.kalvo.domain.ObjectRef";
constexpr std::string_view kResourceRef = "com.kalvo.domain.ResourceRef";
constexpr std::string_view kObjectAttachment = "com.kalvo.domain.ObjectAttachment";
constexpr std::string_view kResourceAttachment = "com.kalvo.domain.ResourceAttachment";

}  // namespace

// The handlers capture this, so the service has to stay at its address and outlive the calls the
// world passes to it.
RepositoryService::RepositoryService(TestWorld& world, std::string host) : world_(world), host_(std::move(host)) {
    world_.setHandler("ObjectRepository", "getRefs", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        auto reply = std::make_shared<Array>();
        // Each uri asked for gets one reference, in the order asked and repeated for duplicates.
        // An unknown uri is still answered, with hasContent false and a null publicUrl. A call
        // without arguments gets an empty list and is recorded as an empty entry.
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            const std::string uri = v.asText().str();
            names.push_back(uri);
            const bool isObject = uri.rfind("object:", 0) == 0;
            auto it = urls_.find(uri);
            const bool hasContent = it != urls_.end();
            // An empty url in the table marks a broken entry (putBroken): it claims to have
            // content but gives no address to load it from.
            const Value publicUrl = hasContent && !it->second.empty() ? Value(Text(it->second)) : Value::null();
            reply->push(typedObject(isObject ? kObjectRef : kResourceRef, {{"publicUrl", publicUrl},
                                                                           {"uri", Value(Text(uri))},
                                                                           {"isObject", Value(isObject)},
                                                                           {"hasContent", Value(hasContent)},
                                                                           {"isTrashed", Value(false)}}));
        }
        getRefs_.push_back(names);
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(reply)));
    });
    world_.setHandler("ObjectRepository", "store", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<Stored> stored;
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            Stored s;
            auto attachment = v.as<UnknownAliasObject>();
            // Anything that is not an object with an unregistered alias gets an empty alias here
            // and so ends up as kind "unknown" below.
            const std::string_view alias = attachment ? attachment->alias().view() : std::string_view();
            if (alias == kObjectAttachment || alias == kResourceAttachment) {
                s.kind = alias == kObjectAttachment ? "object" : "resource";
                s.uri = textOf(attachment->get("uri"));
                s.allowUpdate = toBoolean(attachment->get("allowUpdate"));
                s.managed = toBoolean(attachment->get("managed"));
                if (alias == kResourceAttachment) {
                    s.name = textOf(attachment->get("name"));
                    // Only the size of the data is kept, not the content.
                    if (auto data = attachment->get("data").as<ByteArray>()) s.bytes = data->bytes().size();
                }
            } else {
                // An unrecognised item is recorded too, so positions in the record match those in
                // the client's list.
                s.kind = "unknown";
            }
            stored.push_back(s);
        }
        stores_.push_back(stored);
        return WorldReply::ok(Value(true));
    });
    // Folders and objects directly below a path, from the entries put: a name with further
    // segments below the path makes a folder, one without an object.
    auto below = [this](const WorldCall& call, bool folders) {
        std::lock_guard lock(mutex_);
        std::string path = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
        while (!path.empty() && path.back() == '/') path.pop_back();
        // The closing slash keeps a sibling such as "object:/AB/x" out of the listing of
        // "object:/A".
        const std::string prefix = path + "/";
        std::set<std::string> names;
        auto reply = std::make_shared<Array>();
        for (const auto& [uri, url] : urls_) {
            if (uri.rfind(prefix, 0) != 0) continue;
            const std::string rest = uri.substr(prefix.size());
            const auto slash = rest.find('/');
            // Several entries can lie below one folder; the insert into names succeeds only for
            // the first, so the folder is answered once.
            if (folders && slash != std::string::npos && names.insert(prefix + rest.substr(0, slash)).second)
                reply->push(Value(Text(prefix + rest.substr(0, slash))));
            if (!folders && slash == std::string::npos)
                reply->push(typedObject(kObjectRef, {{"publicUrl", url.empty() ? Value::null() : Value(Text(url))},
                                                     {"uri", Value(Text(uri))},
                                                     {"isObject", Value(true)},
                                                     {"hasContent", Value(true)},
                                                     {"isTrashed", Value(false)}}));
        }
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(reply)));
    };
    world_.setHandler("ObjectRepository", "listFolders", [below](const WorldCall& call) { return below(call, true); });
    world_.setHandler("ObjectRepository", "list", [below](const WorldCall& call) { return below(call, false); });
    world_.setHandler("ObjectRepository", "invalidate", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        invalidated_.push_back(call.arguments.empty() ? std::string() : call.arguments[0].asText().str());
        return WorldReply::ok();
    });
}

// Turns "object:/Properties/texts/2" into "/repository/object/Properties/texts/2". The uri needs a
// colon followed by a slash, or fileRequests cannot turn the path back into the same uri.
std::string RepositoryService::pathOf(const std::string& uri) {
    const auto colon = uri.find(':');
    return "/repository/" + uri.substr(0, colon) + uri.substr(colon + 1);
}

void RepositoryService::put(const std::string& uri, std::string bytes) {
    const std::string path = pathOf(uri);
    // The file is added before the url enters the table, so getRefs does not hand out this address
    // ahead of its content.
    world_.addFile(path, std::move(bytes));
    std::lock_guard lock(mutex_);
    urls_[uri] = "http://" + host_ + ":" + std::to_string(world_.port(host_)) + path;
}

std::string RepositoryService::propertyBundleUri(const std::string& name, int domain) {
    return "object:/Properties/" + name + "/" + std::to_string(domain);
}

// The entries become the members of one plain object written as AMF3, stored under the uri that
// propertyBundleUri gives for the same name and domain.
void RepositoryService::putPropertyBundle(const std::string& name, int domain,
                                          const std::vector<std::pair<std::string, std::string>>& entries) {
    auto table = std::make_shared<Object>();
    for (const auto& [key, value] : entries) table->members().set(Text(key), Value(Text(value)));
    platform::Amf3Writer writer(world_.classes());
    writer.writeValue(Value(std::static_pointer_cast<Object>(table)));
    put(propertyBundleUri(name, domain), std::string(writer.bytes().begin(), writer.bytes().end()));
}

void RepositoryService::putPicture(const std::string& uri, int w, int h, uint32_t rgb) {
    // The or fills the top byte, so 0x112233 becomes 0xFF112233 for every pixel. Widening w first
    // keeps the product from overflowing int.
    const auto png = makePng(w, h, std::vector<uint32_t>(static_cast<std::size_t>(w) * h, 0xFF000000u | rgb));
    put(uri, std::string(png.begin(), png.end()));
}

std::string RepositoryService::clipBytes(const std::string& name) {
    return "FWS\x0A" + name;
}

// Reverses clipBytes: the 4 is the length of its marker, and both must change together. Bytes
// without the marker give an empty text, as does a clip with an empty name.
std::string RepositoryService::clipName(const std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    return text.rfind("FWS\x0A", 0) == 0 ? text.substr(4) : std::string();
}

void RepositoryService::putClip(const std::string& uri, const std::string& name) {
    put(uri, clipBytes(name));
}

// Enters the url without adding a file, so the reference looks complete and only the download
// lacks content. A file put earlier under the same uri is not removed.
void RepositoryService::putFailing(const std::string& uri) {
    const std::string path = pathOf(uri);
    std::lock_guard lock(mutex_);
    urls_[uri] = "http://" + host_ + ":" + std::to_string(world_.port(host_)) + path;
}

// The key has to match the one release builds, since that text alone links the two.
void RepositoryService::hold(const std::string& uri) {
    world_.holdFile(pathOf(uri), "repository " + uri);
}

void RepositoryService::release(const std::string& uri) {
    world_.release("repository " + uri);
}

std::vector<std::string> RepositoryService::fileRequests() const {
    std::vector<std::string> names;
    for (const std::string& path : world_.fileRequests(host_)) {
        const std::string prefix = "/repository/";
        if (path.rfind(prefix, 0) != 0) continue;
        const std::string rest = path.substr(prefix.size());
        const auto slash = rest.find('/');
        // Undoes pathOf: "object/Properties/texts/2" becomes "object:/Properties/texts/2". The
        // slash stays with the second part.
        names.push_back(slash == std::string::npos ? rest : rest.substr(0, slash) + ":" + rest.substr(slash));
    }
    return names;
}

void RepositoryService::putBroken(const std::string& uri) {
    std::lock_guard lock(mutex_);
    urls_[uri] = "";
}

std::string RepositoryService::publicUrlOf(const std::string& uri) const {
    std::lock_guard lock(mutex_);
    auto it = urls_.find(uri);
    // Empty for an unknown uri and for a broken one alike.
    return it == urls_.end() ? std::string() : it->second;
}

std::vector<std::vector<RepositoryService::Stored>> RepositoryService::stores() const {
    std::lock_guard lock(mutex_);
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
