#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "framework/shopWorld/view/IShopPreviewHost.h"
#include "framework/shopWorld/view/IWorldShopPreviewComponent.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IBubble;
class IContextFacade;
class ILineItem;

// What every world shop preview shares: it fills its parent over a transparent hit area, keeps
// its readiness and its restricted flag (purchase is enabled while ready and either unrestricted
// or for a user who may buy restricted products) and shows the description bubble.
class WorldShopPreviewComponent : public platform::UIComponent, public IWorldShopPreviewComponent {
public:
    static constexpr double TEXT_MAX_WIDTH = 200;

    WorldShopPreviewComponent();
    ~WorldShopPreviewComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IContextFacade>& facade() const { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> facade) override { facade_ = std::move(facade); }
    // Who answers what the preview asks of the client (the mediator that shows it), held weakly;
    // without one the preview finds nothing around it.
    void setHost(std::weak_ptr<const IShopPreviewHost> host) { host_ = std::move(host); }
    const std::shared_ptr<ILineItem>& lineItem() const { return lineItem_; }
    bool isPurchaseEnabled() const override;
    bool accessRestricted() const { return accessRestricted_; }
    bool ready() const { return ready_; }
    const std::shared_ptr<IBubble>& bubble() const { return bubble_; }

    // The bubble text of the line item; building it also stores whether the item is restricted.
    Text getBubbleText();
    virtual void dispose();

protected:
    // Stores the readiness and announces the purchase state.
    void setReady(bool ready);
    void setAccessRestricted(bool restricted);
    // The restriction of an item not owned yet, without a text; left as it is while the own
    // profile is still loading. An owned item or none is unrestricted.
    void evaluateRestriction();
    // A bubble at anchor with the text, when it is not empty; horizontalOffset only when given.
    void showBubble(const std::shared_ptr<platform::DisplayObjectContainer>& anchor, std::string_view style,
                    const Text& text, double horizontalOffset = NaN);
    void removeShownBubble();
    // Subclasses call the base first.
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    virtual void rolledOver() {}
    virtual void rolledOut() {}
    // The host, while there is one.
    std::shared_ptr<const IShopPreviewHost> host() const { return host_.lock(); }
    std::shared_ptr<IUserData> ownUser() const;

    std::shared_ptr<IContextFacade> facade_;
    std::shared_ptr<ILineItem> lineItem_;

private:
    bool accessRestricted_ = false;
    bool ready_ = false;
    std::shared_ptr<IBubble> bubble_;
    // The manager that shows bubble_: the bubble leaves through it, host or not.
    std::optional<IBubbleManager::Stub> bubbleManager_;
    std::weak_ptr<const IShopPreviewHost> host_;
    Subscription rollOver_, rollOut_;
};

}  // namespace kalvo
