// The undress panel: one tile per product of what the model wears, the grid's size, removal and
// preview through the controller, the fades, closing beside the panel, and the tile's own look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ClientAppearanceProductImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/avatarShop/controller/UndressMediator.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/avatarShop/view/UndressTileList.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/IShopClients.h"
#include "framework/shop/view/PriceLabel.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Button.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/DeleteButton.h"

namespace kalvo {
namespace {

// Runs an UndressMediator in a real shop context, with a recording controller and a window that
// puts the panel on a test stage. A test dresses the configuration with wear, hands it over with
// start and shows the panel with open; what is worn after start appears once a change is announced
// or updateAvatarConfig is called. Pointer input and stage time then drive the tiles and fades. A
// removal goes in a circle: from the tile through the mediator to the controller, which edits the
// slot list and announces the change, and from there back to the panel's list.
constexpr const char* kShop = contexts::AvatarShop.data();

// The controller as the panel calls it; a removal takes the item out of its slot list and
// announces the change, as the real controller has the renderer do.
class Controller final : public ShopController, public IShopAvatarController {
public:
    Controller() : ShopController(ShopType::AVATAR, nullptr) {}
    std::vector<std::string> calls;
    std::shared_ptr<ShopAvatarProxy> model;

    // Works on the model's configuration, so start must have run before a test takes something
    // off.
    void deleteLineItemFromConfig(int32_t id, std::shared_ptr<IProduct> product) override {
        calls.push_back("delete " + std::to_string(id) + " " + product->sku().str());
        auto config = std::dynamic_pointer_cast<AvatarConfig>(model->avatarConfig());
        // Searches just the torso, animation and effect lists, so a test that takes off hair or
        // shoes has to extend them. After a removal the index steps back, because the next item
        // has moved into the gap. At index 0 the unsigned value wraps round and the loop's
        // increment brings it back to 0.
        for (const auto& list : {config->torso(), config->animation(), config->appearanceEffect()})
            for (std::size_t i = 0; i < list->length(); ++i)
                if (list->getItemAt(i).as<ILineItem>()->id() == id) list->removeItemAt(i--);
        // Announced after the lists are changed, so a listener that reads the configuration no
        // longer finds the item.
        model->dispatcher()->dispatchEvent(
            std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED)));
    }
    void updateProductThemeTags() override { calls.push_back("updateProductThemeTags"); }
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct> p) override {
        calls.push_back("preview " + p->sku().str());
    }
    void stopPreviewAppearanceOrAnimation() override { calls.push_back("stopPreview"); }

    // The members with empty bodies record nothing, so a call to one of them goes unnoticed by
    // these tests.
    void setAvatarConfig(std::shared_ptr<IRenderConfig>) override {}
    void loadAvatarConfigByUri(Text) override {}
    void setAvatarRenderer(std::shared_ptr<IAvatarRenderer>) override {}
    void setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction>) override {}
    void setHasChanges(bool) override {}
    void setIsPurchaseEnabled(bool) override {}
    void setCurrentPurchaseButtonLabel(Text) override {}
    void setSpecialDanceMove(DanceMovePtr) override {}
    void setAvatarStyle(std::shared_ptr<AvatarStyle>, bool) override {}
    void setAvatarSex(std::shared_ptr<AvatarSex>) override {}
    void updateStyleName(Text) override {}
    void loadDefaultAvatarConfig(std::shared_ptr<AvatarSex>) override {}
    void loadNakedAvatarConfig(std::shared_ptr<AvatarSex>) override {}
    void loadSelectedTemplates(TemplatesLoaded) override {}
    void setChangeSex(bool) override {}
    void deleteDirectPurchaseData() override {}
};

// The shop window: its overlay goes onto the test stage.
class Window final : public Mediator, public IShopOverlayClient {
public:
    // Keeps a reference, so the stage must outlive the window; the fixture declares the stage
    // first for that.
    explicit Window(testing::UITestStage& ui) : ui_(ui) {}
    Text getMediatorName() const override { return Text("ShopMediator"); }
    void initialize() override {}
    void dispose() override {}
    void addOverlay(const DisplayObjectPtr& view) override {
        calls.push_back("addOverlay");
        overlay_ = view;
        // The window's overlay area fills the shop.
        if (auto c = std::dynamic_pointer_cast<platform::UIComponent>(view)) {
            // This is the size of the whole stage, so a click at (2, 2) still lands on the canvas,
            // though beside the panel's box.
            c->setWidth(700);
            c->setHeight(500);
        }
        ui_.add(view);
    }
    // The call is recorded even with no overlay up, but after the reset there is nothing left to
    // take off the stage.
    void removeOverlay() override {
        calls.push_back("removeOverlay");
        if (overlay_) ui_.stage().removeChild(overlay_);
        overlay_.reset();
    }
    bool menuHidden() const override { return false; }
    void setMenuHidden(bool) override {}
    void avoidInteractions() override {}
    std::vector<std::string> calls;

private:
    testing::UITestStage& ui_;
    DisplayObjectPtr overlay_;
};

class Undress : public ::testing::Test {
protected:
    Undress() {
        controller->model = model;
        // Gives each slot its own empty list through the setters' member pointers; wear and the
        // controller use the lists without checking for null.
        for (auto setter : {&AvatarConfigImpl::setHead, &AvatarConfigImpl::setHair, &AvatarConfigImpl::setTorso,
                            &AvatarConfigImpl::setTrouser, &AvatarConfigImpl::setFeet, &AvatarConfigImpl::setExtra,
                            &AvatarConfigImpl::setAnimation, &AvatarConfigImpl::setAppearanceEffect})
            ((*config).*setter)(std::make_shared<ArrayCollection>());
        config->setSex(AvatarSex::MALE);
        shop = facade->createContext(Text(kShop), Text(), {}, {window});
        // The controller and model are set by hand, before start registers the mediator.
        undress->setShopController(controller);
        undress->setShopProxy(model);
    }
    ~Undress() override {
        if (shop && shop->initialized()) shop->deleteContext();
    }
    // The type name marks the kind of product, such as "MALE_TORSO"; the slot itself depends on
    // the list passed to wear.
    static std::shared_ptr<IProduct> product(const char* sku, const char* type) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        p->setType2(std::make_shared<ProductType2>(Text(type)));
        return p;
    }
    // An effect is recognised by its class, so it gets no type name.
    static std::shared_ptr<IProduct> effect(const char* sku) {
        auto p = std::make_shared<ClientAppearanceProductImpl>();
        p->setSku(Text(sku));
        return p;
    }
    // Puts the item into the given list without announcing it. The id identifies the tile later,
    // and owned decides whether the tile shows a price.
    static std::shared_ptr<LineItem> wear(const std::shared_ptr<ArrayCollection>& list, int32_t id,
                                          std::shared_ptr<IProduct> product, bool owned = false) {
        auto item = std::make_shared<LineItem>();
        item->setProduct(std::move(product));
        item->itemId()->setId(id);
        item->itemId()->setTag(Text("avatar"));
        item->setInPossession(owned);
        list->addItem(Value(std::static_pointer_cast<Object>(item)));
        return item;
    }
    // The model has its configuration before the mediator is registered, so the first list is
    // built without a change event.
    void start() {
        model->setAvatarConfig(config);
        shop->registerMediator(undress);
    }
    // The validation lays the panel out, so that tiles and coordinates exist afterwards.
    void open() {
        undress->openShopUndressPanel();
        ui.validate();
    }
    AvatarUndressCanvas& canvas() { return *undress->canvas(); }
    // Reads the list's data and not its tiles, so it also works while the panel is hidden.
    std::vector<int32_t> shownIds() {
        std::vector<int32_t> ids;
        for (const Value& v : canvas().inventoryData()->items()) ids.push_back(v.as<ILineItem>()->id());
        return ids;
    }
    // Throws for an index without a tile, so the test fails with the index named instead of using
    // a null pointer.
    UndressItemRenderer& tile(int index) {
        auto r = canvas().tileList()->indexToItemRenderer(index);
        if (!r) throw std::runtime_error("no tile " + std::to_string(index));
        return dynamic_cast<UndressItemRenderer&>(*r);
    }
    // The middle of a tile in stage coordinates.
    platform::Point tileCentre(int index) {
        // Needs an open panel; the result holds until the list changes or is laid out anew.
        auto& t = tile(index);
        return t.localToGlobal({t.width() / 2, t.height() / 2});
    }
    // Runs whole frames until the time is reached, so it may overshoot by part of a frame; checks
    // in the middle of a fade therefore allow a tolerance.
    void runSeconds(double s) {
        const int64_t until = ui.clock().nowMs() + static_cast<int64_t>(s * 1000);
        while (ui.clock().nowMs() < until) ui.runFrames(1);
    }

    // Declared first and thus destroyed last, since the window holds a reference to it.
    testing::UITestStage ui{700, 500};
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade =
        std::make_unique<KalvoFacade>(std::make_shared<testing::MapParameters>(), Value(), 0);
    std::shared_ptr<ShopAvatarProxy> model = std::make_shared<ShopAvatarProxy>();
    std::shared_ptr<Controller> controller = std::make_shared<Controller>();
    std::shared_ptr<Window> window = std::make_shared<Window>(ui);
    std::shared_ptr<UndressMediator> undress = std::make_shared<UndressMediator>();
    std::shared_ptr<AvatarConfigImpl> config = std::make_shared<AvatarConfigImpl>();
    std::shared_ptr<IContextFacade> shop;
};

// The items are put on in mixed order, the effect first, so the expected order can only come from
// the slots.
TEST_F(Undress, OneTilePerProductInSlotOrderWithTheEffectsLast) {
    auto shirt = product("T1", "MALE_TORSO");
    wear(config->appearanceEffect(), 50, effect("FX"));
    wear(config->torso(), 10, shirt);
    wear(config->torso(), 11, shirt);
    wear(config->animation(), 30, product("AN", "AVATAR_ANIMATION"));
    wear(config->hair(), 20, product("H1", "MALE_HAIR"));
    start();
    EXPECT_EQ(undress->getMediatorName(), "UndressMediator");
    EXPECT_TRUE(undress->listNotificationInterests().empty());
    // Hair 20 comes before torso 10, then animation 30 and effect 50. Item 11 has the same shirt
    // as 10 and gets no tile of its own; the first item stands for both.
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{20, 10, 30, 50}));

    // The list follows every announced change, also while the panel is hidden.
    wear(config->torso(), 12, product("T2", "MALE_TORSO"));
    model->dispatcher()->dispatchEvent(std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED)));
    // The new shirt takes its place behind 10 in the torso slot and is not added at the end.
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{20, 10, 12, 30, 50}));
    // Without a configuration the list stays as it was.
    model->setAvatarConfig(nullptr);
    // Five tiles, the same number as before the configuration was taken away.
    EXPECT_EQ(shownIds().size(), 5u);
}

// Tiles are 75 wide and stand three to a column, with at least three columns. Nine tiles fill 3
// columns, 225 wide; the tenth opens a fourth, 300; thirteen need five, 375.
TEST_F(Undress, TheGridIsThreeTilesHighAndAtLeastThreeWide) {
    start();
    open();
    for (auto [count, width] : {std::pair{0, 225.0}, {9, 225.0}, {10, 300.0}, {13, 375.0}}) {
        SCOPED_TRACE(count);
        config->torso()->removeAll();
        // Each product is a new one, as equal products would share a tile and spoil the count.
        for (int i = 0; i < count; ++i)
            wear(config->torso(), i + 1, product(("T" + std::to_string(i)).c_str(), "MALE_TORSO"));
        // The slot list was changed in place with nothing announced, so the refresh is asked for
        // directly.
        undress->updateAvatarConfig();
        EXPECT_EQ(canvas().tileListWidth(), width);
        EXPECT_EQ(canvas().tileList()->columnCount(), static_cast<int>(width / 75));
        // The wanted width and the column count are set at once, but the list's actual width
        // follows with the next validation.
        ui.validate();
        EXPECT_EQ(canvas().tileList()->width(), width);
    }
}

TEST_F(Undress, AClickOnATileTakesTheItemOffAndNothingAboveSeesIt) {
    wear(config->torso(), 10, product("T1", "MALE_TORSO"));
    wear(config->animation(), 30, product("AN", "AVATAR_ANIMATION"));
    start();
    open();
    // Lets the fade-in finish before the pointer is used.
    runSeconds(0.5);
    int seenAbove = 0;
    // Listens on the stage, where a bubbling removal event would arrive if the panel did not stop
    // it.
    auto above = ui.stage().addEventListener(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM),
                                             [&](platform::Event&) { ++seenAbove; });
    int clicksAtList = 0;
    auto list = canvas().tileList()->addEventListener(Text("click"), [&](platform::Event&) { ++clicksAtList; });
    // Taken before the click, because the tile is gone afterwards and the animation's tile moves
    // up to index 0.
    const auto at = tileCentre(0);
    ui.click(at.x, at.y);
    // The theme tags are updated after the removal, so they are worked out from what is still
    // worn.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"delete 10 T1", "updateProductThemeTags"}));
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{30}));
    EXPECT_EQ(seenAbove, 0);
    EXPECT_EQ(clicksAtList, 0);

    // A removal of an item not shown is ignored.
    controller->calls.clear();
    // An item that was never put into the configuration; its event is sent to the canvas directly,
    // as there is no tile to click.
    auto stray = std::make_shared<LineItem>();
    stray->setProduct(product("T9", "MALE_TORSO"));
    canvas().dispatchEvent(
        std::make_shared<InventoryItemEvent>(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM), stray, true, true));
    EXPECT_TRUE(controller->calls.empty());
}

// Tile 0 is the shirt, tile 1 the animation and tile 2 the effect, following the slot order.
TEST_F(Undress, PointingAtAnAnimationOrEffectPreviewsItAndClothesPreviewNothing) {
    wear(config->torso(), 10, product("T1", "MALE_TORSO"));
    wear(config->animation(), 30, product("AN", "AVATAR_ANIMATION"));
    wear(config->appearanceEffect(), 50, effect("FX"));
    start();
    open();
    runSeconds(0.5);
    struct Case {
        int tile;
        std::vector<std::string> calls;
    };
    for (const Case& c :
         {Case{0, {}}, Case{1, {"preview AN", "stopPreview"}}, Case{2, {"preview FX", "stopPreview"}}}) {
        SCOPED_TRACE(c.tile);
        controller->calls.clear();
        const auto at = tileCentre(c.tile);
        ui.moveTo(at.x, at.y);
        // No hover background, no bubble on the way.
        EXPECT_FALSE(tile(c.tile).isMouseOver());
        EXPECT_FALSE(tile(c.tile).bubblePending());
        // Moving off the tile ends the preview, so the calls are compared after this step and come
        // as a pair.
        ui.moveTo(2, 2);
        EXPECT_EQ(controller->calls, c.calls);
    }
}

// The fade is at about half after 0.2 seconds and done by 0.45, in both directions.
TEST_F(Undress, ThePanelFadesInAndAClickBesideItClosesItAfterTheFade) {
    start();
    open();
    EXPECT_EQ(window->calls, (std::vector<std::string>{"addOverlay"}));
    EXPECT_EQ(canvas().alpha(), 0);
    runSeconds(0.2);
    EXPECT_NEAR(canvas().alpha(), 0.5, 0.1);
    runSeconds(0.25);
    EXPECT_EQ(canvas().alpha(), 1);

    // Inside the panel, on neither a tile nor the close button: it stays.
    const auto& box = *canvas().panelBox();
    // Five pixels from the left and bottom edges of the box, clear of the grid and of the close
    // button.
    const auto inside = box.localToGlobal({5, box.height() - 5});
    ui.click(inside.x, inside.y);
    runSeconds(0.5);
    EXPECT_EQ(canvas().alpha(), 1);
    EXPECT_EQ(window->calls.size(), 1u);

    ui.click(2, 2);
    runSeconds(0.2);
    EXPECT_NEAR(canvas().alpha(), 0.5, 0.1);
    // Halfway through the fade the overlay is still up; it is taken off when the fade has ended,
    // or the panel would vanish abruptly.
    EXPECT_EQ(window->calls.size(), 1u);
    runSeconds(0.25);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"addOverlay", "removeOverlay"}));

    // The close button does the same.
    open();
    // The panel was closed before, so this also shows that it can be opened a second time; the
    // fade-in must be over before the click.
    runSeconds(0.5);
    const auto& close = *canvas().closeButton();
    const auto on = close.localToGlobal({close.width() / 2, close.height() / 2});
    ui.click(on.x, on.y);
    runSeconds(0.45);
    // Checks the last entry alone, since the list still holds the calls of the first round.
    EXPECT_EQ(window->calls.back(), "removeOverlay");
}

// Hair has index 0 and is owned, so it shows no price; the shirt at index 1 is only tried on and
// shows one.
TEST_F(Undress, TilesShowAPriceOnlyForItemsTriedOnAndNeverTheirDeleteButton) {
    wear(config->torso(), 10, product("T1", "MALE_TORSO"), false);
    wear(config->hair(), 20, product("H1", "MALE_HAIR"), true);
    start();
    open();
    // Hair comes first.
    EXPECT_FALSE(tile(0).priceLabelPart()->visible());
    EXPECT_TRUE(tile(1).priceLabelPart()->visible());
    for (int i : {0, 1}) {
        EXPECT_FALSE(tile(i).deleteButtonPart()->visible());
        EXPECT_TRUE(tile(i).linesPart());
    }
}

TEST_F(Undress, EmptyCellsShowTheGradientCell) {
    start();
    open();
    // While the panel fades in, its pixels are blended with what lies behind, so colours can be
    // read only after the fade.
    runSeconds(0.5);
    const auto& list = *canvas().tileList();
    // Nothing is worn, so the whole grid is empty cells. 37 is about the middle of a 75 pixel
    // cell, and 2 and 72 lie just inside its upper and lower edges, where the grey is darkest and
    // lightest.
    const auto top = list.localToGlobal({37, 2});
    const auto bottom = list.localToGlobal({37, 72});
    // The same spot one column and one row further on: an equal colour shows that the gradient
    // starts again in each cell instead of running down the whole grid.
    const auto nextRow = list.localToGlobal({37 + 75, 75 + 2});
    EXPECT_EQ(ui.pixel(static_cast<int>(top.x), static_cast<int>(top.y)), 0xCDCDCDu);
    EXPECT_EQ(ui.pixel(static_cast<int>(bottom.x), static_cast<int>(bottom.y)), 0xFEFEFEu);
    EXPECT_EQ(ui.pixel(static_cast<int>(nextRow.x), static_cast<int>(nextRow.y)),
              ui.pixel(static_cast<int>(top.x), static_cast<int>(top.y)));
}

}  // namespace
}  // namespace kalvo
