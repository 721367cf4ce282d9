#pragma once

#include <memory>
#include <vector>

#include "platform/remoting/AbstractMessage.h"
#include "platform/value/Responder.h"

namespace kalvo::platform {

class FaultEvent;
class ResultEvent;

// The handle of one sent call: the message that went out and the responders that hear its
// answer, in the order they were added. A dynamic object, so callers may hang data on it.
class AsyncToken : public Object {
public:
    explicit AsyncToken(AbstractMessagePtr message = nullptr) : message_(std::move(message)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const AbstractMessagePtr& message() const { return message_; }
    void setMessage(AbstractMessagePtr m) { message_ = std::move(m); }
    void addResponder(std::shared_ptr<IResponder> responder);
    bool hasResponder() const { return !responders_.empty(); }
    const std::vector<std::shared_ptr<IResponder>>& responders() const { return responders_; }
    // The answer, once it came.
    const Value& result() const { return result_; }

    // Every responder in order, each with the event as value; a responder added meanwhile is
    // called too. A responder's exception goes to the caller after the others have run. The
    // responders are let go once they have heard the answer.
    void applyResult(const std::shared_ptr<ResultEvent>& event);
    void applyFault(const std::shared_ptr<FaultEvent>& event);

    void unlink() override;

private:
    AbstractMessagePtr message_;
    std::vector<std::shared_ptr<IResponder>> responders_;
    Value result_;
};

using AsyncTokenPtr = std::shared_ptr<AsyncToken>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::AsyncToken;
using platform::AsyncTokenPtr;
}  // namespace kalvo
