#pragma once

#include <cstdint>

#include "platform/value/Error.h"

namespace kalvo {

// A repository name that fails the name check.
class InvalidUriError : public Error {
public:
    explicit InvalidUriError(Text message = "", int32_t code = 0) : Error(std::move(message)), code_(code) {}
    int32_t code() const { return code_; }

private:
    int32_t code_;
};

}  // namespace kalvo
