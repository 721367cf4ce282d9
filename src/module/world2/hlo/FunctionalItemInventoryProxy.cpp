/*
 * Keeps a private copy of the inventory's counts and announces each replacement. initialize starts
 * the read, which goes on at once if the inventory's context is available and otherwise when it
 * has been resolved. The first successful read also registers the listener, whose calls then swap
 * in new maps. live_ stops late callbacks after dispose, and listening_ pairs each registration
 * with one removal.
 */
#include "module/world2/hlo/FunctionalItemInventoryProxy.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/hlo/HloServices.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.hlo.FunctionalItemInventoryProxy");
}

}  // namespace

FunctionalItemInventoryProxy::FunctionalItemInventoryProxy() = default;
FunctionalItemInventoryProxy::~FunctionalItemInventoryProxy() = default;

void FunctionalItemInventoryProxy::initialize() {
    logger().info("initialize");
    live_ = true;
    readCounts();
}

void FunctionalItemInventoryProxy::dispose() {
    logger().info("dispose");
    // Lowered before anything else, so a context or retry callback that comes later finds live_
    // false and does not register again.
    live_ = false;
    if (!listening_) return;
    listening_ = false;
    if (auto inventory = Contexts::available(INVENTORY))
        inventory->as<IFunctionalItemInventoryController>().removeFunctionalItemAmountListener(Text("*"), self());
}

std::shared_ptr<IFunctionItemAmountChangeListener> FunctionalItemInventoryProxy::self() {
    return std::static_pointer_cast<FunctionalItemInventoryProxy>(shared_from_this());
}

void FunctionalItemInventoryProxy::setFunctionalItemCountBySku(std::shared_ptr<Object> counts) {
    // Compares the pointers, not the contents: a map edited in place and set again would raise no
    // event.
    if (counts == counts_) return;
    const Value old(counts_);
    counts_ = std::move(counts);
    dispatchEvent(std::make_shared<platform::PropertyChangeEvent>(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                                  Text(platform::PropertyChangeEvent::UPDATE),
                                                                  Text(PROPERTY), old, Value(counts_), this));
}

// Builds a new map so that the setter sees a different pointer and the event's old map keeps its
// old counts. With {a: 1, b: 2}, a change of b to 5 publishes {a: 1, b: 5}. A change before any
// counts were read gives a map with that one sku.
void FunctionalItemInventoryProxy::functionalItemAmountChanged(Text sku, int32_t amount) {
    auto next = std::make_shared<Object>();
    if (counts_)
        for (const auto& [key, v] : counts_->members().entries()) next->members().append(key, v);
    next->members().set(sku, Value(amount));
    setFunctionalItemCountBySku(next);
}

// The inventory's context is declared to load on first use: it is resolved (loaded if need be)
// before its counts are read.
void FunctionalItemInventoryProxy::readCounts() {
    if (!live_) return;
    if (auto inventory = Contexts::available(INVENTORY)) {
        readCountsFrom(inventory);
        return;
    }
    // Bound weakly, so waiting for the context does not keep the proxy alive.
    hlo::onContext(INVENTORY, weakly(this, &FunctionalItemInventoryProxy::readCountsFrom));
}

// A copy of the inventory's counts once they are loaded; the inventory's own map stays its own.
void FunctionalItemInventoryProxy::readCountsFrom(const std::shared_ptr<CallProxy>& inventory) {
    if (!inventory || !live_) return;
    readOrRetry(
        [&] {
            auto counts = inventory->as<IFunctionalItemInventoryController>().functionalItemsBySku();
            auto copy = std::make_shared<Object>();
            // A null map from the inventory is published as an empty one.
            if (counts)
                for (const auto& [key, v] : counts->members().entries()) copy->members().append(key, v);
            setFunctionalItemCountBySku(copy);
            // From now on every change of a count reaches the window.
            if (!listening_) {
                // The flag outlives a single read, so reading again without a dispose in between
                // refreshes the counts but adds no second listener.
                listening_ = true;
                inventory->as<IFunctionalItemInventoryController>().addFunctionalItemAmountListener(Text("*"), self());
            }
        },
        weakly(this, &FunctionalItemInventoryProxy::readCounts));
}

}  // namespace kalvo
