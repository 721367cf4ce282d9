/*
 * Exercises list rows that show a user, from the data they are given to the name, picture and
 * level on screen. A number as data goes to the profile host, whose requests end in a recorder.
 * The test then plays the server by answering the nth request, and the row accepts the record only
 * while its data is still that number. A profile object as data is shown without a request.
 * Requests leave on a frame, so tests run one between setting data and answering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/BaseProfileRenderer.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {
namespace {

using testing::UITestStage;
using Requests = std::vector<std::vector<int>>;

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

using FakeRpc = testing::ProfileServiceRpc;

// The world bus, as far as the rows call it.
class Bus : public ControllerMediator, public Recording<IProfile2Controller> {
public:
    Text getMediatorName() const override { return Text("WorldBus"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProfile2Controller::desc};
    }
    void initialize() override {}
    void dispose() override {}
};

// Profile rows on a stage over the profile cache, whose profile service only records.
class BaseProfileRendererTest : public ::testing::Test {
protected:
    BaseProfileRendererTest() {
        // Bridges and art belong to the stage's runtime and are registered here, before a test
        // creates its first row.
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerKitArt(ui.runtime().classes());
        kitHost = testing::ContextsKitHost::install();
        // The host's service shares this recorder with the test, which can therefore both read the
        // outgoing calls and answer them.
        host = ProfileHost::create(std::make_shared<FakeRpc>(recorder), ui.stagePtr());
        facade->createContext(contexts::ProfileManager, Text(), {}, {host});
    }

    template <class R = BaseProfileRenderer>
    std::shared_ptr<R> make() {
        auto row = std::make_shared<R>();
        row->setWidth(300);
        ui.add(row);
        // One frame lets the row settle at its width before the test gives it data.
        ui.runFrames(1);
        return row;
    }
    // Gives one inner list per call, in sending order: {{1001}, {1002}} means two calls with one
    // id each, while a single call for both would read {{1001, 1002}}.
    Requests requests() const {
        Requests out;
        for (const auto& call : recorder->calls) {
            if (call.operation != "getBaseProfileInfos") continue;
            std::vector<int> ids;
            // A call whose argument is not a list still adds an empty entry, so positions here
            // stay in step with the index that answer() takes.
            if (auto list = call.args.at(0).as<ArrayCollection>())
                for (const Value& v : list->items()) ids.push_back(static_cast<int>(v.asNumber()));
            out.push_back(ids);
        }
        return out;
    }
    // A user without a picture (the row then shows the built-in picture and loads nothing).
    static std::shared_ptr<BaseProfileInfo> record(uint32_t id, const char* name, int level = 0) {
        auto r = std::make_shared<BaseProfileInfo>();
        r->setProfileId(id);
        r->setName(Text(name));
        r->setLevel(level);
        // NaN as the version is what marks the picture as missing.
        r->setPictureVersion(std::nan(""));
        return r;
    }
    // Here n counts from 0 over the getBaseProfileInfos calls alone, so it matches an index into
    // requests().
    void answer(std::size_t n, std::vector<std::shared_ptr<BaseProfileInfo>> records) {
        std::size_t seen = 0;
        for (const auto& call : recorder->calls) {
            // The operation is tested first, so other calls do not advance the counter. For n = 1
            // the first match compares 0 and is skipped, and the second compares 1 and is
            // answered.
            if (call.operation != "getBaseProfileInfos" || seen++ != n) continue;
            ValueList items;
            for (auto& r : records) items.push_back(Value(std::static_pointer_cast<Object>(r)));
            call.responder->result(Value(makeArray(items)));
            return;
        }
        // FAIL() leaves only this helper. The calling test runs on with its request unanswered.
        FAIL() << "no request " << n;
    }
    static Value of(const std::shared_ptr<BaseProfileInfo>& r) { return Value(std::static_pointer_cast<Object>(r)); }

    // Declared first, so its runtime is there while the members below are built and outlives them.
    UITestStage ui;
    std::shared_ptr<testing::ContextsKitHost> kitHost;
    std::shared_ptr<testing::RecordingRPCManager> recorder = std::make_shared<testing::RecordingRPCManager>();
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<ProfileHost> host;
};

TEST_F(BaseProfileRendererTest, ANumberAsDataLoadsThroughTheProfileCache) {
    auto row = make();
    row->setData(Value(1001));
    EXPECT_EQ(row->profileInfo(), nullptr) << "nothing while the profile is pending";
    ui.runFrames(1);
    ASSERT_EQ(requests(), (Requests{{1001}}));
    auto user = record(1001, "<b>Ann</b>");
    answer(0, {user});
    ui.runFrames(1);
    EXPECT_EQ(row->profileInfo(), user);
    EXPECT_EQ(row->picture()->profileInfo(), user);
    EXPECT_EQ(row->profileLabel()->text(), "<b>Ann</b>") << "a name is plain text";
    EXPECT_FALSE(row->profileLabel()->isHtml());

    // A second row of the held user shows it at once, without a request; a compact profile as
    // data shows itself.
    auto second = make();
    // The same id as a double must find the entry that was loaded for the integer 1001.
    second->setData(Value(1001.0));
    // Checked before another frame runs, so the record has to come straight from the cache.
    EXPECT_EQ(second->profileInfo(), user);
    auto other = record(1002, "Bo");
    second->setData(of(other));
    ui.runFrames(1);
    EXPECT_EQ(second->profileInfo(), other);
    EXPECT_EQ(second->profileLabel()->text(), "Bo");
    // Still the one request from the first row: neither the cached user nor the profile object
    // caused another.
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(BaseProfileRendererTest, AReusedRowIgnoresALateAnswerForItsOldKey) {
    auto row = make();
    row->setData(Value(1001));
    ui.runFrames(1);
    row->setData(Value(1002));  // reused for another row before the first answer
    ui.runFrames(1);
    ASSERT_EQ(requests(), (Requests{{1001}, {1002}}));
    auto second = record(1002, "Second");
    // The answers arrive in reverse order. Request 1 matches the row's current data and is taken,
    // while request 0 belongs to 1001 and must not replace it.
    answer(1, {second});
    answer(0, {record(1001, "First")});  // late
    ui.runFrames(1);
    EXPECT_EQ(row->profileInfo(), second);
    EXPECT_EQ(row->profileLabel()->text(), "Second");

    // The handlers themselves hold to the key: an answer or fault for old data changes nothing,
    // a fault for the current data shows nobody.
    row->setProfileData(of(record(1001, "First")), Value(1001));
    // The last argument is the key that the answer or fault belongs to. The row's data is 1002 by
    // now, so both calls for 1001 are dropped and the same fault for 1002 is obeyed.
    row->profileDataFault(Value(Text("gone")), Value(1001));
    EXPECT_EQ(row->profileInfo(), second);
    row->profileDataFault(Value(Text("gone")), Value(1002));
    ui.runFrames(1);
    EXPECT_EQ(row->profileInfo(), nullptr);
    EXPECT_EQ(row->profileLabel()->text(), "");

    // A reply that leaves the user out ends the wait with a fault.
    row->setData(Value(1003));
    ui.runFrames(1);
    // Index 2 is the third request of this test, the one for 1003.
    answer(2, {});
    EXPECT_EQ(row->profileInfo(), nullptr);
    // The fault takes away the profile but not the key, so the row still knows which user it was
    // given.
    EXPECT_TRUE(strictEquals(row->data(), Value(1003)));
}

TEST_F(BaseProfileRendererTest, TheLevelRowFollowsTheLevelAndOptionalPartsTakeTheirPlace) {
    auto row = make<BaseProfileRendererWithLevel>();
    auto user = record(7, "Cy", 12);
    row->setData(of(user));
    ui.runFrames(1);
    EXPECT_EQ(row->levelStar()->level(), 12);
    // The level changes on the record itself, with no new setData() and no frame in between, so
    // the star must be listening to the record.
    user->setLevel(13);
    EXPECT_EQ(row->levelStar()->level(), 13);

    // Taken before the optional parts appear, as the base for the width check below.
    const double labelW = row->profileLabel()->width();
    EXPECT_EQ(row->height(), BaseProfileRenderer::PICTURE_SIZE);
    row->setShowRoomButton(true);
    row->setShowVerticalSpacer(true);
    ui.runFrames(1);
    EXPECT_TRUE(row->roomButton()->visible());
    // The label loses the button's width and one gap. The spacer costs it nothing, since it adds
    // to the height instead.
    EXPECT_EQ(row->profileLabel()->width(), labelW - BaseProfileRenderer::ROOM_BUTTON_WIDTH - BaseProfileRenderer::GAP)
        << "the name gives way to the room button";
    EXPECT_EQ(row->height(), BaseProfileRenderer::PICTURE_SIZE + BaseProfileRenderer::SPACER_HEIGHT);
    // The star's right edge must lie more than one pixel past the label's left edge, yet not reach
    // beyond the room button's left edge.
    EXPECT_GT(row->levelStar()->x() + BaseProfileRendererWithLevel::LEVEL_SIZE - 1, row->profileLabel()->x());
    EXPECT_LE(row->levelStar()->x() + BaseProfileRendererWithLevel::LEVEL_SIZE, row->roomButton()->x());

    // A click on the room button asks the owner; on the row it opens the profile only when enabled.
    int roomClicks = 0;
    auto sub = row->addEventListener(Text(BaseProfileRenderer::ROOM_BUTTON_CLICK), [&](Event&) { ++roomClicks; });
    auto bus = std::make_shared<Bus>();
    facade->createContext(contexts::WorldBus, Text(), {}, {bus});
    // Clicks are given in stage coordinates, so a point just inside the button is converted first.
    // Both points are used again after the row is enabled.
    const auto at = row->roomButton()->localToGlobal({5, 5});
    ui.click(at.x, at.y);
    const auto name = row->profileLabel()->localToGlobal({2, 5});
    ui.click(name.x, name.y);
    EXPECT_EQ(roomClicks, 1);
    EXPECT_EQ(bus->recorded().count("showProfile"), 0u) << "not enabled";
    row->enableOpenProfile = true;
    ui.click(at.x, at.y);
    ui.click(name.x, name.y);
    EXPECT_EQ(roomClicks, 2);
    // Of the two clicks made since enabling, only the one on the name opens the profile. The room
    // button keeps its click to itself.
    ASSERT_EQ(bus->recorded().count("showProfile"), 1u);
    // rfind() with position 0 can match only at the start, so this is a prefix test: id 7 and the
    // name are checked, and whatever follows them is left open.
    EXPECT_EQ(bus->recorded().of("showProfile")[0].rfind("showProfile 7 Cy", 0), 0u);
}

}  // namespace
}  // namespace kalvo
