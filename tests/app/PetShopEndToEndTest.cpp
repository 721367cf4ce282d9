// The pet shop over the whole client: opened by a direct call for one of Smalla's dogs, it shows the
// dog's stored configuration (no line-item lookup), or for a dog never dressed its product's default
// through the line item of the room that holds it; the catalogue shows only dog accessories; an id
// of another user's pet opens nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "module/shopPet/ShopPetMediator.h"
#include "module/shopPet/ShopPetProxy.h"
#include "support/client/ShopPages.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/PetShop.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ShopService.h"

namespace kalvo::app {
namespace {

using testing::PetShop;
using testing::SmallWorld;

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

std::vector<std::string> shownSkus() {
    auto window = shopWindow();
    std::vector<std::string> skus;
    for (const auto& p : testing::shownProducts(window ? window->browseSubview() : nullptr))
        skus.push_back(p->sku().str());
    std::sort(skus.begin(), skus.end());
    return skus;
}

class PetShopEndToEndTest : public ::testing::Test {
protected:
    PetShopEndToEndTest() { PetShop::plant(world, small); }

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

    testing::TestWorld world;
    SmallWorld small{world};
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

}  // namespace
}  // namespace kalvo::app
