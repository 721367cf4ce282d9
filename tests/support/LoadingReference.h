#pragma once

#include <memory>

#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "platform/value/ItemPendingError.h"

namespace kalvo::testing {

// A reference whose object is still loading until the test delivers it or fails it: reading it
// throws the pending-data error, whose responders hear the outcome. For tests that link the
// wire model.
class LoadingRef : public ObjectRef, public IDataLoadingReference {
public:
    Value getData() override {
        if (pending_) throw ItemPendingError(state_);
        return data();
    }
    void deliver(const Value& object) {
        pending_ = false;
        setData(object);
        const auto responders = state_->responders;  // a responder may read again
        for (const auto& r : responders) r->result(object);
    }
    void fail() {
        pending_ = false;
        const auto responders = state_->responders;
        for (const auto& r : responders) r->fault(Value::null());
    }

private:
    bool pending_ = true;
    std::shared_ptr<PendingState> state_ = std::make_shared<PendingState>();
};

}  // namespace kalvo::testing
