/*
 * Turns a requested service string into a stub. A new string is parsed into service word and room
 * id, the word selects a class, and the created stub is bound to manager and room before it is
 * stored. Storing comes last, so a failed request keeps nothing and the next one starts afresh. No
 * lock is taken, so requests from several threads need ordering by the caller.
 */
#include "domain/services/ServiceStubCache.h"

#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

constexpr std::string_view kStubPackage = "com.kalvo.domain.services::";

// A plain range test does not depend on the locale, and bytes outside ASCII simply fail it.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The length of a run of digits at the start of s.
std::size_t digits(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && isDigit(s[n])) ++n;
    return n;
}

// The stub class of a service: one the runtime registered under that name (a client class
// may take the place of a generated stub), else the stub built into the client.
const ClassInfo* stubClass(std::string_view service) {
    const std::string qualified = std::string(kStubPackage) + std::string(service);
    if (Runtime* rt = Runtime::currentOrNull())
        if (const ClassInfo* cls = rt->classes().findClass(qualified)) return cls;
    // Reached without a current runtime as well as when the runtime has no class of that name.
    for (const auto& entry : DefaultClassMappings::entries()) {
        const ClassInfo& cls = entry.classInfo();
        if (cls.qualifiedName() == qualified) return &cls;
    }
    return nullptr;
}

}  // namespace

bool ServiceStubCache::isRoomId(std::string_view id) {
    // Five characters is the shortest valid form, as in "1-2-3", and the size test makes reading
    // id[1] valid.
    if (id.size() < 5 || !isDigit(id[0]) || id[1] != '-') return false;
    std::string_view rest = id.substr(2);
    // For "1-3029-0" the first pass takes 3029 and a dash, the second takes 0 and ends: true.
    // "1-3029" ends in the first pass and is refused, as is a dash after the third group.
    for (int part = 0; part < 3; ++part) {
        const std::size_t n = digits(rest);
        if (n == 0) return false;
        rest.remove_prefix(n);
        if (rest.empty()) return part >= 1;
        if (rest[0] != '-' || part == 2) return false;
        rest.remove_prefix(1);
    }
    return false;
}

// The returned views point into name, so they are valid just as long as its characters are.
std::optional<ServiceStubCache::ServiceName> ServiceStubCache::parse(std::string_view name) {
    std::size_t n = 0;
    while (n < name.size() && isWordChar(name[n])) ++n;
    if (n == 0) return std::nullopt;
    const std::string_view word = name.substr(0, n);
    if (n == name.size()) return ServiceName{word, {}};
    if (name[n] != '(' || name.back() != ')') return std::nullopt;
    // In "RoomService(1-3029-0)" n is 11 and the size 21, so this takes 8 characters from index
    // 12. The length cannot wrap below zero, as the last character is a ")" after the "(".
    const std::string_view roomId = name.substr(n + 1, name.size() - n - 2);
    if (!isRoomId(roomId)) return std::nullopt;
    return ServiceName{word, roomId};
}

std::shared_ptr<IKalvoService> ServiceStubCache::getRemoteService(std::string_view name,
                                                                  const std::shared_ptr<IKalvoRPCManager>& manager) {
    // A hit returns the stub with the manager it was first bound to; the manager argument is then
    // ignored.
    if (auto it = stubs_.find(name); it != stubs_.end()) return it->second;
    const auto parsed = parse(name);
    if (!parsed) return nullptr;
    const ClassInfo* cls = stubClass(parsed->service);
    std::shared_ptr<IKalvoService> stub;
    if (cls) stub = std::dynamic_pointer_cast<IKalvoService>(cls->create());
    // Covers both a missing class and a class whose object is not a service stub.
    if (!stub) throw Error("Service: " + std::string(name) + " is not available.");
    stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
    if (!parsed->roomId.empty()) stub->setServiceIsrn(Text(parsed->roomId));
    stubs_.emplace(std::string(name), stub);
    return stub;
}

}  // namespace kalvo
