/*
 * Turns changes of an item's count into events on the watcher's own context. Watches are kept in
 * one list, while the inventory is listened to once per sku, however many watches share it. A new
 * watch is also told the present count, read through the inventory's context and tried again when
 * it cannot be read yet. Both paths end in raise, and disposal silences them.
 */
#include "module/world2/hlo/scripting/FunctionItemAmountChangeWatcher.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/hlo/HloServices.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

FunctionItemAmountChangeWatcher::FunctionItemAmountChangeWatcher() = default;
FunctionItemAmountChangeWatcher::~FunctionItemAmountChangeWatcher() = default;

void FunctionItemAmountChangeWatcher::watchFunctionalItemCount(Text sku, Text eventName,
                                                               std::shared_ptr<Array> arguments) {
    if (disposed_) return;
    if (!arguments) arguments = std::make_shared<Array>();
    // Worked out before the new watch is added, which would otherwise match itself. With watches
    // "water"/"a" and then "water"/"b", only the first one calls listen.
    const bool first = std::none_of(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.sku == sku; });
    watches_.push_back({sku, eventName, std::move(arguments)});
    if (first) listen(sku, true);
    // Done for later watches of a sku too, since listening alone would bring them nothing until
    // the next change.
    tellWhenLoaded(sku, eventName);
}

void FunctionItemAmountChangeWatcher::unwatchFunctionalItemCount(const Text& sku, const Text& eventName) {
    const auto before = watches_.size();
    std::erase_if(watches_, [&](const Watch& w) { return w.sku == sku && w.eventName == eventName; });
    // Nothing was removed, so the listener must stay as it is; without this return, an unknown sku
    // would ask for a removal that had no matching add.
    if (watches_.size() == before) return;
    if (std::none_of(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.sku == sku; }))
        listen(sku, false);
}

void FunctionItemAmountChangeWatcher::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Each sku is collected once, because it has one listener even when several watches name it.
    std::vector<Text> skus;
    for (const auto& w : watches_)
        if (std::find(skus.begin(), skus.end(), w.sku) == skus.end()) skus.push_back(w.sku);
    for (const auto& sku : skus) listen(sku, false);
    watches_.clear();
}

void FunctionItemAmountChangeWatcher::listen(const Text& sku, bool on) {
    // This needs a living shared owner, so listen cannot be called from the destructor; dispose
    // has to run before. The callback below holds the watcher strongly for as long as it is kept.
    auto self = std::static_pointer_cast<IFunctionItemAmountChangeListener>(
        std::static_pointer_cast<FunctionItemAmountChangeWatcher>(shared_from_this()));
    hlo::onContext(INVENTORY, [self, sku, on](const std::shared_ptr<CallProxy>& inventory) {
        auto stub = inventory->as<IFunctionalItemInventoryController>();
        if (on) {
            stub.addFunctionalItemAmountListener(sku, self);
        } else {
            stub.removeFunctionalItemAmountListener(sku, self);
        }
    });
}

void FunctionItemAmountChangeWatcher::tellWhenLoaded(const Text& sku, const Text& eventName) {
    hlo::onContext(INVENTORY, weakly(&FunctionItemAmountChangeWatcher::tellAmount, sku, eventName));
}

void FunctionItemAmountChangeWatcher::tellAmount(const Text& sku, const Text& eventName,
                                                 const std::shared_ptr<CallProxy>& inventory) {
    // The inventory may be reached only after the watcher was disposed.
    if (disposed_) return;
    // Only a watch still there hears of the counts.
    readOrRetry(
        [&] {
            // Read before the loop, so a read that throws raises no event at all.
            const auto amount =
                static_cast<int32_t>(inventory->as<IFunctionalItemInventoryController>().getFunctionalItemAmount(sku));
            // Goes over a copy, because a handler of the event may watch or unwatch and so change
            // watches_ during the loop.
            for (const auto& w : std::vector<Watch>(watches_))
                if (w.sku == sku && w.eventName == eventName) raise(w, amount);
        },
        weakly(&FunctionItemAmountChangeWatcher::tellAgain, sku, eventName));
}

void FunctionItemAmountChangeWatcher::tellAgain(const Text& sku, const Text& eventName) {
    // Starts over from the inventory's context and does not keep the earlier proxy.
    if (!disposed_) tellWhenLoaded(sku, eventName);
}

void FunctionItemAmountChangeWatcher::functionalItemAmountChanged(Text sku, int32_t amount) {
    if (disposed_) return;
    for (const auto& w : std::vector<Watch>(watches_))
        if (w.sku == sku) raise(w, amount);
}

void FunctionItemAmountChangeWatcher::raise(const Watch& watch, int32_t amount) {
    auto context = facade();
    // A script may leave out the event name; such a watch is kept but raises nothing.
    if (!context || watch.eventName.isNull()) return;
    auto data = makeObject();
    data->set(Text("sku"), Value(watch.sku));
    data->set(Text("amount"), Value(amount));
    // The watch's own array is passed, not a copy, so its events share it.
    data->set(Text("arguments"), Value(std::static_pointer_cast<Object>(watch.arguments)));
    context->dispatchEvent(std::make_shared<KalvoVMDataEvent>(watch.eventName, Value(data)));
}

}  // namespace kalvo
