// The friends window's room list: 500 users entering one by one, then their 500 profiles arriving;
// each step is one sorted lookup and one move, never a sort of the whole list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/friends/controller/FriendsMediator.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {
namespace {

constexpr int kUsers = 500;

// A client with the profile cache and the friends context, in a room of its own user alone.
struct Room {
    // Declared first, so it is destroyed last, after the loop, the hosts and the mediator that
    // were built on top of it.
    Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    ProxyRepository repository{&GeneratedCallProxy::make};
    KalvoFacade facade{nullptr, Value(), 0};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ProfileHost> host;
    std::shared_ptr<FriendsMediator> mediator = std::make_shared<FriendsMediator>();

    // The own user is given its profile and id before the user host takes it, and the User context
    // exists before the profile host and the Friends context are made.
    Room() {
        EventLoop::install(runtime, loop);
        profile->setProfileId(1);
        profile->setSocialNetworkFriendInfos(std::make_shared<DictionaryCollection>(Text("profileId")));
        record->setProfile(profile);
        record->setProfileId(1);
        auto users = std::make_shared<UserHost>();
        users->setAuthUser(user);
        facade.createContext(Text("com.kalvo::User"), Text(), {}, {users});
        host = ProfileHost::create(nullptr, stage);
        // The room starts with the own profile id 1. The ids that enter later begin at 10000, so
        // none of them can collide with it.
        host->setRoomUserProfileIds(std::make_shared<ArrayCollection>(ValueList{Value(1)}));
        facade.createContext(Text("com.kalvo::Friends"), Text(), {}, {mediator});
    }
};

void BM_FriendsRoomList500EnteringThenTheirProfiles(benchmark::State& state) {
    // Moves on by 500 each iteration: the first uses ids 10000 to 10499, the next 10500 to 10999.
    // No id comes back, so nothing kept by id from an earlier room can shorten a later run.
    int32_t first = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        auto room = std::make_unique<Room>();
        std::vector<std::shared_ptr<BaseProfileInfo>> profiles;
        // 7919 shares no factor with 500, so the 500 names are all different: i = 1 gives user419
        // and i = 2 gives user338.
        for (int i = 0; i < kUsers; ++i) {
            auto p = std::make_shared<BaseProfileInfo>();
            p->setProfileId(static_cast<uint32_t>(first + i));
            // Names in no order, so arrivals move rows all over the list.
            p->setName(Text("user" + std::to_string((i * 7919) % kUsers)));
            profiles.push_back(std::move(p));
        }
        state.ResumeTiming();
        // The ids are added one at a time to the collection the host hands out, with no setter
        // call afterwards. All of them enter before the first profile arrives, so each profile
        // update concerns a user who is already in the room.
        auto ids = room->host->roomUserProfileIds();
        for (int i = 0; i < kUsers; ++i) ids->addItem(Value(first + i));
        for (auto& p : profiles) room->host->updateBaseProfileInfo(p);
        benchmark::DoNotOptimize(room->mediator->roomUserData()->length());
        state.PauseTiming();
        // The room is torn down with the timer stopped, and before the next iteration builds
        // another, so two rooms never exist at once.
        room.reset();
        first += kUsers;
        // The timer has to be running again when the iteration ends, since the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
    // An iteration counts as 1000 items, 500 entries and 500 profile updates, so the reported rate
    // is per step and not per user.
    state.SetItemsProcessed(state.iterations() * kUsers * 2);
}
BENCHMARK(BM_FriendsRoomList500EnteringThenTheirProfiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvo
