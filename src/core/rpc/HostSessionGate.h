#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "core/rpc/DelayedCommand.h"
#include "core/rpc/ServiceCallInfo.h"

namespace kalvo {

// Lets the first call to a host run alone until the host has given the client a session: the
// calls that follow it wait in the host's queue and go out, in order, after its result. A host
// without a live session record has a queue in its place.
class HostSessionGate : public std::enable_shared_from_this<HostSessionGate> {
public:
    // True when host has a session record that has not passed its time-out.
    bool hasSession(const std::string& host) const;
    // Queues a deferred send for host; the only call in the queue goes out at once as the first.
    void pass(const std::string& host, std::shared_ptr<DelayedCommand> command);
    // A reply from host: its session record is renewed.
    void noteReply(const std::string& host);

private:
    using HostEntry = std::variant<ServiceCallInfo, std::shared_ptr<CallbackQueue>>;

    void sendFirst(const std::shared_ptr<CallbackQueue>& gate);
    // Sends first with the gate's responder; false when it did not go out.
    bool sendOne(const std::weak_ptr<HostSessionGate>& weak, const std::shared_ptr<CallbackQueue>& gate,
                 const std::shared_ptr<DelayedCommand>& first);

    std::map<std::string, HostEntry> serviceCallInfoByHost_;
};

}  // namespace kalvo
