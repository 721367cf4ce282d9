#pragma once

#include "platform/value/Text.h"

namespace kalvo::platform {

// One outcome of a validator run: an error with its message, or a pass.
struct ValidationResult {
    bool isError = false;
    Text subField;
    Text errorCode;
    Text errorMessage;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ValidationResult;
}  // namespace kalvo
