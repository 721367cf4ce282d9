#include "core/rpc/CallReplay.h"

#include <cmath>

#include "core/rpc/FaultInterception.h"
#include "core/rpc/RPCManagerBase.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"

namespace kalvo {

void CallReplayer::replayCall(const CallRecordPtr& record, bool forced) {
    ++globalReplayCountForErrorLogging_;
    auto& loop = EventLoop::current();
    const auto delay = static_cast<int64_t>(std::floor(loop.random().next() * 1500)) + 1000;
    auto weak = manager_.weakSelf<RPCManagerBase>();
    // The replayer is a part of the manager: only the manager is held weakly.
    replays_.add(loop.setTimeout(delay, platform::weakly(weak, [record, forced](RPCManagerBase* self) {
                                     self->replayer_->replayCallImpl(record, forced);
                                 })));
}

void CallReplayer::replayCallImpl(const CallRecordPtr& record, bool forced) {
    const platform::RemoteObjectPtr& remoteObject = record->remoteObject;
    if (!remoteObject) return;
    // A replay that comes due after the client was shut down stays unsent.
    if (record->interceptable && manager_.isDisabledDueToLogout() && record->method != "logoutUser") {
        manager_.dropCall(record->destination, record->method, record->responder, "remote calls are disabled");
        return;
    }
    if (forced) FaultInterceptor::failOver(*record);
    // The body of the first sending: it was copied then, and goes out as it was.
    auto token = remoteObject->callWithBody(record->method, record->body);
    auto replay = std::make_shared<CallRecord>();
    replay->responder = record->responder;
    replay->method = record->method;
    replay->destination = record->destination;
    replay->remoteObject = remoteObject;
    // The stub stays with the replay, so an operation that logs out on failure is never sent again.
    replay->serviceFacade = record->serviceFacade;
    replay->asyncToken = token;
    replay->body = record->body;
    replay->interceptable = record->interceptable;
    replay->temporaryUnavailableReplay = record->temporaryUnavailableReplay;
    replay->hasBeenReplayed = true;
    manager_.watch(token, replay);
}

}  // namespace kalvo
