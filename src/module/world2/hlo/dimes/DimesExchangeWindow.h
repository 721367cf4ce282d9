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
class SortedFunctionalItemsForDimesExchange;

// The window in which the user exchanges functional items into dimes: one button per item of the
// menu (the pressed one is the selected item, fku), its rate and the user's count of it, the
// amount field with its exchange button, and the user's dimes. Its events: "convertDimes" (from
// its bar, the amount in `coins`), "openDimesBundleWindow", "gotoDimexRoom" and "close".
class DimesExchangeWindow : public KalvoWindow {
public:
    static constexpr const char* OPEN_BUNDLE_WINDOW = "openDimesBundleWindow";
    static constexpr const char* GOTO_DIMEX_ROOM = "gotoDimexRoom";

    DimesExchangeWindow();
    ~DimesExchangeWindow() override;

    bool userIsInDimexRoom() const { return userIsInDimexRoom_; }
    void setUserIsInDimexRoom(bool v);
    int32_t dimesFixRate = 0;
    bool buyDimesEnabled() const { return buyDimesEnabled_; }
    void setBuyDimesEnabled(bool v);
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
    // While an exchange has no answer, the exchange button is off.
    void setExchanging(bool exchanging);

    // What the window's controls do.
    void exchange(int32_t amount);
    void requestBundles();
    void requestDimexRoom();

    // --- what the window shows
    int32_t confirmedDimes() const { return confirmedDimes_; }
    bool rateAlertShown() const { return rateAlertShown_; }
    const std::shared_ptr<DimesConvertBar>& convertBar() const { return bar_; }
    // The item buttons, in menu order (highest rate first).
    const std::vector<std::shared_ptr<platform::Button>>& itemButtons() const { return itemButtons_; }
    const std::shared_ptr<platform::Label>& dimesLabel() const { return dimesLabel_; }
    const std::shared_ptr<platform::Label>& itemLabel() const { return itemLabel_; }
    const std::shared_ptr<platform::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<platform::Button>& bundlesButton() const { return bundlesButton_; }
    const std::shared_ptr<platform::Button>& dimexRoomButton() const { return dimexRoomButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void buildItemButtons();
    void showMessage(Text text);

    std::shared_ptr<SortedFunctionalItemsForDimesExchange> allRates_;
    std::shared_ptr<DimesConvertBar> bar_;
    bool userIsInDimexRoom_ = false;
    bool buyDimesEnabled_ = false;
    int32_t dimes_ = 0;
    Text fku_;
    uint32_t fiCount_ = 0;
    int32_t confirmedDimes_ = -1;
    bool rateAlertShown_ = false;
    bool exchanging_ = false;
    bool menuChanged_ = false;
    Text message_{""};

    std::shared_ptr<platform::Label> dimesLabel_;
    std::shared_ptr<platform::VBox> items_;
    std::vector<std::shared_ptr<platform::Button>> itemButtons_;
    std::vector<Subscription> itemClicks_;
    std::shared_ptr<platform::Label> itemLabel_;
    std::shared_ptr<platform::Label> messageLabel_;
    std::shared_ptr<platform::Button> bundlesButton_;
    std::shared_ptr<platform::Button> dimexRoomButton_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
