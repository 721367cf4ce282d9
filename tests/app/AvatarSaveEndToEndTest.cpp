// A look saved by one client is what the others show: A saves through its creator view over the
// whole client, the stored folder becomes A's avatar base address, and B, entering the room
// afterwards, draws A from the stored files: on B's screen A's figure is A's own capture of the
// pose at half scale, within what JPEG changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/rpc/Services.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "framework/creatorAvatar/AnimationTable.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/threeDee/AnimationImagesEvent.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "module/logindialog/controller/SessionStartSupport.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/overlay/FirstTimeYouAreHere.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/room/ProductsBySku.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/avatars/AvatarFiles.h"
#include "support/client/WorldClient.h"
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
        auto room = Contexts::available(std::string(contexts::WorldRoom) + SmallWorld::kStartRoom);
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

// Hides every display object of type T under node.
template <class T>
void hideAll(DisplayObject& node) {
    if (dynamic_cast<T*>(&node)) node.setVisible(false);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node))
        for (int i = 0; i < container->numChildren(); ++i) hideAll<T>(*container->getChildAt(i));
}

// One of A's captures: the picture at twice the final scale and its placement from the model's
// origin point.
struct Capture {
    platform::Rectangle rect;
    std::shared_ptr<BitmapData> picture;
};

int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

// JPEG at the files' quality moves a flat colour by a few levels; edges, which it smears further,
// are left out of the comparison.
constexpr int kJpegTolerance = 12;

// A screen picture against a capture drawn where the animation file puts it: at half scale, its
// corner at half the placement, in the coordinates of the clip's animation (which carry the
// room's zoom and the mirroring). Pixels deep inside the figure must show the capture's colour;
// pixels well clear of it must not show a colour of the figure.
struct Comparison {
    int captureInside = 0;  // capture pixels deep inside the figure
    int inside = 0, differing = 0, worst = 0;
    double mean = 0;
    int clear = 0, figureColoured = 0;
};

Comparison compare(const BitmapData& screen, const Capture& capture, const DisplayObject& animation) {
    const BitmapData& image = *capture.picture;
    const auto at = [&](double cx, double cy, int dx, int dy) -> uint32_t {
        const int x = int(std::floor(cx)) + dx, y = int(std::floor(cy)) + dy;
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
        return image.getPixel32(x, y);
    };
    // Inside: every capture pixel within a JPEG block (8) of it opaque and of one colour; clear:
    // none within four opaque.
    const auto inside = [&](double cx, double cy) {
        const uint32_t centre = at(cx, cy, 0, 0);
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                const uint32_t p = at(cx, cy, dx, dy);
                if (p >> 24 != 0xFF || channelDistance(p, centre) > 4) return false;
            }
        return true;
    };
    const auto clear = [&](double cx, double cy) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (at(cx, cy, dx, dy) >> 24 != 0) return false;
        return true;
    };
    Comparison out;
    std::set<uint32_t> figureColours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inside(x + 0.5, y + 0.5)) {
                figureColours.insert(image.getPixel(x, y));
                ++out.captureInside;
            }

    // The capture's corners on the screen, with a margin.
    const platform::Rectangle& r = capture.rect;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (double x : {r.x, r.x + r.width})
        for (double y : {r.y, r.y + r.height}) {
            const platform::Point p = animation.localToGlobal(platform::Point{x / 2, y / 2});
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
    for (int y = std::max(0, int(top) - 10); y < std::min(screen.height(), int(bottom) + 10); ++y)
        for (int x = std::max(0, int(left) - 10); x < std::min(screen.width(), int(right) + 10); ++x) {
            const platform::Point local = animation.globalToLocal(platform::Point{x + 0.5, y + 0.5});
            // The file shows capture pixel c at (rect + c) / 2.
            const double cx = 2 * local.x - r.x, cy = 2 * local.y - r.y;
            const uint32_t shown = screen.getPixel(x, y);
            if (inside(cx, cy)) {
                const int d = channelDistance(shown, at(cx, cy, 0, 0));
                ++out.inside;
                out.differing += d > kJpegTolerance;
                out.worst = std::max(out.worst, d);
                out.mean += d;
            } else if (clear(cx, cy)) {
                ++out.clear;
                for (uint32_t c : figureColours)
                    if (channelDistance(shown, c) <= kJpegTolerance) {
                        ++out.figureColoured;
                        break;
                    }
            }
        }
    if (out.inside > 0) out.mean /= out.inside;
    return out;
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

    // A's own captures, by row, as the renderer hands each finished row to the save (copied: the
    // save releases them).
    std::map<std::string, std::vector<Capture>> captures;
    std::string base;
    saver.in([&] {
        listening.push_back(
            view->renderer()->addEventListener(Text(AnimationImagesEvent::RENDERING_DONE), [&](platform::Event& e) {
                // Rows come in table order; the one more "preview_100" after the last is not kept.
                const auto rows = view->renderer()->animations()->rows();
                if (captures.size() >= rows.size()) return;
                auto& kept = captures[rows[captures.size()].name()];
                for (const auto& frame : *static_cast<AnimationImagesEvent&>(e).animationFrames)
                    kept.push_back({frame->rect, frame->bitmapData->clone()});
            }));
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
    visitor.in([&] {
        EXPECT_EQ(clip->avatarDir().str(), small.avatarFiles().directory(base)) << "the stored folder";
        EXPECT_FALSE(clip->isShadow()) << "a stored file shows";
        // B's own figure, in front of A, out of the way.
        auto own = avatarView(visitor, "Avatar" + std::to_string(kSecondUser));
        ASSERT_TRUE(own && own->avatarMC());
        own->avatarMC()->setVisible(false);
        hideAll<FirstTimeYouAreHere>(*visitor.stage());
    });

    // B's screen where A stands against A's capture of the pose B shows: the animation and the
    // drawn direction of the clip.
    struct Look {
        Comparison c;
        double zoom = 0;
        std::string pose, problem;
    };
    const auto lookAtA = [&] {
        Look out;
        auto screen = std::make_shared<BitmapData>(visitor.stage()->stageWidth(), visitor.stage()->stageHeight(), false,
                                                   0xFF000000);
        screen->draw(*visitor.stage());
        const auto& shown = clip->actionDisplayData();
        if (!shown) return out.problem = "no pose shown", out;
        const std::string row = shown->file().str();
        if (captures.count(row) != 1) return out.problem = row + ": not captured", out;
        const auto steps = [&] {
            for (const auto& r : view->renderer()->animations()->rows())
                if (r.name() == row) return r.directions();
            return std::vector<std::string>{};
        }();
        if (captures[row].size() != steps.size()) return out.problem = row + ": not one frame in each direction", out;
        const auto step = std::find(steps.begin(), steps.end(), shown->direction().str());
        if (step == steps.end()) return out.problem = row + ": no capture of " + shown->direction().str(), out;
        out.c = compare(*screen, captures[row][std::size_t(step - steps.begin())], *clip->mc());
        out.pose = row + " " + shown->direction().str() + " scaleX " + std::to_string(shown->scaleX());
        // The whole figure is on the screen: its inner pixels at half scale and the room's zoom.
        out.zoom =
            platform::Point::distance(clip->mc()->localToGlobal(platform::Point{0, 1}), clip->mc()->localToGlobal({}));
        return out;
    };
    // The figure's parts come from the stored files one by one, and the pose settles after the
    // entry: looked at until the screen shows the capture, a few clock seconds apart.
    Look last;
    for (int i = 0; i < 30; ++i) {
        visitor.advance(1000);
        last = visitor.in(lookAtA);
        if (last.problem.empty() && last.c.inside > 0 && last.c.differing <= last.c.inside / 100) break;
    }
    ASSERT_TRUE(last.problem.empty()) << last.problem;
    SCOPED_TRACE(last.pose);
    const Comparison& c = last.c;
    EXPECT_GT(c.inside, 0.9 * c.captureInside * last.zoom * last.zoom / 4);
    EXPECT_LE(c.differing, c.inside / 100) << "worst " << c.worst << ", mean " << c.mean << " of " << c.inside;
    EXPECT_GT(c.clear, 0);
    EXPECT_LE(c.figureColoured, c.clear / 100) << "the figure where A's capture has none";
}

}  // namespace
}  // namespace kalvo::app
