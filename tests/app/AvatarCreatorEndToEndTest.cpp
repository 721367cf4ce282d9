// A shop's preview makes its creator view from the declaration "com.kalvo.module::avatarCreator"
// in a whole client: the child context named after the preview's own, with both members, and
// the view gone again with the context.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/adapter/ClipFiles.h"
#include "core/adapter/ClipLibrary.h"
#include "core/external/IExternalAppearanceEffect.h"
#include "core/features/FeatureHost.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "module/world2/room/ProductsBySku.h"
#include "platform/display/MovieClip.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/avatars/AvatarFiles.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::app {
namespace {

using testing::AvatarProducts;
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

// --- the shops' preview over the whole client

// The shop controller "com.kalvo::AvatarShop": the configurations the view reports.
class AvatarShopStandIn : public ControllerMediator, public IAvatarConfigUpdater {
public:
    Text getMediatorName() const override { return Text("AvatarShopStandIn"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IAvatarConfigUpdater::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void updateAvatarConfigIfChanged(std::shared_ptr<IRenderConfig> configuration) override {
        updates.push_back(configuration);
    }
    std::vector<std::shared_ptr<IRenderConfig>> updates;
};

// The shop's preview: makes "<its context>::AvatarCreator" once it is in, sets the view up as a
// shop does and records its signals.
class PreviewStandIn : public Mediator {
public:
    Text getMediatorName() const override { return Text("PreviewStandIn"); }
    void initialize() override {
        child = Text(facade()->getContextUri().str() + "::AvatarCreator");
        facade()->createContext(child, Text("com.kalvo.module::avatarCreator"));
        if (facade()->contextExistsInitialized(child)) {
            takeView();
            return;
        }
        std::weak_ptr<Object> weak = weak_from_this();
        facade()->watchContextInitialization(
            child,
            [weak](const EventPtr&) {
                if (auto self = std::static_pointer_cast<PreviewStandIn>(weak.lock())) self->takeView();
            },
            [](const EventPtr&) {});
    }
    void takeView() {
        view = std::dynamic_pointer_cast<AvatarCreatorMediator>(
            Contexts::get(child.view())->facade()->retrieveMediator(Text("AvatarCreatorMediator")));
        if (!view) return;
        view->setBlockMouseRotation(true);
        view->setIsShopPreview(true);
        std::weak_ptr<Object> weak = weak_from_this();
        for (const char* type : {AvatarCreatorMediator::IS_RENDERING, AvatarCreatorMediator::IS_RENDERING_COMPLETE,
                                 AvatarCreatorMediator::UPLOAD_OPERATION_FAILED, AvatarCreatorMediator::CONFIG_DONE})
            listening.push_back(view->addEventListener(Text(type), [weak](platform::Event& e) {
                if (auto s = std::static_pointer_cast<PreviewStandIn>(weak.lock()))
                    s->signals.push_back(e.type().str());
            }));
    }
    // Closing, the preview deletes its creator view's context.
    void dispose() override {
        listening.clear();
        if (auto context = Contexts::available(child.view())) context->facade()->deleteContext();
    }

    Text child;
    std::shared_ptr<AvatarCreatorMediator> view;
    std::vector<Subscription> listening;
    std::vector<std::string> signals;
};

// The effect behaviours the small world's effect files name.
class SparkleEffect : public MovieClip, public virtual IExternalAppearanceEffect {
public:
    static const ClassInfo& sparkleClass() {
        static const ClassInfo info(
            {.qualifiedName = "smallworld.effects::SparkleClip", .base = &MovieClip::classInfoStatic(), .factory = [] {
                 auto clip = std::make_shared<MovieClip>();
                 clip->setTotalFrames(3);
                 clip->play();
                 return std::static_pointer_cast<Object>(clip);
             }});
        return info;
    }
    const ClassInfo* foregroundEffectClass() const override { return &sparkleClass(); }
    const ClassInfo* backgroundEffectClass() const override { return nullptr; }
};

struct ShopPreviewTest : ::testing::Test {
    ShopPreviewTest() {
        // The user's own effect, which "appear" falls back to.
        small.profileService().setUser(
            {.id = SmallWorld::kUserId,
             .name = SmallWorld::kUserName,
             .avatarDir = small.avatarFiles().directory(SmallWorld::avatarPath(SmallWorld::kUserId)),
             .appearanceEffectSku = "fx-sparkle"});
    }
    std::shared_ptr<LineItem> owned(const std::shared_ptr<IProduct>& product, int32_t id) {
        auto item = std::make_shared<LineItem>();
        item->setProduct(product);
        item->itemId()->setId(id);
        return item;
    }
    static std::shared_ptr<ArrayCollection> list(std::vector<std::shared_ptr<LineItem>> items) {
        auto out = std::make_shared<ArrayCollection>();
        for (const auto& i : items) out->addItem(Value(std::static_pointer_cast<Object>(i)));
        return out;
    }

    testing::TestWorld world;
    SmallWorld small{world};
};

TEST_F(ShopPreviewTest, ThePreviewBuildsTriesOnAndShowsTheEffectOfTheSmallWorldsProducts) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    auto shop = std::make_shared<AvatarShopStandIn>();
    auto preview = std::make_shared<PreviewStandIn>();
    roommodel::ProductsBySku products;
    client.in([&] {
        ClipFiles::getInstance().addSource([](const std::vector<uint8_t>& bytes) -> std::optional<ClipFile> {
            const std::string name = testing::RepositoryService::clipName(bytes);
            if (name.empty()) return std::nullopt;
            ClipFile file;
            file.root.totalFrames = 1;
            file.root.className = Text(name);
            return file;
        });
        ClipLibrary::getInstance().registerBehaviour(Text("smallworld.effects::Sparkle"),
                                                     [] { return std::make_shared<SparkleEffect>(); });
        features::enable(features::appearanceEffects);
        auto world = Contexts::get(SmallWorld::kWorldContext)->facade();
        world->createContext(contexts::AvatarShop, Text(), {}, {shop});
        world->createContext(Text("com.kalvo.test::ShopPreview"), Text(), {}, {preview});
        std::vector<Text> skus;
        for (const char* sku : {"av-head", "av-body-shirt", "av-legs", "av-shirt-green", "av-shirt-long", "fx-sparkle"})
            skus.emplace_back(sku);
        roommodel::loadProductsBySku(skus, [&](roommodel::ProductsBySku got) { products = std::move(got); });
    });
    ASSERT_TRUE(client.settle([&] { return preview->view && products.size() == 6; }));
    EXPECT_EQ(preview->child, "com.kalvo.test.shopPreview::AvatarCreator") << "named after the preview's context";

    // The shop's panel: the effect's background behind the render view, its foreground in front.
    auto panel = std::make_shared<Sprite>();
    client.in([&] {
        panel->addChild(preview->view->appearanceBackground());
        panel->addChild(preview->view->getRenderView());
        panel->addChild(preview->view->appearanceForeground());
        client.stage()->addChild(panel);
    });
    std::shared_ptr<AvatarConfigImpl> config;
    // The shop's cart holds what is tried on.
    std::shared_ptr<LineItem> longShirt;
    client.in([&] {
        longShirt = owned(products["av-shirt-long"], 12);
        config = std::make_shared<AvatarConfigImpl>();
        config->setType(std::make_shared<AvatarType>(Text("TYPE3")));
        config->setSex(std::make_shared<AvatarSex>(Text("MALE")));
        config->setSize(std::make_shared<AvatarSize>(Text("M")));
        config->setChestSize(std::make_shared<AvatarChestSize>(Text("M")));
        for (auto setter : {&AvatarConfigImpl::setHead, &AvatarConfigImpl::setHair, &AvatarConfigImpl::setTrouser,
                            &AvatarConfigImpl::setFeet, &AvatarConfigImpl::setExtra, &AvatarConfigImpl::setAnimation,
                            &AvatarConfigImpl::setAppearanceEffect, &AvatarConfigImpl::setTorso})
            ((*config).*setter)(list({}));
        for (auto setter :
             {&AvatarConfig::setDefaultHair, &AvatarConfig::setDefaultFeet, &AvatarConfig::setDefaultExtra})
            ((*config).*setter)(list({}));
        config->setDefaultHead(list({owned(products["av-head"], 1)}));
        config->setDefaultTorso(list({owned(products["av-body-shirt"], 2)}));
        config->setDefaultTrouser(list({owned(products["av-legs"], 3)}));
        config->torso()->addItem(Value(std::static_pointer_cast<Object>(owned(products["av-shirt-green"], 11))));
        preview->view->setAvatarConfig(config);
    });
    auto ready = [&] {
        return !preview->signals.empty() && preview->signals.back() == "isRenderingComplete" &&
               !preview->view->renderer()->daeMap()->hasPendingDae();
    };
    ASSERT_TRUE(client.settle(ready)) << ::testing::PrintToString(preview->signals);
    client.advance(200);
    client.in([&] {
        EXPECT_EQ(preview->signals.front(), "isRendering");
        EXPECT_EQ(std::count(preview->signals.begin(), preview->signals.end(), "configDone"), 1);
        ASSERT_EQ(shop->updates.size(), 1u);
        EXPECT_EQ(shop->updates[0], std::static_pointer_cast<IRenderConfig>(config));
        // The green shirt in its first colour lies over the default body in the main texture.
        auto green = std::make_shared<BitmapData>(1, 1, true, 0xFF00C820);
        const uint32_t tinted = AvatarRenderer::colorMerge(*green, 0x2040FF)->getPixel32(0, 0);
        EXPECT_EQ(preview->view->renderer()->mainTexture()->getPixel32(8, 8), tinted);
        const auto& picture = preview->view->viewport()->picture();
        for (auto [x, y] : {std::pair{0, 0}, {399, 0}, {0, 799}, {399, 799}})
            EXPECT_EQ(picture->getPixel32(x, y) >> 24, 0u) << x << "," << y;
        EXPECT_TRUE(
            preview->view->renderer()->daeMap()->has(Text(AvatarProducts::meshFileUri("av-legs", "MALE_M_M_UPCUT1"))));

        // A shirt of the second up-cut: the trousers come again for it.
        preview->signals.clear();
        preview->view->setLoaderDispatchRendering();
        preview->view->addLineItem(longShirt);
    });
    ASSERT_TRUE(client.settle(ready, 20000)) << ::testing::PrintToString(preview->signals) << " pending "
                                             << preview->view->renderer()->daeMap()->hasPendingDae() << " "
                                             << ::testing::PrintToString(preview->view->materialsNotLoaded());
    client.in([&] {
        EXPECT_TRUE(
            preview->view->renderer()->daeMap()->has(Text(AvatarProducts::meshFileUri("av-legs", "MALE_M_M_UPCUT2"))))
            << "the trousers' mesh of the second up-cut";
        // "appear" without an effect in the configuration shows the user's own.
        preview->view->getRenderView()->dispatchEvent(
            std::make_shared<AvatarPlayAnimationEvent>(Text(AvatarPlayAnimationEvent::PLAY), Text("appear")));
    });
    ASSERT_TRUE(client.settle([&] { return preview->view->appearanceRenderView() != nullptr; }));
    client.in([&] {
        EXPECT_EQ(preview->view->appearanceForeground()->numChildren(), 1);
        EXPECT_FALSE(preview->view->getRenderView()->visible());
    });
    ASSERT_TRUE(client.settle([&] { return preview->view->appearanceRenderView() == nullptr; }, 10000))
        << "played once, it ends";
    client.in([&] {
        EXPECT_TRUE(preview->view->getRenderView()->visible());
        client.stage()->removeChild(panel);
        Contexts::get("com.kalvo.test::ShopPreview")->facade()->deleteContext();
        Contexts::get(contexts::AvatarShop)->facade()->deleteContext();
    });
    EXPECT_FALSE(client.hasContext("com.kalvo.test.shopPreview::AvatarCreator"));
}

}  // namespace
}  // namespace kalvo::app
