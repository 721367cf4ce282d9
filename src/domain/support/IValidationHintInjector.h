#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// Tells an editing tool's object validation what kind of object it checks: the object appends
// the hint texts that name its kind ("Pet", a persistence type) to the list of texts.
class IValidationHintInjector {
public:
    virtual void injectValidationHint(const std::shared_ptr<Array>& hints) = 0;

protected:
    ~IValidationHintInjector() = default;
};

}  // namespace kalvo
