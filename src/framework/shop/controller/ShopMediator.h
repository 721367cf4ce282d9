#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "framework/shop/model/IShopClients.h"
#include "framework/shop/model/ShopState.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"
#include "texts/Texts.gen.h"

namespace kalvo {

class ILineItem;
class IProduct;
class IShopTagSelectionController;
class IUserData;
class KalvoWindow;
class PreselectionProxy;
class ProductTag;
class ShopCatalogProxy;
class ShopCatalogTagSelectionController;
class ShopController;
class ShopInventoryProxy;
class ShopInventoryTagSelectionController;
class ShopProxy;
class ShopSubviewMediator;
class ShopTagSelectionProxy;
class ShopWindow;
class ConfirmInfoLayer;
namespace platform {
class Event;
}

// The member "ShopMediator": the shop window with its states, the purchase through the inventory
// and the hand-over to the controller's post-purchase action, tag preselection and closing.
// Other members reach it by its name as IShopContainerClient, IShopOverlayClient and
// IShopStateClient.
class ShopMediator : public Mediator,
                     public IShop,
                     public IShopWithInventory,
                     public IShopContentEditor,
                     public IShopContainerClient,
                     public IShopOverlayClient,
                     public IShopStateClient {
public:
    static constexpr std::string_view NAME = "ShopMediator";
    // Member names of the subviews; prefixed so they never meet the members of a host context.
    static constexpr std::string_view MENU_SUBVIEW = "ShopMenuSubviewMediator";
    static constexpr std::string_view BROWSE_SUBVIEW = "ShopBrowseSubviewMediator";
    static constexpr std::string_view PREVIEW_SUBVIEW = "ShopPreviewMediator";
    static constexpr std::string_view VALUE_SUBVIEW = "ShopKalvoValueMediator";
    // The locale bundle of the framework's own dialogs.
    static constexpr std::string_view SHOP_BUNDLE = texts::shop::BUNDLE;

    ShopMediator();
    ~ShopMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    // Builds the states and the window. Subclasses add theirs after calling it.
    void initialize() override;
    void dispose() override;

    // Set by the shop's assembler.
    std::shared_ptr<ShopController> shopController;
    std::shared_ptr<ShopProxy> shopProxy;
    std::shared_ptr<ShopCatalogTagSelectionController> shopCatalogTagSelectionController;
    std::shared_ptr<ShopCatalogProxy> shopCatalogTagSelectionProxy;
    std::shared_ptr<ShopInventoryTagSelectionController> shopInventoryTagSelectionController;
    std::shared_ptr<ShopInventoryProxy> shopInventoryTagSelectionProxy;

    // Found in the context at initialize.
    const std::shared_ptr<PreselectionProxy>& preselectionCatalogProxy() const { return preselectionCatalogProxy_; }
    const std::shared_ptr<PreselectionProxy>& preselectionInventoryProxy() const { return preselectionInventoryProxy_; }
    // The shop window; null before initialize and after dispose.
    const std::shared_ptr<ShopWindow>& flexView() const { return flexView_; }
    // The same window as the window it is: what a derived shop does with it (show, hide, name it)
    // needs nothing of the shop window's own parts.
    std::shared_ptr<KalvoWindow> window() const;
    std::optional<IGuiManager::Stub> guiManager() const;
    // The signed-in user; taken from "com.kalvo::User" unless given.
    std::shared_ptr<IUserData> authUser() const;
    void setAuthUser(std::shared_ptr<IUserData> user) { authUser_ = std::move(user); }
    std::vector<ShopStatePtr>& states() { return states_; }
    const ShopStatePtr* findState(std::string_view name) const;
    const std::shared_ptr<IProduct>& boughtProduct() const { return boughtProduct_; }
    void setBoughtProduct(std::shared_ptr<IProduct> product) { boughtProduct_ = std::move(product); }

    // IShop, IShopWithInventory, IShopContentEditor.
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> otherSex = nullptr) override;
    void openShop(std::shared_ptr<Array> tags = nullptr, bool flag = false) override;
    void openShopWithInventory(bool flag = false) override;
    void openShopWithFunctionalItemsInventory(bool flag = false) override;
    void openShopAsContentEditor() override;
    bool openInventoryFlag() override { return openInventoryFlag_; }
    void setOpenInventoryFlag(bool value) override { openInventoryFlag_ = value; }
    bool openFunctionalItemsInventoryFlag() override { return openFunctionalItemsInventoryFlag_; }
    void setOpenFunctionalItemsInventoryFlag(bool value) override { openFunctionalItemsInventoryFlag_ = value; }

    // IShopStateClient: shows the menu and browse subviews of a state (flag: reset its tags).
    void setCurrentState(const Text& state, bool flag = true) override;
    void preselectProductTags(const std::vector<std::shared_ptr<ProductTag>>& tags, const Text& state) override;
    const Text& currentState() const { return currentState_; }
    // Replaces the browse subview by one of the given class.
    void setCurrentBrowseStrategy(const ShopSubviewMediatorClass& mediatorClass);

    // IShopContainerClient, IShopOverlayClient.
    ILocalModalDialogContainer* getShopContainer() override;
    void addOverlay(const DisplayObjectPtr& view) override;
    void removeOverlay() override;
    bool menuHidden() const override { return menuHidden_; }
    void setMenuHidden(bool hidden) override;
    void avoidInteractions() override;
    // Undoes avoidInteractions once what stopped them (a rendering after a purchase) has ended.
    void restoreInteractions();
    bool interactionsAvoided() const { return interactionsAvoided_; }

    // The purchase button: buys getPurchaseableLineItems through the inventory, or, when the
    // current item is owned already, hands it to the post-purchase action as it is.
    void purchaseButtonPressed();
    // The shown subviews; null when the state has none.
    std::shared_ptr<ShopSubviewMediator> menuSubview() const { return menu_; }
    std::shared_ptr<ShopSubviewMediator> browseSubview() const { return browse_; }
    std::shared_ptr<ShopSubviewMediator> previewSubview() const { return preview_; }
    bool isShown() const { return shown_; }
    // The window's close button.
    void requestClose();
    // The framework's dialog shown last (the not-enough-money layer), while it lives.
    std::shared_ptr<ConfirmInfoLayer> shownDialog() const { return dialog_.lock(); }

protected:
    // Whether the room's avatars are hidden while the shop shows.
    virtual bool isHidingAvatars() const { return false; }
    virtual void closehandler(platform::Event& event);
    // Closing is granted: the base deletes the shop's context.
    virtual void closeResult(const Value& event);
    // One answer of the post-purchase action, its value first.
    virtual void purchaseResultImpl(const ValueList& results);
    virtual void restorePreselectionImpl(IShopTagSelectionController& controller, ShopTagSelectionProxy& model,
                                         const std::vector<std::shared_ptr<ProductTag>>& tags);
    // Tags of an action link: texts "type:name".
    virtual void preselectProductTagsFromActionLink(const std::shared_ptr<Array>& tags);
    virtual void initializeStates();
    virtual void addShopAdminState();
    virtual void addFunctionalItemsState();
    // The window; subclasses may give their own.
    virtual std::shared_ptr<ShopWindow> createView();

    // Shows the window (once) and the state.
    void showShop(std::string_view state);
    void removeSubview(std::shared_ptr<ShopSubviewMediator>& subview, std::string_view memberName);
    std::shared_ptr<ShopSubviewMediator> addSubview(const ShopSubviewMediatorClass& cls, std::string_view memberName);
    bool userHasPrivilege(std::string_view privilege) const;

    std::vector<ShopStatePtr> states_;
    bool openInventoryFlag_ = false;
    bool openFunctionalItemsInventoryFlag_ = false;

private:
    void purchaseEnabledChanged();
    void purchaseAnswered(const std::shared_ptr<ArrayCollection>& items, const Value& answer, bool nothingToBuy);
    void purchaseFaulted(const Value& fault);
    void postPurchaseAnswered(const Value& answer);
    void postPurchaseFaulted(const Value& fault);
    void endTransaction();
    void showNotEnoughMoney();
    void showUniqueOwned();
    void closeGranted(const Value& answer);

    std::shared_ptr<PreselectionProxy> preselectionCatalogProxy_;
    std::shared_ptr<PreselectionProxy> preselectionInventoryProxy_;
    std::shared_ptr<ShopWindow> flexView_;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<IProduct> boughtProduct_;
    std::shared_ptr<ShopSubviewMediator> menu_, browse_, preview_, value_;
    ShopSubviewMediatorClass browseClass_;
    Text currentState_;
    bool shown_ = false;
    bool menuHidden_ = false;
    bool interactionsAvoided_ = false;
    bool closing_ = false;
    uint64_t transaction_ = 0;  // the purchase whose answers count
    DisplayObjectPtr overlay_;
    std::weak_ptr<ConfirmInfoLayer> dialog_;
    std::vector<Subscription> viewEvents_;
    Subscription purchaseCondition_;
};

using ShopMediatorPtr = std::shared_ptr<ShopMediator>;

}  // namespace kalvo
