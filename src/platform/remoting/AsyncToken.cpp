#include "platform/remoting/AsyncToken.h"

#include <exception>

#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"

namespace kalvo::platform {

void AsyncToken::addResponder(std::shared_ptr<IResponder> responder) {
    if (responder) responders_.push_back(std::move(responder));
}

namespace {

template <class F>
void callEach(const std::vector<std::shared_ptr<IResponder>>& responders, F&& call) {
    std::exception_ptr first;
    for (std::size_t i = 0; i < responders.size(); ++i) {
        auto r = responders[i];  // kept alive even if the list grows meanwhile
        try {
            call(*r);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace

// A token answers once: its responders are let go afterwards, so the events they keep (which
// name the token) form no cycle with them.
void AsyncToken::applyResult(const std::shared_ptr<ResultEvent>& event) {
    result_ = event->result;
    auto answered = [this] { responders_.clear(); };
    try {
        callEach(responders_, [&](IResponder& r) { r.result(Value(event)); });
    } catch (...) {
        answered();
        throw;
    }
    answered();
}

void AsyncToken::applyFault(const std::shared_ptr<FaultEvent>& event) {
    auto answered = [this] { responders_.clear(); };
    try {
        callEach(responders_, [&](IResponder& r) { r.fault(Value(event)); });
    } catch (...) {
        answered();
        throw;
    }
    answered();
}

void AsyncToken::unlink() {
    message_.reset();
    responders_.clear();
    result_ = Value();
    Object::unlink();
}

}  // namespace kalvo::platform
