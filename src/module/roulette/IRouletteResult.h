#pragma once

#include <cstdint>

namespace kalvo {

// A round's result as a betting field is given it: the winning number and the own win.
class IRouletteResult {
public:
    virtual ~IRouletteResult() = default;
    virtual uint32_t field() const = 0;
    virtual uint32_t amount() const = 0;
};

}  // namespace kalvo
