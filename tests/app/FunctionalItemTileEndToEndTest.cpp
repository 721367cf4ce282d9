#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "module/world2/hlo/HloServices.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryMediator.h"
#include "module/world2/hlo/view/FunctionalItemInventoryWindow.h"
#include "platform/display/BitmapData.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/world/PromotionPictures.h"
#include "support/world/services/FunctionalItemShop.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

constexpr const char* kPool = contexts::HLONeedsPool.data();
constexpr const char* kCache = contexts::HLOFIProductCache.data();
constexpr const char* kInventory = contexts::FunctionalItemInventory.data();
constexpr const char* kRoom = "0-7-0";

// The whole client over the test world's "ShopService": two functional items, "A" (needs two
// water, gives two seeds; a VIP, limited and unique product) and "B" (needs help), the water and
// seed items, one water held; the promotion pictures in the client's resource folder.
class FunctionalItemTileEndToEndTest : public ::testing::Test {
protected:
    FunctionalItemTileEndToEndTest() {
        auto& items = small.functionalItemShop();
        items.setDescriptor("A", {{"water", 2}}, {{"server.inputs", "8"}, {"server.reward1", "fi:seed:2"}});
        items.setDescriptor("B", {{"help", 3}}, {{"server.inputs", "1"}});
        items.addProduct({.sku = "A",
                          .tags = {"type:hlo"},
                          .attributes = {{"client.textFloor", "Water it{0} now"}, {"isVip", "yes"}, {"isUnique", "1"}},
                          .limit = 10,
                          .sold = 3});
        items.addProduct({.sku = "B", .tags = {"type:hlo"}});
        items.addProduct({.sku = "water", .tags = {"type:fi"}});
        items.addProduct({.sku = "seed", .tags = {"type:fi"}});
        items.setCount("water", 1);
        testing::PromotionPictures::serve(world, "/client/resourceBase/");
    }

    // The functional items' contexts, loaded as their first use loads them.
    void loadContexts(WorldClient& client) {
        int ready = 0;
        client.in([&] {
            for (const char* name : {kPool, kCache, kInventory})
                hlo::onContext(name, [&](const std::shared_ptr<CallProxy>&) { ++ready; });
        });
        ASSERT_TRUE(client.settle([&] { return ready == 3; })) << "the functional items' contexts never loaded";
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

// One descriptor request for both items, both stored before the waiting readers run in their order,
// then one product request (the asked items, then what they need and give); hovering a tile shows the enable bubble 300
// ms later with the needs, the gives, the headline and the promotion pictures, the counts loaded once.
TEST_F(FunctionalItemTileEndToEndTest, ATilesBubbleComesFromThePoolTheCachesAndTheInventory) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    loadContexts(client);
    auto& items = small.functionalItemShop();

    std::vector<std::string> woken;
    client.in([&] {
        auto pool = Contexts::available(kPool)->as<IHLONeedsPool>();
        for (const char* sku : {"A", "B"}) {
            try {
                pool.getHLObjectDescriptor(Text(sku));
                ADD_FAILURE() << sku << " is there before it was loaded";
            } catch (ItemPendingError& pending) {
                pending.addResponder(makeResponder([&woken, sku, pool](const Value&) mutable {
                    // Each reader finds both descriptors stored.
                    const bool both = pool.getHLObjectDescriptor(Text("A")) && pool.getHLObjectDescriptor(Text("B"));
                    woken.push_back(std::string(sku) + (both ? " both" : " alone"));
                }));
            }
        }
        auto skus = std::make_shared<Array>();
        for (const char* sku : {"A", "B"}) skus->push(Value(Text(sku)));
        pool.loadHLObjectDescriptors(skus, Text(kRoom));
    });
    ASSERT_TRUE(client.settle([&] { return woken.size() == 2 && items.productRequests().size() == 1; }))
        << woken.size() << " readers woken, " << items.productRequests().size() << " product requests";
    EXPECT_EQ(items.descriptorRequests(), (std::vector<std::vector<std::string>>{{"A", "B"}}));
    EXPECT_EQ(woken, (std::vector<std::string>{"A both", "B both"}));
    EXPECT_EQ(items.productRequests()[0], (std::vector<std::string>{"A", "B", "water", "seed", "help"}));
    client.in([&] {
        auto list = Contexts::available(kInventory)
                        ->as<IFunctionalItemInventoryController>()
                        .getFunctionalItemSkusByIsrn(Text(kRoom));
        std::vector<std::string> skus;
        for (const Value& v : list ? list->items() : ValueList()) skus.push_back(platform::coerceText(v).str());
        EXPECT_EQ(skus, (std::vector<std::string>{"seed", "water"})) << "the room's items, sorted";
    });

    // The product as the cache holds it, once its request is answered.
    std::shared_ptr<IProduct> product;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            try {
                product = Contexts::available(kCache)->as<IProductCacheController>().getProductBySku(Text("A"));
            } catch (ItemPendingError&) {
            }
            return product != nullptr;
        });
    }));

    // A tile of a shop list; leaving it within 300 ms shows nothing.
    std::shared_ptr<HLOBubbleManager> bubbles;
    auto tile = std::make_shared<platform::Canvas>();
    client.in([&] {
        bubbles = std::make_shared<HLOBubbleManager>(Contexts::available(SmallWorld::kWorldContext)->facade());
        tile->setWidth(120);
        tile->setHeight(40);
        tile->move(300, 200);
        client.stage()->addChild(tile);
        bubbles->showBubbleIfHLO(tile, product, 300);
    });
    client.advance(200);
    client.in([&] { bubbles->removeBubble(); });
    client.advance(500);
    EXPECT_FALSE(client.in([&] { return bubbles->currentMediator(); }));

    client.in([&] { bubbles->showBubbleIfHLO(tile, product, 300); });
    client.advance(250);  // the clock's steps end well before the 300 ms delay
    EXPECT_FALSE(client.in([&] { return bubbles->currentMediator(); })) << "nothing before the delay";
    std::shared_ptr<HLOEnableBubbleMediator> shown;
    ASSERT_TRUE(client.settle([&] {
        shown =
            client.in([&] { return std::dynamic_pointer_cast<HLOEnableBubbleMediator>(bubbles->currentMediator()); });
        return shown != nullptr;
    })) << "the enable bubble never came";
    EXPECT_EQ(items.inventoryAttempts(), std::vector<int32_t>{0})
        << "the counts load once (the item manager asks at the room's completion)";
    auto content = client.in([&] { return shown->content(); });
    ASSERT_TRUE(content);
    client.in([&] {
        EXPECT_EQ(content->sku(), Text("A"));
        ASSERT_TRUE(content->needs());
        EXPECT_EQ(content->needs()->length(), 1u);
        ASSERT_TRUE(content->gives());
        EXPECT_EQ(platform::coerceText(content->gives()->get("server.reward1")).str(), "fi:seed:2");
        EXPECT_EQ(content->hloStatusBubbleHeadlineText(), Text("Water it now"));
    });

    // The promotion pictures 20, 30 and 20 wide load from the client's resources and stand at x 5,
    // 30 and 65 of a row centred at 55 in the 200 pixels wide content.
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            const auto pictures = content->promotionPictures();
            if (pictures.size() != 3) return false;
            for (const auto& p : pictures)
                if (p->contentWidth() <= 0) return false;
            return true;
        });
    })) <<
        [&] {
            std::string out;
            for (const auto& r : world.fileRequests(SmallWorld::kHost)) out += r + "; ";
            return out;
        }();
    client.advance(100);
    client.in([&] {
        EXPECT_EQ(content->width(), 200);
        const auto pictures = content->promotionPictures();
        ASSERT_EQ(pictures.size(), 3u);
        EXPECT_EQ(pictures[0]->x(), 5);
        EXPECT_EQ(pictures[1]->x(), 30);
        EXPECT_EQ(pictures[2]->x(), 65);
        EXPECT_EQ(content->promotionContainer()->x(), 55);

        // The screen as the headless host shows it: each picture's first and last column in its
        // colour, the gap after it in none of them.
        auto shot = platform::testing::drawStage(*client.stage());
        const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(i);
            // On the screen's scale: the desktop client scales its pop-ups, the bubble among them,
            // so the picture's first and last whole columns are read.
            const auto at = pictures[i]->localToGlobal({0, 0});
            const auto end = pictures[i]->localToGlobal({pictures[i]->width(), 0});
            const int x = static_cast<int>(std::ceil(at.x)), y = static_cast<int>(at.y) + 10;
            const int w = static_cast<int>(std::floor(end.x)) - x;
            EXPECT_EQ(shot->getPixel(x, y) & 0xFFFFFF, colours[i]);
            EXPECT_EQ(shot->getPixel(x + w - 1, y) & 0xFFFFFF, colours[i]);
            for (const uint32_t c : colours) EXPECT_NE(shot->getPixel(x + w + 2, y) & 0xFFFFFF, c);
        }
        bubbles->dispose();
        client.stage()->removeChild(tile);
    });
}

// The item inventory's window is declared with its model and opens through its context, loaded on
// first use: it lists the counts the server holds, and its close button takes it off the screen.
TEST_F(FunctionalItemTileEndToEndTest, TheInventoryWindowOpensThroughItsDeclaredContext) {
    small.functionalItemShop().setCount("seed", 4);
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    std::shared_ptr<CallProxy> windowContext;
    client.in([&] {
        hlo::onContext("com.kalvo.hlo::FunctionalItemInventory",
                       [&](const std::shared_ptr<CallProxy>& proxy) { windowContext = proxy; });
    });
    ASSERT_TRUE(client.settle([&] { return windowContext != nullptr; })) << "the window's context never loaded";
    auto mediator = client.in([&] {
        return std::dynamic_pointer_cast<FunctionalItemInventoryMediator>(
            windowContext->facade()->retrieveMediator(Text(FunctionalItemInventoryMediator::NAME)));
    });
    ASSERT_TRUE(mediator && mediator->window());
    auto window = mediator->window();
    EXPECT_FALSE(client.in([&] { return window->stage() != nullptr; }));

    client.in([&] { windowContext->as<IFunctionalItemInventory>().openFunctionalItemInventory(); });
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            return window->stage() != nullptr &&
                   window->lines() == std::vector<Text>{Text("seed: 4"), Text("water: 1")};
        });
    })) << "the window never showed the counts: "
        << client.in([&] {
               std::string out = window->stage() ? "on stage;" : "off stage;";
               for (const Text& l : window->lines()) out += " " + l.str();
               return out;
           });
    EXPECT_EQ(small.functionalItemShop().inventoryAttempts(), std::vector<int32_t>{0});

    client.in([&] { window->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE), true)); });
    client.advance(100);
    EXPECT_FALSE(client.in([&] { return window->stage() != nullptr; }));
}

}  // namespace
}  // namespace kalvo::app
