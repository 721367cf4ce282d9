/*
 * Holds back calls to a host until one of them has been answered. Each host's map entry is either
 * a session record or a queue, and a call's result turns the queue into a record and releases the
 * calls behind it. A fault, or a call that does not go out, moves the turn to the next in the
 * queue.
 */
#include "core/rpc/HostSessionGate.h"

#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncResponder.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

int64_t now() {
    return EventLoop::current().clock().nowMs();
}

}  // namespace

bool HostSessionGate::hasSession(const std::string& host) const {
    auto it = serviceCallInfoByHost_.find(host);
    if (it == serviceCallInfoByHost_.end()) return false;
    // An entry that still holds a queue counts as no session.
    auto* info = std::get_if<ServiceCallInfo>(&it->second);
    return info && !info->exceededSessionTimeout(now());
}

void HostSessionGate::noteReply(const std::string& host) {
    serviceCallInfoByHost_[host] = ServiceCallInfo{now()};
}

void HostSessionGate::pass(const std::string& host, std::shared_ptr<DelayedCommand> command) {
    auto& entry = serviceCallInfoByHost_[host];
    auto* queue = std::get_if<std::shared_ptr<CallbackQueue>>(&entry);
    // A session record found here is replaced by a new queue without a look at its age.
    if (!queue) {
        entry = std::make_shared<CallbackQueue>();
        queue = std::get_if<std::shared_ptr<CallbackQueue>>(&entry);
        (*queue)->host = host;
    }
    auto gate = *queue;
    gate->commands.push_back(std::move(command));
    // A size above one means an earlier call is still out, and its answer will move the queue on.
    if (gate->commands.size() == 1) sendFirst(gate);
}

void HostSessionGate::sendFirst(const std::shared_ptr<CallbackQueue>& gate) {
    auto weak = weakOf(this);
    while (!gate->commands.empty()) {
        auto first = gate->commands.front();
        if (sendOne(weak, gate, first)) return;
        // A call that did not go out (dropped once the client logs out) gives no reply to wait
        // for: the calls behind it must not wait for ever.
        if (!gate->commands.empty() && gate->commands.front() == first) gate->commands.erase(gate->commands.begin());
    }
}

// Both callbacks hold the queue and the command, but the gate weakly, so an answer arriving after
// the gate's end does nothing.
bool HostSessionGate::sendOne(const std::weak_ptr<HostSessionGate>& weak, const std::shared_ptr<CallbackQueue>& gate,
                              const std::shared_ptr<DelayedCommand>& first) {
    return first->execute(std::make_shared<platform::AsyncResponder>(
               weakly(weak,
                      [gate, first](HostSessionGate* self, const Value&, const Value&) {
                          auto& commands = gate->commands;
                          if (!commands.empty() && commands.front() == first) commands.erase(commands.begin());
                          // The waiting calls are taken out first, because noteReply overwrites
                          // the map entry that held this queue. They then go out without the
                          // gate's responder.
                          auto rest = std::move(commands);
                          commands.clear();
                          self->noteReply(gate->host);
                          for (auto& command : rest) command->execute();
                      }),
               weakly(weak, [gate, first](HostSessionGate* self, const Value&, const Value&) {
                   auto& commands = gate->commands;
                   if (!commands.empty() && commands.front() == first) commands.erase(commands.begin());
                   // A fault proves no session, so the next call goes out alone as the new first.
                   self->sendFirst(gate);
               }))) != nullptr;
}

}  // namespace kalvo
