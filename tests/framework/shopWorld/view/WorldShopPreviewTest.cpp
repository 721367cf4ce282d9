#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "core/user/UserHost.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shopWorld/controller/ShopHomeValueMediator.h"
#include "framework/shopWorld/controller/ShopWorldPreviewMediator.h"
#include "framework/shopWorld/view/InteractivePreview.h"
#include "framework/shopWorld/view/PetPreview.h"
#include "framework/shopWorld/view/RoomScenePreviewComponent.h"
#include "framework/shopWorld/view/WorldObjectComponentPreview.h"
#include "framework/shopWorld/view/WorldPreviewCanvas.h"
#include "module/world2/hlo/happyHour/HappyHourController.h"
#include "module/world2/hlo/happyHour/HappyHourImpl.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/controls/HomeValueComponent.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/UserroomDefaultPic120.h"

namespace kalvo::testing {
namespace {

class TestBubble : public platform::Sprite, public IBubble {
public:
    explicit TestBubble(Value content) : content_(std::move(content)) {}
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return false; }
    void setCloseable(bool) override {}
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    void dispose() override {}

private:
    Value content_;
};

class RecordingBubbles : public ControllerMediator, public Recording<IBubbleManager> {
public:
    Text getMediatorName() const override { return Text("RecordingBubbles"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr, Text position, Value content, Value, bool,
                                          std::shared_ptr<Array>, bool, std::shared_ptr<IProduct>) override {
        shown.push_back(content.asText().str() + " @" + position.str());
        return std::make_shared<TestBubble>(content);
    }
    void removeBubble(std::shared_ptr<IBubble>) override { ++removed; }
    std::vector<std::string> shown;
    int removed = 0;
};

class TestUser : public Recording<IUserData> {
public:
    bool hasPrivilege(Text privilege) override {
        return std::find(privileges.begin(), privileges.end(), privilege.str()) != privileges.end();
    }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    int32_t profileId() override { return 123; }
    std::vector<std::string> privileges;
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// The profile cache: the own base profile, or pending while `pending` is set.
class TestProfiles : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("TestProfiles"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t profileId, bool, bool) override {
        if (pending) throw ItemPendingError(pendingState);
        return profileId == 123 ? base : nullptr;
    }
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    bool pending = false;
    std::shared_ptr<PendingState> pendingState = std::make_shared<PendingState>();
};

// Packages a product as the inventory does: not owned, with a fresh negative id.
class TestInventory : public ControllerMediator, public Recording<IInventory> {
public:
    Text getMediatorName() const override { return Text("TestInventory"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IInventory::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<ILineItem> packageLineItem(std::shared_ptr<IProduct> product) override {
        auto item = std::make_shared<LineItem>();
        item->setId(--lastId);
        item->setProduct(std::move(product));
        return item;
    }
    int32_t lastId = 0;
};

std::shared_ptr<ProductImpl> productOf(const char* type, std::vector<std::pair<const char*, const char*>> attributes,
                                       const char* sku = "p1") {
    auto p = std::make_shared<ProductImpl>();
    p->setSku(Text(sku));
    if (type) p->setType2(std::make_shared<ProductType2>(Text(type)));
    auto map = std::make_shared<Object>();
    for (const auto& [k, v] : attributes) map->set(Text(k), Value(Text(v)));
    p->setAttributes(map);
    return p;
}

std::shared_ptr<LineItem> itemOf(std::shared_ptr<IProduct> product, bool owned = false, int32_t id = -1) {
    auto item = std::make_shared<LineItem>();
    item->setId(id);
    item->setProduct(std::move(product));
    item->setInPossession(owned);
    return item;
}

// Answers what the previews ask from the test's contexts, as the preview mediator answers from its own.
class ContextsPreviewHost : public IShopPreviewHost {
public:
    std::shared_ptr<IUserData> ownUser() const override {
        auto users = Contexts::available<IUserHost>(contexts::User);
        return users ? users->authUser() : nullptr;
    }
    std::optional<IProfileHost::Stub> profiles() const override {
        return Contexts::available<IProfileHost>(contexts::ProfileManager);
    }
    std::optional<IBubbleManager::Stub> bubbleManager() const override {
        return Contexts::available<IBubbleManager>(contexts::BubbleManager);
    }
    std::optional<IHLOUtil::Stub> hloUtil() const override { return Contexts::available<IHLOUtil>(contexts::HLOUtil); }
    std::optional<IHLONeedsPool::Stub> hloNeedsPool() const override {
        return Contexts::available<IHLONeedsPool>(contexts::HLONeedsPool);
    }
    std::optional<IRoomObjectPreviewer::Stub> roomObjectPreviewer() const override {
        return Contexts::available<IRoomObjectPreviewer>(contexts::World);
    }

private:
};

// The signed-on user (profile 123, level 12, group rating 40, no VIP status), the profile cache,
// the bubble manager and the inventory on the window stage.
class WorldShopPreviewTest : public WindowTest {
protected:
    WorldShopPreviewTest() {
        profiles->base->setLevel(12);
        profiles->base->setVipStatus(std::make_shared<VipStatus>(Text("NONE")));
        auto group = std::make_shared<MyGroupMemberInfo>();
        group->setGroupElo(40);
        user->own->setGroupMemberInfo(group);
        users->setAuthUser(user);
        client.context(contexts::User, users);
        client.context(contexts::ProfileManager, profiles);
        client.context(contexts::BubbleManager, bubbles);
        client.context(contexts::Inventory, inventory);
    }

    std::shared_ptr<TestUser> user = std::make_shared<TestUser>();
    std::shared_ptr<UserHost> users = std::make_shared<UserHost>();
    std::shared_ptr<TestProfiles> profiles = std::make_shared<TestProfiles>();
    std::shared_ptr<RecordingBubbles> bubbles = std::make_shared<RecordingBubbles>();
    std::shared_ptr<TestInventory> inventory = std::make_shared<TestInventory>();
    // Previews built here, as the preview mediator hands them its answers.
    std::shared_ptr<ContextsPreviewHost> host = std::make_shared<ContextsPreviewHost>();
    template <class Preview>
    std::shared_ptr<Preview> hosted(std::shared_ptr<Preview> preview) {
        preview->setHost(host);
        return preview;
    }
};

// Every preview applies the same three restrictions in the same order; an owned item is never
// restricted, and a user with EDIT_OBJECTS buys restricted products but still reads why.
TEST_F(WorldShopPreviewTest, RestrictionsRefuseWhatTheUserMayNotBuy) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> attributes;
        const char* vipStatus = "NONE";
        bool owned = false;
        std::vector<std::string> privileges = {};
        bool enabled;
        const char* bubble;
    } const cases[] = {
        {"VIP only without VIP status", {{"isVip", "Yes"}}, "NONE", false, {}, false, "Only available for VIPs"},
        {"VIP only, hidden VIP status",
         {{"isVip", "true"}, {"title", "Sofa"}},
         "HIDDEN",
         false,
         {},
         true,
         "<b>Sofa</b>"},
        {"not VIP only", {{"isVip", "no"}}, "NONE", false, {}, true, ""},
        {"required level equal", {{"reqLevel", "12"}, {"description", "soft"}}, "NONE", false, {}, true, "soft"},
        {"required level one above", {{"reqLevel", "13"}}, "NONE", false, {}, false, "Only available from Level 13"},
        {"level is checked after VIP",
         {{"isVip", "1"}, {"reqLevel", "13"}},
         "NONE",
         false,
         {},
         false,
         "Only available for VIPs"},
        {"group rating above",
         {{"reqElo", "41"}},
         "NONE",
         false,
         {},
         false,
         "Your group rating needs to be higher than 41."},
        {"group rating equal", {{"reqElo", "40"}}, "NONE", false, {}, true, ""},
        {"no number counts as 0", {{"reqLevel", "high"}}, "NONE", false, {}, true, ""},
        {"editor buys but reads why",
         {{"reqLevel", "99"}},
         "NONE",
         false,
         {"EDIT_OBJECTS"},
         true,
         "Only available from Level 99"},
        {"owned never restricted",
         {{"isVip", "yes"}, {"title", "Sofa"}, {"description", "soft"}},
         "NONE",
         true,
         {},
         true,
         "<b>Sofa</b><br />soft"},
    };
    for (const auto& c : cases) {
        profiles->base->setVipStatus(std::make_shared<VipStatus>(Text(c.vipStatus)));
        user->privileges = c.privileges;
        auto item = itemOf(productOf("ROOM", c.attributes), c.owned, c.owned ? 7 : -1);
        // The room template and the pet preview refuse at once, before any roll-over.
        auto room = hosted(std::make_shared<RoomScenePreviewComponent>());
        room->setLineItem(item);
        EXPECT_EQ(room->isPurchaseEnabled(), c.enabled) << c.name << " (room template)";
        auto pet = hosted(std::make_shared<PetPreview>());
        pet->setLineItem(itemOf(productOf("PET", c.attributes)));
        if (!c.owned) {
            EXPECT_EQ(pet->isPurchaseEnabled(), c.enabled) << c.name << " (pet)";
        }
        EXPECT_EQ(room->getBubbleText().str(), c.bubble) << c.name;
        EXPECT_EQ(room->isPurchaseEnabled(), c.enabled) << c.name << " after the bubble text";
    }
}

// While the own profile is still on its way nothing waits for it: an item counts as
// unrestricted, and the restriction already found stays.
TEST_F(WorldShopPreviewTest, APendingOwnProfileLeavesTheRestrictionAsItWas) {
    auto room = hosted(std::make_shared<RoomScenePreviewComponent>());
    room->setLineItem(itemOf(productOf("ROOM", {{"isVip", "yes"}})));
    ASSERT_FALSE(room->isPurchaseEnabled());
    profiles->pending = true;
    room->setLineItem(itemOf(productOf("ROOM", {{"isVip", "yes"}})));
    EXPECT_FALSE(room->isPurchaseEnabled());
    EXPECT_EQ(room->getBubbleText().str(), "");
    EXPECT_TRUE(room->isPurchaseEnabled());
}

// The bubble of a room template shows over the picture's corner, on roll-over only, with the
// restriction or the description.
TEST_F(WorldShopPreviewTest, RoomTemplateBubbleShowsOnRollOver) {
    auto room = hosted(std::make_shared<RoomScenePreviewComponent>());
    room->setLineItem(itemOf(productOf("ROOM", {{"reqLevel", "30"}})));
    layer->addChild(room);
    ui.runFrames(1);
    EXPECT_TRUE(bubbles->shown.empty());
    room->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER)));
    EXPECT_EQ(bubbles->shown, std::vector<std::string>{"Only available from Level 30 @bubbleRightBottom"});
    auto empty = hosted(std::make_shared<RoomScenePreviewComponent>());
    empty->setLineItem(itemOf(productOf("ROOM", {})));
    layer->addChild(empty);
    ui.runFrames(1);
    empty->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER)));
    EXPECT_EQ(bubbles->shown.size(), 1u) << "a template without title and description shows no bubble";
}

// The object preview never enlarges: at most the width, and half the height from the catalogue or
// all of it from the owned items; it centres on the origin's heavier side and keeps the origin
// 120 (catalogue) or 50 (owned items) above the bottom. A 300 x 400 preview.
TEST(WorldObjectComponentPreviewTest, PlacementScalesCentresAndKeepsTheOriginAboveTheBottom) {
    struct Case {
        const char* name;
        Rectangle b;
        bool inventory;
        double scale, x, y;
    } const cases[] = {
        {"10 left and 50 right of the origin", {-10, -80, 60, 80}, false, 1, 130, 240},
        {"50 left and 10 right", {-50, -20, 60, 20}, false, 1, 170, 210},
        {"wider than the preview", {-300, -100, 600, 100}, false, 0.5, 150, 250},
        {"taller than half, catalogue", {-50, -400, 100, 400}, false, 0.5, 150, 280},
        {"as tall, owned items", {-50, -400, 100, 400}, true, 1, 150, 350},
        {"taller than all, owned items", {-50, -800, 100, 800}, true, 0.5, 150, 350},
        {"below the origin, catalogue", {-10, 0, 20, 300}, false, 200.0 / 300, 150, 50},
        {"origin low, owned items", {-10, -10, 20, 10}, true, 1, 150, 205},
    };
    for (const auto& c : cases) {
        const auto p = WorldObjectComponentPreview::place(c.b, 300, 400, c.inventory);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.name;
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.name;
    }
    // Content 10 left and 50 right of the origin, scaled by s: the origin 20·s left of the centre.
    const auto half = WorldObjectComponentPreview::place({-10, -40, 60, 40}, 30, 400, false);
    EXPECT_DOUBLE_EQ(half.scale, 0.5);
    EXPECT_DOUBLE_EQ(half.x, 15 - 20 * 0.5);
}

// A product whose implementation has no facings is of the old format: the preview says so in red
// and the product cannot be bought from it.
TEST_F(WorldShopPreviewTest, AnOldFormatProductShowsTheWarningAndCannotBeBought) {
    auto reference = std::make_shared<ObjectRefImpl>(Text("object:/Products/Old"));
    reference->writeData(Value(std::static_pointer_cast<Object>(std::make_shared<World2ObjectComponentImpl>())));
    auto product = productOf("FURNITURE", {{"title", "Old"}});
    product->setProductImpl(reference);
    auto preview = hosted(std::make_shared<WorldObjectComponentPreview>());
    preview->setLineItem(itemOf(product));
    layer->addChild(preview);
    ui.runFrames(1);
    ASSERT_TRUE(preview->legacyWarning());
    EXPECT_EQ(preview->legacyWarning()->parentRaw(), preview.get());
    EXPECT_EQ(preview->legacyWarning()->text().str(), "This object cannot be shown here.");
    EXPECT_EQ(preview->legacyWarning()->getStyle(Text("color")).asNumber(), 0xFF0000);
    EXPECT_FALSE(preview->objectContainer());
    EXPECT_FALSE(preview->isPurchaseEnabled());
    // Another item takes the warning away.
    preview->setLineItem(itemOf(productOf("FURNITURE", {})));
    EXPECT_FALSE(preview->legacyWarning());
}

// The world's happy hours as the home value display asks for them.
class TestHappyHours : public ControllerMediator, public Recording<IHappyHours> {
public:
    Text getMediatorName() const override { return Text("TestHappyHours"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHappyHours::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<HappyHourImpl> getHappyHour(Text kind) override {
        asked.push_back(kind.str());
        return hour;
    }
    std::vector<std::string> asked;
    std::shared_ptr<HappyHourImpl> hour = std::make_shared<HappyHourImpl>(0, 1e15, 2);
};

// The home value display shows the world's "homevalue" happy hour as it is when the display opens.
TEST_F(WorldShopPreviewTest, TheHomeValueDisplayShowsTheHomeValueHappyHour) {
    registerHappyHourTypeBridges(TypeBridges::of(ui.runtime()));
    auto hours = std::make_shared<TestHappyHours>();
    client.context(contexts::HappyHour, hours);
    auto display = std::make_shared<ShopHomeValueMediator>();
    display->setPanel(display->UIClass()());
    client.facade().createContext(Text("com.kalvo::TestHomeValue"), Text(), {}, {display});
    auto panel = std::dynamic_pointer_cast<HomeValueComponent>(display->panel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(hours->asked, std::vector<std::string>{"homevalue"});
    EXPECT_EQ(panel->happyHour().get(), static_cast<const IHappyHourFactor*>(hours->hour.get()));
}

// The shop preview in a shop context: its panel on the stage, the shop's model and controller.
class ShopWorldPreviewMediatorTest : public WorldShopPreviewTest {
protected:
    ShopWorldPreviewMediatorTest() {
        model->setResourceBundle(Text("shopRoom"));
        model->setInitializationCompleted(true);
        controller->shopProxy = model;
        preview->shopController = controller;
        preview->shopProxy = model;
        preview->setPanel(preview->UIClass()());
        layer->addChild(preview->panel());
        preview->panel()->setWidth(300);
        preview->panel()->setHeight(400);
        client.facade().createContext(Text("com.kalvo::TestShop"), Text(), {model}, {controller, preview});
        ui.runFrames(1);
    }
    // The catalogue's choice of one product, as the shop controller makes it.
    void choose(const std::shared_ptr<IProduct>& product) {
        model->selectedProducts()->removeAll();
        model->selectedProducts()->addItem(Value(std::dynamic_pointer_cast<Object>(product)));
    }

    std::shared_ptr<ShopProxy> model = std::make_shared<ShopProxy>();
    std::shared_ptr<ShopController> controller = std::make_shared<ShopController>(ShopType::FURNITURE, nullptr);
    std::shared_ptr<ShopWorldPreviewMediator> preview = std::make_shared<ShopWorldPreviewMediator>();
};

// A catalogue choice becomes a new, not owned line item that the shop gets too, shown by the
// component of its type: a room template by its picture, a background not at all, a pet by its
// picture, an interactive object or a boost product by the interactive preview, anything else
// by the object preview.
TEST_F(ShopWorldPreviewMediatorTest, ComponentFollowsTheProductType) {
    struct Case {
        const char* type;
        const char* promotionName;
        const std::type_info* component;  // null: none
    } const cases[] = {
        {"ROOM", "boost", &typeid(RoomScenePreviewComponent)},
        {"BACKGROUND", nullptr, nullptr},
        {"PET", "boost", &typeid(PetPreview)},
        {"INTERACTIVE", nullptr, &typeid(InteractivePreview)},
        {"FURNITURE", "sale,boost", &typeid(InteractivePreview)},
        {"FURNITURE", "boost", &typeid(InteractivePreview)},
        {"FURNITURE", "sale, boost", &typeid(WorldObjectComponentPreview)},
        {"FURNITURE", "booster", &typeid(WorldObjectComponentPreview)},
        {"FURNITURE", "", &typeid(WorldObjectComponentPreview)},
        {nullptr, nullptr, &typeid(WorldObjectComponentPreview)},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::vector<std::pair<const char*, const char*>> attributes = {{"title", "Thing"}};
        if (c.promotionName) attributes.push_back({"promotionName", c.promotionName});
        auto product = productOf(c.type, attributes, ("p" + std::to_string(++n)).c_str());
        choose(product);
        const std::string name = std::string(c.type ? c.type : "none") + " " + (c.promotionName ? c.promotionName : "");
        const auto& item = preview->currentLineItem();
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->product(), product) << name;
        EXPECT_LT(item->id(), 0) << name;
        EXPECT_FALSE(item->inPossession()) << name;
        EXPECT_EQ(model->currentLineItem(), item) << name;
        EXPECT_EQ(preview->currentProductName().str(), "Thing") << name;
        EXPECT_EQ(model->currentPurchaseButtonLabel().str(), "Build Room") << name;
        const auto& shown = preview->currentPreview();
        if (!c.component) {
            EXPECT_FALSE(shown) << name;
            EXPECT_EQ(preview->preview()->main()->numChildren(), 0) << name;
            EXPECT_FALSE(model->purchaseAllowed()) << "a background can never be bought here";
            continue;
        }
        ASSERT_TRUE(shown) << name;
        EXPECT_EQ(typeid(*shown), *c.component) << name;
        EXPECT_EQ(preview->preview()->main()->numChildren(), 1) << name;
    }
}

TEST_F(ShopWorldPreviewMediatorTest, TheRoomTemplatePictureIsItsPreviewOrTheDefaultRoom) {
    auto product = productOf("ROOM", {{"title", "Loft"}}, "ROOM_LOFT");
    choose(product);
    auto room = std::dynamic_pointer_cast<RoomScenePreviewComponent>(preview->currentPreview());
    ASSERT_TRUE(room && room->picture());
    // Bought without waiting for the picture.
    EXPECT_TRUE(model->purchaseAllowed());
    EXPECT_TRUE(room->picture()->source().asObject()) << "the repository loader of the template's picture";
    EXPECT_EQ(room->picture()->parentRaw(), room.get());
    auto broken = room->picture()->getStyle(Text("brokenImageSkin")).as<platform::ClassObject>();
    ASSERT_TRUE(broken);
    EXPECT_EQ(&broken->describedClass(), &UserroomDefaultPic120::classInfoStatic());
}

// Only the first selected product is previewed, and a change that keeps it first changes
// nothing; the loading stage view keeps the purchase off whatever the component says.
TEST_F(ShopWorldPreviewMediatorTest, SelectionAndLoadingStageViewDecideThePurchase) {
    auto first = productOf("ROOM", {{"title", "A"}}, "a");
    choose(first);
    const auto item = preview->currentLineItem();
    model->selectedProducts()->addItem(Value(std::static_pointer_cast<Object>(productOf("ROOM", {}, "b"))));
    EXPECT_EQ(preview->currentLineItem(), item);
    EXPECT_TRUE(model->purchaseAllowed());
    preview->setIsLoadingStageView(true);
    EXPECT_FALSE(model->purchaseAllowed());
    preview->setIsLoadingStageView(false);
    EXPECT_TRUE(model->purchaseAllowed());
    // A VIP-only template is refused at once.
    choose(productOf("ROOM", {{"isVip", "yes"}}, "vip"));
    EXPECT_FALSE(model->purchaseAllowed());
    // Cleared: no name, no component.
    preview->resetLineItem();
    EXPECT_FALSE(preview->currentLineItem());
    EXPECT_FALSE(preview->currentPreview());
    EXPECT_EQ(preview->currentProductName().str(), "");
    EXPECT_EQ(preview->preview()->productNameField()->text().str(), "");
}

// The preview the mediator shows asks the mediator for what it needs: its bubble comes from the
// client's manager and leaves through it.
TEST_F(ShopWorldPreviewMediatorTest, TheShownPreviewsBubbleComesAndGoesThroughTheClientsManager) {
    choose(productOf("ROOM", {{"reqLevel", "30"}}, "high"));
    auto room = preview->currentPreview();
    ASSERT_TRUE(room);
    ui.runFrames(1);
    room->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER)));
    EXPECT_EQ(bubbles->shown, std::vector<std::string>{"Only available from Level 30 @bubbleRightBottom"});
    room->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT)));
    EXPECT_EQ(bubbles->removed, 1);
}

}  // namespace
}  // namespace kalvo::testing
