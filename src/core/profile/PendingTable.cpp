/*
 * Ends waits on pooled pending-data errors. The answer functions hand one payload to each
 * responder and release the error afterwards, and the event builders wrap a record or a fault as
 * such a payload.
 */
#include "core/profile/PendingTable.h"

#include <memory>

#include "platform/log/Log.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Error.h"

namespace kalvo::pending {

namespace {
const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.profile.ProfileHost");
}

// Walks the live list, so a responder that joins while the others are answered is answered too.
template <class Call>
void answerAll(const ItemPendingError& error, Call call) {
    // Holding the state by shared_ptr keeps the responder list alive for the whole walk, whatever
    // the callbacks do.
    const std::shared_ptr<PendingState> state = error.state();
    // An index with size() read again on each pass is needed here: a responder added during a call
    // may reallocate the vector and would invalidate iterators.
    for (std::size_t i = 0; i < state->responders.size(); ++i) {
        // The copy keeps the responder alive during its own call even if the list changes.
        const std::shared_ptr<IResponder> r = state->responders[i];
        if (r) call(*r);
    }
}
}  // namespace

Value resultEvent(const Value& record) {
    return Value(std::static_pointer_cast<Object>(std::make_shared<ResultEvent>(record, nullptr, nullptr)));
}

Value faultEvent(Text code, Text string) {
    auto fault = std::make_shared<platform::Fault>(std::move(code), std::move(string));
    return Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr)));
}

void answerResult(const ItemPendingError& error, const Value& payload) {
    std::exception_ptr first;
    answerAll(error, [&](IResponder& r) {
        try {
            r.result(payload);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    });
    // Released only after the walk, since the pool may hand the error out again.
    ObjectPoolManager::releaseItemPendingError(error);
    if (first) std::rethrow_exception(first);
}

void answerFault(const ItemPendingError& error, const Value& payload) {
    answerAll(error, [&](IResponder& r) {
        try {
            r.fault(payload);
        } catch (...) {
            logger().debug("a reader's fault callback failed: {0}",
                           {Value(platform::errorMessage(std::current_exception()))});
        }
    });
    ObjectPoolManager::releaseItemPendingError(error);
}

}  // namespace kalvo::pending
