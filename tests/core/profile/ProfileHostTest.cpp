#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/profile/ProfileHost.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Records the service names in the order they are asked for and hands out bare service objects; a
// name it does not know gives null.
class FakeRpc : public IRPCManager::Unbuilt {
public:
    std::vector<std::string> asked;
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        asked.push_back(name.str());
        if (name == "ProfileService") return std::make_shared<ProfileService>();
        if (name == "RoomManagementService") return std::make_shared<RoomManagementService>();
        return nullptr;
    }
};

// Turns a thrown Error into its message so that it can be compared in one line; a call that
// returns normally gives "no error", which no expected message matches.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.message().str();
    }
    return "no error";
}

class ProfileHostTest : public ::testing::Test {
protected:
    ProfileHostTest() {
        // The loop has to be installed before a host is created, since the host's poll timer is
        // expected to run on this manual clock.
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
    }
    Runtime runtime;
    std::shared_ptr<FakeRpc> rpc = std::make_shared<FakeRpc>();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
};

TEST_F(ProfileHostTest, OneInstancePerRuntimeWithItsStubs) {
    // Asking for the instance does not create one; before create it is an error.
    EXPECT_EQ(errorOf([] { ProfileHost::getInstance(); }), "ProfileHost has not been properly initialized");

    auto host = ProfileHost::create(rpc, stage);
    EXPECT_EQ(ProfileHost::getInstance(), host);
    EXPECT_EQ(rpc->asked, (std::vector<std::string>{"ProfileService", "RoomManagementService"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<ProfileService>(host->profileService()));
    EXPECT_TRUE(std::dynamic_pointer_cast<RoomManagementService>(host->roomManagementService()));
    EXPECT_EQ(host->getMediatorName().str(), "ProfileHost");

    EXPECT_EQ(errorOf([&] { ProfileHost::create(rpc, stage); }), "trying to recreate ProfileHost");
    // The refused second create leaves the first host in place.
    EXPECT_EQ(ProfileHost::getInstance(), host);

    // Another runtime has its own.
    Runtime second;
    // Constructing the second runtime makes it the current one, so the lookup no longer finds the
    // host made under the first.
    EXPECT_EQ(errorOf([] { ProfileHost::getInstance(); }), "ProfileHost has not been properly initialized");
}

TEST_F(ProfileHostTest, UserDirIsThePathBuilderDirectoryWithAClosingSlash) {
    auto host = ProfileHost::create(rpc, stage);
    const struct {
        int32_t id;
        const char* dir;
    } cases[] = {
        {1234567, "/User/001/234/567/"},
        {0, "/User/000/000/000/"},
        {999999999, "/User/999/999/999/"},
        {1000, "/User/000/001/000/"},
        // Ids from 1,000,000,000 up get a longer first group instead of failing.
        {1234567890, "/User/1234/567/890/"},
    };
    // The id is padded to nine digits and cut into groups of three: 1234567 becomes 001234567 and
    // then 001/234/567.
    for (const auto& c : cases) EXPECT_EQ(host->getUserDir(c.id).str(), c.dir) << c.id;
}

TEST_F(ProfileHostTest, PollsEveryThirtySecondsAndAnnouncesANewRoomList) {
    auto host = ProfileHost::create(rpc, stage);
    int polls = 0, roomLists = 0;
    auto pollSub = host->addEventListener(Text("pollNotification"), [&](Event&) { ++polls; });
    auto roomSub = host->addEventListener(Text("roomUserProfileIdsChanged"), [&](Event&) { ++roomLists; });
    // Stops one millisecond short of the interval, so the next step of 1 lands exactly on 30000. A
    // further 60000 brings two more polls, three in all.
    EventLoop::of(runtime).advance(29999);
    EXPECT_EQ(polls, 0);
    EventLoop::of(runtime).advance(1);
    EXPECT_EQ(polls, 1);
    EventLoop::of(runtime).advance(60000);
    EXPECT_EQ(polls, 3);

    EXPECT_EQ(host->roomUserProfileIds(), nullptr);
    auto ids = std::make_shared<ArrayCollection>();
    host->setRoomUserProfileIds(ids);
    // Setting the same collection again must stay silent, hence one event for two calls.
    host->setRoomUserProfileIds(ids);
    EXPECT_EQ(roomLists, 1);
    EXPECT_EQ(host->roomUserProfileIds(), ids);
}

TEST_F(ProfileHostTest, ARequestThatCannotGoOutEndsItsWaitAtOnce) {
    // The stubs here have no remote-call manager, so every send fails.
    auto host = ProfileHost::create(rpc, stage);
    std::vector<std::string> heard;
    try {
        // Throws the wait at once although nothing has been sent yet; the failure arises later,
        // when the stage ticks.
        host->getBaseProfileInfo(5);
        FAIL() << "no wait";
    } catch (const ItemPendingError& e) {
        // The caught error is const, so the responder is added through a copy, which still leads
        // to the same wait.
        ItemPendingError(e).addResponder(makeResponder(
            nullptr, [&](const Value& v) { heard.push_back(v.as<FaultEvent>()->fault->faultCode.str()); }));
    }
    // This tick tries to send the request, and the fault reaches the responder before tick
    // returns.
    stage->tick();
    EXPECT_EQ(heard, std::vector<std::string>{"BaseProfileNotLoaded"});
    // A failed request leaves no entry behind, so the profile does not pass for a loaded one.
    EXPECT_FALSE(host->hasBaseProfileInfo(5));
    // Asked at once: the caller gets the failure itself, not a wait that nothing would end.
    EXPECT_EQ(errorOf([&] { host->getExternalProfileInfo(6); }), "the request for 6 could not be sent");
    EXPECT_EQ(errorOf([&] { host->getOnlineStatus(6, false); }), "the request for 6 could not be sent");
    EXPECT_FALSE(host->hasOnlineStatus(6));
}

}  // namespace
}  // namespace kalvo
