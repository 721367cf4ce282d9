// The avatar shop over the whole client: opened from the toolbar on Smalla's selected style, clothes
// tried on the live model with totals per currency and the refusals, a purchase in coins and dimes
// rendered, uploaded and stored as the new look that a second client shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserData.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/controller/ShopAvatarPreviewMediator.h"
#include "framework/avatarShop/controller/UndressMediator.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/avatarShop/view/AvatarPreviewCanvas.h"
#include "framework/avatarShop/view/UndressTileList.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "framework/shop/view/PriceLabel.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ShopPanels.h"
#include "framework/shop/view/ShopWindow.h"
#include "module/shopAvatar/ShopAvatarChoosers.h"
#include "module/shopAvatar/ShopAvatarController.h"
#include "module/shopAvatar/ShopAvatarGenderChooserMediator.h"
#include "module/shopAvatar/ShopAvatarMediator.h"
#include "module/user/UserController.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/UIMovieClip.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/ErrorDialogs.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/ShopPages.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/GiftShops.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/AbstractPageableData.h"
#include "uikit/view/toolbar/AvatarShopToolbarItem.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/windows/ToolbarItemPopup.h"

namespace kalvo::app {
namespace {

using testing::AvatarShop;
using testing::SmallWorld;

constexpr const char* kBobbaToken = "bobba-sign-on-token";

// The renderer's warning when a bought look could not be saved.
constexpr const char* kLookNotSaved = "Your new look could not be saved. Please try again.";

// The Daily style's shirt as the model shows it: the green shirt in its first dye.
constexpr uint32_t kDailyShirtShown = 0x1A32C2;

std::shared_ptr<IContextFacade> shopContext() {
    auto proxy = Contexts::available(AvatarShop::kContext);
    return proxy ? proxy->facade() : nullptr;
}

std::shared_ptr<ShopAvatarMediator> shopWindow() {
    auto context = shopContext();
    return context ? std::dynamic_pointer_cast<ShopAvatarMediator>(context->retrieveMediator(Text("ShopMediator")))
                   : nullptr;
}

std::shared_ptr<ShopAvatarProxy> shopModel() {
    auto context = shopContext();
    return context ? std::dynamic_pointer_cast<ShopAvatarProxy>(context->retrieveProxy(Text("ShopProxy"))) : nullptr;
}

std::shared_ptr<ShopAvatarController> shopController() {
    auto context = shopContext();
    return context ? std::dynamic_pointer_cast<ShopAvatarController>(context->retrieveMediator(Text("ShopController")))
                   : nullptr;
}

// The products the shop's page shows, once it has arrived.
std::vector<std::shared_ptr<IProduct>> shownProducts() {
    auto window = shopWindow();
    return testing::shownProducts(window ? window->browseSubview() : nullptr);
}

// The shown tile of the product sku, or null.
std::shared_ptr<ProductItemRenderer> tileOf(const std::string& sku) {
    auto window = shopWindow();
    return testing::shownTile(window ? window->browseSubview() : nullptr, sku);
}

// The worn items of the model's configuration whose product is sku.
std::vector<std::shared_ptr<ILineItem>> worn(const std::string& sku) {
    std::vector<std::shared_ptr<ILineItem>> found;
    auto model = shopModel();
    auto config = model ? std::dynamic_pointer_cast<AvatarConfigImpl>(model->avatarConfig()) : nullptr;
    auto lists = config ? config->getComponentCollections() : nullptr;
    for (const Value& v : lists ? lists->items() : ValueList())
        if (auto list = v.as<ArrayCollection>())
            for (const Value& entry : list->items())
                if (auto item = entry.as<ILineItem>(); item && item->product() && item->product()->sku().str() == sku)
                    found.push_back(item);
    return found;
}

int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

// How many pixels of the preview's model are of the colour: the model's own drawing, where the
// screen shows it, over black, so that nothing drawn behind or over the view counts.
int modelPixels(WorldClient& client, uint32_t rgb, int tolerance = 12) {
    auto model = shopModel();
    auto view = model && model->avatarRenderer() ? model->avatarRenderer()->getRenderView() : nullptr;
    if (!view || !view->stage()) return 0;
    const auto& stage = *client.stage();
    auto drawn = std::make_shared<platform::BitmapData>(stage.stageWidth(), stage.stageHeight(), false, 0xFF000000);
    drawn->draw(*view, view->concatenatedMatrix());
    int n = 0;
    for (int y = 0; y < drawn->height(); ++y)
        for (int x = 0; x < drawn->width(); ++x) n += channelDistance(drawn->getPixel(x, y), rgb) <= tolerance;
    return n;
}

// The avatar of the user in the start room as the client's room holds it, or null.
std::shared_ptr<World2AvatarImpl> avatarInStartRoom(int32_t userId) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + SmallWorld::kStartRoom);
    auto model =
        room ? std::dynamic_pointer_cast<World2RoomImpl>(room->facade()->retrieveProxy(Text("Model"))) : nullptr;
    return model && model->avatarsById()
               ? model->avatarsById()->get("Avatar" + std::to_string(userId)).as<World2AvatarImpl>()
               : nullptr;
}

// Whether the client draws Smalla with the look stored in folder.
bool showsSmallaIn(const std::string& folder) {
    auto smalla = avatarInStartRoom(SmallWorld::kUserId);
    auto view = smalla ? seating::contextOf(smalla.get()) : nullptr;
    auto mediator =
        view ? std::dynamic_pointer_cast<World2AvatarMediator>(view->retrieveMediator(Text("World2AvatarMediator")))
             : nullptr;
    auto clip = mediator ? mediator->avatarMC() : nullptr;
    return clip && clip->avatarDir().view().find(folder) != std::string_view::npos;
}

// The shop's preview canvas, or null.
std::shared_ptr<AvatarPreviewCanvas> previewCanvas() {
    auto window = shopWindow();
    auto preview = window ? window->previewSubview() : nullptr;
    return preview ? std::dynamic_pointer_cast<AvatarPreviewCanvas>(preview->panel()) : nullptr;
}

// Whether the shop takes the user's input again: its window on the screen, the menu shown, the
// model turnable, no purchase running.
bool shopUsable() {
    auto window = shopWindow();
    auto canvas = previewCanvas();
    return window && window->isShown() && window->flexView()->stage() && !window->menuHidden() &&
           !window->interactionsAvoided() && canvas && canvas->canInteract() && !shopModel()->isTransactionInProgress();
}

class AvatarShopEndToEndTest : public ::testing::Test {
protected:
    AvatarShopEndToEndTest() : AvatarShopEndToEndTest(false) {}
    // run: the run's world instead, the catalogue planted after the gift shops, whose Smalla is a
    // VIP woman of level 30 with her money at the payment service.
    explicit AvatarShopEndToEndTest(bool run) {
        if (run) {
            giftShops.emplace(world, small);
            AvatarShop::plantCatalogue(world, small);
        } else {
            AvatarShop::plant(world, small);
        }
        small.signOnService().setReply(
            kBobbaToken, testing::WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    }

    // The cart's pop-up on the toolbar, its third entry: the avatar shop.
    static void clickAvatarShopEntry(WorldClient& client) {
        client.in([] {
            auto user = Contexts::available(contexts::User)->facade();
            auto controller =
                std::dynamic_pointer_cast<UserController>(user->retrieveMediator(Text(UserController::NAME)));
            ASSERT_NE(controller, nullptr);
            ASSERT_NE(controller->toolbarEntries().shops, nullptr);
            controller->toolbarEntries().shops->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
            auto popup = controller->shopsPopup();
            ASSERT_NE(popup, nullptr);
            ASSERT_GE(popup->toolbarItems().size(), 3u);
            popup->toolbarItems()[2]->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
    }

    // Opens the shop in the start room and waits until its model holds the style's configuration.
    void openShop(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        clickAvatarShopEntry(client);
        const bool shown = client.settle(
            [&] {
                return client.in([] {
                    auto window = shopWindow();
                    auto model = shopModel();
                    auto view =
                        model ? std::dynamic_pointer_cast<AvatarCreatorMediator>(model->avatarRenderer()) : nullptr;
                    // The model takes clothes once its meshes are in.
                    return window && window->isShown() && model->avatarConfig() && view && view->renderer() &&
                           !view->renderer()->daeMap()->hasPendingDae();
                });
            },
            30000);
        ASSERT_TRUE(shown) << "the shop shows the style";
        // The model is drawn in the window, its meshes all in.
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto view = std::dynamic_pointer_cast<AvatarCreatorMediator>(shopModel()->avatarRenderer());
                return modelPixels(client, kDailyShirtShown) > 50 && !view->renderer()->daeMap()->hasPendingDae();
            });
        })) << "the model shows the style";
    }

    // The product of the page once it shows with its tile.
    static std::shared_ptr<IProduct> productOf(WorldClient& client, const std::string& sku) {
        std::shared_ptr<IProduct> found;
        client.settle(
            [&] {
                return client.in([&] {
                    for (const auto& p : shownProducts())
                        if (p->sku().str() == sku && tileOf(sku)) found = p;
                    return found != nullptr;
                });
            },
            20000);
        return found;
    }
    // A click on the product's tile, as its tile reports it.
    static void click(WorldClient& client, const std::string& sku) {
        auto product = productOf(client, sku);
        ASSERT_NE(product, nullptr) << sku;
        client.in([&] { shopController()->productSelected(product, tileOf(sku)); });
    }
    // The user's click on the product's tile, through the screen.
    static void pressTile(WorldClient& client, const std::string& sku) {
        std::shared_ptr<ProductItemRenderer> tile;
        ASSERT_TRUE(client.settle([&] { return client.in([&] { return (tile = tileOf(sku)) != nullptr; }); }, 20000))
            << sku;
        clickMiddle(client, *tile);
    }
    // The user's press on the purchase button ("Buy Now" or "Change now"), once it is enabled.
    static void pressPurchaseButton(WorldClient& client) {
        std::shared_ptr<platform::Button> button;
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto window = shopWindow();
                button = window ? window->flexView()->purchaseButton() : nullptr;
                return button && button->enabled() && button->stage();
            });
        })) << "the purchase button is enabled";
        clickMiddle(client, *button);
    }
    // Waits until the model wears the product (a try-on) and its picture has settled.
    static void awaitWorn(WorldClient& client, const std::string& sku) {
        // Worn, and its meshes in: the view takes the next item only then.
        const bool ok = client.settle(
            [&] {
                return client.in([&] {
                    auto view = std::dynamic_pointer_cast<AvatarCreatorMediator>(shopModel()->avatarRenderer());
                    return !worn(sku).empty() && !view->renderer()->daeMap()->hasPendingDae();
                });
            },
            20000);
        ASSERT_TRUE(ok) << sku;
    }

    testing::TestWorld world;
    SmallWorld small{world};
    testing::S3Service storage{world};
    std::optional<testing::GiftShops> giftShops;
};

class RunAvatarShopEndToEndTest : public AvatarShopEndToEndTest {
protected:
    RunAvatarShopEndToEndTest() : AvatarShopEndToEndTest(true) {}
};

// The run's toolbar opens the shop on Smalla's style with its clothes, whatever her profile says.
TEST_F(RunAvatarShopEndToEndTest, TheToolbarOpensTheShopOnTheStyleWithItsClothesTiles) {
    WorldClient client(small, "smalla");
    openShop(client);
    EXPECT_NE(productOf(client, AvatarShop::kShirt), nullptr);
    EXPECT_NE(productOf(client, AvatarShop::kHair), nullptr);
    client.in([] {
        ASSERT_TRUE(shopModel()->avatarStyle());
        EXPECT_EQ(shopModel()->avatarStyle()->name().str(), AvatarShop::kDailyStyle);
    });
}

TEST_F(AvatarShopEndToEndTest, TheToolbarOpensTheShopOnTheSelectedStyle) {
    WorldClient client(small, "a");
    openShop(client);
    client.in([] {
        auto model = shopModel();
        ASSERT_TRUE(model->avatarStyle());
        EXPECT_EQ(model->avatarStyle()->name().str(), AvatarShop::kDailyStyle);
        EXPECT_FALSE(model->hasChangedAvatarStyle());
        ASSERT_TRUE(shopController()->giftCategory());
        EXPECT_EQ(shopController()->giftCategory()->val(), "AVATAR_GIFT");
    });
}

// A click on a tile asks whether the product is owned, then puts a new item on the live model:
// the shirt in coins, then the hair in dimes, each in its own currency; taking the shirt off leaves
// only the dimes.
TEST_F(AvatarShopEndToEndTest, TryingOnDressesTheLiveModelWithTotalsPerCurrency) {
    WorldClient client(small, "a");
    openShop(client);
    client.in([&] { EXPECT_LE(modelPixels(client, AvatarShop::kShirtRgb, 48), 50) << "not worn yet"; });

    click(client, AvatarShop::kShirt);
    awaitWorn(client, AvatarShop::kShirt);
    EXPECT_EQ(small.shopService().lineItemSkuRequests().back(), std::vector<std::string>{AvatarShop::kShirt});
    client.in([] {
        const auto items = worn(AvatarShop::kShirt);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->id(), -1) << "a new item";
        EXPECT_FALSE(items[0]->inPossession());
        EXPECT_TRUE(worn("av-shirt-green").empty()) << "the shirt took the torso's place";
        auto model = shopModel();
        EXPECT_EQ(model->currentPrice(), AvatarShop::kShirtPrice);
        EXPECT_EQ(model->currentCurrency().str(), "coins");
        EXPECT_EQ(model->currentPurchaseButtonLabel().str(), "Buy Now");
    });
    // The shirt's colour shows on the model.
    EXPECT_TRUE(
        client.settle([&] { return client.in([&] { return modelPixels(client, AvatarShop::kShirtRgb, 48) > 50; }); }));

    click(client, AvatarShop::kHair);
    awaitWorn(client, AvatarShop::kHair);
    client.in([] {
        auto model = shopModel();
        EXPECT_EQ(model->currentPrice(), AvatarShop::kShirtPrice);
        EXPECT_EQ(model->currentDimesPrice(), AvatarShop::kHairDimes);
        EXPECT_EQ(model->currentCurrency().str(), "dimes");
    });

    client.in([] {
        auto shirt = worn(AvatarShop::kShirt).front();
        shopModel()->avatarRenderer()->removeLineItem(shirt->id(), shirt->product());
    });
    client.in([] {
        auto model = shopModel();
        EXPECT_TRUE(worn(AvatarShop::kShirt).empty());
        EXPECT_EQ(model->currentPrice(), 0);
        EXPECT_EQ(model->currentDimesPrice(), AvatarShop::kHairDimes);
        EXPECT_EQ(model->currentCurrency().str(), "coins");
    });
}

// Refusals: each a bubble on the product's tile, and nothing goes onto the model. VIP is named
// before the level; a level equal to the user's passes; a group rating without a group refuses.
TEST_F(AvatarShopEndToEndTest, RestrictedProductsAreRefusedOnTheirTiles) {
    WorldClient client(small, "a");
    openShop(client);
    struct Case {
        const char* sku;
        const char* bubble;  // empty: tried on
    };
    const Case cases[] = {{AvatarShop::kVipShirt, "Only available for VIPs"},
                          {AvatarShop::kLevelShirt, "Available from level 40"},
                          {AvatarShop::kGroupShirt, "Needs a group rating of 100"},
                          {AvatarShop::kEqualLevelShirt, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        const auto asked = small.shopService().lineItemSkuRequests().size();
        click(client, c.sku);
        ASSERT_TRUE(client.settle([&] { return small.shopService().lineItemSkuRequests().size() > asked; }));
        if (!*c.bubble) {
            awaitWorn(client, c.sku);
            continue;
        }
        std::string shown;
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto tile = tileOf(c.sku);
                auto bubble = tile ? tile->bubble() : nullptr;
                shown = bubble && bubble->bubbleContent().isText() ? bubble->bubbleContent().asText().str() : "";
                return !shown.empty();
            });
        }));
        EXPECT_EQ(shown, c.bubble);
        client.advance(500);
        client.in([&] { EXPECT_TRUE(worn(c.sku).empty()); });
    }
}

// Renaming the style stores the description with the new name; the shop opened again shows it.
TEST_F(AvatarShopEndToEndTest, TheRenamedStyleIsKept) {
    WorldClient client(small, "a");
    openShop(client);
    const auto storesBefore = small.repositoryService().stores().size();
    client.in([] { shopController()->updateStyleName(Text("Weekend")); });
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto model = shopModel();
            return !model->isUpdatingStyleName() && model->avatarStyle()->name().str() == "Weekend";
        });
    }));
    bool descriptionStored = false;
    const auto stores = small.repositoryService().stores();
    for (std::size_t i = storesBefore; i < stores.size(); ++i)
        for (const auto& stored : stores[i])
            descriptionStored =
                descriptionStored || stored.uri.find(AvatarShop::descriptionPath()) != std::string::npos;
    EXPECT_TRUE(descriptionStored);

    client.in([] { shopWindow()->requestClose(); });
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopContext() == nullptr; }); }));
    openShop(client);
    client.in([] { EXPECT_EQ(shopModel()->avatarStyle()->name().str(), "Weekend"); });
}

// The avatar service refuses the new look after the rendering: the block ends, the window shows
// again, the shirt stays bought (worn as an owned item, nothing more to pay) and the old look
// stays where it was.
TEST_F(AvatarShopEndToEndTest, ARefusedNewLookKeepsTheBoughtItemsAndTheOldLook) {
    WorldClient client(small, "a");
    openShop(client);
    click(client, AvatarShop::kShirt);
    awaitWorn(client, AvatarShop::kShirt);
    const int bases = world.callCount("ProfileService", "setAvatarBaseUri");
    world.script("ProfileService", "setAvatarBaseUri", bases + 1,
                 testing::WorldReply::failure("IllegalState.ServiceUnavailable", "the look cannot be set"));
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopModel()->purchaseAllowed(); }); }));
    client.in([] { shopWindow()->purchaseButtonPressed(); });
    ASSERT_TRUE(client.settle([&] { return world.callCount("ProfileService", "setAvatarBaseUri") > bases; }, 200000));
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return !shopModel()->postPurchaseAction() && !shopModel()->avatarIsRendering(); });
    }));
    client.advance(2000);
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);
    EXPECT_TRUE(storage.deletes().empty()) << "the old look stays";
    client.in([] {
        EXPECT_TRUE(shopWindow()->isShown()) << "the window is back";
        EXPECT_TRUE(shopUsable()) << "with its menu, the turnable model and no purchase running";
    });
    // The shirt is owned now: trying it on again costs nothing.
    click(client, AvatarShop::kShirt);
    client.advance(2000);
    client.in([] {
        const auto items = worn(AvatarShop::kShirt);
        ASSERT_FALSE(items.empty());
        EXPECT_TRUE(items.back()->inPossession());
        EXPECT_EQ(shopModel()->currentPrice(), 0);
    });
}

// Buying the shirt (coins) and the hair (dimes): two quick presses send one purchase; the look is
// rendered under the render screen, the window leaves the stack while uploading, the new folder
// becomes the avatar's look, the style and its configuration are stored, the replaced look is
// deleted, and the balances are the server's. A second press buys nothing; a second client
// entering the room shows the new look.
TEST_F(AvatarShopEndToEndTest, BuyingRendersStoresAndShowsTheNewLook) {
    small.addUser(SmallWorld::kBobbaId, "Bobba");
    WorldClient client(small, "a");
    openShop(client);
    click(client, AvatarShop::kShirt);
    awaitWorn(client, AvatarShop::kShirt);
    click(client, AvatarShop::kHair);
    awaitWorn(client, AvatarShop::kHair);
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopModel()->purchaseAllowed(); }); }));
    // The new balances come pushed on the user channel, which a loaded machine may join late.
    ASSERT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    const int basesBefore = world.callCount("ProfileService", "setAvatarBaseUri");
    std::vector<std::string> signals;
    std::vector<Subscription> listening;
    client.in([&] {
        auto view = shopModel()->avatarRenderer();
        for (const char* type : {"renderingComplete", "uploadComplete", "uploadFailed", "uploadOperationFailed"})
            listening.push_back(view->addEventListener(Text(type), [&signals](platform::Event& e) {
                std::string data;
                if (auto* d = dynamic_cast<KalvoVMDataEvent*>(&e)) data = coerceText(d->data).str();
                signals.push_back(e.type().str() + " " + data);
            }));
        shopWindow()->purchaseButtonPressed();
        shopWindow()->purchaseButtonPressed();
    });
    ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") > 0; }, 20000)) << "bought";
    // The render screen covers the shop while the look is rendered.
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopModel()->avatarIsRendering(); }); }, 20000));
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);
    // Rendered, uploaded and stored: the profile service has the new folder.
    // Rendered and uploaded into a fresh folder, which becomes the avatar's look.
    ASSERT_TRUE(
        client.settle([&] { return world.callCount("ProfileService", "setAvatarBaseUri") > basesBefore; }, 200000))
        << ::testing::PrintToString(signals);
    std::string folder;
    for (const auto& sig : signals)
        if (sig.rfind("uploadComplete ", 0) == 0) folder = sig.substr(15);
    EXPECT_EQ(folder.rfind(testing::S3Service::userDir(SmallWorld::kUserId) + "/Avatars/", 0), 0u) << folder;
    ASSERT_FALSE(signals.empty());
    EXPECT_EQ(signals.front().rfind("renderingComplete", 0), 0u) << "rendered before the upload ended";
    // The style and its configuration are stored, then the replaced look goes.
    ASSERT_TRUE(client.settle([&] { return !storage.deletes().empty(); }));
    EXPECT_EQ(storage.deletes().front(), std::vector<std::string>{AvatarShop::dailyLook()});
    bool configStored = false;
    for (const auto& batch : small.repositoryService().stores())
        for (const auto& stored : batch)
            configStored = configStored || stored.uri.find(AvatarShop::configPath(0)) != std::string::npos;
    EXPECT_TRUE(configStored);
    // The final answer ends the rendering; the balances are the server's.
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return !shopModel()->avatarIsRendering() && !shopModel()->postPurchaseAction(); });
    }));
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto user = Contexts::available(contexts::User)->as<IUserHost>().authUser();
            return user->balance() == AvatarShop::kCoins - AvatarShop::kShirtPrice &&
                   user->profile()->dimes() == AvatarShop::kDimes - AvatarShop::kHairDimes;
        });
    }));
    // A second press buys nothing.
    client.in([] { shopWindow()->purchaseButtonPressed(); });
    client.advance(2000);
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);

    // Bobba, entering afterwards, is shown Smalla's new folder.
    WorldClient visitor(small, "b", kBobbaToken);
    ASSERT_TRUE(visitor.settle([&] { return visitor.roomStatus() == "roomEntered"; }));
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([&] { return showsSmallaIn(folder); }); }))
        << "the visitor shows " << folder;
}

// A free change: Smalla tries on her own long shirt from the owned items, the button says "Change
// now", and pressing it buys nothing but renders and stores the look, which a second client
// entering the room shows.
TEST_F(AvatarShopEndToEndTest, OwnedClothesTriedOnAreStoredByChangeNowAndShownToOthers) {
    small.addUser(SmallWorld::kBobbaId, "Bobba");
    WorldClient client(small, "a");
    openShop(client);
    auto menu =
        client.in([] { return std::dynamic_pointer_cast<ShopMenuPanel>(shopWindow()->menuSubview()->panel()); });
    ASSERT_TRUE(menu && menu->inventoryButton());
    clickMiddle(client, *menu->inventoryButton());
    // Her owned items show; the long shirt of her other style goes on the model.
    pressTile(client, "av-shirt-long");
    awaitWorn(client, "av-shirt-long");
    client.in([] {
        auto model = shopModel();
        EXPECT_TRUE(worn("av-shirt-green").empty());
        EXPECT_TRUE(worn("av-shirt-long").front()->inPossession());
        EXPECT_EQ(model->currentPrice(), 0);
        EXPECT_TRUE(model->getPurchaseableLineItems().empty()) << "nothing to buy";
        EXPECT_EQ(model->currentPurchaseButtonLabel().str(), "Change now");
    });
    std::string folder;
    Subscription uploaded = client.in([&] {
        return shopModel()->avatarRenderer()->addEventListener(Text("uploadComplete"), [&folder](platform::Event& e) {
            if (auto* d = dynamic_cast<KalvoVMDataEvent*>(&e)) folder = coerceText(d->data).str();
        });
    });
    const int bases = world.callCount("ProfileService", "setAvatarBaseUri");
    pressPurchaseButton(client);
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopModel()->avatarIsRendering(); }); }, 20000))
        << "the look is rendered";
    ASSERT_TRUE(client.settle([&] { return world.callCount("ProfileService", "setAvatarBaseUri") > bases; }, 200000))
        << "the new look is set";
    EXPECT_EQ(folder.rfind(testing::S3Service::userDir(SmallWorld::kUserId) + "/Avatars/", 0), 0u) << folder;
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 0) << "nothing was bought";
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return !shopModel()->avatarIsRendering() && !shopModel()->postPurchaseAction(); });
    }));
    ASSERT_TRUE(client.settle([&] { return client.in([] { return !shopModel()->isTransactionInProgress(); }); }));

    WorldClient visitor(small, "b", kBobbaToken);
    ASSERT_TRUE(visitor.settle([&] { return visitor.roomStatus() == "roomEntered"; }));
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([&] { return showsSmallaIn(folder); }); }))
        << "the visitor shows " << folder;
}

// The storage refuses the upload after the look was rendered and the window hidden: the user reads
// the warning, the window comes back usable, the own avatar shows in the room again, and the shop
// buys the next product.
TEST_F(AvatarShopEndToEndTest, AnUploadRefusedAfterRenderingGivesTheShopAndTheAvatarBack) {
    WorldClient client(small, "a");
    openShop(client);
    pressTile(client, AvatarShop::kShirt);
    awaitWorn(client, AvatarShop::kShirt);
    ASSERT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    world.script("S3Service", "store", world.callCount("S3Service", "store") + 1,
                 testing::WorldReply::failure("IllegalState.InvalidSwf", "the files are refused"));
    pressPurchaseButton(client);
    // Rendered: the window leaves the screen and the own avatar is hidden while the look uploads.
    ASSERT_TRUE(client.settle(
        [&] {
            return client.in([] {
                auto smalla = avatarInStartRoom(SmallWorld::kUserId);
                return !shopWindow()->flexView()->stage() && smalla && smalla->isHidden();
            });
        },
        200000))
        << "the window is hidden while the look uploads";
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopUsable(); }); }, 200000))
        << "the window comes back usable";
    client.in([] {
        const auto shown = errorTexts();
        EXPECT_NE(std::find(shown.begin(), shown.end(), kLookNotSaved), shown.end()) << ::testing::PrintToString(shown);
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "Oops! Something went wrong! Please try again later!"),
                  shown.end())
            << "one warning, not two";
        auto smalla = avatarInStartRoom(SmallWorld::kUserId);
        ASSERT_NE(smalla, nullptr);
        EXPECT_FALSE(smalla->isHidden()) << "the own avatar shows again";
        EXPECT_FALSE(shopModel()->avatarIsRendering());
    });
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);

    // The user confirms the warning; then the shop buys again: the hair, in dimes.
    auto warning = client.in([] { return openErrorDialog(kLookNotSaved); });
    ASSERT_TRUE(warning && warning->window && warning->window->button());
    clickMiddle(client, *warning->window->button());
    ASSERT_TRUE(client.settle([&] { return !warning->open; }));
    pressTile(client, AvatarShop::kHair);
    awaitWorn(client, AvatarShop::kHair);
    pressPurchaseButton(client);
    EXPECT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") == 2; }, 20000));
}

// "action://openShop/AVATAR" on a client whose shop is not open yet: the catalogue shows with its
// menu and its products, and the preview its model.
TEST_F(AvatarShopEndToEndTest, TheShopOpenedByALinkShowsItsCatalogueAndPreview) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    client.in([] {
        Contexts::available(contexts::ActionUtil)->as<IActionUtil>().executeAction(Text("action://openShop/AVATAR"));
    });
    ASSERT_TRUE(client.settle(
        [&] {
            return client.in([] {
                auto window = shopWindow();
                auto model = shopModel();
                return window && window->isShown() && model->avatarConfig() && window->menuSubview() &&
                       window->browseSubview() && previewCanvas() && model->avatarRenderer();
            });
        },
        30000))
        << "the catalogue, its menu and the preview show";
    EXPECT_NE(productOf(client, AvatarShop::kShirt), nullptr) << "the catalogue's products show";
    client.in([] { EXPECT_EQ(shopWindow()->currentState().str(), ShopState::STATE_CATALOG); });
}

// The undress panel over the live model: the preview's button opens it on what the model wears,
// and a click on the shirt's tile takes the shirt off the model and out of the list.
TEST_F(AvatarShopEndToEndTest, TheUndressPanelTakesAnItemOffTheModel) {
    WorldClient client(small, "a");
    openShop(client);
    click(client, AvatarShop::kShirt);
    awaitWorn(client, AvatarShop::kShirt);
    ASSERT_TRUE(
        client.settle([&] { return client.in([&] { return modelPixels(client, AvatarShop::kShirtRgb, 48) > 50; }); }));

    auto undress = [] {
        auto context = shopContext();
        return context ? std::dynamic_pointer_cast<UndressMediator>(context->retrieveMediator(Text("UndressMediator")))
                       : nullptr;
    };
    client.in([&] {
        ASSERT_NE(undress(), nullptr);
        auto preview = std::dynamic_pointer_cast<AvatarPreviewCanvas>(shopWindow()->previewSubview()->panel());
        ASSERT_NE(preview, nullptr);
        preview->undressButton()->dispatchEvent(
            std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    std::shared_ptr<UndressItemRenderer> shirtTile;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto canvas = undress()->canvas();
            if (!canvas->stage() || canvas->alpha() < 1 || !canvas->tileList()) return false;
            for (const auto& r : canvas->tileList()->visibleRenderers())
                if (auto tile = std::dynamic_pointer_cast<UndressItemRenderer>(r);
                    tile && tile->product() && tile->product()->sku().str() == AvatarShop::kShirt)
                    shirtTile = tile;
            return shirtTile != nullptr;
        });
    })) << "the panel shows the shirt";
    client.in([&] {
        EXPECT_TRUE(shirtTile->priceLabelPart()->visible()) << "tried on, not owned";
        shirtTile->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    EXPECT_TRUE(client.settle([&] {
        return client.in([&] {
            for (const Value& v : undress()->canvas()->inventoryData()->items())
                if (auto item = v.as<ILineItem>(); item && item->product()->sku().str() == AvatarShop::kShirt)
                    return false;
            return worn(AvatarShop::kShirt).empty() && modelPixels(client, AvatarShop::kShirtRgb, 48) <= 50;
        });
    })) << "the shirt is off the model and out of the list";
}

// The gender button shows the chooser with Smalla's man in front; a click on the woman asks, the
// answer turns the clip to the woman and the shop dresses the female default look; the figure
// "L" then makes the look large at once and the button says "Change now".
TEST_F(AvatarShopEndToEndTest, TheGenderChooserTurnsToTheWomanAndTheFigureSizeChangesAtOnce) {
    WorldClient client(small, "a");
    openShop(client);
    client.in([] {
        auto preview = std::dynamic_pointer_cast<ShopAvatarPreviewMediator>(shopWindow()->previewSubview());
        ASSERT_TRUE(preview && preview->canvas() && preview->canvas()->sexChangeButton());
        preview->canvas()->sexChangeButton()->dispatchEvent(
            std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    auto chooser = [] {
        auto window = shopWindow();
        return window ? std::dynamic_pointer_cast<ShopAvatarGenderChooserMediator>(window->browseSubview()) : nullptr;
    };
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto c = chooser();
            return c && c->chooser() && c->chooser()->genderClip() && c->chooser()->clipHolder()->visible() &&
                   c->chooser()->genderClip()->currentFrame() == GenderChooser::MAN_FRONT;
        });
    })) << "the chooser shows the man in front";

    client.in([&] {
        auto& clip = *chooser()->chooser()->genderClip();
        clip.woman()->dispatchEvent(std::make_shared<platform::Event>(Text(platform::MouseEvent::CLICK), true));
        EXPECT_EQ(clip.currentFrame(), GenderChooser::WOMAN_REQUESTED);
        auto question = chooser()->question();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->messageResource().str(), "sexChangeConfimation");
        EXPECT_TRUE(question->pressButton("sexChangeConfimationYes"));
    });
    ASSERT_TRUE(client.settle(
        [&] {
            return client.in([] {
                auto model = shopModel();
                const auto& config = model ? model->avatarConfig() : nullptr;
                return config && config->sex() && config->sex()->val().str() == "FEMALE";
            });
        },
        30000))
        << "the female default look is shown";
    client.in([&] {
        auto model = shopModel();
        EXPECT_TRUE(model->changeSex());
        EXPECT_TRUE(model->directPurchaseData().isNullish());
        auto config = std::dynamic_pointer_cast<AvatarConfigImpl>(model->avatarConfig());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->avatarBaseUri().str(),
                  std::string("s3:/Shared/AvatarTemplates/") + AvatarShop::kFemaleDefault);
    });
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto c = chooser();
            return c && c->chooser()->genderClip()->currentFrame() == GenderChooser::WOMAN_FRONT;
        });
    })) << "the clip ends on the woman";

    client.in([&] {
        auto picture = chooser()->chooser()->figureChooser()->picture("fatWoman");
        ASSERT_NE(picture, nullptr);
        picture->dispatchEvent(std::make_shared<platform::Event>(Text(platform::MouseEvent::CLICK), true));
        auto config = std::dynamic_pointer_cast<AvatarConfigImpl>(shopModel()->avatarConfig());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->size()->val().str(), "L");
        EXPECT_TRUE(shopModel()->hasChanges());
        EXPECT_EQ(shopModel()->currentPurchaseButtonLabel().str(), "Change now");
    });
}

}  // namespace
}  // namespace kalvo::app
