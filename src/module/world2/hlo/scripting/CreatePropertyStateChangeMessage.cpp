/*
 * Builds an asynchronous message around a property's key and value: the state goes into a body
 * with the sender's profile id, and the body into the message.
 */
#include "module/world2/hlo/scripting/CreatePropertyStateChangeMessage.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserHost.h"
#include "domain/Shared.gen.h"
#include "domain/room/RoomMessages.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/support/WireConvert.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

Value CreatePropertyStateChangeMessage::exec(const std::shared_ptr<IContextFacade>&, Args args) {
    auto state = std::make_shared<PropertyState>();
    // A missing key or value is left as PropertyState sets it up; arguments after the second are
    // ignored.
    if (!args.empty()) state->setKey(coerceText(args[0]));
    if (args.size() > 1) state->setValue(args[1]);
    auto body = std::make_shared<ClientPropertyStateChangedMessage>();
    body->setSenderId(signedOnProfileId());
    body->setState(state);
    auto message = std::make_shared<AsyncMessage>();
    // The header carries the message type as text, separate from the typed body.
    message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(MESSAGE_TYPE)));
    message->body = Value(std::static_pointer_cast<Object>(body));
    return Value(std::static_pointer_cast<Object>(message));
}

}  // namespace kalvo
