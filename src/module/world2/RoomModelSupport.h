#pragma once

#include <memory>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/ServiceAnswers.h"
#include "core/user/UserHost.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/RemoteService.h"

// What the parts of the room model share: the contexts it reaches and the answers it reads.
namespace kalvo::roommodel {

// A context that is there and initialized; none in a runtime without contexts.
inline std::shared_ptr<CallProxy> availableContext(std::string_view name) {
    return Contexts::available(name);
}

// The signed-on user's profile id; 0 while nobody is signed on.
using kalvo::signedOnProfileId;

// A remote service stub by its name ("RoomService(<room id>)" for a room-bound one); none, with
// one log line, without the remote-call manager or when the stub is of another kind.
using kalvo::remoteService;

// A responder for calls whose answer nobody reads.
inline std::shared_ptr<IResponder> ignoring() {
    return makeResponder([](const Value&) {}, [](const Value&) {});
}

// The result a remote answer carries, and the items of a list of either kind.
using kalvo::resultOf;
inline constexpr auto itemsOf = &worldservices::listItems;

}  // namespace kalvo::roommodel
