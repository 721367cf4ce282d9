#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/profile/PetProfileData.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/ICommand.h"
#include "runtime/mvc/Notifier.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::profiletest {

using namespace rpctest;

constexpr int32_t kOwnId = 1000;

// A member of the world bus: every call of the names it is given, with its arguments.
struct BusCall {
    std::string name;
    std::vector<std::string> ids;  // the profile ids of the first argument, when it is a list
};

class RecordingBusCommand : public Notifier, public ICommand {
public:
    RecordingBusCommand(std::string name, std::vector<BusCall>& calls) : name_(std::move(name)), calls_(calls) {}
    Value execute(Args args) override;

private:
    std::string name_;
    std::vector<BusCall>& calls_;
};

class RecordingBusFactory : public ICommandFactory {
public:
    RecordingBusFactory(std::string name, std::vector<BusCall>& calls) : name_(std::move(name)), calls_(calls) {}
    std::shared_ptr<ICommand> create() override { return std::make_shared<RecordingBusCommand>(name_, calls_); }

private:
    std::string name_;
    std::vector<BusCall>& calls_;
};

// Warnings and errors of the cache's class logger.
class CacheLog : public LogTarget {
public:
    std::vector<std::string> lines;
    void logEvent(const platform::LogEntry& e) override {
        if (e.category == "com.kalvo.core.profile.ProfileHost" && e.level >= LogEventLevel::WARN)
            lines.push_back(e.message.str());
    }
};

// What one responder heard.
struct Outcome {
    std::vector<std::string> events;  // "result" or the fault code, in order
    Value record;                     // the last result's record
};

// The cache over loopback: the world's profile, room and shop services, a stage whose frames the
// test gives, the world bus recording "baseProfileUpdated" and "onlineStatusUpdated", and the
// signed-on user 1000 with a friend list.
class ProfileCacheTest : public RPCManagerTest {
protected:
    ProfileCacheTest();
    ~ProfileCacheTest() override;

    // The pending error a lookup throws; fails the test when it returns instead.
    std::optional<ItemPendingError> pendingOf(const std::function<void()>& lookup);
    // Adds a responder that records into the outcome.
    std::shared_ptr<Outcome> listen(const ItemPendingError& error);
    // The next frame of the stage, then the loop until cond holds.
    bool frameThen(const std::function<bool()>& cond);
    // Runs the loop for a while, for checks that nothing more arrives.
    void settle();
    std::vector<BusCall> busCalls(const std::string& name) const;
    static std::shared_ptr<BaseProfileInfo> compact(uint32_t id, const char* name, int32_t level = 1);
    std::shared_ptr<SocialNetworkFriendInfo> addFriend(int32_t id, bool inWorld, bool network);

    kalvo::testing::ProfileService profiles;
    kalvo::testing::RoomManagementService rooms;
    kalvo::testing::ShopService shop;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProfileHost> host;
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> me;
    std::vector<BusCall> bus;
    std::shared_ptr<CacheLog> log = std::make_shared<CacheLog>();
};

}  // namespace kalvo::profiletest
