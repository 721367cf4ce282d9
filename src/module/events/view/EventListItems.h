#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// The items of a list answer: an observable list, a plain array or a page's items; none for
// anything else.
ValueList eventItems(const Value& answer);

}  // namespace kalvo
