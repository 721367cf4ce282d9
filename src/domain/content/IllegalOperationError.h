#pragma once

#include "platform/value/Error.h"

namespace kalvo {

// An operation refused because of the state or content of the object it was asked of.
class IllegalOperationError : public Error {
public:
    using Error::Error;
};

}  // namespace kalvo
