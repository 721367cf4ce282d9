#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/IInteractionButtonHost.h"

namespace kalvo {

class ClientInteractionProduct;
class IBubble;
class IUserData;

// The button of one purchasable avatar interaction: given the interaction's sku it loads the
// product from "com.kalvo::UserInteraction" and shows its picture and its price for the
// signed-on user. For a VIP-only interaction it tells a user who is no VIP so in a bubble while
// the pointer is over it, also while the button is disabled: disabling only greys the inner
// push button and stops its clicks, so roll-overs still arrive.
class InteractionButton : public Canvas {
public:
    static constexpr double MIN_WIDTH = 100;
    static constexpr double BUTTON_HEIGHT = 24;

    // Asks its builder's host for the signed-on user; held weakly, asked again for the products and
    // the hint's bubble. Without a host the button shows no product and no hint.
    explicit InteractionButton(std::weak_ptr<const IInteractionButtonHost> host = {});
    ~InteractionButton() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& interactionId() const { return interactionId_; }
    // Loads the product of that sku; a load still running for an earlier id shows nothing.
    void setInteractionId(const Text& id);
    const std::shared_ptr<ClientInteractionProduct>& product() const { return product_; }
    const Value& image() const { return image_; }

    // Records the state; the inner button shows it. The component itself stays enabled.
    void setEnabled(bool v) override;
    bool interactionEnabled() const { return recordedEnabled_; }

    // The price for the signed-on user: the VIP price for a VIP, "(" + the locale's word for free
    // + ")" for price 0 or less, the empty text without a product.
    Text priceText() const;
    // price * (100 - discount) / 100, halves rounded up.
    static int32_t vipPrice(int32_t price, int32_t discountPercent);

    const std::shared_ptr<uikit::Button>& innerButton() const { return button_; }
    const std::shared_ptr<platform::Image>& productImage() const { return productImage_; }
    const std::shared_ptr<Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<IBubble>& hintBubble() const { return hint_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void loadProduct(const Text& id);
    void showProduct(std::shared_ptr<ClientInteractionProduct> product);
    void setImage(const Value& source);
    void showHint();
    void removeHint();
    bool ownUserIsVip() const;

    std::weak_ptr<const IInteractionButtonHost> host_;
    Text interactionId_;
    std::shared_ptr<ClientInteractionProduct> product_;
    std::shared_ptr<IUserData> user_;
    bool ownVip_ = false;
    Value image_;
    std::shared_ptr<IBubble> hint_;
    bool recordedEnabled_ = true;
    std::shared_ptr<uikit::Button> button_;
    std::shared_ptr<HBox> row_;
    std::shared_ptr<platform::Image> productImage_;
    std::shared_ptr<Label> nameLabel_;
    std::shared_ptr<platform::Image> currencyImage_;
    std::shared_ptr<Label> priceLabel_;
    std::shared_ptr<platform::Image> vipImage_;
    Subscription imageLoad_;
};

using InteractionButtonPtr = std::shared_ptr<InteractionButton>;

}  // namespace kalvo
