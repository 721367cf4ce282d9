/*
 * Test doubles and a common fixture for running the avatar shop without a real renderer, bubble
 * manager or line-item lookup. The fixture's constructor prepares the user and the surrounding
 * contexts, but the shop's own context is made when a test calls assemble(). The doubles keep what
 * was asked of them in public fields, and tests read these directly because the fixture holds the
 * same shared pointers it passes to the contexts. Post-purchase and rename requests are answered
 * by the test itself, through responders the doubles keep. FakeRenderer changes the slot lists of
 * the configuration it was given, so it needs one with lists in place, such as configuration()
 * builds.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/AvatarConfigDelegate.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/Services.gen.h"
#include "framework/avatarShop/controller/IPostPurchaseAction.h"
#include "framework/avatarShop/controller/ShopAvatarTagSelectionControllers.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "framework/shop/ShopTypeBridges.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "framework/shop/view/ShopWindow.h"
#include "module/inventory/Inventory.h"
#include "module/shopAvatar/ShopAvatarController.h"
#include "module/shopAvatar/ShopAvatarMediator.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/RecordingMember.h"
#include "support/shops/ShopClient.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo::avatarshoptest {

using testing::RecordingMember;

// A bubble as the bubble manager hands it out.
class TestBubble : public platform::Sprite, public IBubble {
public:
    explicit TestBubble(Value content) : content_(std::move(content)) {}
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return true; }
    void setCloseable(bool) override {}
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    void dispose() override {}

private:
    Value content_;
};

// "com.kalvo::BubbleManager": each bubble made, as "text @owner-name", and those removed.
class RecordingBubbles : public ControllerMediator, public Recording<IBubbleManager> {
public:
    Text getMediatorName() const override { return Text("RecordingBubbles"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // A call adds to both lists, but removeBubble shortens just open: shown is the history, open
    // is what is still up. A bubble with the text "hi" on an owner named "shop" is noted as "hi
    // @shop"; without an owner the entry ends right after the @.
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr owner, Text, Value content, Value, bool,
                                          std::shared_ptr<Array>, bool, std::shared_ptr<IProduct>) override {
        shown.push_back(std::string(content.asText().view()) + " @" + (owner ? owner->name().str() : std::string()));
        auto bubble = std::make_shared<TestBubble>(content);
        open.push_back(bubble);
        return bubble;
    }
    void removeBubble(std::shared_ptr<IBubble> bubble) override {
        // Compares pointers, so two bubbles with the same text stay apart, and a bubble that isn't
        // in the list changes nothing.
        std::erase_if(open, [&](const auto& b) { return b == bubble; });
    }
    std::vector<std::string> shown;
    std::vector<std::shared_ptr<IBubble>> open;
};

// The preview's renderer as the controllers drive it: an item put on goes into the configuration's
// slot list of its product type, which raises the list's change.
class FakeRenderer : public IAvatarRenderer {
public:
    const std::shared_ptr<IRenderConfig>& avatarConfig() const override { return config_; }
    void setAvatarConfig(std::shared_ptr<IRenderConfig> config) override {
        // A null configuration is ignored and the previous one stays, so slotOf and removeLineItem
        // go on working on the last real one.
        if (config) config_ = std::move(config);
    }
    void addLineItem(std::shared_ptr<ILineItem> item) override {
        // Noted before the slot is looked up, so an item without a matching slot still appears
        // here though it enters no list.
        added.push_back(item);
        if (auto list = slotOf(item)) list->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
    }
    // Takes an item out when both its id and its product pointer match; an equal product in
    // another object isn't enough. The added record is left as it was, so it doesn't tell what is
    // worn now.
    void removeLineItem(int32_t lineItemId, std::shared_ptr<IProduct> product) override {
        auto config = std::dynamic_pointer_cast<AvatarConfig>(config_);
        if (!config) return;
        // These are the three lists slotOf can return. A slot added there has to be added here
        // too, or its items could be put on but not taken off.
        for (const auto& list : {config->torso(), config->hair(), config->appearanceEffect()})
            for (std::size_t i = 0; list && i < list->length(); ++i) {
                auto item = list->getItemAt(i).as<ILineItem>();
                // Steps back after a removal because the following items move down by one. With
                // matches at 0 and 1, removing index 0 wraps the unsigned i to its largest value,
                // ++i brings it back to 0, and the second match, now at 0, is seen too.
                if (item && item->id() == lineItemId && item->product() == product) list->removeItemAt(i--);
            }
    }
    void removeAllLineItems() override {}
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct>) override {}
    void stopPreviewAppearanceOrAnimation() override {}
    std::shared_ptr<platform::UIComponent> getRenderView() const override { return nullptr; }
    void setLoaderDispatchRendering() override { ++loaders; }
    void cancelLoaderDispatchRendering() override { --loaders; }
    bool blockMouseRotation() const override { return true; }
    void setBlockMouseRotation(bool) override {}
    bool isShopPreview() const override { return true; }
    void setIsShopPreview(bool) override {}
    double initialRotation() const override { return 0; }
    void setInitialRotation(double) override {}
    void setSpecialDanceMove(std::shared_ptr<DanceMove>) override {}
    bool isRenderingAndUploading() const override { return false; }
    // Listeners sit on this object's own dispatcher, so a test can raise renderer events with
    // dispatchEvent and reach those who subscribed here.
    Subscription addEventListener(Text type, platform::EventHandler handler) override {
        return events_.addEventListener(std::move(type), std::move(handler));
    }
    bool hasEventListener(std::string_view type) const override { return events_.hasEventListener(type); }
    bool willTrigger(std::string_view type) const override { return events_.willTrigger(type); }
    bool dispatchEvent(const EventPtr& event) override { return events_.dispatchEvent(event); }

    std::vector<std::shared_ptr<ILineItem>> added;
    int loaders = 0;  // shown minus taken down

private:
    // Picks the list by the product's type text, and gives null when the configuration isn't an
    // AvatarConfig, the item, product or type is missing, or the type fits no slot. The first two
    // tests look for a part of the text, torso before hair, while the appearance type must match
    // in full.
    std::shared_ptr<ArrayCollection> slotOf(const std::shared_ptr<ILineItem>& item) const {
        auto config = std::dynamic_pointer_cast<AvatarConfig>(config_);
        // The conditional makes a temporary shared pointer; binding it to a const reference keeps
        // it alive to the end of the method.
        const auto& product = item ? item->product() : nullptr;
        if (!config || !product || !product->type2()) return nullptr;
        const std::string type = product->type2()->val().str();
        if (type.find("TORSO") != std::string::npos) return config->torso();
        if (type.find("HAIR") != std::string::npos) return config->hair();
        if (type == "AVATAR_APPEARANCE") return config->appearanceEffect();
        return nullptr;
    }
    std::shared_ptr<IRenderConfig> config_;
    platform::EventDispatcher events_;
};

// A line-item lookup that finds nothing: every slot of an extracted configuration starts empty.
class EmptyLookup : public AvatarConfigDelegate {
public:
    void extractLineItemsFromSkus(Text, std::shared_ptr<Object>, const Deliveries& deliveries) override {
        // Delivers before returning and makes a new list per slot, so the caller has its empty
        // lists at once and no two slots share one.
        for (const auto& [slot, deliver] : deliveries) deliver(std::make_shared<ArrayCollection>());
    }
    void extractLineItems(Text, const IdLists&, const Deliveries& deliveries) override {
        for (const auto& [slot, deliver] : deliveries) deliver(std::make_shared<ArrayCollection>());
    }
};

// A post-purchase action that notes what the controller asks of it and keeps the responder it
// answers through.
class FakeAction : public IPostPurchaseAction {
public:
    void startRendering() override { ++renders; }
    DisplayObjectPtr getRenderScreen() override { return screen; }
    // Kept in call order, so storing twice shows up as two entries.
    void storeNewAvatar(Text baseUri) override { stored.push_back(baseUri.str()); }
    // Sets just the flag; the screen, the responder and the notes stay readable after disposal.
    void dispose() override { disposed = true; }

    std::shared_ptr<platform::Sprite> screen = std::make_shared<platform::Sprite>();
    // Null until TestController hands the action out. Through it the test plays the action's part
    // and reports success or failure.
    std::shared_ptr<IResponder> responder;
    int renders = 0;
    std::vector<std::string> stored;
    bool disposed = false;
};

// The controller with its configuration step open to the test; the next action it makes is the
// test's when one is given.
class TestController : public ShopAvatarController {
public:
    // Goes straight to the configuration step, so a test can give the shop a configuration without
    // loading one.
    void show(std::shared_ptr<IRenderConfig> config) { setAvatarConfigImpl(std::move(config)); }
    void setUp(std::shared_ptr<IShopConfigurationLoader> loader) { setupShopConfiguration(std::move(loader)); }
    // Used up by one request: handing it out empties this field. For a second request the test has
    // to set it again, or the base class makes its own action.
    std::shared_ptr<FakeAction> nextAction;
    // The renames sent to the store, as "old name -> new name", and the responder of the last.
    std::vector<std::string> renames;
    std::shared_ptr<IResponder> renameAnswer;

protected:
    // Doesn't call the base class, so the request ends here and the rename stays open until the
    // test uses renameAnswer. A second rename adds to renames but overwrites the responder of the
    // first.
    void storeRenamedStyle(const std::shared_ptr<AvatarStyle>& current, const std::shared_ptr<AvatarStyle>& renamed,
                           std::shared_ptr<IResponder> responder) override {
        renames.push_back(current->name().str() + " -> " + renamed->name().str());
        renameAnswer = std::move(responder);
    }
    std::shared_ptr<IPostPurchaseAction> createPostPurchaseAction(
        const std::shared_ptr<IResponder>& responder) override {
        if (!nextAction) return ShopAvatarController::createPostPurchaseAction(responder);
        // Set before the action is handed out, so it can already answer when the controller first
        // uses it.
        nextAction->responder = responder;
        return std::exchange(nextAction, nullptr);
    }
};

// The window with its held requests open to the test.
class TestMediator : public ShopAvatarMediator {
public:
    void preselect(std::shared_ptr<Array> tags) { preselectProductTagsFromActionLink(tags); }
    // The call is virtual and goes through the override below, so the values a test sends are in
    // results as well.
    void answer(const ValueList& values) { purchaseResultImpl(values); }
    using ShopAvatarMediator::directPurchaseConfigLoaded;
    using ShopAvatarMediator::replayHeldRequests;
    using ShopAvatarMediator::showStorageWarning;
    std::vector<ValueList> results;

protected:
    void purchaseResultImpl(const ValueList& values) override {
        // Noted before the base class reacts, so the entry is there whatever that reaction does to
        // the window.
        results.push_back(values);
        ShopAvatarMediator::purchaseResultImpl(values);
    }
};

// The signed-on user 123 (level 3, no VIP, no group), the inventory, a recording bubble manager,
// world and error manager, and the avatar shop "com.kalvo::AvatarShop" with its members as its
// declaration makes them, over a shop service the test answers.
class AvatarShopTest : public shopstest::ShopClientTest {
protected:
    static constexpr std::string_view kShop = contexts::AvatarShop;

    AvatarShopTest() {
        // Set on the class, not on an object, and done before the shop is assembled. The lambda
        // makes a fresh EmptyLookup per call.
        AvatarConfigDelegate::setDefaultFactory([] { return std::make_shared<EmptyLookup>(); });
        registerShopTypeBridges(TypeBridges::of(client.runtime()));
        base->setProfileId(static_cast<uint32_t>(kOwnId));
        base->setVipStatus(VipStatus::NONE);
        base->setLevel(3);
        // The style slot test changes base after this point and expects the shop to see it, so the
        // profile has to keep this object rather than a copy.
        profile->setBaseProfileInfo(base);
        client.context(contexts::World, std::make_shared<RecordingMember<IRoomControllerImpl>>("World", log))
            .context(contexts::BubbleManager, bubbles);
        startInventory();
    }

    // The shop's members in the order of its declaration: the models, the controllers, the window.
    void assemble() {
        client.context(kShop, model, catalogModel, inventoryModel, controller, catalogController, inventoryController,
                       mediator);
    }

    // A male configuration with empty slot lists.
    static std::shared_ptr<AvatarConfigImpl> configuration(const std::shared_ptr<AvatarSex>& sex = AvatarSex::MALE) {
        auto config = std::make_shared<AvatarConfigImpl>();
        config->setSex(sex);
        config->setType(AvatarType::TYPE3);
        // The body runs once per setter, so each slot gets its own list. Were a slot left null,
        // FakeRenderer would note an item for it in added but put it nowhere.
        for (auto setter : {&AvatarConfigImpl::setHead, &AvatarConfigImpl::setHair, &AvatarConfigImpl::setTorso,
                            &AvatarConfigImpl::setTrouser, &AvatarConfigImpl::setFeet, &AvatarConfigImpl::setExtra,
                            &AvatarConfigImpl::setAnimation, &AvatarConfigImpl::setAppearanceEffect})
            ((*config).*setter)(std::make_shared<ArrayCollection>());
        return config;
    }
    // A product of the type with its attributes (texts by name).
    static std::shared_ptr<ProductImpl> product(const char* sku, const char* type,
                                                const std::map<std::string, std::string>& attributes = {}) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        p->setType2(std::make_shared<ProductType2>(Text(type)));
        auto map = makeObject();
        // Values go in as texts, prices included, so a price of 20 is given as "20".
        for (const auto& [name, value] : attributes) map->set(Text(name), Value(Text(value)));
        p->setAttributes(map);
        // The currency comes with the product's tags.
        auto tags = std::make_shared<ArrayCollection>();
        // The key decides, not its value: {"dimesPrice", "0"} still gives virtual:dimes, and a
        // product without that key gets virtual:coins.
        tags->addItem(Value(ProductTagImpl::createProductTagFromString(
            attributes.count("dimesPrice") ? "virtual:dimes" : "virtual:coins")));
        p->setProductTags(tags);
        return p;
    }
    // Replaces the whole set; an empty vector leaves an empty list rather than null.
    void setPrivileges(std::vector<std::string> names) {
        auto list = std::make_shared<ArrayCollection>();
        for (const auto& n : names)
            list->addItem(Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text(n)))));
        profile->setIntrinsicPrivileges(list);
    }
    void joinGroup(int32_t elo) {
        // Built anew and set whole, with a fixed group id, so a second call changes the elo but
        // not the group.
        auto group = std::make_shared<MyGroupMemberInfo>();
        group->setGroupId(Text("g-1"));
        group->setGroupElo(elo);
        profile->setGroupMemberInfo(group);
    }
    // Asks the manager by name, so it turns false once the shop's context is gone, even though the
    // fixture still holds the members.
    bool shopExists() { return manager().contextExists(kShop); }
    // The question shown over the shop window, if any.
    std::shared_ptr<ConfirmInfoLayer> shownQuestion() const {
        // A lambda can't call itself by name, so it goes through a std::function captured by
        // reference and must not outlive this method.
        std::function<std::shared_ptr<ConfirmInfoLayer>(const DisplayObjectPtr&)> find =
            [&](const DisplayObjectPtr& node) -> std::shared_ptr<ConfirmInfoLayer> {
            // A node is tested before its children, and children in index order, so with two
            // questions in the tree the first one met this way is returned. A null node fails both
            // casts and gives null.
            if (auto layer = std::dynamic_pointer_cast<ConfirmInfoLayer>(node)) return layer;
            auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(node);
            for (int i = 0; container && i < container->numChildren(); ++i)
                if (auto layer = find(container->getChildAt(i))) return layer;
            return nullptr;
        };
        return find(mediator->flexView());
    }

    // These initializers run before the constructor's body, which already uses base and bubbles.
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    std::shared_ptr<RecordingBubbles> bubbles = std::make_shared<RecordingBubbles>();

    std::shared_ptr<ShopAvatarProxy> model = std::make_shared<ShopAvatarProxy>();
    std::shared_ptr<ShopCatalogProxy> catalogModel = std::make_shared<ShopCatalogProxy>();
    std::shared_ptr<ShopInventoryProxy> inventoryModel = std::make_shared<ShopInventoryProxy>();
    std::shared_ptr<TestController> controller = std::make_shared<TestController>();
    std::shared_ptr<ShopAvatarCatalogTagSelectionController> catalogController =
        std::make_shared<ShopAvatarCatalogTagSelectionController>();
    std::shared_ptr<ShopAvatarInventoryTagSelectionController> inventoryController =
        std::make_shared<ShopAvatarInventoryTagSelectionController>();
    std::shared_ptr<TestMediator> mediator = std::make_shared<TestMediator>();
    // Not part of assemble(): a test that wants this renderer in the shop has to hand it over
    // itself.
    std::shared_ptr<FakeRenderer> renderer = std::make_shared<FakeRenderer>();
};

}  // namespace kalvo::avatarshoptest
