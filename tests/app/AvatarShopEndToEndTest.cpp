// The avatar shop over the whole client: opened from the toolbar on Smalla's selected style, clothes
// tried on the live model with totals per currency and the refusals, a purchase in coins and dimes
// rendered, uploaded and stored as the new look that a second client shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/shop/ProductItemRenderer.h"
#include "module/shop/ShopBrowseMediators.h"
#include "module/shop/ShopMediator.h"
#include "module/shopAvatar/ShopAvatarController.h"
#include "module/shopAvatar/ShopAvatarMediator.h"
#include "module/shopAvatar/ShopAvatarPreviewMediator.h"
#include "module/shopAvatar/ShopAvatarProxy.h"
#include "module/user/UserController.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"
#include "uikit/AbstractPageableData.h"
#include "uikit/AvatarShopToolbarItem.h"
#include "uikit/ToolbarItem.h"
#include "uikit/ToolbarItemPopup.h"

namespace kalvo::app {
namespace {

using testing::AvatarShop;
using testing::SmallWorld;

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

[[maybe_unused]] std::shared_ptr<ShopAvatarController> shopController() {
    auto context = shopContext();
    return context ? std::dynamic_pointer_cast<ShopAvatarController>(context->retrieveMediator(Text("ShopController")))
                   : nullptr;
}

class AvatarShopEndToEndTest : public ::testing::Test {
protected:
    AvatarShopEndToEndTest() { AvatarShop::plant(world, small); }

    // The cart's pop-up on the toolbar, its third entry: the avatar shop.
    static void clickAvatarShopEntry(WorldClient& client) {
        client.in([] {
            auto user = Contexts::available("com.kalvo::User")->facade();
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
                    return window && window->isShown() && model && model->avatarConfig() && model->avatarRenderer();
                });
            },
            30000);
        if (!shown) {
            client.in([&] {
                auto window = shopWindow();
                auto model = shopModel();
                std::fprintf(stderr, "DIAG window %d shown %d model %d config %d renderer %d style %d\n", !!window,
                             window && window->isShown(), !!model, model && model->avatarConfig(),
                             model && model->avatarRenderer(), model && model->avatarStyle());
            });
            for (const auto& calls : small.repositoryService().getRefsCalls())
                for (const auto& c : calls) std::fprintf(stderr, "DIAG getRefs %s\n", c.c_str());
            for (const auto& r : small.repositoryService().fileRequests())
                std::fprintf(stderr, "DIAG file %s\n", r.c_str());
        }
        ASSERT_TRUE(shown) << "the shop shows the style";
    }

    testing::TestWorld world;
    SmallWorld small{world};
    testing::S3Service storage{world};
};

TEST_F(AvatarShopEndToEndTest, TheToolbarOpensTheShopOnTheSelectedStyle) {
    WorldClient client(small, "a");
    openShop(client);
    client.in([] {
        auto model = shopModel();
        ASSERT_TRUE(model->avatarStyle());
        EXPECT_EQ(model->avatarStyle()->name().str(), AvatarShop::kDailyStyle);
        EXPECT_FALSE(model->hasChangedAvatarStyle());
    });
}

}  // namespace
}  // namespace kalvo::app
