/*
 * Builds repository names and file-store URLs from ids, and hands out shared picture references
 * for those names. The picture builders first decide between a stored picture and a placeholder,
 * then ask one cache for the reference under a key that usually contains the version. That cache
 * and the configurable bases sit in one state object per runtime. The bases must be set before
 * URLs are built on them, while the picture references do not depend on them.
 */
#include "core/builder/PathBuilder.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct PathBuilderState {
    Text s3PublicBase = "";
    Text s3ProtectedBase = "";
    Text userRoomPageBase;
    // Lives as long as the client: a key once given always gives the same reference.
    std::unordered_map<std::string, std::shared_ptr<ResourceRefImpl>> references;
};

PathBuilderState& state() {
    return platform::perRuntime<PathBuilderState>();
}

// Pads but never cuts: 7 becomes "007", while 1234 stays "1234".
std::string pad3(uint32_t n) {
    std::string s = std::to_string(n);
    if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
    return s;
}

// A version that is not a number counts as 2 (the placeholder's version).
double versionOf(const Value& version) {
    // For profile and room pictures 2 selects the placeholder; for event pictures it is an
    // ordinary version.
    if (!version.isNumber() || std::isnan(version.asNumber())) return 2;
    return version.asNumber();
}

// The version goes into the key only, not into the resource name, so a new version gives a new
// reference object to the same name.
std::string versionKey(const std::string& name, double version) {
    return name + "_" + numberToString(version);
}

// The name callback and the injected class are used only when the key is new. A later call with
// the same key gets the first reference unchanged, so the key must cover everything that tells two
// pictures apart.
std::shared_ptr<ResourceRefImpl> cached(const std::string& key, const std::function<Text()>& name,
                                        std::string_view injectedClass = {}) {
    auto& refs = state().references;
    if (auto it = refs.find(key); it != refs.end()) return it->second;
    auto ref = std::make_shared<ResourceRefImpl>(name());
    if (!injectedClass.empty()) ref->setInjectedClass(Text(injectedClass));
    refs.emplace(key, ref);
    return ref;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string PathBuilder::idGroups(int32_t id) {
    // For example 1234567 gives "001/234/567", and -1, taken as 4294967295, gives "4294/967/295".
    const auto n = static_cast<uint32_t>(id);
    return pad3(n / 1000000) + "/" + pad3((n % 1000000) / 1000) + "/" + pad3(n % 1000);
}

Text PathBuilder::buildUserDir(int32_t profileId) {
    return Text("/User/" + idGroups(profileId));
}

Text PathBuilder::buildS3Url(const Text& path, const Text& query) {
    if (path.empty()) return {};
    // A query selects the protected base. Base and path are joined without a separator, and the
    // "?" is added here, so the query comes without it.
    if (!query.empty()) return s3ProtectedBase() + path + "?" + query;
    return s3PublicBase() + path;
}

bool PathBuilder::comparePath(const Text& a, const Text& b) {
    // Compares only what follows the host, or what follows the first three characters when there
    // is no ".com". So "s3:/User/a" and a ".com" URL with the path "/User/a" both reduce to
    // "/User/a" and are equal.
    auto tail = [](std::string_view url) {
        const auto at = url.find(".com");
        if (at != std::string_view::npos) return url.substr(at + 4);
        return url.size() > 3 ? url.substr(3) : std::string_view{};
    };
    return tail(a.view()) == tail(b.view());
}

std::string_view PathBuilder::fileOfSize(std::string_view size) {
    if (size == LARGE) return "large.jpg";
    if (size == MEDIUM) return "medium.jpg";
    if (size == SMALL) return "small.jpg";
    throw Error("unknown picture size " + std::string(size));
}

std::shared_ptr<ResourceRefImpl> PathBuilder::buildTaskImageReference(int32_t taskId) {
    const std::string name = "resource:/UserTask/" + idGroups(taskId) + "/Images/large.jpg";
    return cached(name, [&] { return Text(name); });
}

std::shared_ptr<ResourceRefImpl> PathBuilder::buildEventImageReference(int32_t eventId, const Value& version,
                                                                       std::string_view size) {
    // A missing version is not 0: only an explicit 0 means "no picture".
    if (version.isNumber() && version.asNumber() == 0)
        return cached(
            "#brokenEvent_" + std::to_string(eventId), [] { return Text{}; }, BrokenEventImage);
    // A missing version becomes 2 here and still names the stored picture, under a key ending in
    // "_2".
    const double v = versionOf(version);
    // An unknown size throws here, before the cache is touched; the version 0 case above returns
    // without looking at the size.
    const std::string name = "resource:/Event/" + idGroups(eventId) + "/Images/" + std::string(fileOfSize(size));
    return cached(versionKey(name, v), [&] { return Text(name); });
}

std::vector<std::shared_ptr<ResourceRefImpl>> PathBuilder::eventImageReferences(int32_t eventId) {
    const std::string folder = "resource:/Event/" + idGroups(eventId) + "/Images/";
    std::vector<std::shared_ptr<ResourceRefImpl>> out;
    // Keys of stored event pictures begin with the folder, so a prefix match finds every size and
    // version. Placeholder keys begin with "#" and are left out.
    for (const auto& [key, ref] : state().references)
        if (key.compare(0, folder.size(), folder) == 0) out.push_back(ref);
    return out;
}

std::shared_ptr<ResourceRefImpl> PathBuilder::buildProfileImageReference(int32_t profileId, const Value& version,
                                                                         std::string_view size) {
    const double v = versionOf(version);
    // Versions 0 and 2, and a missing one through versionOf, share one placeholder per profile,
    // whatever the size.
    if (v == 0 || v == 2)
        return cached(
            "#brokenProfile_" + std::to_string(profileId), [] { return Text{}; }, BrokenProfileImage);
    const std::string name = "resource:" + buildUserDir(profileId).str() + "/Images/" + std::string(fileOfSize(size));
    return cached(versionKey(name, v), [&] { return Text(name); });
}

std::shared_ptr<ResourceRefImpl> PathBuilder::buildRoomImageReference(const Text& roomBasePath, const Text& templateSku,
                                                                      const Value& version) {
    const double v = versionOf(version);
    // Without a picture of its own the room shows its template's preview. That key has no room in
    // it, so all rooms of one template share the reference.
    if (v == 0 || v == 2) {
        const std::string name = "resource:/RoomTemplates/Preview/" + templateSku.str();
        return cached(name, [&] { return Text(name); });
    }
    const std::string name = "resource:" + roomBasePath.str() + "/Thumb";
    return cached(versionKey(name, v), [&] { return Text(name); });
}

std::shared_ptr<ResourceRefImpl> PathBuilder::buildTaskTeaserImageReference(const Text& teaserName) {
    if (teaserName.empty()) {
        // The class is set after the lookup, so it is applied on every call, not only when the
        // reference is created.
        auto ref = cached("default", [] { return Text("default"); });
        ref->setInjectedClass(Text(DefaultTaskTeaser));
        return ref;
    }
    const std::string name = "resource:/UserTask/TaskTeaser/" + teaserName.str();
    return cached(teaserName.str(), [&] { return Text(name); });
}

Text PathBuilder::buildUserRoomVanityURLFromIsrn(const Text& roomId) {
    const std::string_view id = roomId.view();
    // One digit, "-", digits, "-", digits at the start.
    if (id.size() < 5 || !std::isdigit(static_cast<unsigned char>(id[0])) || id[1] != '-') return {};
    // The search starts after the first "-", so this finds the one that closes the owner.
    const auto second = id.find('-', 2);
    if (second == std::string_view::npos) return {};
    const std::string_view owner = id.substr(2, second - 2);
    std::string_view rest = id.substr(second + 1);
    std::size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    const std::string_view slot = rest.substr(0, digits);
    // For "0-123-4" the owner is "123" and the slot "4", which gives the base followed by
    // "/id/123/4". Text after the slot's digits is ignored, and an id starting with another digit
    // than 0 gives null.
    if (!allDigits(owner) || slot.empty() || id[0] != '0' || userRoomPageBase().empty()) return {};
    return Text(userRoomPageBase().str() + "/id/" + std::string(owner) + "/" + std::string(slot));
}

void PathBuilder::setS3Bases(Text publicBase, Text protectedBase) {
    auto& s = state();
    s.s3PublicBase = std::move(publicBase);
    s.s3ProtectedBase = std::move(protectedBase);
}

const Text& PathBuilder::s3PublicBase() {
    // The reference points into the runtime's state, so a later setS3Bases changes what a holder
    // sees; copy the text to keep it.
    return state().s3PublicBase;
}
const Text& PathBuilder::s3ProtectedBase() {
    return state().s3ProtectedBase;
}

void PathBuilder::setUserRoomPageBase(Text base) {
    state().userRoomPageBase = std::move(base);
}
const Text& PathBuilder::userRoomPageBase() {
    return state().userRoomPageBase;
}

}  // namespace kalvo
