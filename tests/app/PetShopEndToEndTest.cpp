// The pet shop over the whole client: opened by a direct call for one of Smalla's dogs, it shows the
// dog's stored configuration (no line-item lookup), or for a dog never dressed its product's default
// through the line item of the room that holds it; the catalogue shows only dog accessories; an id
// of another user's pet opens nothing; a bought accessory renders the dog's new look, which is made
// the pet's, stored and announced to the room, and the replaced look deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/controller/PetPostPurchaseAction.h"
#include "framework/avatarShop/view/AvatarPreviewCanvas.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ShopWindow.h"
#include "module/shopPet/ShopPet.texts.h"
#include "module/shopPet/ShopPetController.h"
#include "module/shopPet/ShopPetMediator.h"
#include "module/shopPet/ShopPetProxy.h"
#include "module/world2/avatar/view/PetAvatarMc.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/controls/Button.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/ShopPages.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/PetShop.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::PetShop;
using testing::SmallWorld;

constexpr const char* kBobbaToken = "bobba-sign-on-token";

std::shared_ptr<IContextFacade> shopContext() {
    auto proxy = Contexts::available(PetShop::kContext);
    return proxy ? proxy->facade() : nullptr;
}

std::shared_ptr<ShopPetMediator> shopWindow() {
    auto context = shopContext();
    return context ? std::dynamic_pointer_cast<ShopPetMediator>(context->retrieveMediator(Text("ShopMediator")))
                   : nullptr;
}

std::shared_ptr<ShopPetProxy> shopModel() {
    auto context = shopContext();
    return context ? std::dynamic_pointer_cast<ShopPetProxy>(context->retrieveProxy(Text("ShopProxy"))) : nullptr;
}

std::shared_ptr<ShopPetController> shopController() {
    auto context = shopContext();
    return context ? std::dynamic_pointer_cast<ShopPetController>(context->retrieveMediator(Text("ShopController")))
                   : nullptr;
}

std::vector<std::string> shownSkus() {
    auto window = shopWindow();
    std::vector<std::string> skus;
    for (const auto& p : testing::shownProducts(window ? window->browseSubview() : nullptr))
        skus.push_back(p->sku().str());
    std::sort(skus.begin(), skus.end());
    return skus;
}

std::shared_ptr<AvatarCreatorMediator> previewView() {
    auto model = shopModel();
    return model ? std::dynamic_pointer_cast<AvatarCreatorMediator>(model->avatarRenderer()) : nullptr;
}

// The turn of the dog's models in the preview; NaN while it has none.
double petRotation() {
    auto view = previewView();
    double rotation = std::numeric_limits<double>::quiet_NaN();
    if (view && view->renderer())
        for (const auto& model : view->renderer()->daeMap()->values()) rotation = model->rotationY;
    return rotation;
}

// The preview's picture of the pet as the screen shows it: the renderer view's visible box cut
// from a shot of the whole client (written under `name` when screenshots are asked for), and which
// of its pixels the view draws, found by a second shot without the view.
struct PreviewShot {
    std::shared_ptr<platform::BitmapData> picture;
    std::vector<bool> drawn;
    int drawnCount() const { return int(std::count(drawn.begin(), drawn.end(), true)); }
};

std::optional<PreviewShot> previewShot(WorldClient& client, const char* name) {
    auto view = previewView();
    auto rendered = view ? view->getRenderView() : nullptr;
    if (!rendered || !rendered->stage()) return std::nullopt;
    auto shoot = [&] { return platform::testing::drawStage(*client.stage()); };
    auto screen = shoot();
    platform::testing::keepScreenshot(*screen, name);
    rendered->setVisible(false);
    auto without = shoot();
    rendered->setVisible(true);
    // The view is larger than the preview's column, whose scrolling pane clips it on the screen.
    auto box = rendered->getBounds(client.stage().get());
    for (auto* o = rendered->parentRaw(); o; o = o->parentRaw())
        if (o->scrollRect()) box = box.intersection(o->getBounds(client.stage().get()));
    const int x0 = std::max(0, int(box.x)), y0 = std::max(0, int(box.y));
    const int x1 = std::min(screen->width(), int(box.x + box.width));
    const int y1 = std::min(screen->height(), int(box.y + box.height));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    PreviewShot shot{std::make_shared<platform::BitmapData>(x1 - x0, y1 - y0, false, 0xFF000000), {}};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            shot.picture->setPixel(x - x0, y - y0, screen->getPixel(x, y));
            shot.drawn.push_back(screen->getPixel(x, y) != without->getPixel(x, y));
        }
    return shot;
}

// How many pixels the view draws in either shot that differ between the two (of one size).
int changedPixels(const PreviewShot& a, const PreviewShot& b) {
    int n = 0;
    const int w = a.picture->width();
    for (int y = 0; y < a.picture->height(); ++y)
        for (int x = 0; x < w; ++x) {
            const auto i = std::size_t(y * w + x);
            n += (a.drawn[i] || b.drawn[i]) && a.picture->getPixel(x, y) != b.picture->getPixel(x, y);
        }
    return n;
}

class PetShopEndToEndTest : public ::testing::Test {
protected:
    PetShopEndToEndTest() {
        PetShop::plant(world, small);
        small.signOnService().setReply(
            kBobbaToken, testing::WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    }

    // The pet's shop as the pet profile window opens it: the context resolved, then the call.
    static void openFor(WorldClient& client, const char* petId) {
        client.in([petId] {
            Contexts::resolve({Text(PetShop::kContext)}, [petId](const std::vector<Value>& proxies) {
                auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
                ASSERT_NE(proxy, nullptr);
                proxy->as<IPetShop>().openPetShopWithPetProfilId(Text(petId));
            });
        });
    }
    // Waits until the shop shows a configuration for the pet.
    static bool shown(WorldClient& client) {
        return client.settle(
            [&] {
                return client.in([] {
                    auto window = shopWindow();
                    auto model = shopModel();
                    return window && window->isShown() && model && model->avatarConfig() && model->petProfile();
                });
            },
            30000);
    }

    // Waits until the preview has built the shown configuration and its meshes are in. The dog
    // takes accessories only then: before that the view still waits for the configuration's parts,
    // and when they arrive it builds the dog again, its meshes loading, which refuses a try-on made
    // in between.
    static bool built(WorldClient& client) {
        return client.settle(
            [&] {
                return client.in([] {
                    auto model = shopModel();
                    auto view = std::dynamic_pointer_cast<AvatarCreatorMediator>(model->avatarRenderer());
                    return view && view->renderer() && view->avatarConfig() == model->avatarConfig() &&
                           view->refreshFinished() && !view->renderer()->daeMap()->hasPendingDae();
                });
            },
            30000);
    }

    testing::TestWorld world;
    SmallWorld small{world};
    testing::S3Service storage{world};
};

TEST_F(PetShopEndToEndTest, ADressedDogShowsItsStoredLookAndOnlyDogAccessories) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    openFor(client, PetShop::kDressedPet);
    ASSERT_TRUE(shown(client));
    client.in([] {
        auto model = shopModel();
        EXPECT_EQ(model->petProfileId().str(), PetShop::kDressedPet);
        EXPECT_EQ(model->inventoryTag().str(), std::string("pet") + PetShop::kDressedPet);
        auto config = std::dynamic_pointer_cast<PetConfigImpl>(model->avatarConfig());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->inventoryTag().str(), std::string("pet") + PetShop::kDressedPet);
        EXPECT_EQ(config->avatarBaseUri().str(), "s3:/User/000/001/001/Pets/1600000000000");
        EXPECT_EQ(model->petProfile()->petType().str(), PetShop::kPetType);
    });
    EXPECT_TRUE(small.shopService().lineItemIdRequests().empty());
    // The catalogue starts with the dog's kind: the cat's bow never shows.
    EXPECT_TRUE(client.settle([&] {
        return client.in([] { return shownSkus() == std::vector<std::string>{PetShop::kDogCollar, PetShop::kDogHat}; });
    })) << ::testing::PrintToString(client.in([] { return shownSkus(); }));
    EXPECT_TRUE(client.settle([&] { return client.in([] { return shopModel()->petBaseProfile() != nullptr; }); }));
    client.in([] { EXPECT_EQ(shopModel()->petBaseProfile()->name().str(), PetShop::kDressedPetName); });
    // The shop's texts come from the world's "shopPet" bundle, not the declared English stand-ins.
    client.in([] {
        const Value name[] = {Value(Text(PetShop::kDressedPetName))};
        const Text bundle(texts::shopPet::BUNDLE);
        EXPECT_EQ(texts::resources().getString(bundle, Text(texts::shopPet::keys::rotateButton), Args(name, 1)).str(),
                  "Turn Rex");
        EXPECT_EQ(texts::resources().getString(bundle, Text(texts::shopPet::keys::inventoryMenuLabel)).str(),
                  "My Stuff");
    });
}

// The dressed dog starts turned by 45 degrees, not the avatar's 90; one step of the right turn
// button (one frame held) turns it by 8 more, and the preview's picture of it changes with the turn.
TEST_F(PetShopEndToEndTest, TheDogStartsTurnedBy45AndTheTurnButtonTurnsItsPicture) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    openFor(client, PetShop::kDressedPet);
    ASSERT_TRUE(shown(client));
    ASSERT_TRUE(built(client));
    // The finished picture is drawn after the build; the screen is still once it is.
    client.advance(2000);
    client.in([] {
        EXPECT_EQ(previewView()->initialRotation(), 45);
        EXPECT_EQ(petRotation(), 45);
    });
    auto before = client.in([&] { return previewShot(client, "pet-shop-dog-turned-45"); });
    ASSERT_TRUE(before) << "the preview is on the screen";
    EXPECT_GT(before->drawnCount(), 500) << "the dog is drawn";

    auto arrow = client.in([] {
        auto preview = std::dynamic_pointer_cast<AvatarPreviewCanvas>(shopWindow()->previewSubview()->panel());
        return preview ? preview->rightArrow() : nullptr;
    });
    ASSERT_NE(arrow, nullptr);
    client.in(
        [&] { arrow->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::MOUSE_DOWN))); });
    ASSERT_TRUE(client.settle([&] { return client.in([] { return petRotation() != 45; }); }, 1000, 1));
    client.in(
        [&] { arrow->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::MOUSE_UP))); });
    client.in([] { EXPECT_EQ(petRotation(), 53) << "one step"; });
    client.advance(2000);
    client.in([] { EXPECT_EQ(petRotation(), 53) << "the turn stopped with the button"; });

    auto after = client.in([&] { return previewShot(client, "pet-shop-dog-turned-53"); });
    ASSERT_TRUE(after);
    ASSERT_EQ(after->picture->width(), before->picture->width());
    ASSERT_EQ(after->picture->height(), before->picture->height());
    EXPECT_GT(after->drawnCount(), 500) << "the turned dog is drawn";
    EXPECT_GT(changedPixels(*before, *after), 50) << "the picture turned with the dog";
}

TEST_F(PetShopEndToEndTest, ANewDogShowsItsProductsDefaultThroughItsRoomsLineItem) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    openFor(client, PetShop::kNewPet);
    ASSERT_TRUE(shown(client));
    using Asked = testing::ShopService::AskedLineItem;
    EXPECT_EQ(small.shopService().lineItemIdRequests(),
              (std::vector<std::vector<Asked>>{{{std::string("R") + PetShop::kPetRoom, 43}}}));
    client.in([] {
        auto config = std::dynamic_pointer_cast<PetConfigImpl>(shopModel()->avatarConfig());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->avatarBaseUri().str(), "s3:/Shared/Pets/DogDefault");
        EXPECT_EQ(config->inventoryTag().str(), std::string("pet") + PetShop::kNewPet);
    });
}

TEST_F(PetShopEndToEndTest, AnotherUsersPetOpensNothing) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    const std::string bobbas = std::to_string(SmallWorld::kBobbaId) + "-42";
    openFor(client, bobbas.c_str());
    client.settle([&] { return client.in([] { return shopWindow() != nullptr; }); }, 5000);
    client.in([] {
        auto window = shopWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isShown());
        EXPECT_TRUE(shopModel()->petProfileId().empty());
    });
}

// Buying the dog's hat for the dressed dog: the look is rendered at once under the render screen,
// the window is hidden and the dog shows its change of dress while the look uploads; the new
// folder is made the pet's, its configuration stored under the own pets, and only then the replaced
// look deleted (its folder name under the ticket's folder) and the room told once, which a second
// client in the room hears with the new directory.
// The final answer unblocks the shop, which stays off the screen until it is opened again.
TEST_F(PetShopEndToEndTest, BuyingAnAccessoryRendersStoresAndAnnouncesTheDogsNewLook) {
    small.addUser(SmallWorld::kBobbaId, "Bobba");
    struct Heard {
        std::string type = {}, petId = {}, avatarDir = {};
    };
    std::vector<Heard> heard;
    WorldClient visitor(small, "b", kBobbaToken);
    ASSERT_TRUE(visitor.settle([&] { return visitor.roomStatus() == "roomEntered"; })) << visitor.roomStatus();
    visitor.in([&] {
        auto handler = std::make_shared<Function>([&](Args args) {
            auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
            if (!event || !event->message) return Value();
            Heard h{.type = testing::textOf(event->message->header("KalvoType"))};
            if (auto body = event->message->body.as<BasePetProfileChangedMessage>()) {
                h.petId = testing::textOf(body->get(Text("petProfileId")));
                if (auto changes = body->get(Text("changeMap")).as<Object>())
                    h.avatarDir = testing::textOf(changes->get(Text("avatarDir")));
            }
            heard.push_back(h);
            return Value();
        });
        auto handlers = std::make_shared<Object>();
        handlers->set(Text(PetPostPurchaseAction::CHANGED_MESSAGE_TYPE),
                      Value(std::make_shared<MessageHandlerDescriptor>(handler)));
        IMessagingManager::Stub(Contexts::get(contexts::RPCManager))
            .addRoomHandlers(Text(SmallWorld::kStartRoom), handlers);
    });

    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    openFor(client, PetShop::kDressedPet);
    ASSERT_TRUE(shown(client));
    std::shared_ptr<IProduct> hat;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            for (const auto& p : testing::shownProducts(shopWindow()->browseSubview()))
                if (p->sku().str() == PetShop::kDogHat) hat = p;
            return hat && testing::shownTile(shopWindow()->browseSubview(), PetShop::kDogHat);
        });
    }));
    ASSERT_TRUE(built(client));
    client.in([&] {
        shopController()->productSelected(hat, testing::shownTile(shopWindow()->browseSubview(), PetShop::kDogHat));
    });
    // Worn and priced: the hat's mesh is in the dog's model map and the purchase costs its price.
    std::string state;
    const bool priced = client.settle([&] {
        return client.in([&] {
            auto model = shopModel();
            auto config = std::dynamic_pointer_cast<PetConfigImpl>(model->avatarConfig());
            auto view = std::dynamic_pointer_cast<AvatarCreatorMediator>(model->avatarRenderer());
            const bool meshIn = view && view->renderer() &&
                                view->renderer()->daeMap()->has(
                                    Text(testing::AvatarProducts::meshFileUri(PetShop::kDogHat, "PET_M_UPCUT1")));
            state = "allowed " + std::to_string(model->purchaseAllowed()) + " price " +
                    std::to_string(model->currentPrice()) + " hats " +
                    std::to_string(config && config->hat() ? config->hat()->length() : 0) +
                    (meshIn ? " mesh" : " no mesh");
            return model->purchaseAllowed() && model->currentPrice() == 20 && config && config->hat() &&
                   config->hat()->length() == 1 && meshIn;
        });
    });
    ASSERT_TRUE(priced) << state;
    client.in([] { shopWindow()->purchaseButtonPressed(); });
    ASSERT_TRUE(client.settle([&] { return world.callCount("ShopService", "purchase") > 0; }, 20000)) << "bought";
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopModel()->avatarIsRendering(); }); }, 20000));
    // Rendered: the window leaves the stack and the shop is blocked while the look uploads.
    ASSERT_TRUE(client.settle([&] { return client.in([] { return shopWindow()->blockedByRendering(); }); }, 200000));
    client.in([] { EXPECT_EQ(shopWindow()->flexView()->stage(), nullptr) << "the window left the screen"; });

    ASSERT_TRUE(client.settle([&] { return !small.profileService().requests("setPetBaseUri").empty(); }, 200000));
    const auto asked = small.profileService().requests("setPetBaseUri");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].size(), 2u);
    EXPECT_EQ(asked[0][0], PetShop::kDressedPet);
    const std::string pets = testing::S3Service::userDir(SmallWorld::kUserId) + "/Pets/";
    const std::string& base = asked[0][1];
    ASSERT_EQ(base.rfind("s3:" + pets, 0), 0u) << base;
    const std::string stamp = base.substr(3 + pets.size());
    EXPECT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << base;
    const std::string newDir = testing::ProfileService::avatarHost + base.substr(3);

    // The final answer unblocks the shop.
    ASSERT_TRUE(client.settle(
        [&] {
            return client.in([] {
                return !shopWindow()->blockedByRendering() && !shopModel()->avatarIsRendering() &&
                       !shopModel()->postPurchaseAction();
            });
        },
        200000));
    std::vector<std::string> storedUris;
    for (const auto& batch : small.repositoryService().stores())
        for (const auto& stored : batch) storedUris.push_back(stored.uri);
    EXPECT_NE(std::find_if(
                  storedUris.begin(), storedUris.end(),
                  [&](const std::string& uri) { return uri.find(pets + PetShop::kDressedPet) != std::string::npos; }),
              storedUris.end())
        << ::testing::PrintToString(storedUris);
    ASSERT_TRUE(client.settle([&] { return !storage.deletes().empty(); }));
    EXPECT_EQ(storage.deletes(), (std::vector<std::vector<std::string>>{{PetShop::dressedLook()}}));
    EXPECT_EQ(small.profileService().pet(PetShop::kDressedPet).avatarDir, newDir);
    // A room's clip of the dog reads each stored animation of the new look where it was stored.
    client.in([&] {
        auto clip = std::make_shared<PetAvatarMc>(nullptr, nullptr);
        auto profile = std::make_shared<BasePetProfile>();
        profile->setAvatarDir(Text(newDir));
        clip->setBaseProfileInfo(profile);
        int animations = 0;
        for (const auto& [path, file] : storage.files()) {
            if (path.rfind(base.substr(3) + "/", 0) != 0 || path.size() < 4 || path.substr(path.size() - 4) != ".swf")
                continue;
            ++animations;
            const std::string name = path.substr(path.rfind('/') + 1);
            EXPECT_EQ(clip->fileUrl(name.substr(0, name.size() - 4)), testing::ProfileService::avatarHost + path);
        }
        EXPECT_GT(animations, 0) << "the look's animations were stored";
        clip->dispose();
    });
    // The shop stays off the screen until it is opened again, which shows it.
    client.in([] { EXPECT_EQ(shopWindow()->flexView()->stage(), nullptr); });
    openFor(client, PetShop::kDressedPet);
    EXPECT_TRUE(client.settle([&] { return client.in([] { return shopWindow()->flexView()->stage() != nullptr; }); }))
        << "the window is back";

    // The room hears of it once, from Smalla.
    ASSERT_TRUE(visitor.settle([&] {
        client.advance(20);
        return !heard.empty();
    })) << "the visitor heard nothing";
    for (int i = 0; i < 20; ++i) {
        client.advance(100);
        visitor.advance(100);
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, PetPostPurchaseAction::CHANGED_MESSAGE_TYPE);
    EXPECT_EQ(heard[0].petId, PetShop::kDressedPet);
    EXPECT_EQ(heard[0].avatarDir, newDir);
    int announced = 0;
    for (const auto& p : world.published())
        if (p.message.find("BasePetProfileChangedMessage") != std::string::npos) {
            ++announced;
            EXPECT_EQ(p.subtopic, std::string("room.") + SmallWorld::kStartRoom);
            EXPECT_NE(p.message.find(testing::TestWorld::senderHeader), std::string::npos) << p.message;
        }
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace kalvo::app
