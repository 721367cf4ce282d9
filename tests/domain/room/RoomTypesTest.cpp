/*
 * Checks the value types of a room: what fresh objects hold, which change notices their setters
 * send, who keeps whom alive, which fields reach a checksum, and which operations only throw.
 * Notices subscribes to an object by event name and records what arrives, so a test drives setters
 * and then compares the record. steps() runs a value's buildChecksum and returns the recorded
 * numbers, so two values can be compared step by step. Each test builds its own objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RoomBuilders.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

using namespace roomtest;

// Records the type of every event the object dispatches under the given names.
class Notices {
public:
    // The listeners capture this, so a recorder must stay where it was built: a copy would leave
    // them writing to the first object. A watched name that is not dispatched adds no entry, which
    // is how the tests prove that a notice did not come.
    Notices(WireEventSource& source, std::vector<const char*> types) {
        for (const char* type : types)
            subs_.push_back(source.addEventListener(Text(type), [this](Event& e) {
                seen.push_back(e.type().str());
                // Other events add just their name, so last stays null until a property change
                // arrives. The clone gives last an event of its own, apart from the one being
                // dispatched.
                if (auto* p = dynamic_cast<PropertyChangeEvent*>(&e))
                    last = std::static_pointer_cast<PropertyChangeEvent>(p->clone());
            }));
    }
    std::vector<std::string> seen;
    std::shared_ptr<PropertyChangeEvent> last;

private:
    std::vector<Subscription> subs_;
};

TEST(RoomTypes, FreshValuesHoldTheirDefaults) {
    P2D p;
    EXPECT_EQ(p.x(), 0);
    EXPECT_EQ(p.y(), 0);
    Attitude a;
    EXPECT_EQ(a.yaw() + a.pitch() + a.roll(), 0);
    World2Attitudes facing;
    EXPECT_EQ(facing.val(), "unset");
    EXPECT_FALSE(facing.equals(Value(std::static_pointer_cast<Object>(World2Attitudes::SE))));
    AvatarActionType type;
    EXPECT_EQ(type.val(), "unset");
    World2Room room;
    EXPECT_EQ(room.w() + room.h() + room.ppm(), 0u);
    EXPECT_EQ(room.petLimit() + room.api() + room.mostFamousProfileId() + room.mostValuableHomeProfileId() +
                  room.highestReputationProfileId(),
              0);
    EXPECT_FALSE(room.userIsOwner() || room.hasChanges() || room.isValid() || room.connected());
    EXPECT_FALSE(room.config() || room.walkableArea() || room.defaultAvatarPosition());
    // An unset radius is NaN, which is unequal even to itself, so an equality check could not pass
    // here.
    EXPECT_TRUE(std::isnan(World2MicrophoneObject().radius()));
    auto copy = point(1.5, -2)->clone();
    EXPECT_EQ(copy->x(), 1.5);
    EXPECT_EQ(copy->y(), -2);
}

TEST(RoomTypes, NoticesComeUnderTheirOwnNamesOnlyOnARealChange) {
    auto room = std::make_shared<World2Room>();
    // Three of the watched names must stay silent: connected is set to the value it holds, the
    // ambient sound is not touched, and a new default avatar position is announced as
    // hasAvatarPositionChanged instead.
    Notices n(*room, {"widthChanged", "heightChanged", "hasAvatarPositionChanged", "walkableAreaChanged",
                      "connectedChanged", "ambientSoundNameChanged", "defaultAvatarPositionChanged"});
    room->setW(800);
    room->setW(800);
    room->setH(600);
    room->setDefaultAvatarPosition(point(1, 1));
    room->setConnected(false);  // the value it holds
    auto area = listOf(std::vector{point(0, 0), point(1, 0), point(0, 1)});
    room->setWalkableArea(area);
    room->setWalkableArea(area);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"widthChanged", "heightChanged", "hasAvatarPositionChanged",
                                                "walkableAreaChanged"}));
    ASSERT_TRUE(n.last);
    EXPECT_EQ(n.last->property(), "walkableArea");
    EXPECT_TRUE(n.last->oldValue().isNullish());
    EXPECT_EQ(n.last->newValue().asObject(), area);

    // Points are compared by identity, texts by value.
    auto o = object("o1", 0);
    Notices on(*o, {"uidChanged", "positionChanged", "explicitMouseInteractivityChanged", "screenPositionChanged",
                    "explicitMousePassivityChanged"});
    o->setPosition(point(0, 0));
    // A second point with the same coordinates is still a new object, so positionChanged comes
    // twice. The uid text below equals the one held and sends nothing.
    o->setPosition(point(0, 0));
    o->setUid(Text("o1"));
    // Setting passivity is announced under the interactivity name; the passivity name is watched
    // too and must not turn up.
    o->setExplicitMousePassivity(true);
    o->setScreenPosition(point(2, 2));
    EXPECT_EQ(on.seen, (std::vector<std::string>{"positionChanged", "positionChanged",
                                                 "explicitMouseInteractivityChanged", "screenPositionChanged"}));

    auto c = container("C1", 1, {});
    Notices cn(*c, {"anchorPositionChanged", "boundaryChanged", "uidChanged"});
    c->setContextMenuAnchor(point(1, 2));
    auto boundary = listOf(std::vector{point(0, 0)});
    c->setBoundary(boundary);
    c->setUid(Text("C1"));
    EXPECT_EQ(cn.seen, (std::vector<std::string>{"anchorPositionChanged", "boundaryChanged"}));
    EXPECT_EQ(cn.last->property(), "boundary");

    // The plain description notifies its four fields; its base has no dispatcher at all.
    auto plain = std::make_shared<PlainRoomDescription>();
    Notices pn(*plain, {"versionChanged", "friendsOnlyChanged", "freshCreatedChanged", "privateRoomIconTypesChanged"});
    plain->setVersion(Text("3"));
    plain->setVersion(Text("3"));
    plain->setFriendsOnly(true);
    plain->setFreshCreated(true);
    plain->setPrivateRoomIconTypes(std::make_shared<ArrayCollection>());
    plain->setName(Text("n"));
    // Six setter calls leave four entries: the repeated version is no change, and the name is not
    // among the watched events.
    EXPECT_EQ(pn.seen.size(), 4u);
    // Checked at compile time: giving the base a dispatcher, or taking it from RoomInfo, stops the
    // build.
    static_assert(!std::is_base_of_v<WireEventSource, BaseRoomDescription>);
    static_assert(std::is_base_of_v<WireEventSource, RoomInfo>);
}

TEST(RoomTypes, ListenersOfRoomItemsAreHeldStronglyAndParentsAreNotOwned) {
    auto o = object("o1", 0);
    int seen = 0;
    auto listener = makeListener([&](Event&) { ++seen; });
    // The weak flag is set and the test then drops its own handle, yet the uid change still has to
    // reach the listener.
    auto s = o->addEventListener(Text("uidChanged"), listener, false, 0, /*useWeakReference=*/true);
    listener.reset();
    o->setUid(Text("o2"));
    EXPECT_EQ(seen, 1);

    auto room = std::make_shared<World2Room>();
    auto c = container("C1", 1, {o});
    // This handle is the room's only owner, so the reset must destroy the room although the
    // container names it as parent. The container then reads a null parent, not a dangling one,
    // and code walking up through parent() has to expect that.
    c->setParent(room);
    o->setParent(c);
    EXPECT_EQ(o->parent(), c);
    std::weak_ptr<World2Room> gone = room;
    room.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(c->parent());
}

template <class T>
std::vector<int32_t> steps(const T& value) {
    ChecksumBuilder b;
    value.buildChecksum(b);
    return b.checksumValues;
}

TEST(RoomTypes, ChecksumsFeedTheSentFieldsInOrderAndLeaveClientFieldsOut) {
    // An interactive object feeds what a plain object feeds; a persistable one adds ptype.
    World2Object plain;
    World2InteractiveObject interactive;
    World2PersistableObject persistable;
    World2UserImageObject image;
    for (World2Object* o : std::vector<World2Object*>{&plain, &interactive, &persistable, &image}) {
        o->setUid(Text("u"));
        o->setTooltip(Text("t"));
        o->setScreenPosition(point(5, 5));
        o->setExplicitMouseInteractivity(true);
    }
    persistable.setPtype(Text("HLO"));
    // Set on the persistable object alone, this flag must leave no trace: the expected steps are
    // the plain ones plus the ptype hash at the end.
    persistable.setHasUpdatedProperty(true);
    EXPECT_EQ(steps(interactive), steps(plain));
    EXPECT_EQ(steps(image), steps(plain));
    auto withPtype = steps(plain);
    withPtype.push_back(Text("HLO").hashUtf16());
    EXPECT_EQ(steps(persistable), withPtype);
    EXPECT_EQ(steps(World2SharedVideoPart()), steps(World2Part()));

    // An avatar's checksum sends its frontier but neither its current action nor its display data.
    World2Avatar a, b;
    // Both avatars share profile id and frontier. Only b then gets an action, display data and a
    // screen position, so equal steps prove that those three are left out.
    for (World2Avatar* x : {&a, &b}) {
        x->setProfileId(Text("1234567"));
        x->setFrontier(listOf(std::vector{point(0, 0), point(10, 0)}));
    }
    b.setCurrentAction(std::make_shared<AvatarPositionAction>());
    b.setActionDisplayData(std::make_shared<ActionDisplayData>());
    b.setScreenPosition(point(3, 3));
    EXPECT_EQ(steps(a), steps(b));
    EXPECT_TRUE(steps(ActionDisplayData()).empty());
    World2Avatar noFrontier;
    noFrontier.setProfileId(Text("1234567"));
    EXPECT_NE(steps(a), steps(noFrontier));

    // iM never enters a checksum.
    AvatarPositionAction placed, other;
    placed.setIM(true);
    EXPECT_EQ(steps(placed), steps(other));

    // Three empty declaration lists feed three null markers; a null value feeds one.
    PropertyDeclarations declarations;
    for (auto set : {&PropertyDeclarations::setAdd, &PropertyDeclarations::setUpdate, &PropertyDeclarations::setRemove})
        (declarations.*set)(std::make_shared<ArrayCollection>());
    ChecksumBuilder nulls;
    nulls.appendNull().appendNull().appendNull();
    EXPECT_EQ(steps(declarations), nulls.checksumValues);
    AddPropertyDeclaration add;
    add.setPath(Text("children.C1"));
    add.setKey(Text("children.o1.transients.counter"));
    add.setType(Text("OneCounter"));
    add.setLineItemId(7);
    add.setSku(Text("sku"));
    // The expected steps spell out the order: path, key, type, line item id, sku. The last null
    // marker is the value, which was not set here.
    ChecksumBuilder addSteps;
    addSteps.addString(Text("children.C1"))
        .addString(Text("children.o1.transients.counter"))
        .addString(Text("OneCounter"))
        .addNumber(7)
        .addString(Text("sku"))
        .appendNull();
    EXPECT_EQ(steps(add), addSteps.checksumValues);

    // Descriptions feed their base first; client-only fields are left out.
    RoomInfo info;
    info.setIsrn(Text("1-5-0"));
    info.setIsLocal(true);
    info.setFreshCreated(true);
    RoomInfo same;
    same.setIsrn(Text("1-5-0"));
    EXPECT_EQ(steps(info), steps(same));
    EXPECT_EQ(steps(info)[0], Text("1-5-0").hashUtf16());
}

TEST(RoomTypes, AbstractOperationsNameThemselves) {
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Each call runs on a fresh temporary. The name is what the message must end with, so an
    // operation that throws under another's name fails too.
    const std::vector<Case> cases = {
        {"initDefaults", [] { World2Room().initDefaults(); }},
        {"validate", [] { World2Room().validate(); }},
        {"validate", [] { World2ObjectContainer().validate(); }},
        {"initDefaults", [] { World2Tile().initDefaults(); }},
        {"validate", [] { World2Object().validate(); }},
        {"initDefaults", [] { World2Part().initDefaults(); }},
        {"validate", [] { World2ObjectComponent().validate(); }},
        {"getPath", [] { World2PersistableObject().getPath(); }},
        {"copyOnRotate", [] { World2UserImageObject().copyOnRotate(nullptr); }},
        {"getAttachments", [] { World2UserImageObject().getAttachments(); }},
        {"getAddPropertyDeclarations", [] { World2SharedVideoPart().getAddPropertyDeclarations(); }},
        {"getAttributeKey", [] { World2PersistableObject().getAttributeKey(); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().str(), std::string("accessing abstract method ") + c.name);
        }
    }
}

}  // namespace
}  // namespace kalvo
