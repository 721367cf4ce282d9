#pragma once

#include <memory>
#include <string_view>

namespace kalvo {

class IKalvoService;
namespace platform {
class Logger;
}  // namespace platform

// The stub of a remote service by name ("RoomService(<room id>)" for a room-bound one), from the
// remote-call manager of the current runtime.
//
// One failure rule: no manager, no such service or a stub of another kind give an empty result
// and one log line on `log` (or on the remote-call category). Remote services are reached from
// callbacks on the loop (a room entered, a message received, a pending item loaded), where a
// throw would escape into whatever dispatched the callback and stop work that has nothing to do
// with the call; every caller already handles "not now" (calls disabled, nobody signed on), so
// an empty result is a state it knows, and the log line keeps the cause visible. A caller that
// cannot go on without the service throws itself.
std::shared_ptr<IKalvoService> remoteServiceStub(std::string_view name, platform::Logger* log = nullptr);
void remoteServiceOfAnotherKind(std::string_view name, platform::Logger* log = nullptr);

template <class Service>
std::shared_ptr<Service> remoteService(std::string_view name, platform::Logger* log = nullptr) {
    auto stub = remoteServiceStub(name, log);
    if (!stub) return nullptr;
    auto typed = std::dynamic_pointer_cast<Service>(stub);
    if (!typed) remoteServiceOfAnotherKind(name, log);
    return typed;
}

}  // namespace kalvo
