#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "module/giftShop/view/GiftShopPanel.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/model/TabConfig.h"

namespace kalvo {
class CallProxy;
class FormBase;
class IBaseProfileInfo;
class IProduct;
class IUserData;
class ProductTag;
class IShopConfigurationLoader;
class ShopProductInfoOpener;
class ShopType;
}  // namespace kalvo

namespace kalvo::giftShop {

class ShopCategoryChangeEvent;

// What the user and the pet gift shop share: the window, the categories of the gift catalogue
// (loaded and primed once per run and shop kind, then kept by the concrete shop), the tabs, the
// page source of the chosen category, the product the user picked, and the gift form's commit
// with its outcome: the confirmation, the coin purchase or the closing of the shop.
//
// One gift at a time: while a commit is out further sends are ignored, and after a gift went
// out this window sends no other. A gift goes only to the receiver the message layer named when
// `send` was pressed: a new receiver closes the layer and drops the chosen product.
class BaseGiftShopMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "GiftShopMediator";
    // The client error of a failed purchase, which a lost gift or grant answer ends with too.
    static constexpr int32_t MONEY_CALL_LOST = 29;
    using Nodes = std::vector<std::shared_ptr<Object>>;

    BaseGiftShopMediator();
    ~BaseGiftShopMediator() override;

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<GiftShopPanel>& flexView() const { return panel_; }
    bool isInitialized() const { return isInitialized_; }
    bool isGiftSending() const { return isGiftSending_; }
    const std::shared_ptr<IProduct>& selectedProduct() const { return selectedProduct_; }
    const std::shared_ptr<FormBase>& form() const { return form_; }
    const std::shared_ptr<IUserData>& authUser() const { return authUser_; }

    // The category tag and the tag of a node.
    static std::shared_ptr<ProductTag> tagOf(const std::shared_ptr<Object>& node);
    static Nodes childrenOf(const Value& list);

    // --- the steps of the shop, in order of use
    void loadShopConfiguration();
    void initIfCreatedAndProductTagNodesAvailable();
    virtual std::shared_ptr<ArrayCollection> createTabConfigs(const Nodes& nodes);
    virtual void changeShopCategory(ShopCategoryChangeEvent& event);
    virtual std::vector<std::shared_ptr<ProductTag>> getAdditionalTags(const std::shared_ptr<Object>& node);
    virtual Text getPetType() const { return Text(); }
    virtual std::shared_ptr<ShopType> getShopType() const;
    virtual void setProductTagNodes(std::shared_ptr<Nodes> nodes);
    virtual std::shared_ptr<Nodes> getProductTagNodes() const;
    virtual void handleGiftProductSelection(const Value& resultEvent, std::shared_ptr<IProduct> product);
    // The common check of a send: true when the form passes its validators and names a product.
    virtual bool sendGift(Event* event);
    void formCommitResult(Event& event);
    void formCommitFault(Event& event);
    void removeFormListener();
    void closeView(Event* event = nullptr);

protected:
    // The product passed the shop's restrictions: its picture goes into the message dialog and
    // the message layer shows.
    void takeProduct(const std::shared_ptr<IProduct>& product);
    // Why the sender may not give the product (VIP only, a higher level): the text to show; null
    // when he may, and always for users holding EDIT_OBJECTS.
    Text refusalFor(const std::shared_ptr<IProduct>& product, const IBaseProfileInfo& sender) const;
    // A refusal of the shop's restrictions: the text as a bubble on the product's tile.
    void refuseProduct(const std::shared_ptr<IProduct>& product, const Text& text);
    // The tile that shows the product on the current page.
    std::shared_ptr<platform::UIComponent> tileOf(const std::shared_ptr<IProduct>& product) const;
    // The gift form made by the concrete shop, listened to and handed to the message dialog.
    void attachForm(std::shared_ptr<FormBase> form);
    // Commits the form to "sendGift" of "GiftService"; false when nothing could be sent.
    bool commitGift();
    // A new receiver: the layer and the product chosen for the former one go.
    void receiverReplaced();
    // A fault the shop has no answer of its own for: the general server error, as a warning.
    void showGeneralError();
    // Whether the fault says the call went out and its answer was lost: the server may have
    // taken it, so it must not be sent again.
    static bool isLostAnswer(const Text& code);
    // The answer of a gift or a grant was lost on its way: the purchase failure, fatal.
    void stopOnLostAnswer();
    void listenToPanel(const char* type, void (BaseGiftShopMediator::*handler)(Event&));

    std::shared_ptr<GiftShopPanel> panel_;
    std::vector<Subscription> panelListeners_;

private:
    void readConfiguration(std::shared_ptr<IShopConfigurationLoader> loader);
    void primeResult(const Value& answer, const std::shared_ptr<Nodes>& nodes);
    void configurationFailed();
    void primeFailed();
    void cacheResolved(const std::vector<Value>& proxies);
    void cacheFailed();
    // Primes the category tags through the cache once it is there.
    void primeTags();
    void onSendGift(Event& event);
    void openPremiumMembershipDialog(Event& event);
    void onAddProduct(Event& event);
    void onClose(Event& event);

    bool isInitialized_ = false;
    bool isGiftSending_ = false;
    std::shared_ptr<IProduct> selectedProduct_;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<ShopProductInfoOpener> adminProductInfoOpener_;
    std::shared_ptr<FormBase> form_;
    std::shared_ptr<CallProxy> manageableResourceManager_;
    // The category tags read from the configuration, waiting for the cache to prime them.
    std::shared_ptr<Array> tagsToPrime_;
    std::shared_ptr<Nodes> nodesToPrime_;
    // The categories of this window when the cache could not be loaded, with their own texts.
    std::shared_ptr<Nodes> unprimedNodes_;
    bool cacheFailed_ = false;
    std::shared_ptr<IShopConfigurationLoader> loader_;
    Subscription sendGiftListener_;
    std::vector<Subscription> formListeners_;
};

}  // namespace kalvo::giftShop
