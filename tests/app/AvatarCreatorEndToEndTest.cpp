// A shop's preview makes its creator view from the declaration "com.kalvo.module::avatarCreator"
// in a whole client: the child context named after the preview's own, with both members, and
// the view gone again with the context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WorldClient.h"
#include "core/mvc/IContextFacade.h"
#include "creatorAvatar/view/AvatarCreatorMediator.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

TEST(AvatarCreatorEndToEndTest, ThePreviewMakesItsCreatorViewFromTheDeclaration) {
    testing::TestWorld world;
    SmallWorld small{world};
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    const std::string name = std::string(SmallWorld::kWorldContext) + "::AvatarCreator";
    client.in([&] {
        Contexts::get(SmallWorld::kWorldContext)
            ->facade()
            ->createContext(Text(name), Text("com.kalvo.module::avatarCreator"));
    });
    std::shared_ptr<AvatarCreatorMediator> view;
    ASSERT_TRUE(client.settle([&] {
        auto context = Contexts::available(name);
        if (!context || !context->facade()->initialized()) return false;
        view = std::dynamic_pointer_cast<AvatarCreatorMediator>(
            context->facade()->retrieveMediator(Text("AvatarCreatorMediator")));
        return view != nullptr;
    }));
    client.in([&] {
        auto facade = Contexts::get(name)->facade();
        EXPECT_TRUE(facade->retrieveProxy(Text("AvatarCreatorProxy")));
        view->setBlockMouseRotation(true);
        view->setIsShopPreview(true);
        ASSERT_TRUE(view->getRenderView());
        EXPECT_EQ(view->getRenderView()->width(), 200);
        EXPECT_EQ(view->camera()->position.y, AvatarCreatorMediator::kShopCameraHeight);
        facade->deleteContext();
        EXPECT_EQ(view->renderer(), nullptr) << "deleting the context disposes the view";
    });
}

}  // namespace
}  // namespace kalvo::app
