#pragma once

#include <cstddef>
#include <string_view>

#include "platform/value/Error.h"

namespace kalvo::platform {

// Bad or unsupported input met while decoding, or a value that cannot be encoded. The message
// names the format, what is wrong and the byte offset.
class AmfError : public Error {
public:
    AmfError(std::string_view format, std::string_view what, std::size_t offset);
    std::size_t offset() const noexcept { return offset_; }

private:
    std::size_t offset_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::AmfError;
}  // namespace kalvo
