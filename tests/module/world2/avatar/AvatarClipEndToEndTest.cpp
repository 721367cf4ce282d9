// The avatar clip against the test world: the directory a base profile names, its files fetched
// from the avatar host through the shared loading queue, and the content check's record in the
// server log.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/queue/Queue.h"
#include "core/rpc/Services.h"
#include "domain/log/EmailLogService.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "platform/net/HttpClient.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/logging/ServerLog.h"
#include "support/avatars/AvatarFiles.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/ProfileService.h"

namespace kalvo {
namespace {

constexpr int32_t kUser = 4711;
// The path is the user id padded to six digits, 004711, and cut into two groups of three. Nothing
// here computes it, so the two constants have to change together.
constexpr const char* kPath = "/User/004/711";

// Sets up the world's handlers, a connected RPC manager and one shared queue afresh for each test.
// Both tests drive a real clip through its setters and then judge it by what the world received
// and by the clip's own state.
class AvatarClipEndToEndTest : public rpctest::RPCManagerTest {
protected:
    AvatarClipEndToEndTest() : files(world), profiles(world) {
        world.connect(HttpClient::of(runtime));
        runtime.classes().registerClass(EmailService::classInfoStatic());
        // The reply is a bare ok. The second test relies on the world's own tally of calls and
        // their arguments.
        world.setHandler("EmailService", "log", [](const testing::WorldCall&) { return testing::WorldReply::ok(); });
        start();
        ServerLog::instance().setLogService(EmailLogService::forStub(manager->getRemoteService(Text(Services::EMAIL))));
        profiles.setUser({.id = kUser, .name = "Walker", .avatarDir = files.directory(kPath)});
    }
    // The clip is disposed first, then the queue gets time to run dry. The result of the wait is
    // ignored, so abandonAll still runs if entries remain when it gives up.
    ~AvatarClipEndToEndTest() override {
        if (clip) clip->dispose();
        wait([&] { return queue->length() == 0 && queue->activeCount() == 0; });
        queue->abandonAll();
    }

    // The avatar directory as the user's base profile gives it.
    Text avatarDirOfProfile() {
        auto ids = std::make_shared<ArrayCollection>();
        ids->addItem(Value(kUser));
        // Any failure below ends in an empty Text, which the caller's comparison with the expected
        // directory turns into a test failure. EXPECT is used because a gtest ASSERT cannot return
        // from a function that yields a value.
        auto heard = call("ProfileService", "getBaseProfileInfos", {Value(ids)});
        EXPECT_TRUE(wait([&] { return heard->done(); }));
        if (!heard->result) return Text();
        auto list = heard->result->result.as<ArrayCollection>();
        if (!list || list->length() != 1) return Text();
        auto profile = list->getItemAt(0).as<BaseProfileInfo>();
        return profile ? profile->avatarDir() : Text();
    }
    std::shared_ptr<BaseAvatarMC> makeClip() {
        clip = std::make_shared<BaseAvatarMC>(std::make_shared<World2AvatarImpl>(), queue);
        return clip;
    }
    static std::shared_ptr<ActionDisplayData> display(const char* file, const char* direction) {
        auto data = std::make_shared<ActionDisplayData>();
        data->setFile(Text(file));
        data->setDirection(Text(direction));
        return data;
    }

    // Members are destroyed in reverse order, so the fixture's hold on the clip goes before the
    // queue, and both go before the file and profile services.
    testing::AvatarFiles files;
    testing::ProfileService profiles;
    std::shared_ptr<Queue> queue = std::make_shared<Queue>(8, loop);
    std::shared_ptr<BaseAvatarMC> clip;
};

TEST_F(AvatarClipEndToEndTest, AWalkInTheProfilesGeneratedDirectoryFetchesFiveFilesAndShowsItsDirection) {
    // idle1 is served but must not be fetched: a request for it would break the exact list
    // compared below.
    files.serveGenerated(kPath, {"walk", "idle1"});
    const Text dir = avatarDirOfProfile();
    ASSERT_EQ(dir.str(), files.directory(kPath));
    makeClip();
    clip->setAvatarDir(dir);
    clip->setActionDisplayData(display("walk", "west"));
    ASSERT_TRUE(wait([&] { return clip->mc() && clip->mc()->currentLabel() == "west"; }));
    // A request is counted separately from its file being loaded, so both are awaited. The west
    // file needs no check here because its label is already showing.
    ASSERT_TRUE(wait([&] {
        return files.requests(kPath).size() == 5 && clip->isLoaded("walk_north") && clip->isLoaded("walk_northwest") &&
               clip->isLoaded("walk_southwest");
    }));
    auto requested = files.requests(kPath);
    ASSERT_EQ(requested.front(), "walk") << "the plain name first: the directory is not known to be generated";
    // Only the first request has a fixed place. Sorting makes the comparison independent of the
    // order of the other four.
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested,
              (std::vector<std::string>{"walk", "walk_north", "walk_northwest", "walk_southwest", "walk_west"}));
    clip->setActionDisplayData(display("walk", "north"));
    // There is no wait before this check, so the turn has to happen within the setter call, using
    // the walk_north file already loaded.
    EXPECT_EQ(clip->mc()->currentLabel(), "north") << "turned from what was fetched in advance";
}

TEST_F(AvatarClipEndToEndTest, AnOversizedFrameIsReportedOnceToTheServerLog) {
    testing::AnimationFile tall;
    testing::AvatarFiles::addFigure(tall, "south");
    // Only the west frame is oversized, while the clip is asked to show south. The report
    // therefore has to come from checking a frame that is not on display.
    tall.images.push_back(
        {"west", testing::AnimationImage{
                     .bitmap = nullptr, .color = 0xFF000000, .width = 30, .height = 201, .x = -15, .y = -201}});
    files.serveFile(kPath, "sit", tall);
    makeClip();
    // Switched on before the directory and action are set, so the check is already active when the
    // file arrives.
    clip->setSwfCheckUp(true);
    clip->setAvatarDir(Text(files.directory(kPath)));
    clip->setActionDisplayData(display("sit", "south"));
    ASSERT_TRUE(wait([&] { return world.callCount("EmailService", "log") == 1; }));
    const std::string record = world.calls("EmailService", "log").front().arguments;
    // The record's dump writes each line break as \x0a.
    const std::string message =
        "avatar SWF size to large\\x0aticket: WORLD-27534\\x0aprofileId: 0\\x0aurl: " + files.directory(kPath) +
        "\\x0aanimation: sit\\x0adirection: west\\x0asize: 201x30\"";
    for (const std::string& part : {std::string("IllegalState.invalidContentSizeInAvatarDir"), std::string("Warning"),
                                    std::string("avatar SWF size to large"), message})
        EXPECT_NE(record.find(part), std::string::npos) << part << "\nin: " << record;
    EXPECT_TRUE(clip->mc() != nullptr) << "the file is shown all the same";
    // The condition is never true, so the loop runs its full 100 and a second report would have
    // time to arrive before the count is read again.
    loop->runUntil([] { return false; }, 100);
    EXPECT_EQ(world.callCount("EmailService", "log"), 1);
}

}  // namespace
}  // namespace kalvo
