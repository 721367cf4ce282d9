/*
 * Splits a command's argument list into sku, event name and the rest.
 */
#include "module/world2/hlo/scripting/WatchArguments.h"

#include "platform/value/Coerce.h"

namespace kalvo {

WatchArguments::WatchArguments(Args args) : rest(std::make_shared<Array>()) {
    if (!args.empty()) sku = coerceText(args[0]);
    if (args.size() > 1) eventName = coerceText(args[1]);
    // For ("water", "changed", 5) rest holds just 5; with two or fewer arguments it is empty, not
    // null.
    for (std::size_t i = 2; i < args.size(); ++i) rest->push(args[i]);
}

ValueList WatchArguments::logValues() const {
    return {Value(sku), Value(eventName), Value(std::static_pointer_cast<Object>(rest))};
}

}  // namespace kalvo
