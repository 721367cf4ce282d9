#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class IBaseProfileInfo;
class IMyProfileInfo;
class IUserData;
class LazyImage;
class PatchedText;
namespace platform {
class Label;
class TextInput;
}  // namespace platform
namespace uikit {
class Button;
}
}  // namespace kalvo

namespace kalvo::giftShop {

class UserBalanceValidator;

// The VIP coin grant: a VIP from level 20 enters an amount of his own coins for the receiver.
// The amount is checked against the balance on every edit and again at the press; a valid
// press raises one bubbling GiftGrantEvent. Users who are not VIP see why and get the VIP
// button; VIPs below level 20 see the level they need. The result form, set by the shop after
// a successful transfer, shows what was sent and a button that closes the shop.
class GiftGrantCanvas : public platform::Canvas {
public:
    static constexpr const char* RESULT_STATE = "result";
    static constexpr int32_t GRANT_MIN_LEVEL = 20;

    GiftGrantCanvas();
    ~GiftGrantCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& receiverName() const { return receiverName_; }
    void setReceiverName(const Text& name);
    const std::shared_ptr<IUserData>& authUser() const { return authUser_; }
    void setAuthUser(std::shared_ptr<IUserData> user);
    bool userIsVip() const { return userIsVip_; }
    bool userHasGrantRight() const { return userHasGrantRight_; }
    int32_t userBalance() const { return userBalance_; }
    void setUserBalance(int32_t balance);
    int32_t currentAmount() const { return amount_; }

    // The result form: the transfer is shown as done.
    bool resultForm() const { return resultForm_; }
    void setResultForm(bool on);
    // While a transfer is out the grant button stays off, whatever the amount.
    void setGrantPending(bool pending);

    const std::shared_ptr<platform::TextInput>& amountField() const { return amountField_; }
    const std::shared_ptr<uikit::Button>& grantButton() const { return grantButton_; }
    const std::shared_ptr<uikit::Button>& vipButton() const { return vipButton_; }
    const std::shared_ptr<uikit::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<PatchedText>& grantText() const { return grantText_; }
    const std::shared_ptr<PatchedText>& balanceText() const { return balance_; }
    const std::shared_ptr<UserBalanceValidator>& validator() const { return validator_; }

    // Works out both flags from the own compact profile (also on each change of its VIP status or
    // level, and when the own profile or its compact profile arrives or is replaced).
    void updateFlags();
    // The amount field's text was edited: the amount and the validation follow.
    void amountChanged();
    // Validates the amount and sets the grant button; true when valid.
    bool validateAmount();
    void grantClicked();
    // The VIP button asks the shop for the VIP membership dialog.
    void vipClicked();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void applyTexts();
    void ownRecordsChanged();
    void watchOwnRecords();
    void compactProfileChanged(Event& event);

    Text receiverName_;
    std::shared_ptr<IUserData> authUser_;
    bool userIsVip_ = false;
    bool userHasGrantRight_ = false;
    int32_t userBalance_ = 0;
    int32_t amount_ = 0;
    bool resultForm_ = false;
    bool grantPending_ = false;
    bool amountValid_ = false;
    std::shared_ptr<platform::Label> head_;
    std::shared_ptr<LazyImage> leftPicture_;
    std::shared_ptr<LazyImage> rightPicture_;
    std::shared_ptr<PatchedText> grantText_;
    std::shared_ptr<platform::TextInput> amountField_;
    std::shared_ptr<uikit::Button> grantButton_;
    std::shared_ptr<PatchedText> balance_;
    std::shared_ptr<uikit::Button> vipButton_;
    std::shared_ptr<uikit::Button> closeButton_;
    std::shared_ptr<UserBalanceValidator> validator_;
    std::vector<Subscription> listeners_;
    // The records the flags come from, and the subscriptions that follow them.
    std::weak_ptr<IMyProfileInfo> watchedProfile_;
    std::weak_ptr<IBaseProfileInfo> watchedCompactProfile_;
    Subscription profileReplaced_;
    Subscription compactProfileReplaced_;
    Subscription vipChanged_;
    Subscription levelChanged_;
};

}  // namespace kalvo::giftShop
