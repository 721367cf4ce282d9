#pragma once

#include <memory>
#include <utility>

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

// What a remote answer carries: the result of a result event, else the value itself (answers
// served from a cache or a queue arrive bare).
inline Value resultOf(const Value& answer) {
    if (auto event = answer.as<ResultEvent>()) return event->result;
    return answer;
}

// A responder callback that hands the answer's result (as resultOf reads it) on to `f`.
template <class F>
auto withResult(F f) {
    return [f = std::move(f)](const Value& answer) mutable { f(resultOf(answer)); };
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::ResultEvent;
using platform::ResultEventPtr;
using platform::resultOf;
using platform::withResult;
}  // namespace kalvo
