#pragma once

#include <cstdint>
#include <vector>

namespace kalvo {

// One bet or one removal as a betting field announces it: the field's own id for the request
// (its reply is matched by it), the stake and the field numbers the stake covers.
class IBet {
public:
    virtual ~IBet() = default;
    virtual uint32_t id() const = 0;
    virtual uint32_t amount() const = 0;
    virtual const std::vector<int32_t>& fields() const = 0;
};

}  // namespace kalvo
