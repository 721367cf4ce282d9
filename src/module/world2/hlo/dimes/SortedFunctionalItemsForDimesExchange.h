#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class FIExchangeItem;

// The exchange menu with its rates: the functional items the user may exchange into dimes, each
// with the server's rate (functional items per `fixRate` dimes) and the user's count of it.
// loadAllRates() reads every item's count from the functional item inventory, waiting while it
// loads, then orders the menu (highest rate first, then by sku) and dispatches "allratesloaded".
class SortedFunctionalItemsForDimesExchange : public EventDispatcher {
public:
    static constexpr const char* ALL_RATES_LOADED = "allratesloaded";

    explicit SortedFunctionalItemsForDimesExchange(int32_t fixRate) : fixRate_(fixRate) {}

    int32_t fixRate() const { return fixRate_; }
    const std::vector<std::shared_ptr<FIExchangeItem>>& fiMenu() const { return fiMenu_; }
    void setFiMenu(std::vector<std::shared_ptr<FIExchangeItem>> menu);
    bool hasMenu() const { return hasMenu_; }

    void loadAllRates();
    void dispose();

    // The sorted items, valid after "allratesloaded".
    const std::vector<std::shared_ptr<FIExchangeItem>>& sortedItems() const { return sorted_; }
    // The server's rate for the sku, 0 when the menu lacks it.
    int32_t rateOf(const std::string& sku) const;
    // The user's count of the sku as last read, 0 when unknown.
    uint32_t amountOf(const std::string& sku) const;
    // Reads the count of the sku again; false while the inventory is loading.
    bool refreshAmount(const std::string& sku);

    static std::string skuOf(const FIExchangeItem& item);

private:
    void readNext(std::size_t index);
    void finish();

    int32_t fixRate_;
    bool hasMenu_ = false;
    bool disposed_ = false;
    std::vector<std::shared_ptr<FIExchangeItem>> fiMenu_;
    std::vector<std::shared_ptr<FIExchangeItem>> sorted_;
    std::map<std::string, uint32_t> amounts_;
    uint64_t loadRun_ = 0;
};

}  // namespace kalvo
