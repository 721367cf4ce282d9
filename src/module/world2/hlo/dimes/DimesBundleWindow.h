#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class Button;
class Label;
class VBox;
}  // namespace platform

class DimesConvertBar;

// The window of the dime bundles bought with coins: one bar per bundle with its buy button, the
// confirmation with its OK, and a way to the exchange of items. Its events: "convertDimes" (from
// a bar: price in `coins`, id in `bundleId`), "BundlesConfirmBuy", "gotoDimesExchange" and "close".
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
    // While a purchase has no answer, the buy buttons are off.
    void setBuying(bool buying);

    // What the window's controls do: buy the bundle at index, accept the confirmation, go to the
    // exchange.
    void buy(std::size_t index);
    void confirm();
    void requestExchange();

    int32_t confirmedValue() const { return confirmedValue_; }
    std::size_t barCount() const { return bars_.size(); }
    const std::vector<std::shared_ptr<DimesConvertBar>>& bars() const { return bars_; }
    const std::shared_ptr<platform::Label>& confirmationLabel() const { return confirmationLabel_; }
    const std::shared_ptr<platform::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<platform::Button>& exchangeButton() const { return exchangeButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void buildContent();
    void buildBars();

    std::shared_ptr<Array> dimesBundle_;
    std::vector<std::shared_ptr<DimesConvertBar>> bars_;
    int32_t confirmedValue_ = -1;
    bool buying_ = false;
    bool bundlesChanged_ = false;

    std::shared_ptr<platform::VBox> list_;
    std::shared_ptr<platform::Label> confirmationLabel_;
    std::shared_ptr<platform::Button> confirmButton_;
    std::shared_ptr<platform::Button> exchangeButton_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
