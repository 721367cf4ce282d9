#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class DimesConvertBar;

// The window of the dime bundles bought with coins: one bar per bundle. Its events:
// "convertDimes" (from a bar: price in `coins`, id in `bundleId`), "BundlesConfirmBuy",
// "gotoDimesExchange" and "close".
class DimesBundleWindow : public KalvoWindow {
public:
    static constexpr const char* CONFIRM_BUY = "BundlesConfirmBuy";
    static constexpr const char* GOTO_EXCHANGE = "gotoDimesExchange";

    DimesBundleWindow();
    ~DimesBundleWindow() override;

    const std::shared_ptr<Array>& dimesBundle() const { return dimesBundle_; }
    void setDimesBundle(std::shared_ptr<Array> bundles);
    // Shows the outcome of a purchase.
    void openConfirmationWindow(int32_t value);

    // The user's actions: buy the bundle at index, accept the confirmation, go to the exchange.
    void buy(std::size_t index);
    void confirm();
    void requestExchange();

    int32_t confirmedValue() const { return confirmedValue_; }
    std::size_t barCount() const { return bars_.size(); }

private:
    std::shared_ptr<Array> dimesBundle_;
    std::vector<std::shared_ptr<DimesConvertBar>> bars_;
    int32_t confirmedValue_ = -1;
};

}  // namespace kalvo
