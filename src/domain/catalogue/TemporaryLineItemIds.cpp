/*
 * Counts down by one, wrapping before the subtraction could overflow a signed int.
 */
#include "domain/catalogue/TemporaryLineItemIds.h"

#include <limits>

namespace kalvo {

int32_t TemporaryLineItemIds::next() {
    last_ = last_ == std::numeric_limits<int32_t>::min() ? -1 : last_ - 1;
    return last_;
}

}  // namespace kalvo
