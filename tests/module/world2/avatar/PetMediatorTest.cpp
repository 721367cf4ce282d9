/*
 * Tests the mediator that drives a pet in a room, mostly by calling its actions and reading the
 * movement list that comes out. The fixture fakes the path finder, pet controller, user, profiles
 * and remote calls, puts a pet in the middle of an 800 by 600 room, and keeps the bodies of
 * "sendMessage" events in lists. lastList, lastTypes and walkTarget read the newest list, so tests
 * that repeat an action clear lists first. A derived fixture rebuilds the pet's context from the
 * declared scripts, so that controller events replace direct calls. Smaller tests cover the vector
 * maths and the pet's clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Log.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/PetFakes.h"
#include "module/world2/avatar/PetScript.h"
#include "module/world2/avatar/Vector2D.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/avatar/controller/World2PetMediator.h"
#include "module/world2/avatar/view/PetAvatarMc.h"
#include "module/world2/objects/DeclaredWorldMembers.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/pathfinding/PathFinderResult.h"
#include "module/world2/room/controller/PetEvents.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {
namespace {

// Both the signed-on user and the pet's owner. The number recurs in the pet's profile id 1001-7
// and in the room key Avatar1001, so these must change together.
constexpr int32_t kAnn = 1001;
constexpr double kPetX = 400;
constexpr double kPetY = 300;

// The room's path finder: every destination is valid and reached in one step.
class PathMediator : public testing::LambdaMediator, public Recording<IPathMediator> {
public:
    PathMediator() : LambdaMediator(Text("PathMediator"), {&IPathMediator::desc}) {}
    // Hands the destination back untouched, and the path below consists of that one point, so the
    // walk in a sent list ends exactly where the mediator wanted to go.
    std::shared_ptr<P2D> validateDestination(std::shared_ptr<P2D>, std::shared_ptr<P2D> to) override { return to; }
    std::shared_ptr<PathFinderResult> getPathToTargetPosition(std::shared_ptr<P2D>, std::shared_ptr<P2D> to) override {
        auto r = std::make_shared<PathFinderResult>();
        r->path = {Point{to->x(), to->y()}};
        r->hasFoundPath = true;
        return r;
    }
    bool hitTestContainer(std::shared_ptr<IWorld2ObjectContainer>) override { return false; }
};

class PetController : public testing::LambdaMediator, public Recording<IPetController> {
public:
    PetController() : LambdaMediator(Text("PetController"), {&IPetController::desc}) {}
    // Calls are kept as text in the order they come, so a test can compare the whole sequence of
    // registering and unregistering at once.
    void registerPet(std::shared_ptr<World2PetAvatar> p) override {
        calls.push_back("register " + p->profileId().str());
    }
    void unregisterPet(std::shared_ptr<World2PetAvatar> p) override {
        calls.push_back("unregister " + p->profileId().str());
    }
    std::vector<std::string> calls;
};

struct Step {
    std::string type;
    double x;
    double y;
};

class PetMediatorTest : public testing::World2Test {
protected:
    // Order matters here. The fakes and Rex's profile are in place before the view is registered
    // at the end, because registering it already reports the pet to the controller and looks up
    // the profile. The model's id, parent and position are likewise set before its context is
    // made.
    PetMediatorTest() : World2Test(7) {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        testing::registerPetTestBridges(client.runtime());
        room->setIsrn(Text("1-3100-0"));
        room->setW(800);
        room->setH(600);
        // Avatars and children start empty; ownerAt and addBasket fill them.
        room->setAvatarsById(makeObject());
        room->setChildren(makeObject());
        roomFacade->registerMediator(path);
        client.context(contexts::RPCManager, rpc);
        client.context(contexts::User, user);
        client.context(contexts::ProfileManager, profiles);
        client.facade().createContext(contexts::PetController, Text(), {}, {controller});
        profiles->base["1001-7"] = testing::basePetProfile("1001-7", "Rex", kAnn);
        sendListener = roomFacade->addEventListener(Text("sendMessage"), [this](Event& e) {
            if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e))
                if (auto m = data->data.as<platform::AsyncMessage>()) lists.push_back(m->body.as<MovementMessage>());
        });
        pet->setProfileId(Text("1001-7"));
        pet->setType(Text("Pet"));
        pet->setParent(room);
        pet->setScreenPosition(point(kPetX, kPetY));
        petFacade = client.facade().createContext(Text("com.kalvo.world.room1-7::Avatar1001-7"), Text(), {pet});
        petFacade->registerMediator(view);
    }
    // A test may have removed the mediator already, so it is looked up before it is removed.
    ~PetMediatorTest() override {
        if (petFacade && petFacade->retrieveMediator(view->getMediatorName()))
            petFacade->removeMediator(view->getMediatorName());
    }

    static std::shared_ptr<P2D> point(double x, double y) {
        auto p = std::make_shared<P2D>();
        p->setX(x);
        p->setY(y);
        return p;
    }
    // Places the owner among the room's avatars, which is where random walks look. comeHere goes
    // by the position in the owner's profile data instead and needs its own setup.
    void ownerAt(double x, double y) {
        auto owner = std::make_shared<World2AvatarImpl>();
        owner->setScreenPosition(point(x, y));
        room->avatarsById()->set(Text("Avatar1001"), Value(std::static_pointer_cast<Object>(owner)));
    }
    // The types and places of the last list the pet sent.
    std::vector<Step> lastList() const {
        std::vector<Step> out;
        // No list sent, or a null last one, gives an empty result, which the tests read as nothing
        // done.
        if (lists.empty() || !lists.back()) return out;
        for (const Value& v : lists.back()->actions()->items()) {
            auto* a = v.asPtr<IAvatarAction>();
            auto* p = v.asPtr<IAvatarPositionAction>();
            // NAN marks an action without a position. It equals no number, so a coordinate check
            // on such an action fails instead of passing by chance.
            out.push_back({a->type()->val().str(), p && p->position() ? p->position()->x() : NAN,
                           p && p->position() ? p->position()->y() : NAN});
        }
        return out;
    }
    std::vector<std::string> lastTypes() const {
        std::vector<std::string> out;
        for (const auto& s : lastList()) out.push_back(s.type);
        return out;
    }
    // Where the last walk went.
    Step walkTarget() const {
        // The first walk counts if there are several. Without one, the type "none" and the NAN
        // coordinates make the callers' checks fail.
        for (const auto& s : lastList())
            if (s.type == "WALK") return s;
        return {"none", NAN, NAN};
    }
    // Puts the pet into a state directly on the model, so no list is sent. Whatever the type name,
    // the object is a sit action at the pet's own spot with an attitude filled in.
    void setCurrent(const char* type) {
        auto a = std::make_shared<AvatarSitAction>();
        a->setType(std::make_shared<AvatarActionType>(Text(type)));
        a->setSequenceId(4);
        a->setPosition(point(kPetX, kPetY));
        a->setAttitude(std::make_shared<Attitude>());
        pet->setCurrentAction(a);
    }
    // Builds the nesting in which baskets are found: the room's children by uid, then a
    // container's child "o", then the basket with one seat part. The basket is returned so that a
    // test can make it unusable, for example by giving it a sitter or another type.
    std::shared_ptr<World2ChairObjectImpl> addBasket(const std::string& uid) {
        auto basket = std::make_shared<World2ChairObjectImpl>();
        basket->setType(Text("PetChairObject"));
        auto parts = std::make_shared<ArrayCollection>();
        auto seat = std::make_shared<World2AvatarContainerPartImpl>();
        seat->initDefaults();
        parts->addItem(Value(std::static_pointer_cast<Object>(seat)));
        basket->setChildren(parts);
        auto container = std::make_shared<World2ObjectContainerImpl>();
        container->setChildren(makeObject());
        container->children()->set(Text("o"), Value(std::static_pointer_cast<Object>(basket)));
        room->children()->set(Text(uid), Value(std::static_pointer_cast<Object>(container)));
        return basket;
    }

    ManualClock* clock = &client.clock();
    platform::EventLoop* loop = &client.loop();
    // These fakes are created before the constructor body runs, which already hands them to the
    // contexts.
    std::shared_ptr<PathMediator> path = std::make_shared<PathMediator>();
    std::shared_ptr<testing::PetRpc> rpc = std::make_shared<testing::PetRpc>();
    std::shared_ptr<testing::PetUser> user = std::make_shared<testing::PetUser>(kAnn);
    std::shared_ptr<testing::PetProfiles> profiles = std::make_shared<testing::PetProfiles>();
    std::shared_ptr<PetController> controller = std::make_shared<PetController>();
    std::shared_ptr<World2PetAvatarImplImpl> pet = std::make_shared<World2PetAvatarImplImpl>();
    std::shared_ptr<World2PetMediator> view = std::make_shared<World2PetMediator>();
    std::shared_ptr<IContextFacade> petFacade;
    std::vector<std::shared_ptr<MovementMessage>> lists;
    Subscription sendListener;
};

TEST(Vector2DTest, LengthScalesAndTheAngleInDegreesTurns) {
    Vector2D v(3, 4);
    EXPECT_DOUBLE_EQ(v.length(), 5);
    // 3 and 4 give length 5, so setting 10 doubles both parts to 6 and 8.
    v.setLength(10);
    EXPECT_NEAR(v.x(), 6, 1e-9);
    EXPECT_NEAR(v.y(), 8, 1e-9);
    Vector2D r(10, 0);
    // The turn keeps the length: 10 along x, set to 90 degrees, becomes 10 along y.
    r.setW(90);
    EXPECT_NEAR(r.x(), 0, 1e-9);
    EXPECT_NEAR(r.y(), 10, 1e-9);
    EXPECT_NEAR(r.w(), 90, 1e-9);
    Vector2D zero;
    zero.setLength(2);
    EXPECT_NEAR(zero.x(), 2, 1e-9) << "a zero vector points along x";
    // The second vector is taken from the first: 5 - 2 = 3 and 5 - 1 = 4.
    auto d = Vector2D::subtractVector(Vector2D(5, 5), Vector2D(2, 1));
    auto s = Vector2D::addVector(Vector2D(5, 5), Vector2D(2, 1));
    EXPECT_EQ(d->x(), 3);
    EXPECT_EQ(d->y(), 4);
    EXPECT_EQ(s->x(), 7);
    EXPECT_EQ(s->y(), 6);
}

TEST_F(PetMediatorTest, ThePetRegistersWithTheControllerOutsideEditModeOnly) {
    // This call was made while the fixture was being built, when it registered the view.
    EXPECT_EQ(controller->calls, std::vector<std::string>{"register 1001-7"});
    EXPECT_TRUE(view->isOwnAvatar());
    EXPECT_EQ(pet->baseProfile(), profiles->base["1001-7"]);
    petFacade->removeMediator(view->getMediatorName());
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"register 1001-7", "unregister 1001-7"}));
    EXPECT_FALSE(pet->baseProfile());

    controller->calls.clear();
    // The state is set before the new view is registered; its registration and its removal must
    // then both leave the controller uncalled.
    roomFacade->setCurrentState(Text("editing"));
    view = std::make_shared<World2PetMediator>();
    petFacade->registerMediator(view);
    petFacade->removeMediator(view->getMediatorName());
    EXPECT_TRUE(controller->calls.empty());
}

TEST_F(PetMediatorTest, ALateCompactProfileReachesTheModel) {
    // The fixture's view found the profile at once, so it is replaced by one that registers while
    // the profile is missing. arrive then delivers the profile afterwards.
    petFacade->removeMediator(view->getMediatorName());
    profiles->base.clear();
    view = std::make_shared<World2PetMediator>();
    petFacade->registerMediator(view);
    EXPECT_FALSE(pet->baseProfile());
    auto rex = testing::basePetProfile("1001-7", "Rex", kAnn);
    profiles->arrive("1001-7", rex);
    EXPECT_EQ(pet->baseProfile(), rex);
}

// The reach of a random walk: toward the owner (farther than 80: the distance give or take 40,
// the angle give or take 5 degrees; nearer: 80 to 119 on past the owner), else toward a random
// point of the room.
TEST_F(PetMediatorTest, ARandomWalkHeadsForTheOwnerOrARandomPoint) {
    struct Case {
        const char* name;
        bool owner;
        double ownerDx;
        // In the table, steps 0 and 3 head for the owner, while 1 and 2 may go in any direction
        // although the owner is there.
        int32_t step;
        int32_t distance;
        double minReach;
        double maxReach;
        double maxTurn;  // degrees off the owner's direction; negative: any direction
    };
    // For an owner 200 away, 200 give or take 40 makes 160 to 240. For one 50 away the walk
    // follows the owner's exact direction, hence the tiny turn allowed. Without an owner, distance
    // 80 gives 80 to 119, but distance 50 gives exactly 50.
    const Case cases[] = {
        {"owner 200 away", true, 200, 0, 80, 160, 240, 5},      {"owner 50 away", true, 50, 0, 80, 80, 119, 1e-6},
        {"owner there, step 1", true, 200, 1, 80, 80, 119, -1}, {"owner there, step 2", true, 200, 2, 80, 80, 119, -1},
        {"owner there, step 3", true, 200, 3, 80, 160, 240, 5}, {"no owner", false, 0, 0, 80, 80, 119, -1},
        {"no owner, distance 50", false, 0, 0, 50, 50, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one room, so the last owner must go before the next is placed or left
        // out.
        room->avatarsById()->members().clear();
        if (c.owner) ownerAt(kPetX + c.ownerDx, kPetY);
        double shortest = 1e9, longest = 0;
        // The walk is random, so each case is drawn 60 times: every draw must lie within the
        // bounds, and together they must spread out.
        for (int i = 0; i < 60; ++i) {
            lists.clear();
            view->walkToRandom(nullptr, c.step, c.distance);
            const Step to = walkTarget();
            ASSERT_EQ(to.type, "WALK");
            const double reach = std::hypot(to.x - kPetX, to.y - kPetY);
            shortest = std::min(shortest, reach);
            longest = std::max(longest, reach);
            EXPECT_GE(reach, c.minReach - 1e-6);
            EXPECT_LE(reach, c.maxReach + 1e-6);
            // The owner stands straight to the right of the pet, so the walk's angle from the x
            // axis is also its angle off the owner's direction.
            if (c.maxTurn >= 0) {
                EXPECT_LE(std::abs(std::atan2(to.y - kPetY, to.x - kPetX)) * 180 / M_PI, c.maxTurn + 1e-6);
            }
        }
        // The draws must span more than a third of the range, about 26.7 of the 80 between 160 and
        // 240. A fixed reach such as 50 has no range and is left out.
        if (c.maxReach > c.minReach) {
            EXPECT_GT(longest - shortest, (c.maxReach - c.minReach) / 3) << "the reach varies";
        }
    }
}

TEST_F(PetMediatorTest, AHandlerThatCancelsTheRandomMoveKeepsThePetWhereItIs) {
    auto veto = petFacade->addEventListener(Text("moveRandomOverride"), [](Event& e) {
        EXPECT_TRUE(e.bubbles());
        // Preventing the default is what stops the walk, and it must do so before any list is
        // sent.
        e.preventDefault();
    });
    view->walkToRandom();
    EXPECT_TRUE(lists.empty());
}

TEST_F(PetMediatorTest, PosesAndTricksPlayTheirActionsWhereThePetStands) {
    struct Case {
        void (World2PetMediator::*action)();
        std::vector<std::string> types;
    };
    // Begging ends in a sit and jumping in a stand; the others are a single action. The pet is not
    // reset between rows, so each row starts from the pose the former one left.
    const Case cases[] = {
        {&World2PetMediator::beg, {"PET_BEG", "PET_SIT"}},
        {&World2PetMediator::jump, {"PET_JUMP", "STAND"}},
        {&World2PetMediator::sit, {"PET_SIT"}},
        {&World2PetMediator::lie, {"PET_LIE"}},
        {&World2PetMediator::playDead, {"PET_PLAYDEAD"}},
        {&World2PetMediator::dance, {"DANCE"}},
        {&World2PetMediator::stand, {"STAND"}},
        {&World2PetMediator::idle, {"IDLE"}},
    };
    for (const Case& c : cases) {
        lists.clear();
        (view.get()->*c.action)();
        EXPECT_EQ(lastTypes(), c.types) << c.types[1];
        for (const auto& s : lastList()) {
            if (s.type != "CANCELAT") {
                EXPECT_EQ(s.x, kPetX);
            }
        }
    }
}

TEST_F(PetMediatorTest, APetInItsBasketLeavesItByAWalkBeforeItsTrick) {
    // A walk toward an owner 200 away covers at least 160 within 5 degrees of the direction, so
    // its end lies well beyond the 100 checked below.
    ownerAt(kPetX + 200, kPetY);
    setCurrent("PET_CHAIR_LIE");
    view->sit();
    const auto types = lastTypes();
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], "WALK");
    // Counted from the end, so that further actions between the walk and the pose do not matter.
    EXPECT_EQ(types[types.size() - 2], "PET_SIT");
    EXPECT_EQ(types.back(), "IDLE");
    EXPECT_GT(walkTarget().x, kPetX + 100) << "toward the owner";
}

TEST_F(PetMediatorTest, BasketsAndSleep) {
    struct Case {
        const char* name;
        const char* current;  // null: none
        void (World2PetMediator::*action)();
        std::vector<std::string> types;  // empty: nothing sent
        // Starts at 5 in each row. 5 afterwards means the action left it alone, 0 that sending a
        // list reset it, and 120 that sleep set it, which has to happen after its list has gone
        // out.
        int32_t ttw;
    };
    // With no free basket the pet lies down or sleeps on the spot. A pet already asleep, or told
    // to go to its basket while lying in one, does nothing. One lying in a basket changes straight
    // to the basket's sleeping pose, without walking out first.
    const Case cases[] = {
        {"basket while lying in one", "PET_CHAIR_LIE", &World2PetMediator::basket, {}, 5},
        {"basket without a free one", nullptr, &World2PetMediator::basket, {"PET_LIE"}, 0},
        {"sleep without a free basket", nullptr, &World2PetMediator::sleep, {"SLEEP"}, 120},
        {"sleep while asleep", "SLEEP", &World2PetMediator::sleep, {}, 5},
        {"sleep while asleep in a basket", "PET_CHAIR_SLEEP", &World2PetMediator::sleep, {}, 5},
        {"sleep while lying in a basket", "PET_CHAIR_LIE", &World2PetMediator::sleep, {"PET_CHAIR_SLEEP"}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that an action which sends nothing reads as empty and not as the previous
        // row's list.
        lists.clear();
        if (c.current)
            setCurrent(c.current);
        else
            pet->setCurrentAction(nullptr);
        pet->setTtw(5);
        (view.get()->*c.action)();
        EXPECT_EQ(lastTypes(), c.types);
        EXPECT_EQ(pet->ttw(), c.ttw);
    }
    // This reads the last row's list, which is still the newest after the loop.
    EXPECT_EQ(lastList()[0].x, kPetX) << "it falls asleep where it lies";
}

TEST_F(PetMediatorTest, FreeBasketsAreChosenAlike) {
    EXPECT_FALSE(view->findFreeBasket());
    // Two usable baskets are set among three that must be passed over: one has a sitter, one is of
    // type ChairObject, and one lacks its sit position.
    auto a = addBasket("c1");
    auto b = addBasket("c2");
    auto taken = addBasket("c3");
    taken->setSitter(std::make_shared<World2AvatarImpl>());
    auto chair = addBasket("c4");
    chair->setType(Text("ChairObject"));
    // A room file's basket whose seat came without its sit position takes no pet.
    addBasket("c5")->getAvatarContainerPart()->setSitPosition(nullptr);
    int first = 0, second = 0;
    // Each basket should get about 200 of the 400 draws, and the limit of 150 leaves wide room for
    // chance. A sum of 400 also shows that every draw found a basket.
    for (int i = 0; i < 400; ++i) {
        auto part = view->findFreeBasket();
        if (part.get() == a->getAvatarContainerPart().get()) ++first;
        if (part.get() == b->getAvatarContainerPart().get()) ++second;
    }
    EXPECT_EQ(first + second, 400) << "never the taken or the broken basket, nor a chair";
    EXPECT_GT(first, 150);
    EXPECT_GT(second, 150);
}

TEST_F(PetMediatorTest, EatingPlaysLocallyAndSendsOneFeedNotice) {
    // Eating goes two ways: the action plays through the pet's own movement list, and the notice
    // goes out as a separate remote call. One of each is expected.
    view->eat();
    EXPECT_EQ(lastTypes(), (std::vector<std::string>{"PET_EAT"}));
    EXPECT_EQ(pet->currentAction()->type()->val(), "PET_EAT");
    ASSERT_EQ(rpc->sent.size(), 1u);
    EXPECT_EQ(rpc->sent[0].room, "1-3100-0");
    EXPECT_EQ(rpc->sent[0].subtopic, "room.1-3100-0");
    const auto& message = rpc->sent[0].message;
    // The header puts the name in the service.chat package, while the class alias of the body
    // below is in the domain package. The two strings differ, and both are checked.
    EXPECT_EQ(message->header("KalvoType").asText(), "com.kalvo.service.chat.PetActionMessage");
    auto body = message->body.as<Object>();
    ASSERT_TRUE(body);
    EXPECT_EQ(platform::Runtime::current().classes().aliasForClass(body->classInfo()),
              "com.kalvo.domain.PetActionMessage");
    EXPECT_EQ(body->get("petId").asText(), "1001-7");
    EXPECT_EQ(body->get("senderId").asInt(), kAnn);
    EXPECT_EQ(body->get("action").asText(), "showFeed");
}

TEST_F(PetMediatorTest, AFailedFeedNoticeIsLoggedWithTheStepReachedAndPassedOn) {
    // An empty room id makes the notice fail. The exception must still reach the caller, with one
    // log record written on the way.
    room->setIsrn(Text());
    EXPECT_THROW(view->eat(), std::exception);
    auto logs = rpc->of("log");
    ASSERT_EQ(logs.size(), 1u);
    auto record = logs[0].args[0].as<LogMessage>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->faultCode(), "Error.PetEat");
    EXPECT_EQ(record->shortMessage(), "Investigate WORLD-13446");
    // The line breaks in the search text pin the layout: the pet's id starts a line and the step
    // reached follows directly on the next.
    EXPECT_NE(record->message().str().find("\npetId: 1001-7\nstopping a p == 2"), std::string::npos)
        << record->message().str();
}

TEST_F(PetMediatorTest, SpeechGoesToThePublicChatOfThePetsRoom) {
    auto parameters = makeArray();
    parameters->push(Value(Text("Ann")));
    // The message carries the names of a bundle and a resource, not a finished sentence.
    view->say(Text("world"), Text("pet_hello"), parameters);
    ASSERT_EQ(rpc->sent.size(), 1u);
    EXPECT_EQ(rpc->sent[0].subtopic, "publicChat.1-3100-0");
    EXPECT_EQ(rpc->sent[0].message->header("KalvoType").asText(), "com.kalvo.service.chat.PetMessage");
    auto body = rpc->sent[0].message->body.as<Object>();
    EXPECT_EQ(body->get("bundle").asText(), "world");
    EXPECT_EQ(body->get("resource").asText(), "pet_hello");
    EXPECT_EQ(body->get("profileId").asText(), "1001-7");
    EXPECT_EQ(body->get("senderId").asInt(), kAnn);
    EXPECT_TRUE(lists.empty()) << "nothing shown by the speaker itself";
}

TEST_F(PetMediatorTest, ComingHereWalksToTheOwnersPublishedSpotAndStands) {
    view->comeHere();
    EXPECT_TRUE(lists.empty()) << "no owner in the room";
    // The owner's spot is read from the profile record, not from the room's avatars, so the call
    // above did nothing and the next one walks.
    profiles->getUserProfileData(kAnn, nullptr)->setAvatarScreenPosition(point(100, 120));
    view->comeHere();
    const auto types = lastTypes();
    EXPECT_EQ(types, (std::vector<std::string>{"WALK", "STAND", "IDLE"}));
    EXPECT_EQ(walkTarget().x, 100);
    EXPECT_EQ(walkTarget().y, 120);
}

TEST_F(PetMediatorTest, ThePetsPositionIsPublishedInItsProfileRecord) {
    view->setContainer(std::make_shared<platform::Sprite>());
    // Moving the model is enough: the view passes the new position on to the profile record kept
    // under the pet's own id.
    pet->setScreenPosition(point(10, 20));
    const auto& published = profiles->getPetProfileData(Text("1001-7"))->avatarScreenPosition();
    ASSERT_TRUE(published);
    EXPECT_EQ(published->x(), 10);
}

TEST_F(PetMediatorTest, ThePetClipTakesItsLookFromTheCompactProfileAndFollowsIt) {
    auto clip = std::make_shared<PetAvatarMc>(pet, nullptr);
    EXPECT_TRUE(clip->isShadow());
    auto profile = testing::basePetProfile("1001-7", "Rex", kAnn);
    profile->setAvatarDir(Text("s3:/User/001/001/000/Pets/ab12"));
    clip->setBaseProfileInfo(profile);
    EXPECT_EQ(clip->avatarDir(), "s3:/User/001/001/000/Pets/ab12");
    // The files come from the look's "swf" folder, where the pet renderer stores them.
    EXPECT_EQ(clip->fileUrl("walk_1"), "s3:/User/001/001/000/Pets/ab12/swf/walk_1.swf");
    // Changes the profile in place without handing it to the clip again, so the new folder reaches
    // the clip only if it listens to the profile.
    profile->setAvatarDir(Text("s3:/Shared/PetTemplates/unexistingPetBaseUri"));
    EXPECT_EQ(clip->avatarDir(), "s3:/Shared/PetTemplates/unexistingPetBaseUri") << "a repaired look shows at once";
    EXPECT_TRUE(clip->isShadow());
    // Dropping the profile keeps the last folder, and the change made to the profile afterwards
    // must not reach the clip.
    clip->setBaseProfileInfo(nullptr);
    profile->setAvatarDir(Text("s3:/elsewhere"));
    EXPECT_EQ(clip->avatarDir(), "s3:/Shared/PetTemplates/unexistingPetBaseUri") << "a dropped profile is not followed";
    clip->dispose();
}

// The pet context as the declarations make it: its event handlers turn the controller's events
// into pet actions.
class DeclaredPetTest : public PetMediatorTest {
protected:
    // The base constructor has already made a plain pet context. It is taken down first, mediator
    // before context, because the declared one uses the same name and the same pet model.
    DeclaredPetTest() {
        petFacade->removeMediator(view->getMediatorName());
        client.facade().deleteContext(petFacade->getContext());
        auto& manager = client.facade().getContextManager();
        installScriptHost(manager);
        PetScript::registerCommand(ScriptHost::getInstance());
        auto pets = std::make_shared<ContextDeclaration>();
        pets->name = Text("com.kalvo.world2::Pet");
        // Picks out the pet's entries and groups them by state. A state is added at its first
        // entry, and later entries append their handlers in table order.
        for (const auto& entry : DeclaredWorldMembers::scripts) {
            if (entry.contextType != pets->name.view()) continue;
            auto state = std::find_if(pets->states.begin(), pets->states.end(),
                                      [&](const auto& s) { return s.first.view() == entry.state; });
            if (state == pets->states.end()) state = pets->states.insert(pets->states.end(), {Text(entry.state), {}});
            state->second.handlers.push_back({Text(entry.event), Script::parse(entry.script)->tree()});
        }
        DeclarationFile file;
        file.declarations.push_back(pets);
        // The classes are registered before the file is written, since writing is given the same
        // class table. The manager then receives the declarations in written form, as a cache.
        registerDeclarationClasses(client.runtime().classes());
        manager.attachContextDeclarationCache(writeDeclarationFile(file, client.runtime().classes()));
        view = std::make_shared<World2PetMediator>();
        // The second argument is the declaration's name, which ties the new context to the
        // handlers attached above, so the attaching has to come first.
        petFacade = client.facade().createContext(Text("com.kalvo.world.room1-7::Avatar1001-7"),
                                                  Text("com.kalvo.world2::Pet"), {pet}, {view});
    }
};

TEST_F(DeclaredPetTest, EachControllerEventMakesThePetAct) {
    // Two setups are needed: walk looks for the owner's avatar in the room, while greetUser and
    // comeHere go to the spot published in the profile.
    ownerAt(kPetX + 200, kPetY);
    profiles->getUserProfileData(kAnn, nullptr)->setAvatarScreenPosition(point(100, 120));
    struct Case {
        const char* event;
        std::vector<std::string> last;  // the last types of the list sent
    };
    const Case cases[] = {
        {"sit", {"PET_SIT"}},
        {"down", {"PET_LIE"}},
        {"playDead", {"PET_PLAYDEAD"}},
        {"beg", {"PET_BEG", "PET_SIT"}},
        {"jump", {"PET_JUMP", "STAND"}},
        {"dance", {"DANCE"}},
        {"basket", {"PET_LIE"}},
        {"greetUser", {"WALK", "STAND", "IDLE"}},
        {"comeHere", {"WALK", "STAND", "IDLE"}},
        {"walk", {"WALK", "IDLE"}},
        {"eat", {"PET_EAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        lists.clear();
        // Without this, the pose left by one row could alter the next, as a pet lying in a basket
        // walks out before its trick.
        pet->setCurrentAction(nullptr);
        raisePetEvent(pet, c.event);
        auto types = lastTypes();
        // The tail is cut by counting back from the end, so a shorter list must stop the test
        // here, before the iterator runs past the beginning.
        ASSERT_GE(types.size(), c.last.size());
        EXPECT_EQ(std::vector<std::string>(types.end() - static_cast<std::ptrdiff_t>(c.last.size()), types.end()),
                  c.last);
    }
    // The total over all rows, so none of the other events, greetUser included, may send a remote
    // message.
    EXPECT_EQ(rpc->sent.size(), 1u) << "the feed notice of eat";
}

TEST_F(DeclaredPetTest, TicksMostlyWanderAndSometimesRest) {
    int walks = 0, rests = 0;
    for (int i = 0; i < 200; ++i) {
        lists.clear();
        // Each tick starts from no current action, so that an earlier rest or walk does not
        // influence the choice.
        pet->setCurrentAction(nullptr);
        raisePetEvent(pet, "tick");
        const auto types = lastTypes();
        if (types == std::vector<std::string>{"WALK", "IDLE"}) ++walks;
        if (types == std::vector<std::string>{"PET_LIE"}) ++rests;
    }
    // Ticks choose at random, so the limits below are loose, but the sum is exact: every tick must
    // give one of the two lists, a walk ending in idle or lying down.
    EXPECT_EQ(walks + rests, 200);
    EXPECT_GT(walks, 100);
    EXPECT_GT(rests, 20);
}

}  // namespace
}  // namespace kalvo
