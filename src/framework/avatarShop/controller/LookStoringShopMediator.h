#pragma once

#include "framework/shop/controller/ShopMediator.h"

namespace kalvo {

// A shop window whose purchases change a look that is rendered and stored after the purchase
// (the avatar's or a pet's). While the look is stored ("hide&block") the window is hidden and the
// wearer marked as changing dress; opening only shows the window again, closing only hides it.
class LookStoringShopMediator : public ShopMediator {
public:
    bool blockedByRendering() const { return blockedByRendering_; }
    // A post-purchase action failed (or was cancelled): the block and the dress change end, and
    // the user is told; the items stay bought and the old look in place.
    void postPurchaseFailed(const Value& fault);

protected:
    void closehandler(platform::Event& event) override;
    void purchaseResultImpl(const ValueList& results) override;
    // The look is still being stored: the same window again, nothing reloaded.
    void showBlockedWindow();
    // Tells the room that the look's wearer starts or ends changing dress.
    virtual void changingAvatarDress(bool changing) = 0;

    bool blockedByRendering_ = false;
};

}  // namespace kalvo
