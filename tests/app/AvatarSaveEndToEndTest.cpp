// A look saved by one client is what the others show: A saves through its creator view over the
// whole client, the stored folder becomes A's avatar base address, and B, entering the room
// afterwards, draws A from the stored files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WorldClient.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/events/KalvoVMEvent.h"
#include "core/mvc/IContextFacade.h"
#include "core/rpc/Services.h"
#include "creatorAvatar/view/AvatarCreatorMediator.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/logindialog/SessionStartSupport.h"
#include "module/world2/avatar/BaseAvatarMC.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2AvatarMediator.h"
#include "module/world2/flex/ProductsBySku.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"
#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldReply;

constexpr const char* kSecondToken = "second-sign-on-token";
constexpr int32_t kSecondUser = 1002;
const std::string kSaver = "Avatar" + std::to_string(SmallWorld::kUserId);

std::shared_ptr<World2AvatarImpl> avatar(WorldClient& client, const std::string& key) {
    return client.in([&]() -> std::shared_ptr<World2AvatarImpl> {
        auto room = Contexts::available(std::string("com.kalvo.world::Room") + SmallWorld::kStartRoom);
        auto model =
            room ? std::dynamic_pointer_cast<World2RoomImpl>(room->facade()->retrieveProxy(Text("Model"))) : nullptr;
        return model && model->avatarsById() ? model->avatarsById()->get(key).as<World2AvatarImpl>() : nullptr;
    });
}

std::shared_ptr<World2AvatarMediator> avatarView(WorldClient& client, const std::string& key) {
    auto model = avatar(client, key);
    return client.in([&]() -> std::shared_ptr<World2AvatarMediator> {
        auto context = model ? seating::contextOf(model.get()) : nullptr;
        return context ? std::dynamic_pointer_cast<World2AvatarMediator>(
                             context->retrieveMediator(Text("World2AvatarMediator")))
                       : nullptr;
    });
}

std::shared_ptr<LineItem> owned(const std::shared_ptr<IProduct>& product, int32_t id) {
    auto item = std::make_shared<LineItem>();
    item->setProduct(product);
    item->itemId()->setId(id);
    return item;
}

std::shared_ptr<ArrayCollection> list(const std::vector<std::shared_ptr<LineItem>>& items) {
    auto out = std::make_shared<ArrayCollection>();
    for (const auto& i : items) out->addItem(Value(std::static_pointer_cast<Object>(i)));
    return out;
}

// The small world's default figure in a green shirt.
std::shared_ptr<AvatarConfigImpl> greenShirtLook(roommodel::ProductsBySku& products) {
    auto config = std::make_shared<AvatarConfigImpl>();
    config->setType(std::make_shared<AvatarType>(Text("TYPE3")));
    config->setSex(std::make_shared<AvatarSex>(Text("MALE")));
    config->setSize(std::make_shared<AvatarSize>(Text("M")));
    config->setChestSize(std::make_shared<AvatarChestSize>(Text("M")));
    for (auto setter : {&AvatarConfigImpl::setHead, &AvatarConfigImpl::setHair, &AvatarConfigImpl::setTrouser,
                        &AvatarConfigImpl::setFeet, &AvatarConfigImpl::setExtra, &AvatarConfigImpl::setAnimation,
                        &AvatarConfigImpl::setAppearanceEffect, &AvatarConfigImpl::setTorso})
        ((*config).*setter)(list({}));
    for (auto setter : {&AvatarConfig::setDefaultHair, &AvatarConfig::setDefaultFeet, &AvatarConfig::setDefaultExtra})
        ((*config).*setter)(list({}));
    config->setDefaultHead(list({owned(products["av-head"], 1)}));
    config->setDefaultTorso(list({owned(products["av-body-shirt"], 2)}));
    config->setDefaultTrouser(list({owned(products["av-legs"], 3)}));
    config->torso()->addItem(Value(std::static_pointer_cast<Object>(owned(products["av-shirt-green"], 11))));
    return config;
}

class AvatarSaveEndToEndTest : public ::testing::Test {
protected:
    AvatarSaveEndToEndTest() {
        small.addUser(kSecondUser, "Bobba");
        small.signOnService().setReply(kSecondToken,
                                       WorldReply::ok(testing::SignOnService::profile(kSecondUser, "Bobba")));
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::S3Service storage{world};
};

TEST_F(AvatarSaveEndToEndTest, AnotherClientShowsTheSavedLookFromTheStoredFiles) {
    WorldClient saver(small, "a");
    ASSERT_TRUE(saver.settle([&] { return saver.roomStatus() == "roomEntered"; })) << saver.roomStatus();

    // A's creator view, dressed and on A's stage (its renderer draws on display frames).
    const std::string name = std::string(SmallWorld::kWorldContext) + "::AvatarCreator";
    roommodel::ProductsBySku products;
    saver.in([&] {
        auto world = Contexts::get(SmallWorld::kWorldContext)->facade();
        world->createContext(Text(name), Text("com.kalvo.module::avatarCreator"));
        std::vector<Text> skus;
        for (const char* sku : {"av-head", "av-body-shirt", "av-legs", "av-shirt-green"}) skus.emplace_back(sku);
        roommodel::loadProductsBySku(skus, [&](roommodel::ProductsBySku got) { products = std::move(got); });
    });
    std::shared_ptr<AvatarCreatorMediator> view;
    ASSERT_TRUE(saver.settle([&] {
        auto context = Contexts::available(name);
        if (!context || !context->facade()->initialized()) return false;
        view = std::dynamic_pointer_cast<AvatarCreatorMediator>(
            context->facade()->retrieveMediator(Text("AvatarCreatorMediator")));
        return view != nullptr && products.size() == 4;
    }));
    std::vector<std::string> signals;
    std::vector<Subscription> listening;
    std::shared_ptr<AvatarConfigImpl> look;  // the view holds it weakly while its items load
    saver.in([&] {
        view->setBlockMouseRotation(true);
        view->setIsShopPreview(true);
        saver.stage()->addChild(view->getRenderView());
        for (const char* type :
             {AvatarCreatorMediator::IS_RENDERING_COMPLETE, AvatarCreatorMediator::RENDERING_COMPLETE,
              AvatarCreatorMediator::UPLOAD_COMPLETE, AvatarCreatorMediator::UPLOAD_OPERATION_FAILED})
            listening.push_back(
                view->addEventListener(Text(type), [&](platform::Event& e) { signals.push_back(e.type().str()); }));
        look = greenShirtLook(products);
        view->setAvatarConfig(look);
    });
    ASSERT_TRUE(saver.settle([&] {
        return std::count(signals.begin(), signals.end(), "isRenderingComplete") > 0 &&
               !view->renderer()->daeMap()->hasPendingDae();
    })) << ::testing::PrintToString(signals);

    std::string base;
    saver.in([&] {
        listening.push_back(
            view->addEventListener(Text(AvatarCreatorMediator::UPLOAD_COMPLETE), [&](platform::Event& e) {
                if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e)) base = data->data.asText().str();
            }));
        signals.clear();
        view->render(Text());
        view->upload();
    });
    ASSERT_TRUE(saver.settle(
        [&] { return !base.empty() || (!signals.empty() && signals.back() == "uploadOperationFailed"); }, 600000))
        << ::testing::PrintToString(signals);
    ASSERT_FALSE(base.empty()) << ::testing::PrintToString(signals);
    if (base.rfind("s3:", 0) == 0) base.erase(0, 3);
    EXPECT_EQ(base.rfind(testing::S3Service::userDir(SmallWorld::kUserId) + "/Avatars/Mobile/", 0), 0u) << base;
    EXPECT_EQ(storage.files().count(base + "/swf/still.swf"), 1u) << "the south file of the look's stand";

    // A makes the folder its avatar base address; the world's profile record follows it.
    bool baseSet = false;
    saver.in([&] {
        sessionstart::remoteService<ProfileService>(Services::PROFILE)
            ->setAvatarBaseUri(makeResponder([&](const Value&) { baseSet = true; }, nullptr), Text("s3:" + base), true,
                               nullptr, false);
    });
    ASSERT_TRUE(saver.settle([&] { return baseSet; }));
    small.profileService().setUser(
        {.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .avatarDir = small.avatarFiles().directory(base)});

    // B comes in and draws A from the stored files.
    WorldClient visitor(small, "b", kSecondToken);
    ASSERT_TRUE(visitor.settle([&] { return visitor.roomStatus() == "roomEntered"; })) << visitor.roomStatus();
    std::shared_ptr<BaseAvatarMC> clip;
    ASSERT_TRUE(visitor.settle(
        [&] {
            auto v = avatarView(visitor, kSaver);
            clip = v ? v->avatarMC() : nullptr;
            return clip && clip->stage() && !clip->isShadow() && clip->mc() && avatar(visitor, kSaver)->currentAction();
        },
        30000));
    visitor.advance(3000);
    visitor.in([&] {
        EXPECT_EQ(clip->avatarDir().str(), small.avatarFiles().directory(base)) << "the stored folder";
        EXPECT_FALSE(clip->isShadow()) << "a stored file shows";
    });
}

}  // namespace
}  // namespace kalvo::app
