#pragma once

#include <memory>
#include <vector>

#include "platform/value/Error.h"
#include "platform/value/Responder.h"

namespace kalvo::platform {

// The shared state of one pending-data error: the pool hands it out, readers add responders.
struct PendingState {
    Text message{"data pending"};
    std::vector<std::shared_ptr<IResponder>> responders;
    bool pooled = false;  // true while the pool holds it, so a second release cannot add it twice
};

// The error a getter throws while its data is still loading. Its identity is its state, so
// every reader of one pending item sees the same error; rethrow with `throw;`.
class ItemPendingError : public Error {
public:
    explicit ItemPendingError(std::shared_ptr<PendingState> state) : Error(state->message), state_(std::move(state)) {}

    const std::shared_ptr<PendingState>& state() const noexcept { return state_; }
    // The message lives in the shared state, so every copy shows what the pool set last.
    const Text& message() const noexcept { return state_->message; }
    const char* what() const noexcept override { return state_->message.data(); }
    void setMessage(Text m) { state_->message = std::move(m); }
    void addResponder(std::shared_ptr<IResponder> r) { state_->responders.push_back(std::move(r)); }
    const std::vector<std::shared_ptr<IResponder>>& responders() const { return state_->responders; }
    bool sameAs(const ItemPendingError& o) const noexcept { return state_ == o.state_; }

private:
    std::shared_ptr<PendingState> state_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ItemPendingError;
using platform::PendingState;
}  // namespace kalvo
