/*
 * Drives shop widgets on a test stage in one cycle: set data or properties, run ui.validate() so
 * that the layout catches up, then read back text, sizes, pixels or events. The tile tests hand
 * products to a tile list and read the skus back out of its renderers, so they see what is shown
 * and not what was given. The press test starts from a point on the stage and ends at the shop
 * event heard on the browser. The label and dot tests check the formatted text and the room it
 * takes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/PriceLabel.h"
#include "framework/shop/view/ShopBrowsers.h"
#include "framework/shop/view/ShopItemRenderers.h"
#include "framework/shop/view/ShopProductsTile.h"
#include "platform/value/ArrayCollection.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/CounterDot.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Makes a product with a sku to recognise it by and a price, which is held as text in the
// attributes object and not as a number.
std::shared_ptr<ProductImpl> product(const std::string& sku) {
    auto p = std::make_shared<ProductImpl>();
    p->setSku(Text(sku));
    auto attributes = makeObject();
    attributes->set(Text("price"), Value(Text("10")));
    p->setAttributes(attributes);
    return p;
}

// Reads the skus in tile order from the renderers' own data, so a reused tile still holding its
// old product gives a wrong entry. The casts are used unchecked: the tiles must be list item
// renderers and their data products.
std::vector<std::string> tileSkus(const ShopProductsTile& tiles) {
    std::vector<std::string> skus;
    for (int i = 0; i < tiles.tileCount(); ++i) {
        auto* renderer = dynamic_cast<IListItemRenderer*>(tiles.tileAt(i).get());
        skus.push_back(std::dynamic_pointer_cast<IProduct>(renderer->data().asObject())->sku().str());
    }
    return skus;
}

TEST(ShopProductsTileTest, TilesFollowTheirListInOrderAndAreReused) {
    UITestStage ui(600, 400);
    auto tiles = ui.add(std::make_shared<ShopProductsTile>());
    tiles->setScrollBarsEnabled(false);
    tiles->setColumnCount(3);
    tiles->setStyle(Text("verticalGap"), Value(0.0));
    auto items = std::make_shared<ArrayCollection>();
    for (const char* sku : {"a", "b", "c", "d"}) items->addItem(Value(std::static_pointer_cast<Object>(product(sku))));
    tiles->setItemList(items);
    ui.validate();
    EXPECT_EQ(tileSkus(*tiles), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Without scroll bars every row is in view: two rows of tile height and gap.
    EXPECT_DOUBLE_EQ(tiles->rowHeight(), ShopItemRenderers::TILE_HEIGHT);

    // Taking one row out and adding one keeps the count at four while the remaining products move
    // up a place: "b" goes from the second tile to the first.
    items->removeItemAt(0);
    items->addItem(Value(std::static_pointer_cast<Object>(product("e"))));
    ui.validate();
    EXPECT_EQ(tileSkus(*tiles), (std::vector<std::string>{"b", "c", "d", "e"}));
    // The four tiles made first show the new rows: none was made for them.
    EXPECT_EQ(tiles->rendererCount(), 4);

    // A gap style widens the cells.
    tiles->setStyle(Text("horizontalGap"), Value(10.0));
    // The width is read after a new properties pass, in which the gap of 10 is added to the tile
    // width.
    tiles->invalidateProperties();
    ui.validate();
    EXPECT_DOUBLE_EQ(tiles->columnWidth(), ShopItemRenderers::TILE_WIDTH + 10);
}

TEST(ShopProductsTileTest, APressOnAPlainTileAnnouncesItsProductToTheBrowser) {
    UITestStage ui(600, 400);
    auto browser = ui.add(std::make_shared<CatalogBrowser>());
    browser->setWidth(500);
    browser->setHeight(300);
    ui.validate();
    auto items = std::make_shared<ArrayCollection>();
    items->addItem(Value(std::static_pointer_cast<Object>(product("lamp"))));
    browser->tileList()->setItemList(items);
    ui.validate();
    Value pressed;
    auto sub = browser->addEventListener(Text(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN), [&pressed](platform::Event& e) {
        // The cast is unchecked, so the listener relies on this event type being carried by a
        // ShopItemEvent.
        pressed = static_cast<ShopItemEvent&>(e).product;
    });
    auto tile = browser->tileList()->tileAt(0);
    ASSERT_TRUE(tile);
    // The tile's centre in its own coordinates, turned into stage coordinates because the press is
    // made on the stage.
    const auto at = tile->localToGlobal({ShopItemRenderers::TILE_WIDTH / 2, ShopItemRenderers::TILE_HEIGHT / 2});
    ui.press(at.x, at.y);
    ASSERT_TRUE(pressed.isObject());
    EXPECT_EQ(std::dynamic_pointer_cast<IProduct>(pressed.asObject())->sku(), "lamp");
}

TEST(PriceLabelTest, ShowsThePriceInItsCurrencyOrFree) {
    UITestStage ui;
    struct Case {
        const char* currency;
        int32_t price;
        bool free;
        const char* text;
    } cases[] = {
        {"COINS", 120, false, "120 Coins"},
        {"DIMES", 5, false, "5 Dimes"},
        {"GROUP_COINS", 3, false, "3 Group coins"},
        {"COINS", 0, true, "Free"},
    };
    for (const Case& c : cases) {
        auto price = std::make_shared<ProductPrice>();
        price->setPrice(c.price);
        price->setIsFree(c.free);
        price->setCurrency(std::make_shared<ProductCurrency>(Text(c.currency)));
        auto label = ui.add(std::make_shared<PriceLabel>());
        label->setProductPrice(price);
        ui.validate();
        EXPECT_EQ(label->text(), c.text);
        EXPECT_GT(label->measuredWidth(), 0);
    }
    // No price: nothing shown and no room taken.
    auto empty = ui.add(std::make_shared<PriceLabel>());
    empty->setProductPrice(nullptr);
    ui.validate();
    EXPECT_EQ(empty->measuredWidth(), 0);
}

TEST(CounterDotTest, ShowsTheCountWithItsSuffixInTheSizeGiven) {
    UITestStage ui;
    auto dot = ui.add(std::make_shared<CounterDot>());
    dot->setCount(99);
    dot->setCountSuffix(Text("+"));
    dot->setSize(22, 22);
    ui.validate();
    EXPECT_EQ(dot->textField()->text(), "99+");
    EXPECT_DOUBLE_EQ(dot->width(), 22);
    // The dot fills its size in its own colour, the narrow count in the middle.
    dot->setCount(1);
    dot->setCountSuffix(Text(""));
    dot->setX(100);
    dot->setY(100);
    ui.validate();
    EXPECT_EQ(dot->textField()->text(), "1");
    // The dot spans 100 to 122 on both axes. The point (104, 111) lies 4 pixels in from the left
    // at mid-height, clear of the digit, while the corner (100, 100) lies outside the painted
    // shape.
    EXPECT_EQ(ui.pixel(104, 111), CounterDot::DOT_COLOR);
    EXPECT_EQ(ui.pixel(100, 100), UITestStage::kStageColor);
}

}  // namespace
}  // namespace kalvo
