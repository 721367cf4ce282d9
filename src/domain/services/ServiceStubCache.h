#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/IKalvoService.h"

namespace kalvo {

// The stubs a remote-call manager hands out: one per requested string, made on the first
// request and kept for the manager's life. "RoomService" and "RoomService(1-3029-0)" are two
// strings and two stubs; a stub stays kept after its room is left.
class ServiceStubCache {
public:
    struct ServiceName {
        std::string_view service;
        std::string_view roomId;  // empty when the name has no room id
    };

    // A word of letters, digits and underscores, optionally followed by a room id in
    // parentheses; nullopt for any other form.
    static std::optional<ServiceName> parse(std::string_view name);
    // One digit, a dash, digits, a dash, digits, and optionally a dash and digits ("1-3206-0-0").
    static bool isRoomId(std::string_view id);

    // The stub kept under exactly this string, else a new one of the stub class named by the
    // word, bound to the manager and, with a room id, to that room. Null (and nothing kept)
    // for a name of another form; Error "Service: <name> is not available." when no stub
    // class has that name.
    std::shared_ptr<IKalvoService> getRemoteService(std::string_view name,
                                                    const std::shared_ptr<IKalvoRPCManager>& manager);

    std::size_t size() const { return stubs_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<IKalvoService>, Hash, std::equal_to<>> stubs_;
};

}  // namespace kalvo
