#pragma once

#include <memory>

#include "platform/value/Coerce.h"
#include "platform/value/Object.h"

namespace kalvo {

// Creation by name with the arguments (id, uri), as the channel classes are made from a lookup.
template <class C>
std::shared_ptr<Object> constructChannel(Args arguments) {
    auto at = [&](std::size_t i) { return i < arguments.size() ? coerceText(arguments[i]) : Text(); };
    return std::make_shared<C>(at(0), at(1));
}

}  // namespace kalvo
