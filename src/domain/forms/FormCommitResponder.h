#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "domain/forms/FormBase.h"
#include "platform/value/Responder.h"

namespace kalvo {

// The responder of a form commit: the form hears the answer, and the remote-call manager learns
// the commit's own fault strategy, which the stub of its destination may not know (an operation
// only forms reach is missing from the stub).
class FormCommitResponder final : public Responder {
public:
    // Holds the form, so that an answer arriving late still reaches it.
    explicit FormCommitResponder(std::shared_ptr<FormBase> form)
        : Responder([form](const Value& data) { form->updateResult(data); },
                    [form](const Value& info) { form->updateFault(info); }),
          faultStrategy_(form->commitFaultStrategy()) {}

    const std::optional<int32_t>& faultStrategy() const { return faultStrategy_; }

private:
    std::optional<int32_t> faultStrategy_;
};

}  // namespace kalvo
