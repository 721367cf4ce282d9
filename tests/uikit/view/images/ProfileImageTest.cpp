/*
 * Checks the profile picture control from user id to pixels, and the VIP badge from status and
 * size to art and click events. For the picture, an id becomes a profile request held by the
 * recording service, the test answers it with a record, the resolver turns the record's picture
 * name into an address, and a local server delivers the file. The fixture's helpers control when
 * each answer arrives, so a test can look at the control while it waits or answer out of order.
 * Requests and rebuilds are checked after a frame has run, which is why ui.runFrames(1) follows
 * most setters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/value/ClassObject.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/PictureBytes.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/UITestStage.h"
#include "support/world/FileServer.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/images/LazyVIPImage.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {
namespace {

using testing::UITestStage;

constexpr uint32_t kPictureColor = 0x3366CC;
constexpr int32_t kUser = 1234567;
// The folders are the user id padded to nine digits and cut into threes: 1234567 becomes
// 001/234/567. It must stay in step with kUser.
const std::string kPicturePath = "/User/001/234/567/Images/small.jpg";

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

using FakeRpc = testing::ProfileServiceRpc;

// The repository's resolver: names of the files the server holds resolve to their address, in
// a later turn of the loop; "resource:/User/..." names map onto the server's "/User/...".
class FileResolver : public IReferenceResolver {
public:
    // Keeps references to the loop and the server, so both have to outlive the resolver.
    FileResolver(EventLoop& loop, const testing::FileServer& server) : loop_(loop), server_(server) {}
    bool resolve(const Text& uri, std::shared_ptr<IResponder> responder) override {
        // Recorded before the answer is chosen, so names that get null are listed too.
        asked.push_back(uri.str());
        const std::string name = uri.str();
        // rfind with position 0 tests for a prefix. "resource:/User/a.jpg" loses its first nine
        // characters and the server gets "/User/a.jpg". The answer is fixed here, so changing
        // noUrl later does not affect a call already made.
        const Value answer = name.rfind("resource:", 0) == 0 && !noUrl
                                 ? Value(Text(server_.url(name.substr(std::string("resource:").size()))))
                                 : Value::null();
        // The lambda holds the responder by shared pointer, which keeps it alive until the later
        // turn delivers the answer.
        loop_.later([responder, answer] { responder->result(answer); });
        return false;
    }
    void invalidate(const Text&) override {}
    std::vector<std::string> asked;
    bool noUrl = false;

private:
    EventLoop& loop_;
    const testing::FileServer& server_;
};

// A 40 x 40 profile picture on a stage, the profile cache over a recording profile service,
// and the user pictures served as files.
class ProfileImageTest : public ::testing::Test {
protected:
    // Links the parts in order: the file is in place before the server starts, and bridges and art
    // are registered before any control exists. The host talks to a FakeRpc over `recorder`, so
    // the requests it sends end up where requests() and answer() read them.
    ProfileImageTest() {
        const auto jpeg = testing::makeJpeg(8, 8, kPictureColor);
        server.addFile(kPicturePath, std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
        server.start();
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerKitArt(ui.runtime().classes());
        // The resolver is set through a static call and so is not tied to this fixture. Each test
        // installs its own, replacing one that refers to an earlier test's loop and server.
        ResourceRefImpl::setResolver(resolver);
        host = ProfileHost::create(std::make_shared<FakeRpc>(recorder), ui.stagePtr());
        facade->createContext(contexts::ProfileManager, Text(), {}, {host});
    }

    ProfileImagePtr make() {
        auto image = std::make_shared<ProfileImage>();
        image->setWidth(40);
        image->setHeight(40);
        ui.add(image);
        return image;
    }
    // The profile requests sent so far: the ids of each.
    std::vector<std::vector<int>> requests() const {
        std::vector<std::vector<int>> out;
        for (const auto& call : recorder->calls) {
            // Skips other operations, just as answer() does, so position n here and n there mean
            // the same request.
            if (call.operation != "getBaseProfileInfos") continue;
            std::vector<int> ids;
            // A call whose argument is not a list still adds an empty entry, which keeps the
            // positions aligned.
            if (auto list = call.args.at(0).as<ArrayCollection>())
                for (const Value& v : list->items()) ids.push_back(static_cast<int>(v.asNumber()));
            out.push_back(ids);
        }
        return out;
    }
    static std::shared_ptr<BaseProfileInfo> record(uint32_t id, double pictureVersion) {
        auto r = std::make_shared<BaseProfileInfo>();
        r->setProfileId(id);
        r->setName(Text("user" + std::to_string(id)));
        r->setPictureVersion(pictureVersion);
        return r;
    }
    // Answers the n-th profile request with the records.
    void answer(std::size_t n, std::vector<std::shared_ptr<BaseProfileInfo>> records) {
        std::size_t seen = 0;
        for (const auto& call : recorder->calls) {
            // The short circuit raises `seen` just for profile requests. With n = 1 the first one
            // compares 0 with 1 and is skipped, and the second compares 1 with 1 and is answered.
            if (call.operation != "getBaseProfileInfos" || seen++ != n) continue;
            ValueList items;
            for (auto& r : records) items.push_back(Value(std::static_pointer_cast<Object>(r)));
            // Calls the responder directly and leaves the call in the list, so requests can be
            // answered in any order without shifting their numbers.
            call.responder->result(Value(makeArray(items)));
            return;
        }
        // FAIL returns from this helper alone; the calling test goes on with the failure recorded.
        FAIL() << "no request " << n;
    }
    // JPEG is lossy, so the decoded colour may be slightly off. Each channel may differ by up to
    // 6: 0x33 (51) matches 45 to 57.
    static bool near(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6)
                return false;
        return true;
    }
    // Runs the loop and frames until the stage pixel is close to the colour (real time, at most 5 s).
    bool pixelBecomes(int x, int y, uint32_t color) {
        for (int i = 0; i < 250; ++i) {
            // The predicate never holds, so the loop gets its 20 ms for the download on each pass
            // before a frame is run and the pixel read.
            ui.loop().runUntil([] { return false; }, 20);
            ui.runFrames(1);
            if (near(ui.pixel(x, y), color)) return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse. The server and the stage come
    // first because the resolver refers to both.
    testing::FileServer server;
    UITestStage ui;
    std::shared_ptr<testing::RecordingRPCManager> recorder = std::make_shared<testing::RecordingRPCManager>();
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<FileResolver> resolver = std::make_shared<FileResolver>(ui.loop(), server);
    std::shared_ptr<ProfileHost> host;
};

TEST_F(ProfileImageTest, AnIdShowsTheUsersPictureFileAndFollowsItsPictureVersion) {
    auto image = make();
    image->setProfileId(kUser);
    EXPECT_EQ(image->content(), nullptr) << "nothing while the profile is pending";
    EXPECT_EQ(image->profileInfo(), nullptr);
    ui.runFrames(1);
    ASSERT_EQ(requests(), (std::vector<std::vector<int>>{{kUser}})) << "the frame's batch";
    auto user = record(kUser, 7);
    answer(0, {user});
    // The control binds the very record object that was answered, not a copy; the version change
    // at the end of this test relies on that.
    EXPECT_EQ(image->profileInfo(), user);
    ASSERT_TRUE(pixelBecomes(20, 20, kPictureColor));
    EXPECT_EQ(resolver->asked, (std::vector<std::string>{"resource:" + kPicturePath}));
    EXPECT_EQ(image->source().asText(), Text(server.url(kPicturePath)));
    EXPECT_EQ(image->cacheGroup(), Text("profile"));
    EXPECT_NE(ImageContentCache::getInstance().get(Text("profile"), server.url(kPicturePath)), nullptr);
    EXPECT_EQ(image->pendingReference(), nullptr);

    // A second control of the user shares the resolved reference: no new resolve, no download.
    auto second = make();
    // Moves the second picture clear of the first, which is 40 wide, so that the pixel read at (1,
    // 1) below still belongs to the first.
    second->move(50, 0);
    second->setProfileId(kUser);
    ui.runFrames(1);
    EXPECT_EQ(second->source().asText(), Text(server.url(kPicturePath)));
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(resolver->asked.size(), 1u);
    EXPECT_EQ(server.requestCount(kPicturePath), 1);

    // The user deletes the picture: version 0 shows the built-in broken picture.
    user->setPictureVersion(0);
    // The version was changed on the record and no setter of the image was called, so the control
    // has to notice the change by itself.
    ui.runFrames(1);
    EXPECT_NE(dynamic_cast<BrokenProfileImage*>(image->content().get()), nullptr);
    EXPECT_EQ(ui.pixel(1, 1), BrokenProfileImage::GROUND_COLOR);
}

TEST_F(ProfileImageTest, OfTwoIdsSetQuicklyOnlyTheSecondBinds) {
    auto image = make();
    image->setProfileId(1001);
    ui.runFrames(1);
    image->setProfileId(1002);
    ui.runFrames(1);
    ASSERT_EQ(requests(), (std::vector<std::vector<int>>{{1001}, {1002}}));
    // Answers the second request first, then the first. The late record for 1001 must not replace
    // the one for 1002.
    answer(1, {record(1002, 0)});
    answer(0, {record(1001, 0)});  // late
    ASSERT_NE(image->profileInfo(), nullptr);
    EXPECT_EQ(image->profileId(), 1002u);

    // While a new id is pending the bound record stays, and nothing shows.
    ui.runFrames(1);
    EXPECT_NE(dynamic_cast<BrokenProfileImage*>(image->content().get()), nullptr);
    image->setProfileId(1003);
    // profileId() reports the id of the bound record and not the one just asked for, so it stays
    // 1002 while 1003 is pending.
    EXPECT_EQ(image->profileId(), 1002u);
    EXPECT_EQ(image->content(), nullptr);
    image->setProfileId(1002);
    EXPECT_EQ(image->profileId(), 1002u) << "the bound record's id does nothing";
}

TEST_F(ProfileImageTest, WithoutProfileInformationTheBrokenClassShows) {
    auto image = make();
    std::vector<std::string> traces;
    // The log is a shared instance and the listener writes to the local `traces`. The subscription
    // is declared after the vector, so it is destroyed first.
    auto traceSub = Log::instance().onTrace([&](const Text& t) { traces.push_back(t.str()); });
    image->setProfileId(0);
    ui.runFrames(1);
    EXPECT_EQ(image->content(), nullptr) << "id 0 equals the initial id";
    EXPECT_TRUE(requests().empty());

    // FameStar serves as a marker that is easy to tell from the built-in BrokenProfileImage.
    // Setting it also brings a picture into a control that was empty until now.
    image->setBroken(&FameStar::classInfoStatic());
    ui.runFrames(1);
    EXPECT_NE(dynamic_cast<FameStar*>(image->content().get()), nullptr);
    // A source set from outside is refused: the content stays as it was and one trace is written.
    image->setSource(classValue(PrestigeLevel::classInfoStatic()));
    EXPECT_NE(dynamic_cast<FameStar*>(image->content().get()), nullptr);
    EXPECT_EQ(traces, (std::vector<std::string>{"do not set source of ProfileImage by yourself"}));

    // A stored version alone waits for the next rebuild; with a stored id it is information.
    image->setPictureVersion(7);
    ui.runFrames(1);
    EXPECT_NE(dynamic_cast<FameStar*>(image->content().get()), nullptr);
    // Forces the rebuild that the version alone did not cause. The result is still the `broken`
    // class, because a version without an id does not name a picture.
    image->handlePictureChanged();
    ui.runFrames(1);
    EXPECT_NE(dynamic_cast<FameStar*>(image->content().get()), nullptr) << "no id yet";

    // A bound record without a picture shows the built-in picture, whatever `broken` holds.
    image->setProfileInfo(record(kUser, std::nan("")));
    // The record's version is NaN, which counts as having no picture, like version 0 in the tests
    // above.
    ui.runFrames(1);
    EXPECT_NE(dynamic_cast<BrokenProfileImage*>(image->content().get()), nullptr);
}

TEST_F(ProfileImageTest, AReferenceWithoutAddressLeavesTheControlEmpty) {
    resolver->noUrl = true;
    auto image = make();
    // Binds a record directly, so no profile request has to be answered before the resolver is
    // asked.
    image->setProfileInfo(record(4242, 3));
    ui.runFrames(1);
    // The reference stops pending once the null answer arrives, which ends the wait; 5000 is just
    // the upper limit.
    EXPECT_TRUE(ui.loop().runUntil([&] { return image->pendingReference() == nullptr; }, 5000));
    EXPECT_EQ(resolver->asked, (std::vector<std::string>{"resource:/User/000/004/242/Images/small.jpg"}));
    // An address that cannot be found leaves the control empty and does not bring up the broken
    // picture.
    EXPECT_EQ(image->content(), nullptr);
    EXPECT_TRUE(image->source().isNull());
}

// --- the VIP badge

TEST(LazyVIPImage, ArtByStatusAndSize) {
    struct Case {
        const char* status;
        const char* size;
        const ClassInfo* art;
        bool visible;
    };
    // Both hidden statuses draw the hidden art, so HIDDEN_GOLD has no gold version of its own. A
    // status without art, whether NONE or an unknown word, hides the badge.
    const Case cases[] = {
        {"VIP", "small", &VipSmall::classInfoStatic(), true},
        {"VIP", "medium", &VipMedium::classInfoStatic(), true},
        {"GOLD_VIP", "small", &GoldVipSmall::classInfoStatic(), true},
        {"GOLD_VIP", "medium", &GoldVipMedium::classInfoStatic(), true},
        {"HIDDEN", "small", &HiddenVipSmall::classInfoStatic(), true},
        {"HIDDEN_GOLD", "medium", &HiddenVipMedium::classInfoStatic(), true},
        {"NONE", "small", nullptr, false},
        {"PLATINUM", "small", nullptr, false},
    };
    UITestStage ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.size);
        auto badge = ui.add(std::make_shared<LazyVIPImage>());
        int changes = 0;
        auto a = badge->addEventListener(Text(LazyVIPImage::VIP_SIZE_CHANGED), [&](Event&) { ++changes; });
        auto b = badge->addEventListener(Text(LazyVIPImage::VIP_STATUS_CHANGED), [&](Event&) { ++changes; });
        badge->setVipSize(Text(c.size));
        badge->setVipStatus(Text(c.status));
        badge->setVipStatus(Text(c.status));
        // One change comes from the size and one from the first status call; the repeated status
        // adds none.
        EXPECT_EQ(changes, 2) << "the same text twice sends one change";
        ui.runFrames(1);
        EXPECT_EQ(badge->visible(), c.visible);
        if (c.art) {
            ASSERT_NE(badge->content(), nullptr);
            EXPECT_EQ(&badge->content()->classInfo(), c.art);
        } else {
            EXPECT_TRUE(badge->source().isNull());
        }
        // Each badge is added at the same place, so one left behind could cover the pixel read at
        // the end.
        ui.stage().removeChild(badge);
    }

    // A new size gives a new instance; a size the art does not come in keeps it, still shown.
    auto badge = ui.add(std::make_shared<LazyVIPImage>());
    badge->setVipStatus(Text("VIP"));
    badge->setVipSize(Text("small"));
    ui.runFrames(1);
    const Value small = badge->source();
    badge->setVipSize(Text("medium"));
    ui.runFrames(1);
    EXPECT_EQ(&badge->content()->classInfo(), &VipMedium::classInfoStatic());
    const Value medium = badge->source();
    // Keeps both source values and compares them strictly, which shows that the new size replaced
    // the art object and did not resize it.
    EXPECT_FALSE(strictEquals(small, medium));
    badge->setVipSize(Text("huge"));
    ui.runFrames(1);
    EXPECT_TRUE(strictEquals(badge->source(), medium));
    EXPECT_TRUE(badge->visible());
    // The medium art as drawn: the membership's colour at the badge's centre.
    badge->setVipSize(Text("medium"));
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(16, 24), VipBadgeArt::VIP_COLOR);
}

TEST(LazyVIPImage, ClicksSendTheMembershipsEvent) {
    // A hidden membership sends the same event as its open counterpart, and an empty string here
    // means that no event is expected.
    const std::map<std::string, std::string> expected = {
        {"VIP", "vipImageClicked"},
        {"HIDDEN", "vipImageClicked"},
        {"GOLD_VIP", "goldVipImageClicked"},
        {"HIDDEN_GOLD", "goldVipImageClicked"},
        {"NONE", ""},
        {"", ""},
    };
    UITestStage ui;
    auto badge = ui.add(std::make_shared<LazyVIPImage>());
    badge->setVipSize(Text("medium"));
    std::vector<std::string> sent;
    std::vector<Subscription> subs;
    // Also listens for the hidden type, which no row expects, so sending it would fail the
    // comparison below.
    for (const char* type : {VIPImageClickedEvent::VIP_IMAGE_CLICKED, VIPImageClickedEvent::GOLD_VIP_IMAGE_CLICKED,
                             VIPImageClickedEvent::HIDDEN_VIP_IMAGE_CLICKED})
        subs.push_back(badge->addEventListener(Text(type), [&](Event& e) {
            sent.push_back(e.type().str());
            EXPECT_FALSE(e.bubbles());
            EXPECT_TRUE(e.cancelable());
        }));
    // The map runs in key order, from "" to VIP, so one badge switches between shown and hidden on
    // the way and keeps nothing from the status before.
    for (const auto& [status, type] : expected) {
        SCOPED_TRACE(status);
        sent.clear();
        badge->setVipStatus(Text(status));
        ui.runFrames(1);
        // An invisible badge cannot be hit through the stage, so the click is dispatched on it
        // directly. This shows that the status itself holds the event back, not just the missing
        // hit area.
        if (badge->visible())
            ui.click(16, 16);  // through the stage
        else
            badge->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        EXPECT_EQ(sent, type.empty() ? std::vector<std::string>{} : std::vector<std::string>{type});
    }
    // The flags are the reverse of those the badge sends, so a clone that fell back on the badge's
    // usual values would be noticed.
    VIPImageClickedEvent event(Text(VIPImageClickedEvent::VIP_IMAGE_CLICKED), true, false);
    event.interaction = Text("x");
    auto copy = std::static_pointer_cast<VIPImageClickedEvent>(event.clone());
    EXPECT_TRUE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
    EXPECT_TRUE(copy->interaction.isNull() || copy->interaction.empty()) << "a copy keeps the three only";
}

}  // namespace
}  // namespace kalvo
