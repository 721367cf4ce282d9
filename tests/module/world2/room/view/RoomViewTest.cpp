#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/view/UseMouseModalDialog.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/BitmapData.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/media/ImageDecoder.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/view/sound/KalvoSound.h"

namespace kalvo {
namespace {

// The signed-on user's id. The own avatar in the tests carries it as id and profile id, and the
// room id "0-42-0" holds it as its middle part.
constexpr int32_t kUser = 42;
constexpr double kPi = 3.14159265358979323846;

// Answers the id, one privilege question and the profile; whatever else the view may ask is left
// to the Recording base.
class FakeUser : public Recording<IUserData> {
public:
    // A session count of 1 puts the user in the first session, without which the arrow-key test
    // would get no hint dialog.
    FakeUser() { myProfile->setSessionCount(1); }
    int32_t profileId() override { return kUser; }
    // No to every privilege asked here, so in the member table the room editor can come only from
    // the owner flag or from the room's own EDIT_ROOMS entry.
    bool hasIntristicPrivilege(Text) override { return false; }
    std::shared_ptr<IMyProfileInfo> profile() override { return myProfile; }
    std::shared_ptr<MyProfileInfo> myProfile = std::make_shared<MyProfileInfo>();
};

// Keeps each dialog in order of arrival. Removal does nothing, so the list counts what was opened
// at any time, not what is open now; the arrow-key test relies on that to prove that the hint came
// once.
class ModalStack : public testing::LambdaMediator, public Recording<IGuiManager> {
public:
    ModalStack() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        dialogs.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject>) override {}
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> dialogs;
};

class UserHost : public testing::LambdaMediator, public Recording<IUserHost> {
public:
    UserHost() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<FakeUser> user = std::make_shared<FakeUser>();
};

// The profile cache with the own compact profile, or still loading it (no profile).
class OwnLookCache : public testing::LambdaMediator, public Recording<IProfileHost> {
public:
    OwnLookCache() : LambdaMediator(Text("ProfileHost"), {&IProfileHost::desc}) {}
    // The id is noted before the answer is decided, so a request that ends in ItemPendingError
    // counts as well. The dancing test needs this: it expects one request per key press even while
    // the profile is still loading.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        asked.push_back(id);
        if (!profile) throw ItemPendingError(pending);
        return profile;
    }
    std::shared_ptr<BaseProfileInfo> profile;
    std::shared_ptr<PendingState> pending = std::make_shared<PendingState>();
    std::vector<int32_t> asked;
};

// The sound context without an audio device: what it was asked to do.
class RecordingSounds : public testing::LambdaMediator, public Recording<ISoundEffect> {
public:
    RecordingSounds() : LambdaMediator(Text("SoundEffect"), {&ISoundEffect::desc}) {}
    // A name becomes known through addSound, and stopSound does not forget it, so a sound that
    // comes back is one this context already has.
    bool hasSound(Text name) override { return known.count(name.str()) > 0; }
    // The entry holds name, file, volume and "one" or "many" for the instances allowed.
    // std::to_string prints a double with six decimals, so a volume of 1 reads "1.000000" in the
    // expected lists.
    void addSound(Text name, std::shared_ptr<KalvoSoundDescription> d) override {
        known.insert(name.str());
        calls.push_back("add " + name.str() + " " + d->file.str() + " " + std::to_string(d->volume) +
                        (d->multipleInstancesAllowed ? " many" : " one"));
    }
    // The loop count comes as a double; the cast to int64_t prints it as a whole number, without
    // six decimals behind it.
    void playSound(Text name, double loops) override {
        calls.push_back("play " + name.str() + " " + std::to_string(static_cast<int64_t>(loops)));
    }
    void stopSound(Text name) override { calls.push_back("stop " + name.str()); }
    std::set<std::string> known;
    std::vector<std::string> calls;
};

// Stand-ins for the members the view adds by class name: each records that it was made.
std::vector<std::string>& made() {
    // One list for the whole run. It outlives the test that filled it, so the fixture's
    // constructor and each test that builds several views clear it before they compare.
    static std::vector<std::string> names;
    return names;
}
template <int N>
class StandIn : public ControllerMediator {
public:
    static constexpr std::string_view kNames[] = {"AvatarMovementManager", "World2Panning", "World2Zoom",
                                                  "RoomEditorMediator", "RoomShopMediator"};
    static constexpr std::string_view kClasses[] = {
        World2RoomMediator::AVATAR_MOVEMENT_MANAGER, World2RoomMediator::PANNING, World2RoomMediator::ZOOM,
        World2RoomMediator::ROOM_EDITOR, World2RoomMediator::USER_ROOM_PANEL};
    // The ClassInfo is built on the first call for each N and then kept, so every test registers
    // the same object. Its factory makes a new instance each time it is called.
    static const ClassInfo& info() {
        static const ClassInfo cls({.qualifiedName = kClasses[N], .base = &Object::classInfoStatic(), .factory = [] {
                                        return std::static_pointer_cast<Object>(std::make_shared<StandIn>());
                                    }});
        return cls;
    }
    Text getMediatorName() const override { return Text(kNames[N]); }
    // The entry is written on initialize, not on construction. A member that is created but not
    // initialized stays out of the list, and the list's order is the order of initialization,
    // which the tests compare too.
    void initialize() override { made().push_back(std::string(kNames[N])); }
    void dispose() override {}
};

// A background tile of which only x is set. The number of such tiles is what tiles() reads back
// from the filled container.
std::shared_ptr<World2TileImpl> tile(double x) {
    auto t = std::make_shared<World2TileImpl>();
    auto p = std::make_shared<P2D>();
    p->setX(x);
    t->setPosition(p);
    return t;
}

std::shared_ptr<World2ObjectImpl> object(const char* uid) {
    auto o = std::make_shared<World2ObjectImpl>();
    o->setUid(Text(uid));
    o->setType(Text("Object"));
    return o;
}

// Each object gets the container as its parent before the list is set. Both uids matter: an
// object's context is named after the container, an underscore and the object, such as "c1_o1".
std::shared_ptr<World2ObjectContainerImpl> containerOf(const char* uid,
                                                       std::vector<std::shared_ptr<World2ObjectImpl>> objects) {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setUid(Text(uid));
    ValueList items;
    for (auto& o : objects) {
        o->setParent(c);
        items.push_back(Value(std::static_pointer_cast<Object>(o)));
    }
    c->setObjects(std::make_shared<ArrayCollection>(items));
    return c;
}

// A room context with its model and the room view, the view's holder in the window layer.
class RoomViewTest : public testing::WindowTest {
protected:
    RoomViewTest() {
        client.context(contexts::User, users);
        client.context(contexts::GuiManager, modals);
        client.context(contexts::WorldBus, std::make_shared<BusMediator>());
        auto& classes = Runtime::current().classes();
        classes.registerClass(StandIn<0>::info());
        classes.registerClass(StandIn<1>::info());
        classes.registerClass(StandIn<2>::info());
        classes.registerClass(StandIn<3>::info());
        classes.registerClass(StandIn<4>::info());
        made().clear();
        room = makeRoom();
        holder->setPercentWidth(100);
        holder->setPercentHeight(100);
        layer->addChild(holder);
    }
    // Deletes the room context while the fixture's contexts and members still exist, because a
    // derived destructor body runs before members and base are destroyed. The facade is null until
    // a room context was made.
    ~RoomViewTest() override {
        if (roomFacade) roomFacade->deleteContext();
    }
    // A 2000 x 1000 room of two tiles and one container of the objects o1 and o2.
    static std::shared_ptr<World2RoomImpl> makeRoom() {
        auto room = std::make_shared<World2RoomImpl>();
        room->setW(2000);
        room->setH(1000);
        // The place for avatars that come without one. The first test reads its y of 400 back from
        // the stray avatar.
        auto start = std::make_shared<P2D>();
        start->setX(300);
        start->setY(400);
        room->setDefaultAvatarPosition(start);
        room->setBackgrounds(std::make_shared<ArrayCollection>(ValueList{
            Value(std::static_pointer_cast<Object>(tile(0))), Value(std::static_pointer_cast<Object>(tile(1000)))}));
        room->setObjects(std::make_shared<ArrayCollection>(
            ValueList{Value(std::static_pointer_cast<Object>(containerOf("c1", {object("o1"), object("o2")})))}));
        return room;
    }
    // Creates the room's context and puts the view into it while the context is not yet complete,
    // so both readiness events still lie ahead. The room id has to be set first here, because the
    // context's name is built from the same id.
    void start(const char* isrn) {
        room->setIsrn(Text(isrn));
        // Made, not yet bootstrapped: completeContext completes it.
        const std::string name = std::string(contexts::WorldRoom) + isrn;
        roomContext = client.facade().getContextManager().createContext(Text(name), Text(),
                                                                        {std::static_pointer_cast<IProxy>(room)}, {});
        roomFacade = Contexts::get(name)->facade();
        roomFacade->registerMediator(view);
    }
    // Hands over the holder and then runs one frame, so that work the display list leaves to the
    // next frame is done before a test looks at the container.
    void giveContainer() {
        view->setContainer(holder);
        ui.runFrames(1);
    }
    // The check lets a test call this on a context that is already complete: bootstrap then does
    // not run a second time.
    void completeContext() {
        if (!roomContext->isInitialized()) roomContext->bootstrap();
    }
    void fill() {
        giveContainer();
        completeContext();
    }
    // For "o1" this gives the room context's URI followed by "::c1_o1". The container's uid is
    // fixed, so objects of other containers need their name spelled out.
    std::string objectContext(const char* uid) const { return roomFacade->getContextUri().str() + "::c1_" + uid; }
    bool exists(const std::string& name) const { return Contexts::getInstance().hasContext(name); }
    // Returns -1 when there is no container or no background, 0 for a background that is there but
    // empty. A check for at most 0 thus accepts both unfilled cases, and a check for -1 shows that
    // the container is gone.
    int tiles() const {
        auto background = view->container() ? view->container()->roomBackground() : nullptr;
        return background ? background->numChildren() : -1;
    }

    std::shared_ptr<UserHost> users = std::make_shared<UserHost>();
    std::shared_ptr<ModalStack> modals = std::make_shared<ModalStack>();
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2RoomMediator> view = std::make_shared<World2RoomMediator>();
    std::shared_ptr<Canvas> holder = std::make_shared<Canvas>();
    std::shared_ptr<Context> roomContext;
    std::shared_ptr<IContextFacade> roomFacade;
};

// Delivers the two readiness events in both orders and runs the same checks each time: nothing is
// built after the first event, everything after the second, and a repeated completion adds
// nothing. A last part registers the view in a context that was complete beforehand.
TEST_F(RoomViewTest, TheRoomFillsOnceInEitherOrderOfItsTwoReadinessEvents) {
    for (bool containerFirst : {true, false}) {
        SCOPED_TRACE(containerFirst ? "container first" : "context first");
        // Both passes use the same room id and so the same context name; the first pass's context
        // has to go before the second can be made.
        if (roomFacade) roomFacade->deleteContext();
        room = makeRoom();
        // An avatar of another user, profile 7, without a screen position. It is in the room
        // before the view starts, so the filling has to deal with it.
        auto stray = std::make_shared<World2AvatarImpl>();
        stray->setProfileId(Text("7"));
        stray->setType(Text("Avatar"));
        room->avatars()->addItem(Value(std::static_pointer_cast<Object>(stray)));
        view = std::make_shared<World2RoomMediator>();
        start("1-3100-0");
        if (containerFirst)
            giveContainer();
        else
            completeContext();
        EXPECT_FALSE(exists(objectContext("o1")));
        EXPECT_LE(tiles(), 0);
        if (containerFirst)
            completeContext();
        else
            giveContainer();
        EXPECT_TRUE(view->contextComplete() && view->roomContainerComplete());
        EXPECT_EQ(tiles(), 2);
        EXPECT_TRUE(exists(objectContext("o1")));
        EXPECT_TRUE(exists(objectContext("o2")));
        // The avatar without a place got the default one; its context has no avatar view, so
        // filling took it out of the room.
        EXPECT_EQ(stray->screenPosition()->y(), 400);
        EXPECT_EQ(room->avatars()->length(), 0u);
        // A second completion changes nothing.
        roomFacade->dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_COMPLETE, Text()));
        EXPECT_EQ(tiles(), 2);
    }
    // A view that joins its context after the completion, as the declarations add it, fills once
    // its container is there.
    roomFacade->deleteContext();
    room = makeRoom();
    view = std::make_shared<World2RoomMediator>();
    room->setIsrn(Text("1-3100-0"));
    // Unlike start(), this call returns a context that is already initialized, as the assertion
    // confirms. The view therefore cannot wait for the completion event and has to take the
    // completed state from the context when it is registered.
    roomFacade = client.facade().createContext(Text("com.kalvo.world::Room1-3100-0"), Text(), {room});
    ASSERT_TRUE(roomFacade->initialized());
    roomFacade->registerMediator(view);
    EXPECT_TRUE(view->contextComplete());
    EXPECT_LE(tiles(), 0);
    giveContainer();
    EXPECT_EQ(tiles(), 2);
    EXPECT_TRUE(exists(objectContext("o1")));
}

// Builds a fresh view for each kind of room and compares the members it added, in order. Holder
// name, room id, owner flag and the room's privileges are the inputs that vary; each case states
// the whole expected list, so a surplus member fails as well as a missing one.
TEST_F(RoomViewTest, MembersDependOnTheRoom) {
    struct Case {
        const char* what;
        const char* isrn;
        bool owner;
        bool preview;
        bool editRooms;
        std::vector<std::string> members;
        bool path;
    };
    // An id starting with "0-" adds the shop member, and the owner flag adds the editor in front
    // of it. Without an id there is no panning, and EDIT_ROOMS alone brings the editor. The
    // preview holder keeps panning but loses avatar movement and the path mediator, although its
    // room is the same as in the public case.
    const Case cases[] = {
        {"preview holder", "1-3100-0", false, true, false, {"World2Panning"}, false},
        {"public room", "1-3100-0", false, false, false, {"AvatarMovementManager", "World2Panning"}, true},
        {"another user's room",
         "0-7-0",
         false,
         false,
         false,
         {"AvatarMovementManager", "World2Panning", "RoomShopMediator"},
         true},
        {"own room",
         "0-42-0",
         true,
         false,
         false,
         {"AvatarMovementManager", "World2Panning", "RoomEditorMediator", "RoomShopMediator"},
         true},
        {"no id with EDIT_ROOMS", "", false, false, true, {"AvatarMovementManager", "RoomEditorMediator"}, true},
        {"no id without it", "", false, false, false, {"AvatarMovementManager"}, true},
    };
    // Set explicitly, so that the zoom member cannot join because of a flag switched on before
    // this test.
    features::disable(features::isAir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (roomFacade) roomFacade->deleteContext();
        made().clear();
        view = std::make_shared<World2RoomMediator>();
        room->setUserIsOwner(c.owner);
        auto info = std::make_shared<RoomInfo>();
        info->setPrivileges(
            std::make_shared<ArrayCollection>(c.editRooms ? ValueList{Value(Text("EDIT_ROOMS"))} : ValueList{}));
        room->setRoomInfo(info);
        // The holder's name is the sole difference between the first two cases, so it is what
        // makes the container a shop preview.
        holder->setName(Text(c.preview ? "preview" : "holder"));
        start(c.isrn);
        fill();
        EXPECT_EQ(made(), c.members);
        EXPECT_EQ(roomFacade->retrieveMediator(Text("PathMediator")) != nullptr, c.path);
        EXPECT_EQ(view->container()->isShopPreview(), c.preview);
    }
    // Zoom joins panning with "isAir".
    features::enable(features::isAir);
    roomFacade->deleteContext();
    made().clear();
    view = std::make_shared<World2RoomMediator>();
    holder->setName(Text("holder"));
    // The room still has the last case's data, not owned and without privileges, so the public id
    // and the feature flag decide the list.
    start("1-3100-0");
    fill();
    EXPECT_EQ(made(), (std::vector<std::string>{"AvatarMovementManager", "World2Panning", "World2Zoom"}));
    // Switched off again so that the flag does not reach the tests that follow.
    features::disable(features::isAir);
}

// Object contexts follow the container's list as a whole: they are made for a list that is set,
// not for single items added to it, and not at all for a container that is still pending.
TEST_F(RoomViewTest, PendingContainersGetNoContextsAndAReplacedObjectListRecreatesExactlyItsContexts) {
    start("1-3100-0");
    fill();
    auto pending = containerOf("c2", {object("p1")});
    pending->setIsPending(true);
    room->objects()->addItem(Value(std::static_pointer_cast<Object>(pending)));
    EXPECT_FALSE(exists(roomFacade->getContextUri().str() + "::c2_p1"));
    // Takes the pending container out again, so that the rest of the test works with "c1" alone at
    // index 0.
    room->objects()->removeItemAt(1);

    auto c1 = room->objects()->getItemAt(0).as<World2ObjectContainerImpl>();
    auto o1 = c1->objects()->getItemAt(0).as<World2ObjectImpl>();
    // Remembered because the context's name is the same before and after. Only a different facade
    // on the object shows that its context was made anew and not kept.
    auto keptContext = o1->facade();
    // Adding to the list in place creates nothing.
    auto extra = object("o3");
    extra->setParent(c1);
    c1->objects()->addItem(Value(std::static_pointer_cast<Object>(extra)));
    EXPECT_FALSE(exists(objectContext("o3")));
    // Replacing the list: the old objects' contexts go, the new list's come.
    auto fresh = object("o4");
    fresh->setParent(c1);
    c1->setObjects(std::make_shared<ArrayCollection>(
        ValueList{Value(std::static_pointer_cast<Object>(o1)), Value(std::static_pointer_cast<Object>(fresh))}));
    EXPECT_TRUE(exists(objectContext("o1")));
    EXPECT_NE(o1->facade(), keptContext) << "o1's context was made again";
    EXPECT_FALSE(exists(objectContext("o2")));
    // "o3" was in the old list but had no context there, and the new list does not contain it, so
    // it still has none.
    EXPECT_FALSE(exists(objectContext("o3")));
    EXPECT_TRUE(exists(objectContext("o4")));
}

TEST_F(RoomViewTest, AfterDisposeTheBusRelaysNothingAndTheContextsAreGone) {
    start("1-3100-0");
    fill();
    auto bus = Contexts::get(contexts::WorldBus);
    // Overlay and container are fetched now, because the view gives up its container when it is
    // removed; the checks afterwards need objects held by the test.
    auto overlay = view->container()->layer(World2RoomContainer::ROOM_OVERLAY);
    auto container = view->container();
    // Shows that the bus reaches the view while it is registered. Without this call, an overlay
    // count that stays the same after the removal would prove nothing.
    bus->call("addRollOverOverlay", {Value(std::static_pointer_cast<Object>(std::make_shared<Sprite>()))});
    ASSERT_EQ(overlay->numChildren(), 1);
    // The room view is registered under the name "Mediator"; removing it by that name disposes it,
    // as the next check confirms.
    roomFacade->removeMediator(Text("Mediator"));
    EXPECT_TRUE(view->disposed());
    EXPECT_EQ(tiles(), -1);
    EXPECT_FALSE(exists(objectContext("o1")));
    EXPECT_EQ(container->parent(), nullptr);
    bus->call("addRollOverOverlay", {Value(std::static_pointer_cast<Object>(std::make_shared<Sprite>()))});
    bus->call("bruteSort", {});
    EXPECT_EQ(overlay->numChildren(), 1);
}

TEST_F(RoomViewTest, TheAmbientSoundLoopsFromTheRoomsCompletionAndFollowsItsName) {
    auto sounds = std::make_shared<RecordingSounds>();
    // Added before start(), so the context is there when the view first wants to play.
    client.context(contexts::SoundEffect, sounds);
    room->setAmbientSoundName(Text("birds.mp3"));
    start("1-3100-0");
    fill();
    // The room has nothing to wait for: it completes as the view makes sure its lists exist.
    EXPECT_TRUE(room->roomComplete());
    // The file name serves as the sound's name as well, so it appears twice in the "add" entry.
    // Adding has to come before playing.
    EXPECT_EQ(sounds->calls,
              (std::vector<std::string>{"add birds.mp3 birds.mp3 1.000000 one", "play birds.mp3 2147483647"}));
    sounds->calls.clear();
    room->setAmbientSoundName(Text("rain.mp3"));
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{"stop birds.mp3", "add rain.mp3 rain.mp3 1.000000 one",
                                                       "play rain.mp3 2147483647"}));
    sounds->calls.clear();
    // A name changed to empty stops the old sound and starts none.
    room->setAmbientSoundName(Text(""));
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{"stop rain.mp3"}));
    // Brings a sound back so that the removal has something to stop. The calls are cleared
    // afterwards, which leaves the stop as the one entry expected from disposing.
    room->setAmbientSoundName(Text("rain.mp3"));
    sounds->calls.clear();
    roomFacade->removeMediator(Text("Mediator"));
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{"stop rain.mp3"}));
}

// Left adds a quarter of pi and right subtracts it; a result beyond pi either way moves by a whole
// turn. From pi, left gives 5/4 pi, which becomes -3/4 pi; from -pi, right gives -5/4 pi, which
// becomes 3/4 pi. Exactly pi or -pi stays as it is. The small tolerance covers rounding in the
// additions.
TEST(RoomViewRolls, ArrowKeysTurnByAQuarterOfPiAndStayWithinPi) {
    struct Case {
        double roll;
        bool left;
        double expected;
    };
    const Case cases[] = {{3 * kPi / 4, true, kPi},
                          {kPi, true, -3 * kPi / 4},
                          {-3 * kPi / 4, false, -kPi},
                          {0, false, -kPi / 4},
                          {-kPi, false, 3 * kPi / 4}};
    for (const Case& c : cases)
        EXPECT_NEAR(World2RoomMediator::turnedRoll(c.roll, c.left), c.expected, 1e-12) << c.roll;
}

// Follows one key release from the stage to the avatar's model: an idle action with number 7 and a
// roll of 3/4 pi is replaced by a new idle action with number 8, a roll of pi and its own copy of
// the position. The later parts check when the key must leave the avatar alone.
TEST_F(RoomViewTest, TheLeftArrowHandsTheOwnAvatarOnePositionActionWithTheNextSequenceId) {
    auto own = std::make_shared<World2AvatarImpl>();
    own->setId(kUser);
    own->setProfileId(Text(std::to_string(kUser)));
    own->setType(Text("Avatar"));
    auto attitude = std::make_shared<Attitude>();
    attitude->setRoll(3 * kPi / 4);
    own->setAttitude(attitude);
    auto current = std::make_shared<AvatarPositionAction>();
    current->setSequenceId(7);
    current->setType(std::make_shared<AvatarActionType>(Text("IDLE")));
    own->setCurrentAction(current);
    auto at = std::make_shared<P2D>();
    at->setX(300);
    own->setScreenPosition(at);
    start("1-3100-0");
    fill();
    // A later arrival whose context has no avatar view stays in the room.
    room->avatars()->addItem(Value(std::static_pointer_cast<Object>(own)));
    ASSERT_EQ(room->avatars()->length(), 1u);
    // The view reacts to the release of a key, so the helper sends KEY_UP, and sends it to the
    // stage, where no text field is involved.
    auto press = [&](uint32_t code) {
        auto key = std::make_shared<KeyboardEvent>(Text(KeyboardEvent::KEY_UP));
        key->keyCode = code;
        ui.stagePtr()->dispatchEvent(key);
    };
    // In the first session the first arrow key, up included, shows the hint, once for this view.
    // The turn goes to the model as its own list, which plays it: it becomes the current action.
    auto turned = [&]() -> std::shared_ptr<AvatarPositionAction> {
        // Null means that the avatar still has the action the test gave it, or one of another
        // type. Before each further press the test puts "current" back, so that a turn from an
        // earlier press is not taken for a new one.
        auto action = std::dynamic_pointer_cast<AvatarPositionAction>(own->currentAction());
        return action && action != current ? action : nullptr;
    };
    press(World2RoomMediator::KEY_UP);
    EXPECT_EQ(turned(), nullptr) << "up turns nothing";
    ASSERT_EQ(modals->dialogs.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<UseMouseModalDialog>(modals->dialogs[0]), nullptr);
    press(World2RoomMediator::KEY_LEFT);
    EXPECT_EQ(modals->dialogs.size(), 1u);
    auto action = turned();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->sequenceId(), 8);
    EXPECT_EQ(action->type()->val(), "IDLE");
    EXPECT_NEAR(action->attitude()->roll(), kPi, 1e-12);
    EXPECT_EQ(action->position()->x(), 300);
    EXPECT_NE(action->position(), own->screenPosition()) << "a copy";
    // A key released in a text input holding text belongs to it; in an empty one it turns.
    auto input = std::make_shared<TextField>();
    input->setType(TextFieldType::Input);
    input->setText(Text("hello"));
    layer->addChild(input);
    own->setCurrentAction(current);
    auto typed = std::make_shared<KeyboardEvent>(Text(KeyboardEvent::KEY_UP));
    typed->keyCode = World2RoomMediator::KEY_LEFT;
    // Dispatched on the input itself, so that the key originates in the text field. The same key
    // with the same code turns the avatar once the field is empty.
    input->dispatchEvent(typed);
    EXPECT_EQ(turned(), nullptr);
    input->setText(Text(""));
    auto empty = std::make_shared<KeyboardEvent>(Text(KeyboardEvent::KEY_UP));
    empty->keyCode = World2RoomMediator::KEY_LEFT;
    input->dispatchEvent(empty);
    EXPECT_NE(turned(), nullptr);
    // A walking avatar does not turn.
    own->setCurrentAction(current);
    // The action the avatar already has is changed to a walking one. Its roll and number are as
    // before, so the type alone keeps the key from turning it.
    current->setType(std::make_shared<AvatarActionType>(Text("MOVE")));
    press(World2RoomMediator::KEY_LEFT);
    EXPECT_EQ(turned(), nullptr);
}

// Dancing and waving turn only a look whose animation files come one per direction; while the
// own compact profile is still loading, the key turns nothing at all.
TEST_F(RoomViewTest, TheLeftArrowTurnsADancingOrWavingAvatarOnlyWhereItsLookHasAFilePerDirection) {
    auto cache = std::make_shared<OwnLookCache>();
    client.context(contexts::ProfileManager, cache);
    // Marks "looks/generated" as a look with a file per direction. "looks/plain" is not entered
    // and so stands for all other looks.
    BaseAvatarMC::avatarDirsWithSeparateDirectionFiles().insert("looks/generated");
    auto own = std::make_shared<World2AvatarImpl>();
    own->setId(kUser);
    own->setProfileId(Text(std::to_string(kUser)));
    own->setType(Text("Avatar"));
    start("1-3100-0");
    fill();
    room->avatars()->addItem(Value(std::static_pointer_cast<Object>(own)));
    struct Case {
        const char* type;
        const char* dir;  // null: the compact profile is still loading
        bool turns;
    };
    // Idle turns with either kind of look, dancing and waving only with the marked one, sitting
    // and walking not even with that. The last case would turn if its profile were there, so it
    // shows the effect of the loading alone.
    const Case cases[] = {
        {"IDLE", "looks/plain", true},      {"DANCE", "looks/generated", true}, {"WAVE", "looks/generated", true},
        {"DANCE", "looks/plain", false},    {"WAVE", "looks/plain", false},     {"SIT", "looks/generated", false},
        {"MOVE", "looks/generated", false}, {"IDLE", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + (c.dir ? c.dir : "loading"));
        // Cleared for each case. When the case names no directory it stays null, and the cache
        // answers with ItemPendingError.
        cache->profile = nullptr;
        if (c.dir) {
            cache->profile = std::make_shared<BaseProfileInfo>();
            cache->profile->setAvatarDir(Text(c.dir));
        }
        cache->asked.clear();
        auto current = std::make_shared<AvatarPositionAction>();
        current->setSequenceId(3);
        current->setType(std::make_shared<AvatarActionType>(Text(c.type)));
        own->setCurrentAction(current);
        ui.key(World2RoomMediator::KEY_LEFT);
        auto now = std::dynamic_pointer_cast<AvatarPositionAction>(own->currentAction());
        // Compares the action objects, not their contents: a turn hands the avatar a new action,
        // and without a turn it keeps the very one set above.
        EXPECT_EQ(now != current, c.turns);
        if (c.turns) {
            EXPECT_EQ(now->type()->val(), c.type) << "it goes on as it was, facing the new way";
        }
        // Holds for sitting and walking too, so the look is asked for exactly once whatever the
        // avatar is doing.
        EXPECT_EQ(cache->asked, std::vector<int32_t>{kUser}) << "the look is asked of the cache, which loads it";
    }
}

TEST_F(RoomViewTest, SnapshotsHaveTheirSizesTheFillWhereTheRoomEndsAndNoOverlay) {
    // Smaller than the 400 units a shot covers and set before the filling, so that part of the
    // picture lies outside the room.
    room->setW(300);
    room->setH(200);
    start("1-3100-0");
    fill();
    // The room: a red 300 x 200 floor in the content layer; a green marker in the overlay.
    auto floor = std::make_shared<Sprite>();
    floor->graphics().beginFill(0xCC2020);
    floor->graphics().drawRect(0, 0, 300, 200);
    floor->graphics().endFill();
    view->container()->roomContent()->addChild(floor);
    auto marker = std::make_shared<Sprite>();
    marker->graphics().beginFill(0x00FF00);
    marker->graphics().drawRect(0, 0, 300, 200);
    marker->graphics().endFill();
    view->addRollOverOverlay(marker);
    auto overlay = view->container()->layer(World2RoomContainer::ROOM_OVERLAY);

    // 400 room units at a scale of 0.42 give 168 pixels each way. The floor covers 126 by 84 of
    // them. Centred on the room's middle, the offsets are 300 - 400 = -100 and 200 - 400 = -200,
    // so the floor starts at pixel 42 across and 84 down.
    auto shot = view->takeSnapShot(0.42, 400);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 168);
    EXPECT_EQ(shot->height(), 168);
    // The room is narrower and lower than the shot and, without an own avatar, centred on its
    // middle: not in the first half, so it sits at the right and bottom; the rest is fill.
    EXPECT_EQ(shot->getPixel(160, 160) & 0xFFFFFF, 0xCC2020u);
    EXPECT_EQ(shot->getPixel(10, 160) & 0xFFFFFF, 0x557799u);
    EXPECT_EQ(shot->getPixel(160, 10) & 0xFFFFFF, 0x557799u);
    // The green marker is as large as the floor, so if the overlay were drawn, it would show
    // wherever the floor does.
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) ASSERT_NE(shot->getPixel(x, y) & 0xFFFFFF, 0x00FF00u) << x << "," << y;
    // The overlay is missing from the picture but visible afterwards, so leaving it out must not
    // last beyond the shot.
    EXPECT_TRUE(overlay->visible());

    // Centred on the own avatar in the first half: the room sits at the left and top.
    auto own = std::make_shared<World2AvatarImpl>();
    own->setId(kUser);
    own->setProfileId(Text(std::to_string(kUser)));
    own->setType(Text("Avatar"));
    auto at = std::make_shared<P2D>();
    at->setX(50);
    at->setY(50);
    own->setScreenPosition(at);
    // Joins after the filling, which would have taken out an avatar without a view. Its place, 50
    // and 50, is in the first half of both 300 and 200, so both offsets are 0 and the floor starts
    // at the top left pixel.
    room->avatars()->addItem(Value(std::static_pointer_cast<Object>(own)));
    shot = view->takeSnapShot(0.42, 400);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixel(10, 10) & 0xFFFFFF, 0xCC2020u);
    EXPECT_EQ(shot->getPixel(160, 160) & 0xFFFFFF, 0x557799u);

    auto jpeg = view->takeSnapShotJPG();
    ASSERT_NE(jpeg, nullptr);
    // The JPEG's size is read from the decoded picture, which also shows that the bytes form a
    // valid image.
    auto decoded = platform::ImageDecoder::decode(std::span<const uint8_t>(jpeg->bytes().data(), jpeg->bytes().size()));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 278);
    EXPECT_EQ(decoded->height(), 180);
    EXPECT_TRUE(overlay->visible());
}

TEST(RoomViewOffsets, TheShotStaysInsideTheRoom) {
    struct Case {
        double size, room, centre, offset;
    };
    // In a larger room the offset is the centre minus half the shot, kept between 0 and room minus
    // shot: 700 gives 500, 100 would give -100 and becomes 0, 1900 would give 1700 and becomes
    // 1600. In a room of 300 the half decides: centre 100 gives 0, centre 200 gives 300 - 400 =
    // -100, so the shot begins before the room.
    const Case cases[] = {{400, 2000, 100, 0},     {400, 2000, 700, 500}, {400, 2000, 1200, 1000},
                          {400, 2000, 1900, 1600}, {400, 300, 100, 0},    {400, 300, 200, -100}};
    for (const Case& c : cases)
        EXPECT_EQ(World2RoomMediator::findCaptureOffset(c.size, c.room, c.centre), c.offset) << c.centre;
}

}  // namespace
}  // namespace kalvo
