/*
 * Sets up the profile cache over loopback services and gives the cases helpers to drive it. The
 * constructor registers types, texts, the signed-on user and the recording bus commands, then
 * starts the remote-call manager and creates the ProfileHost on it. A lookup that has to wait
 * throws ItemPendingError: pendingOf catches it, listen hangs a responder on it, and frameThen
 * ticks the stage once and runs the loop until the answer shows. Bus calls gather in one list,
 * which busCalls filters by name.
 */
#include "support/client/ProfileCacheTest.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DomainTypeBridges.h"
#include "platform/remoting/Fault.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::profiletest {

Value RecordingBusCommand::execute(Args args) {
    BusCall call{name_, {}};
    // Only the first argument is read. A call without arguments is still recorded, with an empty
    // ids list.
    if (!args.empty())
        for (const Value& v : kalvo::testing::itemsOf(args[0])) call.ids.push_back(numberToString(toNumber(v)));
    calls_.push_back(std::move(call));
    return Value();
}

ProfileCacheTest::ProfileCacheTest() : profiles(world), rooms(world), shop(world) {
    // What start-up registers: the types that cross the call interfaces.
    registerDomainTypeBridges(TypeBridges::of(runtime));
    registerCoreTypeBridges(TypeBridges::of(runtime));
    // The client's own stubs in place of the remote-call tests' placeholder.
    runtime.classes().registerClass(ProfileService::classInfoStatic());
    runtime.classes().registerClass(RoomManagementService::classInfoStatic());
    auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
    toolbar->set(Text("deletedUserName"), Value(Text("Deleted user")));
    toolbar->set(Text("roomRegion"), Value(Text("Harbour")));
    ResourceManager::getInstance().addResourceBundle(toolbar);
    ResourceManager::getInstance().setLocaleChain({Text("en_US")});
    Log::instance().addTarget(log);

    me = std::make_shared<MyProfileInfoImpl>();
    me->setProfileId(kOwnId);
    me->setSocialNetworkFriendInfos(std::make_shared<DictionaryCollection>(Text("profileId")));
    me->setFriendshipOfferProfileIds(std::make_shared<platform::ArrayCollection>());
    auto userHost = std::make_shared<UserHost>();
    userHost->setAuthUser(user);
    facade->createContext(Text(ProfileHost::USER_CONTEXT), Text(), {}, {userHost});
    // user was built on this record, so the profile and id reach the signed-on user through it.
    record->setProfile(me);
    record->setProfileId(kOwnId);

    auto busFacade = facade->createContext(Text(ProfileHost::WORLD_BUS_CONTEXT));
    for (const char* name : {"baseProfileUpdated", "onlineStatusUpdated"})
        busFacade->registerCommand(Text(name), std::make_shared<RecordingBusFactory>(name, bus));

    // start() fills manager, which is null until then and is handed to the cache next.
    start();
    host = ProfileHost::create(manager, stage);
    facade->createContext(contexts::ProfileManager, Text(), {}, {host});
}

ProfileCacheTest::~ProfileCacheTest() {
    // The log instance outlives the fixture, so the target would stay attached for later tests.
    Log::instance().removeTarget(*log);
}

// Other exceptions pass through. A normal return marks the test failed but does not stop it, so
// callers check the optional before using it.
std::optional<ItemPendingError> ProfileCacheTest::pendingOf(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const ItemPendingError& e) {
        return e;
    }
    ADD_FAILURE() << "the lookup returned instead of waiting";
    return std::nullopt;
}

// The handlers share ownership of the outcome, so it survives until the answer comes. Each answer
// appends, so a responder called twice shows two events.
std::shared_ptr<Outcome> ProfileCacheTest::listen(const ItemPendingError& error) {
    auto outcome = std::make_shared<Outcome>();
    ItemPendingError(error).addResponder(makeResponder(
        [outcome](const Value& v) {
            outcome->events.push_back("result");
            outcome->record = v.as<ResultEvent>() ? v.as<ResultEvent>()->result : v;
        },
        [outcome](const Value& v) {
            auto event = v.as<FaultEvent>();
            outcome->events.push_back(event ? event->fault->faultCode.str() : "fault");
        }));
    return outcome;
}

// Nothing here ticks the stage again, so a case that needs two frames calls this twice.
bool ProfileCacheTest::frameThen(const std::function<bool()>& cond) {
    stage->tick();
    return wait(cond);
}

void ProfileCacheTest::settle() {
    // The condition never holds, so the loop runs to its limit of 150.
    loop->runUntil([] { return false; }, 150);
}

std::vector<BusCall> ProfileCacheTest::busCalls(const std::string& name) const {
    std::vector<BusCall> out;
    for (const auto& c : bus)
        if (c.name == name) out.push_back(c);
    return out;
}

std::shared_ptr<BaseProfileInfo> ProfileCacheTest::compact(uint32_t id, const char* name, int32_t level) {
    auto b = std::make_shared<BaseProfileInfo>();
    b->setProfileId(id);
    b->setName(name ? Text(name) : Text());
    b->setLevel(level);
    b->setPictureVersion(4);
    return b;
}

// Needs the friend collection that the constructor gives to me.
std::shared_ptr<SocialNetworkFriendInfo> ProfileCacheTest::addFriend(int32_t id, bool inWorld, bool network) {
    auto f = std::make_shared<SocialNetworkFriendInfo>();
    f->setProfileId(id);
    f->setIsKalvoFriend(inWorld);
    f->setIsSocialNetworkFriend(network);
    me->socialNetworkFriendInfos()->addItem(Value(f));
    return f;
}

}  // namespace kalvo::profiletest
