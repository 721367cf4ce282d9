#pragma once

#include <memory>
#include <vector>

#include "module/giftShop/model/PageableGiftData.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class IUserData;
class IconToggleButtonBar;
namespace platform {
class Label;
class Tween;
}  // namespace platform
namespace uikit {
class Button;
}
}  // namespace kalvo

namespace kalvo::giftShop {

class GiftConfirmationCanvas;
class GiftGrantCanvas;
class GiftShopAlertPreviewCanvas;
class GiftShopProducts;

// The content of the gift shop's window: the category bar along the top, the page that the view
// state shows ("default": the products, "grantView" and "grantResult": the coin grant,
// "confirmation": the sent gift) and the message layer over all of it, shown and hidden with a
// fade. The canvas switches nothing by itself: a click on the bar raises "shopCategoryChange"
// with the chosen tab, `send` raises "sendGift", and the shop sets the state.
class GiftShopCanvas : public platform::Canvas {
public:
    static constexpr const char* DEFAULT_STATE = "default";
    static constexpr const char* GRANT_VIEW_STATE = "grantView";
    static constexpr const char* GRANT_RESULT_STATE = "grantResult";
    static constexpr const char* CONFIRMATION_STATE = "confirmation";
    static constexpr const char* SEND_GIFT = "sendGift";
    // A VIP button (of the canvas or of its grant panel) was pressed: the shop opens the VIP
    // membership dialog.
    static constexpr const char* OPEN_PREMIUM_MEMBERSHIP = "giftShopOpenPremiumMembership";
    static constexpr double FADE_SECONDS = 0.25;

    GiftShopCanvas();
    ~GiftShopCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IUserData>& authUser() const { return authUser_; }
    void setAuthUser(std::shared_ptr<IUserData> user);
    const PageableGiftDataPtr& currentPageableGiftData() const { return pageableGiftData_; }
    void setCurrentPageableGiftData(PageableGiftDataPtr data);
    const Text& receiverName() const { return receiverName_; }
    void setReceiverName(const Text& name);
    const Text& ownerName() const { return ownerName_; }
    void setOwnerName(const Text& name);
    const std::shared_ptr<ArrayCollection>& tabConfigs() const { return tabConfigs_; }
    void setTabConfigs(std::shared_ptr<ArrayCollection> tabs);

    // The view state; the grant panel takes its result form with "grantResult".
    void setCurrentState(const Text& state);

    void showMessageDialog();
    void hideMessageDialog(Event* event = nullptr);
    bool messageDialogShown() const;

    const std::shared_ptr<IconToggleButtonBar>& toggleButtonBar() const { return bar_; }
    const std::shared_ptr<GiftShopAlertPreviewCanvas>& giftShopAlertPreview() const { return preview_; }
    const std::shared_ptr<uikit::Button>& send() const { return send_; }
    const std::shared_ptr<uikit::Button>& back() const { return back_; }
    const std::shared_ptr<uikit::Button>& vipButton() const { return vip_; }
    const std::shared_ptr<GiftShopProducts>& giftShopProducts() const { return products_; }
    const std::shared_ptr<GiftGrantCanvas>& grantCanvas() const { return grant_; }
    const std::shared_ptr<GiftConfirmationCanvas>& confirmationCanvas() const { return confirmation_; }
    const std::shared_ptr<platform::Canvas>& nothingAvailableHint() const { return hint_; }

    void dispose();

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void barClicked(Event& event);
    void balanceChanged();
    void fadeEnded();

    std::shared_ptr<IUserData> authUser_;
    PageableGiftDataPtr pageableGiftData_;
    Text receiverName_;
    Text ownerName_;
    std::shared_ptr<ArrayCollection> tabConfigs_;
    std::shared_ptr<IconToggleButtonBar> bar_;
    std::shared_ptr<platform::Canvas> messageCanvas_;
    std::shared_ptr<GiftShopAlertPreviewCanvas> preview_;
    std::shared_ptr<uikit::Button> vip_;
    std::shared_ptr<uikit::Button> back_;
    std::shared_ptr<uikit::Button> send_;
    std::shared_ptr<platform::Canvas> hint_;
    std::shared_ptr<platform::Label> noMessagesLabel_;
    std::shared_ptr<GiftShopProducts> products_;
    std::shared_ptr<GiftGrantCanvas> grant_;
    std::shared_ptr<GiftConfirmationCanvas> confirmation_;
    std::shared_ptr<platform::Tween> messageFade_;
    bool hiding_ = false;
    std::vector<Subscription> listeners_;
    Subscription balance_;
};

}  // namespace kalvo::giftShop
