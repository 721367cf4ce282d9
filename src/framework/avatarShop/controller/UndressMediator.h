#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/avatarShop/view/AvatarUndressCanvas.h"
#include "framework/shop/controller/BaseShopMediator.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/controller/ScaledPopUpManager.h"

namespace kalvo {

class ShopProductInfoOpener;
class UndressTileList;
namespace platform {
class Button;
class Image;
class Label;
class Tween;
}  // namespace platform

// Member "UndressMediator" of the avatar and the pet shop, made by the preview: keeps the panel's
// tiles on what the model wears and turns their clicks and pointing into the controller's removal
// and preview of items.
class UndressMediator : public BaseShopMediator {
public:
    static constexpr const char* NAME = "UndressMediator";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    Value getViewComponent() const override;
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<AvatarUndressCanvas>& canvas() const { return canvas_; }
    // Puts the panel over the shop.
    void openShopUndressPanel();
    // The tiles anew from the model's configuration: its slot lists in their order, then its
    // appearance effects, the first line item of each sku.
    void updateAvatarConfig();

private:
    void onRemove(platform::Event& event);
    void onRollOver(platform::Event& event);
    void onRollOut(platform::Event& event);
    void onClose(platform::Event& event);
    // The event's item if it is one of the shown tiles.
    std::shared_ptr<Object> shownItem(platform::Event& event) const;

    std::shared_ptr<AvatarUndressCanvas> canvas_;
    std::vector<Subscription> canvasListeners_;
    Subscription configWatch_;
    std::shared_ptr<ShopProductInfoOpener> productInfoOpener_;
    std::set<std::string> seenSkus_;
};

}  // namespace kalvo
