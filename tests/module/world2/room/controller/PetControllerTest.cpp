/*
 * Drives a real PetController through the fakes around it and checks what comes out. Input arrives
 * as messages that RpcAndMessaging::deliver hands to the controller's handler maps, or as direct
 * calls such as registerPet. Output is read from four places: the pet's values and profile, the
 * event log filled by listeners on the pet's context, the recorded service calls, and the messages
 * kept for the room. A pet must be registered before its values can change, and it must also be
 * assigned before it obeys commands or ticks. Time moves only when a test advances the loop.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomContextNames.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/room/controller/PetAvatarDirResetTool.h"
#include "module/world2/room/controller/PetController.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/ICommand.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

// Pets whose id starts with this number, such as "1234567-7", count as the user's own. In pet
// directories the same id appears padded to nine digits and split in threes, 001/234/567.
constexpr int32_t kOwn = 1234567;
constexpr const char* kRoom = "1-3100-0";
constexpr const char* kOtherRoom = "1-3100-1";

// "com.kalvo::RPCManager" as the controller sees it: the stubs, whose calls are recorded, and the
// room channel, whose handler maps and sent messages are kept.
class RpcAndMessaging : public ControllerMediator, public Recording<IRPCManager>, public Recording<IMessagingManager> {
public:
    explicit RpcAndMessaging(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    // Stubs are made on first request and kept by name, so two requests for
    // "RoomService(1-3100-0)" share one object, while each room has its own. A name outside the
    // four known kinds gives null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        auto& stub = stubs_[name.str()];
        if (!stub) {
            const std::string n = name.str();
            if (n.rfind("RoomService(", 0) == 0) {
                auto room = std::make_shared<RoomService>();
                // "RoomService(" is 12 characters long and the closing bracket is one more, so
                // "RoomService(1-3100-0)" with its 21 characters yields substr(12, 8), which is
                // "1-3100-0".
                room->setServiceIsrn(Text(n.substr(12, n.size() - 13)));
                stub = room;
            } else if (n == "ProfileService") {
                stub = std::make_shared<ProfileService>();
            } else if (n == "RoomManagementService") {
                stub = std::make_shared<RoomManagementService>();
            } else if (n == "EmailService") {
                stub = std::make_shared<EmailService>();
            } else {
                return nullptr;
            }
            // The stub gets the recorder as a weak pointer, so calls_ has to keep it alive for as
            // long as stubs are used.
            stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        }
        return stub;
    }
    void addRoomHandlers(Text roomId, std::shared_ptr<Object> handlers) override {
        // Only maps registered for no particular room are kept, and a map for a named room is
        // dropped. That is why deliver does not compare rooms: telling them apart is left to the
        // handlers, which find the room in the message's subtopic header.
        if (roomId.isNull() || roomId.empty()) maps.push_back(handlers);
    }
    void removeRoomHandlers(Text, std::shared_ptr<Object> handlers) override { std::erase(maps, handlers); }
    // The responder is ignored, so a send to the room gets neither a result nor a fault. The cast
    // stores null for a message that is not an AsyncMessage, and sentTypes relies on there being
    // none.
    void sendToRoom(Text roomId, Text subtopic, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        sent.push_back({roomId.str(), subtopic.str(), std::dynamic_pointer_cast<platform::AsyncMessage>(message)});
    }
    // A message arriving on the room channel, to every map that knows its type.
    void deliver(const std::shared_ptr<platform::AsyncMessage>& message) {
        const Text type = message->header("KalvoType").asText();
        // A handler may add or remove maps while it runs. Looping over a copy keeps the iteration
        // valid and keeps the maps alive until the loop ends.
        const auto snapshot = maps;
        for (const auto& map : snapshot)
            if (auto handler = MessageHandlerDescriptor::handlerOf(map->get(type.view()))) {
                // Each matching map gets an event object of its own, but all of them share the one
                // message.
                auto event = std::make_shared<platform::MessageEvent>(Text(platform::MessageEvent::MESSAGE), message);
                const Value args[] = {Value(std::static_pointer_cast<Object>(event))};
                handler->call(Args(args, 1));
            }
    }

    struct Sent {
        std::string room;
        std::string subtopic;
        std::shared_ptr<platform::AsyncMessage> message;
    };
    // In order of registration, which is also the order of delivery.
    std::vector<std::shared_ptr<Object>> maps;
    std::vector<Sent> sent;

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
    std::map<std::string, std::shared_ptr<KalvoService>> stubs_;
};

class SignedOn : public Recording<IUserData> {
public:
    // Decides which pets are treated as own, and is the senderId expected in the messages the
    // controller sends.
    int32_t profileId() override { return kOwn; }
    Text currentRoom() override { return Text(kRoom); }
};

class UserHost : public testing::LambdaMediator, public Recording<IUserHost> {
public:
    UserHost() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    // Hands out the same user object on every call, so the identity stays stable for the whole
    // test.
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<IUserData> user_ = std::make_shared<SignedOn>();
};

// The neighbours a level-up reaches: the level-up dialog, the social network and the tracking.
class LevelUpNeighbours : public testing::LambdaMediator,
                          public Recording<ITasksUi>,
                          public Recording<IFacebookController>,
                          public Recording<IAnalytics> {
public:
    // The class implements three interfaces, but an instance is announced under just the one
    // passed in, so a test makes one instance for each context. They write to one shared log,
    // which therefore also shows the order of calls across interfaces. The log is held by
    // reference and must outlive the instances.
    LevelUpNeighbours(const InterfaceDesc* answers, std::vector<std::string>& log)
        : LambdaMediator(Text("Neighbour"), {answers}), log_(log) {}
    void showPetLevelUpBubble(int32_t level, int32_t oldLevel, Text petId, Text petClass) override {
        log_.push_back("levelUp " + std::to_string(level) + " " + std::to_string(oldLevel) + " " + petId.str() + " " +
                       petClass.str());
    }
    bool isConnectAvailable() override { return true; }
    void trackGenlog(std::shared_ptr<TrackUserActionType> kind, Text text, Text text2) override {
        // A null kind is logged as an empty text, leaving two spaces after "track", so the entry
        // stays readable instead of crashing the test.
        log_.push_back("track " + (kind ? kind->val().str() : std::string()) + " " + text.str() + " " + text2.str());
    }

private:
    std::vector<std::string>& log_;
};

// Counts the calls of one operation of a context.
class CountingCommand : public Notifier, public ICommand {
public:
    // The counter belongs to the factory and is held by reference, so the total survives the
    // single command objects but the factory has to outlive them.
    explicit CountingCommand(int& calls) : calls_(calls) {}
    Value execute(Args) override {
        ++calls_;
        return Value();
    }

private:
    int& calls_;
};

class CountingFactory : public ICommandFactory {
public:
    std::shared_ptr<ICommand> create() override { return std::make_shared<CountingCommand>(calls); }
    int calls = 0;
};

// Only the types listed here reach the event log. A check that the log is empty says nothing about
// an event of another type, so a new event needs an entry here before a test can see it.
const std::vector<std::string>& petEvents() {
    static const std::vector<std::string> names{
        "tick",         "initPetMove", "greetUser",     "down",       "sit",        "walk",
        "comeHere",     "playDead",    "basket",        "beg",        "speak",      "jump",
        "dance",        "eat",         "stroke",        "standUp",    "showStroke", "autoReachingMax",
        "levelChanged", "fameChanged", "playSoundImpl", "refuseTrick"};
    return names;
}

// The pet controller of user 1234567 on a manual clock, with the profile cache and pets in the
// rooms "1-3100-0" and "1-3100-1".
class PetControllerTest : public testing::World2Test {
protected:
    PetControllerTest() {
        room->setIsrn(Text(kRoom));
        otherRoom->setIsrn(Text(kOtherRoom));
        // The order matters: the profile host is built on rpc, and the controller goes in last,
        // when the RPC, user and profile contexts it works with are already in place.
        client.context(contexts::RPCManager, rpc);
        client.context(contexts::User, std::make_shared<UserHost>());
        profiles = ProfileHost::create(rpc, stage);
        client.context(contexts::ProfileManager, profiles);
        controller = std::make_shared<PetController>();
        client.facade().createContext(Text(PetController::CONTEXT_NAME), Text(), {}, {controller});
    }
    // The destructor body runs before the members are destroyed, so the controller is taken down
    // while rpc, profiles and stage still exist.
    ~PetControllerTest() override { client.facade().deleteContext(Text(PetController::CONTEXT_NAME)); }

    // A pet model of the room, a member of its own context (unless bare), its events logged.
    std::shared_ptr<World2PetAvatarImplImpl> pet(const std::string& id, const std::shared_ptr<World2RoomImpl>& in,
                                                 bool withContext = true) {
        auto model = std::make_shared<World2PetAvatarImplImpl>();
        model->setProfileId(Text(id));
        model->setType(Text("Pet"));
        model->setPetClass(Text("Dog"));
        // The parent is what ties the model to a room, and with it to the assignments and releases
        // of that room.
        model->setParent(in);
        // A bare model leaves here without a context, so it has no listeners and adds nothing to
        // the event log.
        if (!withContext) return model;
        // The running number keeps context names distinct when one test makes two models with the
        // same pet id, as the replacement test does.
        const std::string name = RoomContextNames::avatarContextName(roomFacade->getContextUri().view(), id).str() +
                                 "_" + std::to_string(++made_);
        auto petFacade = client.facade().createContext(Text(name), Text(), {model});
        for (const auto& type : petEvents())
            listeners_.push_back(petFacade->addEventListener(Text(type), [this, id, type](Event& e) {
                std::string entry = id + " " + type;
                // An event with data adds its display text, for example "1001-7 levelChanged 5";
                // one without data stays "1001-7 sit".
                if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e))
                    entry += " " + platform::toDisplayText(data->data).str();
                events.push_back(entry);
            }));
        return model;
    }
    // Builds the state the server sends for one pet. The fixed ttw of 7 and stroke count of 4
    // differ from the values a stroke produces, so tests can tell which source was used. The
    // command is explicitly null, and tests for commands overwrite it.
    static std::shared_ptr<PetUpdate> update(const std::string& id, int32_t energy = 50, int32_t happiness = 50,
                                             int32_t level = 3, int32_t xp = 120) {
        auto u = std::make_shared<PetUpdate>();
        u->set(Text("profileId"), Value(Text(id)));
        u->set(Text("energy"), Value(energy));
        u->set(Text("happiness"), Value(happiness));
        u->set(Text("ttw"), Value(7));
        u->set(Text("totalStrokes"), Value(4));
        u->set(Text("level"), Value(level));
        u->set(Text("xp"), Value(xp));
        u->set(Text("command"), Value::null());
        return u;
    }
    // The KalvoType header selects the handler and the subtopic header names the room, for example
    // "room.1-3100-0". No sender stamp is set; the tests that need one add it themselves.
    static std::shared_ptr<platform::AsyncMessage> message(std::string_view type, Value body,
                                                           const std::string& roomId = kRoom) {
        auto m = std::make_shared<platform::AsyncMessage>();
        m->body = std::move(body);
        m->setHeader("KalvoType", Value(Text(type)));
        m->setHeader(platform::AsyncMessage::SUBTOPIC_HEADER, Value(Text("room." + roomId)));
        return m;
    }
    // Wraps the items in an array, the body form for assignments and updates, and delivers at
    // once. By the time it returns the handlers have run, so a test can check the results on the
    // next line.
    void server(std::string_view type, std::vector<std::shared_ptr<Object>> bodyItems,
                const std::string& roomId = kRoom) {
        ValueList items;
        for (auto& item : bodyItems) items.push_back(Value(item));
        rpc->deliver(message(type, Value(makeArray(std::move(items))), roomId));
    }
    void assign(std::vector<std::shared_ptr<Object>> updates, const std::string& roomId = kRoom) {
        server(PetController::controllerAssignedType, std::move(updates), roomId);
    }
    // Hands the controller a complete profile, which serves as the "before" values of the next
    // update. The returned object is the one later updates are written into, so tests can read the
    // new level, experience or stroke count from it.
    std::shared_ptr<PetProfile> fullProfile(const std::string& id, int32_t energy = 50, int32_t happiness = 50,
                                            int32_t level = 3, int32_t xp = 120) {
        auto p = std::make_shared<PetProfile>();
        p->setProfileId(Text(id));
        p->setEnergy(energy);
        p->setHappiness(happiness);
        p->setLevel(level);
        p->setXp(xp);
        controller->updateLocalStrokeCount(p);
        return p;
    }
    // Returns pointers to the recorder's own entries rather than copies, so a test can also answer
    // a call through its responder. Fetch them again after further calls have been recorded.
    std::vector<testing::RecordingRPCManager::Call*> callsOf(const std::string& operation) {
        std::vector<testing::RecordingRPCManager::Call*> out;
        for (auto& call : calls->calls)
            if (call.operation == operation) out.push_back(&call);
        return out;
    }
    std::vector<std::string> sentTypes() const {
        std::vector<std::string> out;
        for (const auto& s : rpc->sent) out.push_back(s.message->header("KalvoType").asText().str());
        return out;
    }
    std::vector<std::string> eventsNamed(const std::string& type) const {
        std::vector<std::string> out;
        // Matches a space followed by the start of the type, not the whole word: "play" would find
        // both "playDead" and "playSoundImpl". Data after the type does not get in the way, so
        // "stroke" finds an entry that ends in the command's text.
        for (const auto& e : events)
            if (e.find(" " + type) != std::string::npos) out.push_back(e);
        return out;
    }
    // The sequence number matters as much as the type: gaining control raises "initPetMove" for a
    // pet whose current action has sequence 0, and not for one without an action.
    static void withCurrentAction(World2PetAvatar& model, const char* type, int32_t sequenceId) {
        auto action = std::make_shared<AvatarPositionAction>();
        action->setType(std::make_shared<AvatarActionType>(Text(type)));
        action->setSequenceId(sequenceId);
        model.setCurrentAction(action);
    }

    platform::EventLoop* loop = &client.loop();
    // Must stay above rpc, whose initializer uses it; members are initialized in the order of
    // declaration.
    std::shared_ptr<testing::RecordingRPCManager> calls = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<RpcAndMessaging> rpc = std::make_shared<RpcAndMessaging>(calls);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProfileHost> profiles;
    std::shared_ptr<PetController> controller;
    std::shared_ptr<World2RoomImpl> otherRoom = std::make_shared<World2RoomImpl>();
    std::vector<std::string> events;

private:
    // Declared after events, so the subscriptions are destroyed before the log their listeners
    // write to.
    std::vector<Subscription> listeners_;
    int made_ = 0;
};

// An assignment for a pet that is not registered in its room waits; the pet's registration in
// that room applies it, then the updates that joined it, in order.
TEST_F(PetControllerTest, WaitingAssignmentsApplyOnRegistrationInTheirRoomThenTheirUpdates) {
    auto rex = pet("1001-7", room);
    // Sequence 0 is the condition for the "initPetMove" expected below.
    withCurrentAction(*rex, "IDLE", 0);
    rex->setDoGreet(true);
    // The first update becomes the waiting assignment and the second joins it. Applied in order
    // they give 20 and then 30; the reverse order would leave 20.
    assign({update("1001-7", 20)});
    assign({update("1001-7", 30)});
    // The same pet was also assigned in another room: that one waits under its own key.
    assign({update("1001-7", 90)}, kOtherRoom);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller->controlledPet(Text("1001-7")));

    controller->registerPet(rex);
    EXPECT_EQ(controller->controlledPet(Text("1001-7")), rex);
    EXPECT_TRUE(rex->iControl());
    // The greeting itself is left to chance, but the mark is cleared whether or not the pet
    // greets, so this check is not random.
    EXPECT_FALSE(rex->doGreet());
    ASSERT_FALSE(events.empty());
    // Looks at the first entry alone, because a "greetUser" may or may not follow it.
    EXPECT_EQ(events.front(), "1001-7 initPetMove");
    EXPECT_EQ(rex->energy(), 30);  // the first update, then the one that waited after it
    EXPECT_EQ(rex->ttw(), 7);

    // Registered anew in the first room, the pet does not take the other room's assignment.
    events.clear();
    // The update with energy 90 is still waiting under the other room, so 30 shows that the lookup
    // uses the room as well as the pet id.
    controller->registerPet(rex);
    EXPECT_EQ(rex->energy(), 30);
    EXPECT_TRUE(events.empty());
}

// An assignment of a registered pet greets with probability 0.8 while the pet is marked to greet,
// and only a pet that has a context.
TEST_F(PetControllerTest, AnAssignedPetMarkedToGreetGreetsFourTimesInFive) {
    auto rex = pet("1001-7", room);
    controller->registerPet(rex);
    for (int i = 0; i < 500; ++i) {
        // Every assignment clears the mark, so it has to be set again for each draw.
        rex->setDoGreet(true);
        assign({update("1001-7")});
    }
    const auto greets = eventsNamed("greetUser").size();
    // With 500 draws at 0.8 the mean is 400 and the standard deviation is the root of 80, about
    // 8.9. The limits lie 40 away, some 4.5 deviations, so a chance failure is very rare.
    EXPECT_GT(greets, 360u);
    EXPECT_LT(greets, 440u);
    EXPECT_TRUE(eventsNamed("initPetMove").empty());  // no current action of sequence 0

    auto bare = pet("1001-8", room, false);
    bare->setDoGreet(true);
    controller->registerPet(bare);
    assign({update("1001-8")});
    // Without a context the greeting step is skipped altogether, and the mark stays set instead of
    // being used up.
    EXPECT_TRUE(bare->doGreet());
}

// A second model of a pet id replaces the first (watchers hear false, then true); the late
// unregistration of the first leaves the second alone.
TEST_F(PetControllerTest, ASecondModelReplacesTheFirstAndAStaleUnregistrationIsIgnored) {
    std::vector<std::string> heard;
    auto watcher = std::make_shared<Function>([&heard](Args args) -> Value {
        heard.push_back(args[0].asText().str() + (args[1].asBool() ? " true" : " false"));
        return Value();
    });
    // Watching may begin before the pet exists; the watcher then hears nothing until the first
    // registration.
    controller->watchPet(Text("1001-7"), watcher);
    controller->watchPet(Text("1001-7"), watcher);  // held once
    auto first = pet("1001-7", room);
    auto second = pet("1001-7", room);
    controller->registerPet(first);
    assign({update("1001-7")});
    controller->registerPet(second);
    // Three entries, not six, because adding the same watcher twice counts once. The replacement
    // is reported as a removal and an addition, so a watcher can let go of the old model.
    EXPECT_EQ(heard, (std::vector<std::string>{"1001-7 true", "1001-7 false", "1001-7 true"}));
    EXPECT_FALSE(controller->controlledPet(Text("1001-7")));  // control went with the first model

    // The id now belongs to the second model. Unregistering goes by the model and not just the id,
    // otherwise this late call would remove the live pet.
    controller->unregisterPet(first);
    EXPECT_TRUE(controller->isPetRegistered(Text("1001-7")));
    EXPECT_EQ(heard.size(), 3u);

    controller->unwatchPet(Text("1001-7"), watcher);
    // The watcher was taken off one line earlier, so this removal is not reported and the count
    // stays at three.
    controller->unregisterPet(second);
    EXPECT_FALSE(controller->isPetRegistered(Text("1001-7")));
    EXPECT_EQ(heard.size(), 3u);
}

// Control is per pet and room: a release names a room, and releasePets gives up a room's pets.
TEST_F(PetControllerTest, ReleasesActOnlyInThePetsRoom) {
    auto rex = pet("1001-7", room);
    controller->registerPet(rex);
    assign({update("1001-7")});
    // An empty list releases nobody; it does not mean all pets of the room.
    server(PetController::controllerReleasedType, {}, kRoom);
    // The body of a release holds plain pet ids, not objects, so it is built here without the
    // server helper.
    rpc->deliver(message(PetController::controllerReleasedType, Value(makeArray({Value(Text("1001-7"))})), kOtherRoom));
    EXPECT_TRUE(rex->iControl());
    rpc->deliver(message(PetController::controllerReleasedType, Value(makeArray({Value(Text("1001-7"))})), kRoom));
    EXPECT_FALSE(rex->iControl());
    EXPECT_FALSE(controller->controlledPet(Text("1001-7")));
    // A release from the server ends control but keeps the registration: the pet stays in the room
    // and is merely shown.
    EXPECT_TRUE(controller->isPetRegistered(Text("1001-7")));

    assign({update("1001-9")});  // waits
    // One id is registered and the other is only waiting. Both go in a single releaseController
    // call, and unlike a release from the server this also unregisters the pet.
    controller->releasePets(Text(kRoom), makeArray({Value(Text("1001-7")), Value(Text("1001-9"))}));
    ASSERT_EQ(callsOf("releaseController").size(), 1u);
    EXPECT_EQ(callsOf("releaseController")[0]->destination, "RoomService(1-3100-0)");
    EXPECT_FALSE(controller->isPetRegistered(Text("1001-7")));
    auto late = pet("1001-9", room);
    controller->registerPet(late);
    EXPECT_FALSE(late->iControl());  // its waiting assignment went with the release
}

// "autoReachingMax": a controlled pet with a context whose energy or happiness rises from 1..99
// to 100, by the profile's values.
TEST_F(PetControllerTest, AutoReachingMaxOnlyWhenAControlledPetRisesFromBelowToTheTop) {
    // The false rows each break one condition: starting at 0, starting at 100, ending at 99, or
    // not being controlled.
    struct Case {
        int32_t energyBefore, happinessBefore, energy, happiness;
        bool controlled;
        bool raised;
    } const cases[] = {
        {50, 50, 100, 50, true, true},   {1, 50, 100, 50, true, true},    {50, 99, 50, 100, true, true},
        {0, 50, 100, 50, true, false},   {100, 50, 100, 50, true, false}, {50, 50, 99, 50, true, false},
        {50, 50, 100, 50, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new pet for each row keeps the profile and control of one row from affecting the next.
        const std::string id = "1001-" + std::to_string(++n);
        auto model = pet(id, room);
        controller->registerPet(model);
        // Sets the values the rise is measured from, so it has to come before the update. The log
        // is cleared afterwards, so only events of the update are counted.
        fullProfile(id, c.energyBefore, c.happinessBefore);
        events.clear();
        // The assignment gives control and brings the new values in one message, and the rise in
        // that same message already counts. Without control the values are still taken over, but
        // no event is raised.
        if (c.controlled)
            assign({update(id, c.energy, c.happiness)});
        else
            server(PetController::controllerUpdateType, {update(id, c.energy, c.happiness)});
        EXPECT_EQ(eventsNamed("autoReachingMax").size(), c.raised ? 1u : 0u) << id;
        EXPECT_EQ(model->energy(), c.energy) << id;
    }
}

// Level and experience changes of an own pet are announced; another user's pet only changes its
// profile.
TEST_F(PetControllerTest, OwnPetsAnnounceLevelAndFameOthersOnlyChange) {
    std::vector<std::string> log;
    // One context for each neighbour, all sharing the log, so the single comparison below also
    // checks that the dialog comes before the tracking.
    client.facade().createContext(contexts::UserTaskManager, Text(), {},
                                  {std::make_shared<LevelUpNeighbours>(&ITasksUi::desc, log)});
    client.facade().createContext(contexts::FacebookController, Text(), {},
                                  {std::make_shared<LevelUpNeighbours>(&IFacebookController::desc, log)});
    client.facade().createContext(contexts::Analytics, Text(), {},
                                  {std::make_shared<LevelUpNeighbours>(&IAnalytics::desc, log)});
    const std::string own = std::to_string(kOwn) + "-7";
    auto mine = pet(own, room);
    auto theirs = pet("1001-7", room);
    controller->registerPet(mine);
    controller->registerPet(theirs);
    // Both pets start from the same values, level 3 and experience 100, so a difference in the
    // outcome can come only from the owner. Neither is assigned, which shows that the
    // announcements do not need control.
    auto mineProfile = fullProfile(own, 50, 50, 3, 100);
    auto theirProfile = fullProfile("1001-7", 50, 50, 3, 100);

    server(PetController::controllerUpdateType, {update(own, 50, 50, 5, 110), update("1001-7", 50, 50, 5, 110)});
    EXPECT_EQ(mineProfile->level(), 5);
    EXPECT_EQ(theirProfile->level(), 5);
    EXPECT_EQ(theirProfile->xp(), 110);
    // Experience also rose, from 100 to 110, but a level change is announced alone, without a
    // "fameChanged" beside it.
    EXPECT_EQ(events, (std::vector<std::string>{own + " levelChanged 5"}));
    // The old level passed on is 4, the new level minus one, even though the pet jumped from 3 to
    // 5.
    EXPECT_EQ(log, (std::vector<std::string>{"levelUp 5 4 " + own + " Dog", "track VIRAL_HOOK_VIEW Dog petLevelUp"}));

    events.clear();
    server(PetController::controllerUpdateType, {update(own, 50, 50, 5, 140), update("1001-7", 50, 50, 5, 140)});
    server(PetController::controllerUpdateType, {update(own, 50, 50, 5, 100)});
    // The data is the difference as an unsigned 32-bit number: 140 - 110 gives 30, while 100 - 140
    // gives -40, which wraps to 4294967296 - 40 = 4294967256.
    EXPECT_EQ(events, (std::vector<std::string>{own + " fameChanged 30", own + " fameChanged 4294967256"}));
}

// The commands of the server reach only the pet this client controls; each is acknowledged.
TEST_F(PetControllerTest, FeedAndTrickCommandsActAndBroadcastAStrokedSleeperWakesWithoutBroadcast) {
    auto rex = pet("1001-7", room);
    controller->registerPet(rex);
    assign({update("1001-7")});
    // Drops whatever the assignment sent, so the lists below hold just the traffic of the command.
    rpc->sent.clear();

    auto feedUpdate = update("1001-7", 80);
    auto feed = std::make_shared<PetFeedCommand>();
    feed->set(Text("sequenceId"), Value(9));
    feedUpdate->set(Text("command"), Value(feed));
    server(PetController::controllerUpdateType, {feedUpdate});
    ASSERT_EQ(callsOf("acknowledgeCommand").size(), 1u);
    EXPECT_EQ(callsOf("acknowledgeCommand")[0]->destination, "RoomService(1-3100-0)");
    // The acknowledgement names the pet and the sequenceId of the command, here 9, and goes to the
    // service of the room the update came from.
    EXPECT_EQ(callsOf("acknowledgeCommand")[0]->args[0].asText(), Text("1001-7"));
    EXPECT_EQ(platform::toInt32(callsOf("acknowledgeCommand")[0]->args[1]), 9);
    EXPECT_EQ(eventsNamed("eat").size(), 1u);
    ASSERT_EQ(sentTypes(), (std::vector<std::string>{std::string(PetController::petUpdateBroadcastType)}));
    EXPECT_EQ(rpc->sent[0].subtopic, "room.1-3100-0");
    auto broadcast = rpc->sent[0].message->body.asObject();
    EXPECT_EQ(platform::toInt32(broadcast->get("senderId")), kOwn);
    auto copy = broadcast->get("update").asObject();
    ASSERT_TRUE(copy);
    // The broadcast carries a copy with the command set to null, so other clients take over the
    // state without a command to carry out. The update that came in must keep its command, so
    // clearing it in place would be wrong.
    EXPECT_NE(copy, std::static_pointer_cast<Object>(feedUpdate));
    EXPECT_TRUE(copy->get("command").isNull());
    EXPECT_EQ(platform::toInt32(copy->get("energy")), 80);
    EXPECT_EQ(feedUpdate->get("command").asObject(), std::static_pointer_cast<Object>(feed));

    // A trick raises its event (1 is "sit"), then the state goes out the same way.
    rpc->sent.clear();
    auto trickUpdate = update("1001-7");
    auto trick = std::make_shared<PetTrickCommand>();
    trick->set(Text("sequenceId"), Value(11));
    trick->set(Text("trickId"), Value(1));
    trickUpdate->set(Text("command"), Value(trick));
    server(PetController::controllerUpdateType, {trickUpdate});
    EXPECT_EQ(eventsNamed("sit"), (std::vector<std::string>{"1001-7 sit"}));
    EXPECT_EQ(platform::toInt32(callsOf("acknowledgeCommand").back()->args[1]), 11);
    ASSERT_EQ(sentTypes(), (std::vector<std::string>{std::string(PetController::petUpdateBroadcastType)}));
    EXPECT_TRUE(rpc->sent[0].message->body.asObject()->get("update").asObject()->get("command").isNull());

    rpc->sent.clear();
    // The log is compared as a whole below, so the entries from the feed and the trick have to go
    // first.
    events.clear();
    withCurrentAction(*rex, "PET_CHAIR_SLEEP", 4);
    auto strokeUpdate = update("1001-7");
    auto stroke = std::make_shared<PetStrokeCommand>();
    stroke->set(Text("sequenceId"), Value(10));
    stroke->set(Text("totalStrokes"), Value(5));
    strokeUpdate->set(Text("command"), Value(stroke));
    server(PetController::controllerUpdateType, {strokeUpdate});
    // The stroke comes before the waking, and its event carries the command object as data.
    EXPECT_EQ(events, (std::vector<std::string>{"1001-7 stroke [object PetStrokeCommand]", "1001-7 standUp"}));
    // The update brought a ttw of 7; waking sets it to 0 after the values were applied.
    EXPECT_EQ(rex->ttw(), 0);
    ASSERT_EQ(sentTypes(), (std::vector<std::string>{std::string(PetController::strokeMessageType)}));
    auto strokeBody = rpc->sent[0].message->body.asObject();
    // Unlike a feed or a trick, a stroke sends on the update itself with its command, because the
    // receivers read the stroke count from that command.
    EXPECT_EQ(strokeBody->get("update").asObject(), std::static_pointer_cast<Object>(strokeUpdate));
    // One acknowledgement each for the feed, the trick and the stroke.
    EXPECT_EQ(callsOf("acknowledgeCommand").size(), 3u);

    // A pet this client only shows takes the values, never the command.
    auto other = pet("1001-8", room);
    // Registered but not assigned, so the same feed command that was obeyed above is now passed
    // over: the energy of 60 arrives and the count of acknowledgements stays at three.
    controller->registerPet(other);
    auto shown = update("1001-8", 60);
    shown->set(Text("command"), Value(feed));
    server(PetController::controllerUpdateType, {shown});
    EXPECT_EQ(other->energy(), 60);
    EXPECT_EQ(callsOf("acknowledgeCommand").size(), 3u);
}

// The messages other clients send about a pet this client shows.
TEST_F(PetControllerTest, MessagesOfOtherClientsReachRegisteredPets) {
    auto rex = pet("1001-7", room);
    controller->registerPet(rex);
    // Builds the body that state broadcasts and strokes have in common; the message type alone
    // tells the two apart.
    auto body = [](const char* id, std::shared_ptr<Object> update) {
        auto b = std::make_shared<PetUpdateBroadcastMessage>();
        b->set(Text("petId"), Value(Text(id)));
        b->set(Text("senderId"), Value(1002));
        b->set(Text("update"), Value(update));
        return Value(std::static_pointer_cast<Object>(b));
    };
    // Without the full profile the state broadcast is ignored; with it, applied.
    rpc->deliver(message(PetController::petUpdateBroadcastType, body("1001-7", update("1001-7", 77))));
    EXPECT_EQ(rex->energy(), 0);
    auto profile = fullProfile("1001-7");
    rpc->deliver(message(PetController::petUpdateBroadcastType, body("1001-7", update("1001-7", 77))));
    EXPECT_EQ(rex->energy(), 77);
    EXPECT_EQ(profile->energy(), 77);

    // A stroke shows on every client; the stroke count comes from the command.
    auto stroked = update("1001-7", 78);
    auto command = std::make_shared<PetStrokeCommand>();
    command->set(Text("totalStrokes"), Value(12));
    stroked->set(Text("command"), Value(command));
    rpc->deliver(message(PetController::strokeMessageType, body("1001-7", stroked)));
    EXPECT_EQ(eventsNamed("showStroke").size(), 1u);
    // The update itself says 4 strokes and its command says 12; the command wins.
    EXPECT_EQ(profile->totalStrokes(), 12);
    EXPECT_EQ(rex->energy(), 78);

    // Sounds, and the one pet action clients send.
    auto sound = std::make_shared<PetSoundMessage>();
    sound->set(Text("petId"), Value(Text("1001-7")));
    sound->set(Text("soundKey"), Value(3));
    rpc->deliver(message(PetController::petPlaySoundType, Value(std::static_pointer_cast<Object>(sound))));
    // The sound key is passed on unchanged as the data of the event.
    EXPECT_EQ(eventsNamed("playSoundImpl"), (std::vector<std::string>{"1001-7 playSoundImpl 3"}));

    auto showFeed = std::make_shared<CountingFactory>();
    auto petFacade = rex->facade();
    petFacade->registerCommand(Text("showFeed"), showFeed);
    // The refused action gets a working command too. A count of 0 then proves that the controller
    // turned the name down, not that the context did not know it.
    auto otherAction = std::make_shared<CountingFactory>();
    petFacade->registerCommand(Text("dispose"), otherAction);
    for (const char* action : {"showFeed", "dispose"}) {
        auto a = std::make_shared<PetActionMessage>();
        a->set(Text("petId"), Value(Text("1001-7")));
        a->set(Text("senderId"), Value(1002));
        a->set(Text("action"), Value(Text(action)));
        rpc->deliver(message(PetController::petActionType, Value(std::static_pointer_cast<Object>(a))));
    }
    EXPECT_EQ(showFeed->calls, 1);
    EXPECT_EQ(otherAction->calls, 0);
}

// What carries the broker's stamp was published by a client: it never acts as the server, and a
// pet message counts only from the user it names as its sender.
TEST_F(PetControllerTest, StampedServerMessagesAndForeignSendersAreDropped) {
    auto rex = pet("1001-7", room);
    controller->registerPet(rex);
    // A state broadcast is ignored without the full profile, so the accepted row below needs this
    // one.
    fullProfile("1001-7");
    for (std::string_view type : {PetController::controllerAssignedType, PetController::controllerUpdateType}) {
        auto forged = message(type, Value(makeArray({Value(update("1001-7", 99))})));
        forged->setHeader(MessagingManager::SENDER_HEADER, Value(1002));
        rpc->deliver(forged);
    }
    // Energy 99 and control would both show if either stamped message were handled as the
    // server's.
    EXPECT_FALSE(rex->iControl());
    EXPECT_EQ(rex->energy(), 0);

    struct Case {
        int32_t stamp, senderId;
        bool applied;
    } const cases[] = {{1002, 1003, false}, {1002, 1002, true}};
    for (const Case& c : cases) {
        auto b = std::make_shared<PetUpdateBroadcastMessage>();
        b->set(Text("petId"), Value(Text("1001-7")));
        b->set(Text("senderId"), Value(c.senderId));
        // Gives 43 for sender 1003 and 42 for 1002. Neither is 0, the value set just before
        // delivery, so a nonzero energy means that the message was applied.
        b->set(Text("update"), Value(update("1001-7", 40 + c.senderId % 10)));
        auto m = message(PetController::petUpdateBroadcastType, Value(std::static_pointer_cast<Object>(b)));
        m->setHeader(MessagingManager::SENDER_HEADER, Value(c.stamp));
        rex->setEnergy(0);
        rpc->deliver(m);
        EXPECT_EQ(rex->energy() != 0, c.applied) << c.senderId;
    }
}

// Every 5000 ms each controlled pet with a context gets one "tick"; the timer runs without pets.
TEST_F(PetControllerTest, EachControlledPetWithAContextTicksEvery5000Ms) {
    auto rex = pet("1001-7", room);
    auto bare = pet("1001-8", room, false);
    auto shown = pet("1001-9", room);
    controller->registerPet(rex);
    controller->registerPet(bare);
    controller->registerPet(shown);
    // A full period passes with three registered pets and no tick, as registration without control
    // is not enough.
    loop->advance(5000);
    EXPECT_TRUE(eventsNamed("tick").empty());
    // Of the three pets one has control and a context, one has control alone and one has a context
    // alone, so a single tick is expected.
    assign({update("1001-7"), update("1001-8")});
    // Together with the step of 1 ms below this reaches 10000 ms, the end of the second period,
    // and pins the tick to the exact millisecond.
    loop->advance(4999);
    EXPECT_TRUE(eventsNamed("tick").empty());
    loop->advance(1);
    EXPECT_EQ(eventsNamed("tick"), (std::vector<std::string>{"1001-7 tick"}));
    loop->advance(5000);
    EXPECT_EQ(eventsNamed("tick").size(), 2u);
}

// An own pet's look directory must lie in the owner's pet files; one that does not is reset to a
// template without files, logged, and announced to the room.
TEST_F(PetControllerTest, OwnPetDirectoriesAreKeptOrRepaired) {
    // User 1234567 owns /User/001/234/567/Pets/. The refused rows differ in the user (568), the
    // folder (Looks), the beginning of the path, or a letter among the digits (0a1). Shared
    // templates and an empty directory are kept, as they lie in no user's files.
    struct Case {
        const char* dir;
        bool kept;
    } const cases[] = {
        {"s3:/User/001/234/567/Pets/ab12", true},
        {"s3:/User/001/234/568/Pets/ab12", false},
        {"s3:/User/001/234/567/Looks/ab12", false},
        {"s3:/Shared/PetTemplates/dog", true},
        {"", true},
        {"567/Pets/ab12", false},
        {"s3:/User/0a1/234/567/Pets/ab12", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PetController::isValidPetAvatarDir(c.dir, kOwn), c.kept) << c.dir;

    const std::string id = std::to_string(kOwn) + "-3";
    auto base = std::make_shared<BasePetProfile>();
    base->setProfileId(Text(id));
    base->setName(Text("Rex"));
    base->setAvatarDir(Text("s3:/User/001/234/568/Pets/ab12"));
    // The base profile has to be in the cache before registration, because registering the pet is
    // what starts the check.
    profiles->updateBasePetProfile(base);
    controller->registerPet(pet(id, room));
    EXPECT_EQ(controller->ownPetNames(), (std::vector<std::string>{"rex"}));
    ASSERT_EQ(callsOf("setPetBaseUri").size(), 1u);
    auto* set = callsOf("setPetBaseUri")[0];
    EXPECT_EQ(set->args[0].asText(), Text(id));
    EXPECT_EQ(set->args[1].asText(), Text(PetAvatarDirResetTool::SHADOW_PET_DIR));
    ASSERT_EQ(callsOf("log").size(), 1u);
    auto record = callsOf("log")[0]->args[0].as<LogMessage>();
    EXPECT_EQ(record->faultCode(), Text("IllegalState.invalidPetAvatarDir"));
    EXPECT_EQ(record->shortMessage(), Text("PetAvatarDirResetTool: Pet " + id + " has invalid PetAvatarDir"));
    EXPECT_NE(record->message().str().find("Old PetAvatarDir: s3:/User/001/234/568/Pets/ab12\nResetting to "
                                           "s3:/Shared/PetTemplates/unexistingPetBaseUri in order to force shadow pet"),
              std::string::npos);
    // The room hears nothing while the call is open; announcing earlier would spread a directory
    // the server has not yet confirmed.
    EXPECT_TRUE(rpc->sent.empty());

    // Answers the recorded call by hand. Only then does the cached profile take the new directory
    // and the change go out to the room.
    set->responder->result(Value(
        std::make_shared<platform::ResultEvent>(Value(Text(PetAvatarDirResetTool::SHADOW_PET_DIR)), nullptr, nullptr)));
    EXPECT_EQ(base->avatarDir(), Text(PetAvatarDirResetTool::SHADOW_PET_DIR));
    ASSERT_EQ(sentTypes(), (std::vector<std::string>{std::string(PetController::basePetProfileChangedType)}));
    EXPECT_EQ(rpc->sent[0].subtopic, "room.1-3100-0");
    auto changed = rpc->sent[0].message->body.asObject();
    EXPECT_EQ(changed->get("petProfileId").asText(), Text(id));
    EXPECT_EQ(platform::toInt32(changed->get("senderId")), kOwn);
    // The change map lets receivers update single fields of the profile; here it carries the new
    // directory.
    EXPECT_EQ(changed->get("changeMap").asObject()->get("avatarDir").asText(),
              Text(PetAvatarDirResetTool::SHADOW_PET_DIR));
}

// Own pets are filed by their lower-cased names, follow renames and leave with their models.
TEST_F(PetControllerTest, OwnPetNamesFollowRegistrationAndRenames) {
    // Puts a base profile into the cache and returns that same object, so a test can rename the
    // pet later through it.
    auto named = [this](const std::string& id, const char* name) {
        auto base = std::make_shared<BasePetProfile>();
        base->setProfileId(Text(id));
        base->setName(Text(name));
        profiles->updateBasePetProfile(base);
        return base;
    };
    const std::string a = std::to_string(kOwn) + "-1", b = std::to_string(kOwn) + "-2";
    auto rexA = named(a, "Rex");
    named(b, "REX");
    named("1001-7", "Rex");
    auto petA = pet(a, room), petB = pet(b, room);
    controller->registerPet(petA);
    controller->registerPet(petB);
    controller->registerPet(pet("1001-7", room));
    EXPECT_EQ(controller->ownPetNames(), (std::vector<std::string>{"rex"}));
    // "Rex" and "REX" share the key "rex", giving one name with two pets. The third pet is also
    // called Rex but belongs to user 1001, so it is not filed.
    EXPECT_EQ(controller->ownRegisteredPets("rex").size(), 2u);

    // Setting the name on the cached profile is enough; the controller notices the change and
    // refiles the pet. "rex" stays because the second pet still has it, and "bello" is added
    // behind it, so the order is not alphabetical.
    rexA->setName(Text("Bello"));
    EXPECT_EQ(controller->ownPetNames(), (std::vector<std::string>{"rex", "bello"}));
    controller->unregisterPet(petB);
    // The last pet filed under "rex" has gone, and the name goes with it instead of staying as an
    // empty entry.
    EXPECT_EQ(controller->ownPetNames(), (std::vector<std::string>{"bello"}));
    EXPECT_EQ(controller->ownRegisteredPets("bello"), (std::vector<std::shared_ptr<World2PetAvatarImplImpl>>{petA}));
}

}  // namespace
}  // namespace kalvo
