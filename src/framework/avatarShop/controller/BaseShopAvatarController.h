#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/shop/controller/ShopController.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class BaseShopAvatarProxy;
class ConfirmInfoLayer;
class ILocalModalDialogContainer;
namespace platform {
class IResponder;
}  // namespace platform
using platform::IResponder;
class ObjectRefImpl;
namespace platform {
class CollectionEvent;
class Event;
}  // namespace platform

// The controller the avatar and the pet shop share: clicks go onto the live model, after an
// ownership lookup and the VIP, level and group-rating checks; totals per currency follow the
// model's slot lists; closing with unsaved changes asks first; a purchase hands over to a
// post-purchase action.
class BaseShopAvatarController : public ShopController, public virtual IBaseShopAvatarController {
public:
    // Bundle "shop" keys of the refusals and of the close question.
    static constexpr const char* VIP_RESTRICTION = "VIPRestriction";
    static constexpr const char* LEVEL_RESTRICTION = "LevelRestriction";
    static constexpr const char* ELO_RESTRICTION = "EloRestriction";
    static constexpr const char* LOOKUP_FAILED = "generalServerError";

    BaseShopAvatarController(std::shared_ptr<ShopType> shopType, std::shared_ptr<GiftCategory> giftCategory);
    ~BaseShopAvatarController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    // The model as the shared model.
    std::shared_ptr<BaseShopAvatarProxy> avatarProxy() const;

    // IBaseShopAvatarController
    void setAvatarConfig(std::shared_ptr<IRenderConfig> config) override;
    void loadAvatarConfigByUri(Text uri) override;
    void setAvatarRenderer(std::shared_ptr<IAvatarRenderer> renderer) override;
    void deleteLineItemFromConfig(int32_t lineItemId, std::shared_ptr<IProduct> product) override;
    void setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction> action) override;
    void setHasChanges(bool value) override;
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct> product) override;
    void stopPreviewAppearanceOrAnimation() override;
    void setIsPurchaseEnabled(bool enabled) override { ShopController::setIsPurchaseEnabled(enabled); }
    void setCurrentPurchaseButtonLabel(Text label) override {
        ShopController::setCurrentPurchaseButtonLabel(std::move(label));
    }

    void productSelected(std::shared_ptr<IProduct> product,
                         std::shared_ptr<platform::UIComponent> renderer = nullptr) override;
    void lineItemSelected(std::shared_ptr<ILineItem> lineItem,
                          std::shared_ptr<platform::UIComponent> renderer = nullptr) override;
    void lineItemRemoved(std::shared_ptr<ILineItem> lineItem) override;
    void productIdWithCountRemoved(std::shared_ptr<ProductIdWithCount> productIdWithCount,
                                   std::vector<int32_t> lineItemIds) override;
    void requestShopClose(std::shared_ptr<IResponder> responder) override;

    // The fault the framework hears when a rendering is cancelled before its action answered.
    static constexpr const char* RENDERING_CANCELLED = "rendering cancelled";
    // Ends the post-purchase state: overlay off, action cleared, rendering over, the menu and
    // the shop's interactions back.
    void cancelPostPurchase();
    // The responder a post-purchase action answers: the final answer, or a fault, ends the
    // post-purchase state; a fault also ends the window's block and the dress change and tells the
    // user (the bought items stay owned, the old look stays in place).
    std::shared_ptr<IResponder> followPostPurchase(std::shared_ptr<IResponder> framework);
    void renderConfigDoneHandler();
    // The message key (bundle "shop") and its argument that refuse a product for the own user,
    // or an empty key.
    std::pair<Text, Text> restrictionOf(const IProduct& product) const;

protected:
    void checkInitializationCompleted() override;
    virtual void setAvatarConfigImpl(std::shared_ptr<IRenderConfig> config);
    // One change of a slot list or of the appearance-effect list.
    void handleAvatarConfigCollectionChanges(const platform::CollectionEvent& event);
    void avatarConfigByUriAnswered(const Value& answer);
    virtual void avatarConfigByUriResult(const Value& data);
    virtual void avatarConfigByUriFault(const Value& fault, const std::shared_ptr<ObjectRefImpl>& reference);
    void removeSelectedProduct(const std::shared_ptr<IProduct>& product);
    virtual void refreshMenuData(bool flag = false);
    virtual void refreshSelectedTags() {}
    void cancelOverlay(const Value& event);
    void confirmShopClose(const Value& event);
    // The "price" attribute of every unowned item of the slot lists.
    double recalculatedPrice() const;

    // Listens for changes of every slot list and of the appearance effects of the configuration.
    void watchConfigCollections(const std::shared_ptr<IRenderConfig>& config);
    void unwatchConfigCollections();
    // Tries a product on as new: checks it, packages it and puts it on the model.
    void tryOnNewProduct(const std::shared_ptr<IProduct>& product, const std::shared_ptr<platform::UIComponent>& tile);
    void refuse(const std::shared_ptr<IProduct>& product, const std::shared_ptr<platform::UIComponent>& tile, Text key,
                Text argument = Text());
    void showCloseQuestion();
    // The shop window's container of window-local dialogs, through "ShopMediator".
    ILocalModalDialogContainer* shopContainer() const;

    std::optional<IGuiManager::Stub> guiManager_;
    std::shared_ptr<IResponder> closeResponder_;
    std::shared_ptr<ConfirmInfoLayer> closeLayer_;
    std::vector<Subscription> configWatch_;
    Subscription configExtracted_;
    std::shared_ptr<IRenderConfig> extractingConfig_;
    Subscription rendererConfigDone_;
    Subscription renderScreenCancel_;
    std::shared_ptr<ObjectRefImpl> loadingReference_;
    // The framework's responder of the running post-purchase action until its final answer.
    std::shared_ptr<IResponder> postPurchaseWaiting_;
    // The framework has had its final answer or a fault of that action.
    void stopWaitingFor(const std::shared_ptr<IResponder>& framework);
};

}  // namespace kalvo
