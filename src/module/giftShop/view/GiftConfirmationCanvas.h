#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class LazyQueuedImage;
class PatchedText;
namespace uikit {
class Button;
}
}  // namespace kalvo

namespace kalvo::giftShop {

// The screen after a gift went out: "Your gift is on its way! {0} is sure to love it!" beside a
// picture, and a button that raises the (bubbling) close event.
class GiftConfirmationCanvas : public platform::Canvas {
public:
    GiftConfirmationCanvas();
    ~GiftConfirmationCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& receiverName() const { return receiverName_; }
    void setReceiverName(const Text& name);
    const Text& ownerName() const { return ownerName_; }
    void setOwnerName(const Text& name) { ownerName_ = name; }

    const std::shared_ptr<PatchedText>& message() const { return message_; }
    const std::shared_ptr<uikit::Button>& closeButton() const { return close_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    Text receiverName_;
    Text ownerName_;
    std::shared_ptr<LazyQueuedImage> picture_;
    std::shared_ptr<PatchedText> message_;
    std::shared_ptr<uikit::Button> close_;
    Subscription click_;
};

}  // namespace kalvo::giftShop
