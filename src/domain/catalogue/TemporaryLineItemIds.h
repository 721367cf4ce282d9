#pragma once

#include <cstdint>

namespace kalvo {

// Numbers the items packaged for a purchase -1, -2, -3 and so on, so they never meet a server
// key (positive). After the most negative int it starts again at -1.
class TemporaryLineItemIds {
public:
    int32_t next();

private:
    int32_t last_ = 0;
};

}  // namespace kalvo
