/*
 * Keeps watches in the order they were asked for; repeated requests add repeated entries.
 */
#include "module/world2/persistence/FunctionItemAmountChangeWatcher.h"

#include <algorithm>

namespace kalvo {

void FunctionItemAmountChangeWatcher::watchFunctionalItemCount(Text sku, Text eventName,
                                                               std::shared_ptr<Array> arguments) {
    // A missing argument list becomes an empty one, so stored watches carry a usable array.
    if (!arguments) arguments = std::make_shared<Array>();
    watches_.push_back({std::move(sku), std::move(eventName), std::move(arguments)});
}

void FunctionItemAmountChangeWatcher::unwatchFunctionalItemCount(const Text& sku, const Text& eventName) {
    std::erase_if(watches_, [&](const Watch& w) { return w.sku == sku && w.eventName == eventName; });
}

}  // namespace kalvo
