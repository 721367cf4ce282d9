#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/AsyncToken.h"

namespace kalvo::platform {

// The answer of a remote call: the result, the reply message (its headers carry what the server
// added, messages piggy-backed on the reply among them) and the call's token.
class ResultEvent : public Event {
public:
    static constexpr const char* RESULT = "result";
    ResultEvent(Value result, AsyncTokenPtr token, AbstractMessagePtr message)
        : Event(Text(RESULT), false, true),
          result(std::move(result)),
          token(std::move(token)),
          message(std::move(message)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<ResultEvent>(result, token, message); }

    Value result;
    AsyncTokenPtr token;
    AbstractMessagePtr message;
};

using ResultEventPtr = std::shared_ptr<ResultEvent>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ResultEvent;
using platform::ResultEventPtr;
}  // namespace kalvo
