/*
 * Holds the exchange menu and the user's count of each item, and brings the menu into its display
 * order. A load goes through the menu one item at a time in readNext(), pauses when the inventory
 * is still pending, and ends in finish(), which sorts and dispatches ALL_RATES_LOADED. The run
 * number loadRun_ ties a paused read to its load, so a newer load or dispose() makes it stale.
 */
#include "module/world2/hlo/dimes/SortedFunctionalItemsForDimesExchange.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

// An item without a functional item has the empty sku, so several of them would share one entry in
// amounts_.
std::string SortedFunctionalItemsForDimesExchange::skuOf(const FIExchangeItem& item) {
    return item.functionalItem() ? item.functionalItem()->sku().str() : std::string();
}

// Until finish() has run, sortedItems() gives the menu in the order it was handed in.
void SortedFunctionalItemsForDimesExchange::setFiMenu(std::vector<std::shared_ptr<FIExchangeItem>> menu) {
    fiMenu_ = std::move(menu);
    sorted_ = fiMenu_;
    hasMenu_ = true;
}

int32_t SortedFunctionalItemsForDimesExchange::rateOf(const std::string& sku) const {
    for (const auto& item : fiMenu_)
        if (skuOf(*item) == sku) return item->exchangeRate();
    return 0;
}

uint32_t SortedFunctionalItemsForDimesExchange::amountOf(const std::string& sku) const {
    auto it = amounts_.find(sku);
    return it == amounts_.end() ? 0 : it->second;
}

bool SortedFunctionalItemsForDimesExchange::refreshAmount(const std::string& sku) {
    auto inventory = Contexts::available(contexts::FunctionalItemInventory);
    if (!inventory) return false;
    return readIfLoaded([&] {
        // If the read throws, the assignment does not take place and the previous count stays.
        amounts_[sku] = inventory->as<IFunctionalItemInventoryController>().getFunctionalItemAmount(Text(sku));
    });
}

// With the inventory at hand the event is dispatched before this returns, so listeners have to be
// added first.
void SortedFunctionalItemsForDimesExchange::loadAllRates() {
    ++loadRun_;
    readNext(0);
}

void SortedFunctionalItemsForDimesExchange::readNext(std::size_t index) {
    if (disposed_) return;
    for (; index < fiMenu_.size(); ++index) {
        const std::string sku = skuOf(*fiMenu_[index]);
        auto inventory = Contexts::available(contexts::FunctionalItemInventory);
        // Without an inventory the item keeps its last count, and the load still ends with the
        // event.
        if (!inventory) continue;
        try {
            amounts_[sku] = inventory->as<IFunctionalItemInventoryController>().getFunctionalItemAmount(Text(sku));
        } catch (ItemPendingError& pending) {
            // Read on once the inventory is there; a later load supersedes this one.
            std::weak_ptr<SortedFunctionalItemsForDimesExchange> weak =
                std::static_pointer_cast<SortedFunctionalItemsForDimesExchange>(shared_from_this());
            const uint64_t run = loadRun_;
            // Reading resumes at the item that was pending: if index 1 of three fails, index 0 is
            // not read again and 1 and 2 follow.
            pending.addResponder(makeResponder(platform::weaklyGuarded(
                weak, [run](SortedFunctionalItemsForDimesExchange& self) { return self.loadRun_ == run; },
                &SortedFunctionalItemsForDimesExchange::readNext, index)));
            return;
        }
    }
    finish();
}

void SortedFunctionalItemsForDimesExchange::finish() {
    sorted_ = fiMenu_;
    // Rates 10 for "b", 25 for "c" and 10 for "a" give the order c, a, b. The sku settles equal
    // rates, so the order does not depend on how the menu arrived.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) {
        if (a->exchangeRate() != b->exchangeRate()) return a->exchangeRate() > b->exchangeRate();
        return skuOf(*a) < skuOf(*b);
    });
    dispatchEvent(std::make_shared<Event>(Text(ALL_RATES_LOADED)));
}

void SortedFunctionalItemsForDimesExchange::dispose() {
    disposed_ = true;
    // Makes a read that still waits for the inventory stale.
    ++loadRun_;
    removeAllEventListeners();
}

}  // namespace kalvo
