#pragma once

#include <cstdint>
#include <memory>

#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class DimesConvertBar;
class SortedFunctionalItemsForDimesExchange;

// The window in which the user exchanges functional items into dimes: the menu with the rate of
// the selected item (fku) and the user's dimes. Its events: "convertDimes" (from its bar, the
// amount in `coins`), "openDimesBundleWindow", "gotoDimexRoom" and "close".
class DimesExchangeWindow : public KalvoWindow {
public:
    static constexpr const char* OPEN_BUNDLE_WINDOW = "openDimesBundleWindow";
    static constexpr const char* GOTO_DIMEX_ROOM = "gotoDimexRoom";

    DimesExchangeWindow();
    ~DimesExchangeWindow() override;

    bool userIsInDimexRoom = false;
    int32_t dimesFixRate = 0;
    bool buyDimesEnabled = false;
    std::shared_ptr<SortedFunctionalItemsForDimesExchange> allRates() const { return allRates_; }
    void setAllRates(std::shared_ptr<SortedFunctionalItemsForDimesExchange> rates);
    int32_t dimes() const { return dimes_; }
    void setDimes(int32_t dimes);
    const Text& fku() const { return fku_; }
    // None selects the first item of the menu.
    void setFku(Text sku);
    // The rate offered for the selected item.
    int32_t exchangeRate() const;
    // The user's count of the selected item as shown.
    uint32_t fiCount() const { return fiCount_; }

    // Shows that the exchange went through: the user now has `dimes` dimes.
    void openConfirmationWindow(int32_t dimes);
    // Reads the count of the selected item again (flag: also when unchanged).
    void updateFiCountBySku(bool force);
    // Shows that the server refused the rate: the rates have changed.
    void openAlertWindow();

    // The user's actions.
    void exchange(int32_t amount);
    void requestBundles();
    void requestDimexRoom();

    // --- what the window shows
    int32_t confirmedDimes() const { return confirmedDimes_; }
    bool rateAlertShown() const { return rateAlertShown_; }

private:
    std::shared_ptr<SortedFunctionalItemsForDimesExchange> allRates_;
    std::shared_ptr<DimesConvertBar> bar_;
    int32_t dimes_ = 0;
    Text fku_;
    uint32_t fiCount_ = 0;
    int32_t confirmedDimes_ = -1;
    bool rateAlertShown_ = false;
};

}  // namespace kalvo
