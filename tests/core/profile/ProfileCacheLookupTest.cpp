/*
 * Drives the profile cache through its lookups and checks which requests leave, in which frame,
 * and how the waits end. A lookup whose value is not held yields a pending error, which pendingOf
 * hands back. Responders are then hung on that error, directly or through listen. Batched ids
 * leave with the next frame, so the tests queue lookups, advance a frame with frameThen or tick,
 * and then read the recorded requests. Scripted replies hold or fail a given call, which exposes
 * the time between request and answer.
 */
#include "callproxy/Contexts.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/room/Geometry.gen.h"
#include "support/client/ProfileCacheTest.h"

namespace kalvo::profiletest {
namespace {

using Requests = std::vector<std::vector<std::string>>;

// Builds a new array on each call. A caller that wants to see what the cache does to the list must
// keep the pointer, because batched invalidation shortens the array it is given.
std::shared_ptr<Array> ids(std::initializer_list<int32_t> values) {
    auto a = makeArray();
    for (int32_t v : values) a->push(Value(v));
    return a;
}

// The request lists ids in the order they were first asked for, without repeats: ten lookups of 9,
// then 7, then 5 give 9, 7, 5. User 11 is asked for later, from inside a responder, and makes the
// second request.
TEST_F(ProfileCacheTest, OneFrameOfLookupsIsOneRequestAndItsAnswerEndsEveryWaitInOrder) {
    for (int32_t id : {9, 7, 5, 11}) profiles.setUser({.id = id, .name = "user " + std::to_string(id)});
    // Holding the first answer under a name lets the test look at the cache while the request is
    // out. Nothing is delivered until that name is released.
    world.script("ProfileService", "getBaseProfileInfos", 1, WorldReply::asUsual().held("batch"));

    // Ten callers of 9 in one frame, each adding a responder; the record is in place when they run.
    std::vector<ItemPendingError> errors;
    std::vector<std::string> heard;
    for (int i = 0; i < 10; ++i) {
        // The stored copies share their state with the error that receives the responder. That is
        // why errors[0] can later show all ten responders although it was copied before the first
        // was added.
        auto e = pendingOf([&] { host->getBaseProfileInfo(9); });
        ASSERT_TRUE(e);
        errors.push_back(*e);
        // The index is captured by value because the responder runs long after its loop turn has
        // ended.
        e->addResponder(makeResponder([&, i](const Value& v) {
            auto record = v.as<ResultEvent>()->result.asObject();
            // The presence check has to come first. Without a held record the lookup after it
            // would raise another pending error inside the responder. The comparison is by
            // identity: the delivered object must be the cached one.
            const bool inPlace =
                host->hasBaseProfileInfo(9) && record == std::dynamic_pointer_cast<Object>(host->getBaseProfileInfo(9));
            heard.push_back(std::to_string(i) + (inPlace ? " in place" : " missing"));
            // A lookup made by a responder goes out with the next frame.
            if (i == 0) pendingOf([&] { host->getBaseProfileInfo(11); });
        }));
    }
    // User 7's bundle, read in the same frame, asks through the same batch.
    auto seven = host->getUserProfileData(7);
    int sevenChanged = 0;
    auto sevenSub = seven->addEventListener(Text("baseProfileInfoChanged"), [&](Event&) { ++sevenChanged; });
    // The bundle answers null for a missing record instead of passing a pending error to its
    // reader. The read stands before the lookup of 5, which fixes the place of 7 in the expected
    // request.
    EXPECT_EQ(seven->baseProfileInfo(), nullptr);
    pendingOf([&] { host->getBaseProfileInfo(5); });
    // Pending work is allowed to run without a frame, which shows that the frame, and not mere
    // passing of time, sends the batch.
    settle();
    EXPECT_TRUE(profiles.requests("getBaseProfileInfos").empty()) << "nothing before the frame";

    ASSERT_TRUE(frameThen([&] { return world.waitingCount("batch") == 1; }));
    EXPECT_EQ(profiles.requests("getBaseProfileInfos"), (Requests{{"9", "7", "5"}}));
    // The ten lookups share one wait, so the single answer has one list of responders to go
    // through.
    for (const auto& e : errors) EXPECT_TRUE(e.sameAs(errors[0]));
    EXPECT_EQ(errors[0].message(), "baseprofile 9 pending");
    EXPECT_EQ(errors[0].responders().size(), 10u);
    EXPECT_FALSE(host->hasBaseProfileInfo(9));
    EXPECT_EQ(seven->baseProfileInfo(), nullptr);
    // Two further frames pass with the answer still outstanding. The bundle was also read again
    // just above, and neither puts a pending id back in a batch.
    stage->tick();
    stage->tick();
    settle();
    EXPECT_EQ(profiles.requests("getBaseProfileInfos").size(), 1u) << "a pending id is not asked again";

    world.release("batch");
    // Here the test waits without advancing frames, since the lookup of 11 made by the first
    // responder must still be unsent afterwards.
    ASSERT_TRUE(wait([&] { return heard.size() == 10; }));
    std::vector<std::string> inOrder;
    for (int i = 0; i < 10; ++i) inOrder.push_back(std::to_string(i) + " in place");
    EXPECT_EQ(heard, inOrder);
    // The bundle raises one change when its record arrives and then returns the cache's own
    // object, not a copy.
    EXPECT_EQ(sevenChanged, 1);
    EXPECT_EQ(seven->baseProfileInfo(), host->getBaseProfileInfo(7));
    EXPECT_EQ(host->getBaseProfileInfo(9)->name(), "user 9");
    // Back in the pool: no responders, the message reset.
    EXPECT_TRUE(errors[0].state()->pooled);
    EXPECT_TRUE(errors[0].responders().empty());
    EXPECT_EQ(errors[0].message(), "data pending");
    // One announcement covers the whole answer, although it carried three records.
    EXPECT_EQ(busCalls("baseProfileUpdated").size(), 1u);

    settle();
    EXPECT_EQ(profiles.requests("getBaseProfileInfos").size(), 1u);
    ASSERT_TRUE(frameThen([&] { return host->hasBaseProfileInfo(11); }));
    EXPECT_EQ(profiles.requests("getBaseProfileInfos"), (Requests{{"9", "7", "5"}, {"11"}}));
}

TEST_F(ProfileCacheTest, OnlineStatesOfOneFrameGoOutOnceAndAnHeldOneIsAnnouncedUnlessSilent) {
    // User 7 has a room and user 5 has none. The states fetched below therefore differ: 7 carries
    // the room's isrn, 5 a null one.
    profiles.setUser({.id = 7, .name = "seven", .room = "1-25-0"});
    profiles.setUser({.id = 5, .name = "five"});
    auto friendSeven = addFriend(7, true, false);
    auto sevenWait = listen(*pendingOf([&] { host->getOnlineStatus(7); }));
    pendingOf([&] { host->getOnlineStatus(5); });
    // User 7 is already queued by the lookup above, so invalidating it in the same frame adds no
    // second 7 to the request.
    host->invalidateOnlineStates(ids({7}));
    ASSERT_TRUE(frameThen([&] { return host->hasOnlineStatus(7) && host->hasOnlineStatus(5); }));
    EXPECT_EQ(profiles.requests("getOnlineStates"), (Requests{{"7", "5"}}));
    EXPECT_EQ(sevenWait->events, std::vector<std::string>{"result"});
    EXPECT_EQ(host->getOnlineStatus(7)->isrn(), "1-25-0");
    EXPECT_TRUE(host->getOnlineStatus(5)->isrn().isNull());
    EXPECT_TRUE(friendSeven->isOnline());
    // One bus call for the answer, listing the ids it carried.
    auto calls = busCalls("onlineStatusUpdated");
    ASSERT_EQ(calls.size(), 1u);
    // Sorting keeps the check free of the order in which the ids are listed.
    std::sort(calls[0].ids.begin(), calls[0].ids.end());
    EXPECT_EQ(calls[0].ids, (std::vector<std::string>{"5", "7"}));

    // A held state changed here: one call with its id, its setter raising the change; silent: none.
    auto held = host->getOnlineStatus(7);
    int changes = 0;
    auto sub = dynamic_cast<OnlineStatus&>(*held).addEventListener(Text("propertyChange"), [&](Event&) { ++changes; });
    // With only its id set, the new state has a null isrn, which is what makes the user offline.
    // The values are copied into the held state, so readers that kept the old pointer see the
    // change.
    auto offline = std::make_shared<OnlineStatus>();
    offline->setProfileId(7);
    host->updateOnlineStatus(offline);
    EXPECT_EQ(host->getOnlineStatus(7), held);
    EXPECT_TRUE(held->isrn().isNull());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(friendSeven->isOnline());
    ASSERT_EQ(busCalls("onlineStatusUpdated").size(), 2u);
    EXPECT_EQ(busCalls("onlineStatusUpdated")[1].ids, std::vector<std::string>{"7"});
    host->updateOnlineStatus(offline, true);
    EXPECT_EQ(busCalls("onlineStatusUpdated").size(), 2u);

    // Resolving a wait, or a state not asked for: no bus call.
    auto threeWait = listen(*pendingOf([&] { host->getOnlineStatus(3); }));
    auto three = std::make_shared<OnlineStatus>();
    three->setProfileId(3);
    // The pushed state ends the wait by itself: the result is checked below with no frame advanced
    // and no reply awaited.
    host->updateOnlineStatus(three);
    auto four = std::make_shared<OnlineStatus>();
    four->setProfileId(4);
    host->updateOnlineStatus(four);
    EXPECT_EQ(threeWait->events, std::vector<std::string>{"result"});
    // With nothing held or pending for 4, the object passed in becomes the cached one.
    EXPECT_EQ(host->getOnlineStatus(4), four);
    EXPECT_EQ(busCalls("onlineStatusUpdated").size(), 2u);
}

TEST_F(ProfileCacheTest, ThroughTheContextLookupsGoAtOnceAndIdsOneAndZeroAreNeverAsked) {
    profiles.setUser({.id = 9, .name = "nine"});
    profiles.setUser({.id = kOwnId, .name = "me"});
    // Lookups made through this stub skip the frame batch, while the same lookup made on host
    // directly waits for a frame.
    auto context = IProfileHost::Stub(Contexts::get(contexts::ProfileManager));
    auto wait9 = listen(*pendingOf([&] { context.getBaseProfileInfo(9); }));
    ASSERT_TRUE(wait([&] { return !wait9->events.empty(); })) << "sent without a frame";
    EXPECT_EQ(profiles.requests("getBaseProfileInfos"), (Requests{{"9"}}));

    // The own profile's compact profile: one request at once, one wait however often it is read.
    int changed = 0;
    auto sub = me->addEventListener(Text("baseProfileInfoChanged"), [&](Event&) { ++changed; });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(me->baseProfileInfo(), nullptr);
    // The lookup joins the wait that the reads above began and adds no responder of its own. The
    // one counted is therefore left by those reads; one responder per read would have made three.
    auto ownWait = pendingOf([&] { host->getBaseProfileInfo(kOwnId); });
    EXPECT_EQ(ownWait->responders().size(), 1u);
    ASSERT_TRUE(wait([&] { return changed == 1; }));
    ASSERT_NE(me->baseProfileInfo(), nullptr);
    EXPECT_EQ(me->baseProfileInfo()->name(), "me");
    EXPECT_EQ(me->baseProfileInfo(), host->getBaseProfileInfo(kOwnId));

    // Both routes are tried, since one batches and the other sends at once. The lookups still end
    // in an ordinary pending error with the usual message, but no request follows.
    for (int32_t id : {1, 0}) {
        auto e = pendingOf([&] { host->getBaseProfileInfo(id); });
        EXPECT_EQ(e->message().str(), "baseprofile " + std::to_string(id) + " pending");
        pendingOf([&] { context.getBaseProfileInfo(id); });
    }
    pendingOf([&] { host->getBasePetProfile(Text("0")); });
    pendingOf([&] { host->getBasePetProfile(Text("-1")); });
    // A frame has to pass before the request lists mean anything, because a wrongly queued id
    // would leave only now.
    stage->tick();
    settle();
    EXPECT_EQ(profiles.requests("getBaseProfileInfos"), (Requests{{"9"}, {"1000"}}));
    EXPECT_TRUE(profiles.requests("getBasePetProfiles").empty());
    EXPECT_FALSE(host->hasBaseProfileInfo(1));
}

TEST_F(ProfileCacheTest, AnIdTheReplyLeavesOutFailsItsWaitersDropsTheEntryAndIsAskedForAgain) {
    profiles.setUser({.id = 7, .name = "seven"});
    profiles.setUser({.id = 5, .name = "five"});
    // User 5 exists, yet the reply omits it. The request as a whole succeeds, so this takes a
    // different path from the failed request at the end of the test.
    profiles.leaveOut("5");
    auto five = pendingOf([&] { host->getBaseProfileInfo(5); });
    // A responder whose fault callback throws does not keep the next one from hearing.
    five->addResponder(makeResponder(nullptr, [](const Value&) { throw Error(Text("a careless reader")); }));
    // Added second on purpose: responders run in the order they were added, so the throwing one
    // comes before this one.
    auto fiveWait = listen(*five);
    pendingOf([&] { host->getBaseProfileInfo(7); });
    ASSERT_TRUE(frameThen([&] { return !fiveWait->events.empty(); }));
    EXPECT_EQ(fiveWait->events, std::vector<std::string>{"BaseProfileNotLoaded"});
    // An incomplete answer is still used for the ids it does carry.
    EXPECT_TRUE(host->hasBaseProfileInfo(7));
    EXPECT_FALSE(host->hasBaseProfileInfo(5));
    EXPECT_EQ(log->lines, std::vector<std::string>{"Result of ProfileService.getBaseProfileInfos() for ProfileId 1000 "
                                                   "is missing IDs: 5"});
    // The failed wait is gone, so this lookup starts a new one and queues 5 again. The id is still
    // left out, and this wait fails as well.
    auto again = listen(*pendingOf([&] { host->getBaseProfileInfo(5); }));
    ASSERT_TRUE(frameThen([&] { return !again->events.empty(); }));
    EXPECT_EQ(profiles.requests("getBaseProfileInfos"), (Requests{{"5", "7"}, {"5"}}));

    // A refresh of a held record whose answer lacks it: the record leaves the cache.
    profiles.leaveOut("7");
    // A held record is returned at once while its refresh is queued, so the caller gets no pending
    // error. The record is dropped only when the answer comes back without it.
    EXPECT_NE(host->getBaseProfileInfo(7, true, true), nullptr);
    ASSERT_TRUE(frameThen([&] { return !host->hasBaseProfileInfo(7); }));
    EXPECT_EQ(profiles.requests("getBaseProfileInfos").back(), std::vector<std::string>{"7"});

    // A failed request ends every wait of it the same way.
    world.script("ProfileService", "getBaseProfileInfos", 4, WorldReply::failure("Server.Processing", "down"));
    auto failed = listen(*pendingOf([&] { host->getBaseProfileInfo(9); }));
    ASSERT_TRUE(frameThen([&] { return !failed->events.empty(); }));
    EXPECT_EQ(failed->events, std::vector<std::string>{"BaseProfileNotLoaded"});
    EXPECT_EQ(log->lines.back(),
              "Fault at ProfileService.getBaseProfileInfos(): ProfileId: 1000 Error: "
              "Server.Processing down IDs: 9");
}

TEST_F(ProfileCacheTest, EveryOtherKindOfWaitEndsWithAFaultAndTheNextLookupAsksAgain) {
    profiles.setUser({.id = 8, .name = "eight", .hidden = true});
    profiles.setUser({.id = 6, .name = "six"});
    profiles.leaveOut("6");  // left out of online states
    // Room 1-31-0, looked up below, is not set up, so its description cannot be delivered.
    rooms.setRoom({.isrn = "1-30-0", .name = "thirty"});
    // A hidden user's full profile: the held compact profile is marked deleted, the wait ends.
    host->updateBaseProfileInfo(compact(8, "eight"));
    auto full = listen(*pendingOf([&] { host->getExternalProfileInfo(8); }));
    auto online = listen(*pendingOf([&] { host->getOnlineStatus(6, false); }));
    auto room = listen(*pendingOf([&] { host->getBaseRoomDescription(Text("1-31-0"), false); }));
    auto instance = listen(*pendingOf([&] { host->getBaseRoomDescription(Text("1-31-0-4"), false); }));
    auto pet = listen(*pendingOf([&] { host->getPetProfile(Text("8-1")); }));
    // Only the first call of each operation is scripted to fail. The second round below gets the
    // usual reply and therefore checks just that the wait ends, not how.
    world.script("ProfileService", "getUserIdsByExternalUserId", 1, WorldReply::failure("Server.Processing", "no"));
    world.script("ProfileService", "getExternalUserId", 1, WorldReply::failure("Server.Processing", "no"));
    auto network =
        listen(*pendingOf([&] { host->getUserIdsByExternalUserIds(Text("fb"), makeArray({Value(Text("x1"))})); }));
    auto external = listen(*pendingOf([&] { host->getExternalUserIdByProfileId(Text("fb"), 8); }));
    // Some of these lookups are batched and others are not, so frames are advanced until all seven
    // waits have ended.
    ASSERT_TRUE(frameThen([&] {
        for (const auto& o : {full, online, room, instance, pet, network, external})
            if (o->events.empty()) return false;
        return true;
    }));
    EXPECT_EQ(full->events, std::vector<std::string>{"IllegalState.AccessDenied"});
    // The compact record remains readable after the refusal, marked as deleted, while no full
    // profile is stored.
    EXPECT_TRUE(host->getBaseProfileInfo(8)->isDeleted());
    EXPECT_FALSE(host->hasExternalProfileInfo(8));
    // An online state or room missing from the reply ends in a code of the cache's own. The pet
    // and external id waits instead carry the code of the service's fault.
    EXPECT_EQ(online->events, std::vector<std::string>{"OnlineStatusNotLoaded"});
    EXPECT_EQ(room->events, std::vector<std::string>{"BaseRoomDescriptionNotLoaded"});
    EXPECT_EQ(instance->events, std::vector<std::string>{"BaseRoomDescriptionNotLoaded"});
    EXPECT_EQ(pet->events, std::vector<std::string>{"IllegalArgument.UnknownPet"});
    EXPECT_EQ(network->events, std::vector<std::string>{"Server.Processing"});
    EXPECT_EQ(external->events, std::vector<std::string>{"Server.Processing"});
    // Of the seven failures, only the pet's is reported as an error text; the others reach nobody
    // but their waiters.
    EXPECT_EQ(
        errors->texts,
        (std::vector<std::pair<int32_t, std::string>>{{500,
                                                       "PetProfileInfoFault[RPC Fault faultString=\"no pet 8-1\" "
                                                       "faultCode=\"IllegalArgument.UnknownPet\" faultDetail=\"\"]"}}));

    // Each asks again, forced or not, and its wait ends too.
    const std::vector<std::shared_ptr<Outcome>> again = {
        listen(*pendingOf([&] { host->getExternalProfileInfo(8); })),
        listen(*pendingOf([&] { host->getOnlineStatus(6, false); })),
        listen(*pendingOf([&] { host->getBaseRoomDescription(Text("1-31-0-4"), false); })),
        listen(*pendingOf([&] { host->getPetProfile(Text("8-1")); })),
        listen(*pendingOf([&] { host->getUserIdsByExternalUserIds(Text("fb"), makeArray({Value(Text("x1"))})); })),
        listen(*pendingOf([&] { host->getExternalUserIdByProfileId(Text("fb"), 8); }))};
    ASSERT_TRUE(frameThen(
        [&] { return std::all_of(again.begin(), again.end(), [](const auto& o) { return !o->events.empty(); }); }));
    // Two calls per operation means one for each round: a failed wait neither blocks the next
    // lookup nor repeats its request unasked.
    for (const char* op :
         {"getProfileInfo", "getOnlineStates", "getPetProfile", "getUserIdsByExternalUserId", "getExternalUserId"})
        EXPECT_EQ(world.callCount("ProfileService", op), 2) << op;
    // The instance waited on its base room, which went out once each time.
    EXPECT_EQ(rooms.requests(), (Requests{{"1-31-0"}, {"1-31-0"}}));
}

TEST_F(ProfileCacheTest, BatchedInvalidationAsksAgainOnlyForHeldRecordsImmediateForAllGiven) {
    profiles.setUser({.id = 9, .name = "nine"});
    host->updateBaseProfileInfo(compact(9, "nine"));
    // The list is kept in a variable because batched invalidation removes ids that are not held
    // from the caller's own array: 9 and 42 go in, 9 is left.
    auto list = ids({9, 42});
    host->invalidateBaseProfileInfos(list);
    ASSERT_EQ(list->length(), 1u) << "the caller's list keeps the held ids";
    EXPECT_EQ(list->items()[0].asInt(), 9);
    ASSERT_TRUE(frameThen([&] { return profiles.requests("getBaseProfileInfos").size() == 1; }));
    EXPECT_EQ(profiles.requests("getBaseProfileInfos")[0], std::vector<std::string>{"9"});

    // Nothing held: the flush runs and sends nothing.
    host->invalidateBaseProfileInfos(ids({42}));
    stage->tick();
    settle();
    EXPECT_EQ(profiles.requests("getBaseProfileInfos").size(), 1u);

    // Immediate: every id given, at once; the answer's ids are taken in.
    profiles.setUser({.id = 42, .name = "forty-two"});
    // The false turns batching off. No held record is needed, and the answer for 42 is stored
    // although no lookup was waiting for it.
    host->invalidateBaseProfileInfos(ids({42}), false);
    ASSERT_TRUE(wait([&] { return host->hasBaseProfileInfo(42); }));
    EXPECT_EQ(profiles.requests("getBaseProfileInfos").back(), std::vector<std::string>{"42"});

    // Pets likewise, through their own batch.
    profiles.setPet({.id = "9-1", .name = "Rex"});
    // Holding 9-1 but not 9-2 shows the same filter at work for pets. The refresh writes into this
    // very object, so the new name appears on the pointer kept here.
    auto pet = std::make_shared<BasePetProfile>();
    pet->setProfileId(Text("9-1"));
    pet->setName(Text("old name"));
    host->updateBasePetProfile(pet);
    host->invalidateBasePetProfiles(makeArray({Value(Text("9-1")), Value(Text("9-2"))}));
    ASSERT_TRUE(frameThen([&] { return pet->name() == "Rex"; }));
    EXPECT_EQ(profiles.requests("getBasePetProfiles"), (Requests{{"9-1"}}));
}

TEST_F(ProfileCacheTest, OneBundlePerIdAndTheOwnUsersCarryTheOwnProfileWithoutAFetch) {
    auto other = host->getUserProfileData(7);
    EXPECT_EQ(host->getUserProfileData(7), other);
    EXPECT_EQ(host->getPetProfileData(Text("123-456")), host->getPetProfileData(Text("123-456")));

    // The ordinary own bundle holds the read-only view; the own window's, the writable profile.
    auto ordinary = host->getUserProfileData(kOwnId);
    // The two pointers are cast to their common Object base so that identity can be compared
    // across their types.
    EXPECT_EQ(std::dynamic_pointer_cast<Object>(ordinary->profileInfo()),
              std::dynamic_pointer_cast<Object>(user->profile()));
    EXPECT_NE(std::dynamic_pointer_cast<Object>(user->profile()), std::static_pointer_cast<Object>(me));
    // The window is recognised by its context name, which ends in the own user's id, 1000. The
    // same name ending in 7 gets the ordinary bundle below.
    auto window = facade->createContext(Text("com.kalvo.profile.controller::profile1000"));
    auto changeable = host->getUserProfileData(kOwnId, window);
    EXPECT_NE(changeable, ordinary);
    EXPECT_EQ(host->getUserProfileData(kOwnId, window), changeable);
    EXPECT_EQ(std::dynamic_pointer_cast<Object>(changeable->profileInfo()), std::static_pointer_cast<Object>(me));
    // Another user's window gets the ordinary bundle.
    EXPECT_EQ(host->getUserProfileData(kOwnId, facade->createContext(Text("com.kalvo.profile.controller::profile7"))),
              ordinary);

    // The two own bundles are separate objects but share the avatar position: setting or clearing
    // it on the ordinary one shows on the changeable one.
    auto position = std::make_shared<P2D>();
    ordinary->setAvatarScreenPosition(position);
    EXPECT_EQ(changeable->avatarScreenPosition(), position);
    ordinary->setAvatarScreenPosition(nullptr);
    EXPECT_EQ(changeable->avatarScreenPosition(), nullptr);
    // Any fetch started by creating or reading the bundles gets its chance to go out before the
    // calls are counted.
    settle();
    EXPECT_EQ(world.callCount("ProfileService", "getProfileInfo"), 0);
}

}  // namespace
}  // namespace kalvo::profiletest
