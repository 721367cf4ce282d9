/*
 * Checks how room containers, objects and parts work once they are linked: decoding, parents, the
 * map from uid to object, screen positions, validation, displays and contexts. Assigning a list to
 * a container or object makes it follow that list, so later additions and removals update the
 * links without another call. A screen position is the object's position plus its container's, and
 * is recomputed as long as the moves are followed. Entering a context sets an object's facade and
 * fixes its uid in the container's map. Tests that resolve references install a shared cache first
 * and must take it out at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ObjectStoreDescription.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomContextNames.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/avatar/AvatarClientClasses.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/objects/DeclaredWorldMembers.h"
#include "module/world2/objects/ObjectInteractivity.h"
#include "module/world2/objects/ObjectsClientClasses.gen.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2InteractiveObjectImpl.h"
#include "module/world2/objects/World2MicrophoneObjectImpl.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectContainerProxy.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/World2PartImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/World2RouletteObjectImpl.h"
#include "module/world2/objects/World2ToolboxPartImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/RoomClientClasses.gen.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/UnknownAliasObject.h"
#include "platform/display/Shape.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"

namespace kalvo {
namespace {

// Each call makes a new point, so no two objects in a test share one and a move cannot leak from
// one to another.
std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// The items are typed as plain objects, so a list can also carry something that is no part; the
// test on following a parts list depends on this.
std::shared_ptr<ArrayCollection> listOf(std::initializer_list<std::shared_ptr<Object>> items) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& item : items) list->addItem(Value(item));
    return list;
}

// Matches the frontier that initDefaults gives an object: two separate points at the origin.
std::shared_ptr<ArrayCollection> twoPoints() {
    return listOf({at(0, 0), at(0, 0)});
}

// The list must not be null: validate returns an empty one when nothing is wrong, and an empty
// vector then stands for a valid object.
std::vector<std::string> texts(const std::shared_ptr<Array>& problems) {
    std::vector<std::string> out;
    for (const auto& v : problems->items()) out.push_back(v.asText().str());
    return out;
}

// Records the named events of one dispatcher, in order.
struct EventLog {
    // One list for all watched names, so a test can compare the order between different events and
    // not just their counts.
    std::vector<std::string> seen;
    // The listeners capture this log's address, so a log must not be moved or copied once watch
    // has been called.
    std::vector<Subscription> subs;
    // The names are captured as bare pointers and must outlive the log, which string literals do.
    template <class Source>
    void watch(Source& source, std::initializer_list<const char*> names) {
        for (const char* name : names)
            subs.push_back(source.addEventListener(Text(name), [this, name](Event&) { seen.emplace_back(name); }));
    }
};

// A plain object with one valid generic part, ready to validate.
template <class Kind = World2ObjectImpl>
std::shared_ptr<Kind> objectWith(std::initializer_list<std::shared_ptr<Object>> parts, const char* uid = "O1") {
    // The fields are set by hand instead of through initDefaults, which would draw a random uid.
    // The validation rows need a known one, as it appears in messages such as "child X3 (2) has
    // errors: ".
    auto o = std::make_shared<Kind>();
    o->setUid(Text(uid));
    o->setPosition(at(0, 0));
    o->setFrontier(twoPoints());
    o->setChildren(listOf(parts));
    return o;
}

// A generic part passes validation when it has both an offset, which the defaults supply, and a
// resource. A part made without these two steps is the bad part of the validation rows.
std::shared_ptr<World2PartImpl> goodPart() {
    auto p = std::make_shared<World2PartImpl>();
    p->initDefaults();
    p->setResource(makeObject());
    return p;
}

// For a seat part the defaults are enough to pass validation; a generic part still needs a
// resource, which goodPart adds.
template <class Part>
std::shared_ptr<Part> newPart() {
    auto p = std::make_shared<Part>();
    p->initDefaults();
    return p;
}

// Everything except the refresh is valid, so the result turns on that number alone: 10000 is
// refused and 10001 accepted.
std::shared_ptr<World2ToolboxPartImpl> toolbox(double refresh) {
    auto p = newPart<World2ToolboxPartImpl>();
    auto config = makeObject();
    config->set(Text("contentUrl"), Value(Text("https://t.example/")));
    config->set(Text("refreshDuration"), Value(refresh));
    p->setAdConfig(config);
    return p;
}

// The position is set before the objects, so they have a full screen position as soon as the list
// is assigned. The uid stays unset; validation messages name a container by its attitude, as in
// "container NW has empty objects list".
std::shared_ptr<World2ObjectContainerImpl> containerOf(std::initializer_list<std::shared_ptr<Object>> objects,
                                                       const char* attitude = "SE") {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setAttitude(Text(attitude));
    c->setPosition(at(0, 0));
    c->setObjects(listOf(objects));
    return c;
}

// Serves the containers it holds by reference name, and the pending-data error for the others.
class RepositoryCache : public IInstanceCache {
public:
    // Keyed by the reference's full uri text, for example "object:/t1"; tests fill it directly.
    std::map<std::string, Value> objects;
    // Uris in the order they were invalidated. The stored objects are left alone, so a later
    // lookup still succeeds.
    std::vector<std::string> invalidated;
    Value getObject(const Text&, int32_t) override { return Value(); }
    Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t) override {
        auto it = objects.find(ref->uri().str());
        // An unknown uri throws instead of returning null. That is what makes a container count as
        // still loading in the validation row with "object:/pending".
        if (it == objects.end()) throw ObjectPoolManager::getItemPendingError(Text("loading"));
        return it->second;
    }
    void invalidate(const std::shared_ptr<ObjectRef>& ref) override { invalidated.push_back(ref->uri().str()); }
    int32_t httpStatus() const override { return 200; }
};

class RoomObjectModel : public testing::CoreTest {
protected:
    RoomObjectModel() {
        // Both registries share the wire classes, and just the second gets the client classes on
        // top. Bytes written with wireOnly therefore decode through registry into the Impl
        // classes.
        for (auto* r : {&wireOnly, &registry}) {
            registerBuiltinClasses(*r);
            DefaultClassMappings::registerDefaultClassMappings(*r);
        }
        ObjectsClientClasses::registerClientClasses(registry);
        AvatarClientClasses::registerClientClasses(registry);
        RoomClientClasses::registerClientClasses(registry);
    }

    // The object's context, as the room view makes it: the object is its member "Model".
    std::shared_ptr<IContextFacade> contextFor(const std::shared_ptr<World2Object>& object, const char* name) {
        // The cast goes across to the proxy interface and gives null for an object whose class
        // does not implement it. Being a member of the new context is what sets the object's
        // facade.
        return facade->createContext(Text(name), Text(), {std::dynamic_pointer_cast<IProxy>(object)});
    }

    // Dereferences the map unchecked, so it must not be called after dispose, which leaves
    // children() null.
    Object& uidMap(const World2ObjectContainerImpl& c) { return *c.children(); }
    // An unknown uid gives null, so tests can assert that an entry is absent. The lookup reads the
    // members directly and adds nothing to the map.
    std::shared_ptr<Object> mapped(const World2ObjectContainerImpl& c, const char* uid) {
        const Value* v = c.children()->members().find(uid);
        return v ? v->asObject() : nullptr;
    }

    ClassRegistry wireOnly;  // the server's side: wire classes only
    ClassRegistry registry;
};

TEST_F(RoomObjectModel, AContainerWrittenByTheEncoderDecodesIntoTheClientClassesWithParentsAndScreenPositions) {
    // The sending side uses wire classes, so parents, the uid map and screen positions seen after
    // decoding must have been built on arrival.
    auto chair = std::make_shared<World2SeatObject>();
    chair->setUid(Text("CH"));
    chair->setPosition(at(5, 6));
    chair->setFrontier(twoPoints());
    auto seat = std::make_shared<World2AvatarContainerPart>();
    auto picture = std::make_shared<World2Part>();
    picture->setOffset(at(1, 2));
    chair->setChildren(listOf({picture, seat}));
    auto lamp = std::make_shared<World2Object>();  // arrives without a uid
    lamp->setPosition(at(-10, 0));
    auto sent = std::make_shared<World2ObjectContainer>();
    // Twelve characters are sent to show the cut on arrival: the decoded container answers to the
    // first eight, "ABCDEFGH".
    sent->setUid(Text("ABCDEFGHIJKL"));
    sent->setPosition(at(100, 200));
    sent->setObjects(listOf({chair, lamp}));

    // Writing with one registry and reading with the other imitates server and client. With the
    // same registry on both sides the Impl classes would never have to replace the wire classes.
    auto c = decodeAmf3(encodeAmf3(Value(sent), wireOnly), registry).as<World2ObjectContainerImpl>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->uid(), "ABCDEFGH");
    ASSERT_EQ(c->objects()->length(), 2u);
    // The seat object sent above arrives as a chair, and the order of the list is kept.
    auto gotChair = c->objects()->getItemAt(0).as<World2ChairObjectImpl>();
    auto gotLamp = c->objects()->getItemAt(1).as<World2ObjectImpl>();
    ASSERT_TRUE(gotChair && gotLamp);
    EXPECT_EQ(gotChair->parent(), c);
    EXPECT_EQ(gotLamp->parent(), c);
    ASSERT_EQ(gotLamp->uid().size(), 8u);
    // A generated uid is made of eight upper-case hexadecimal digits.
    EXPECT_EQ(gotLamp->uid().str().find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(mapped(*c, "CH"), gotChair);
    // The lamp arrived without a uid, so it must have been given one before it was entered into
    // the map.
    EXPECT_EQ(mapped(*c, gotLamp->uid().str().c_str()), gotLamp);
    EXPECT_EQ(uidMap(*c).members().size(), 2u);

    ASSERT_EQ(gotChair->children()->length(), 2u);
    auto gotPicture = gotChair->children()->getItemAt(0).as<World2PartImpl>();
    auto gotSeat = gotChair->children()->getItemAt(1).as<World2AvatarContainerPartImpl>();
    ASSERT_TRUE(gotPicture && gotSeat);
    EXPECT_EQ(gotPicture->parent(), gotChair);
    EXPECT_EQ(gotSeat->parent(), gotChair);
    EXPECT_EQ(gotChair->getAvatarContainerPart(), gotSeat);

    ASSERT_TRUE(gotChair->screenPosition());
    // Container plus object: 100 + 5 = 105 and 200 + 6 = 206. The lamp at -10 gives 100 - 10 = 90.
    EXPECT_EQ(gotChair->screenPosition()->x(), 105);
    EXPECT_EQ(gotChair->screenPosition()->y(), 206);
    EXPECT_EQ(gotLamp->screenPosition()->x(), 90);

    // The screen position follows a container move: a new point for the container, a new point
    // for the object.
    const auto before = gotChair->screenPosition();
    c->setPosition(at(300, 400));
    // Pointers are compared here: a move replaces the point, so whoever kept the earlier one still
    // sees the old numbers.
    EXPECT_NE(gotChair->screenPosition(), before);
    EXPECT_EQ(gotChair->screenPosition()->x(), 305);
    EXPECT_EQ(gotChair->screenPosition()->y(), 406);
    // The lamp's y is 0, so it lands on the container's 400.
    EXPECT_EQ(gotLamp->screenPosition()->y(), 400);
    // Moving the held point in place is no move.
    c->position()->setX(0);
    EXPECT_EQ(gotChair->screenPosition()->x(), 305);

    // What goes out again is what came in: the uid map and the parents are never sent.
    EXPECT_EQ(encodeAmf3(Value(c), registry),
              encodeAmf3(decodeAmf3(encodeAmf3(Value(c), registry), registry), registry));
}

TEST_F(RoomObjectModel, TheUidMapFollowsTheListAndRefusesAUidChangeInsideAContext) {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    struct UidRow {
        Text written;
        Text stored;
    };
    // The limit of eight counts characters and not UTF-8 bytes: the umlaut row loses its last two
    // of ten characters, although each takes two bytes. A short uid passes unchanged, and null
    // stays null instead of becoming empty.
    for (const auto& row : std::vector<UidRow>{{Text("0123456789AB"), Text("01234567")},
                                               {Text("A1B2"), Text("A1B2")},
                                               {Text("ÄÖÜäöüßéèà"), Text("ÄÖÜäöüßé")},
                                               {Text(), Text()}}) {
        c->setUid(row.written);
        EXPECT_EQ(c->uid().isNull(), row.stored.isNull());
        EXPECT_EQ(c->uid().view(), row.stored.view());
    }

    // Two objects under one uid set up the later steps: the map can hold one of them, and removing
    // the other must not disturb it.
    auto first = std::make_shared<World2ObjectImpl>();
    first->setUid(Text("SAME"));
    auto second = std::make_shared<World2ObjectImpl>();
    second->setUid(Text("SAME"));
    auto objects = listOf({first, second});
    std::shared_ptr<World2ObjectImpl> added;
    std::shared_ptr<Object> seenByView;
    // Registered before the container sees the list, so in plain registration order this listener
    // would run first. It dereferences added, which is null until further down, so the list must
    // not change before then.
    auto view = collectionEvents(*objects).addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE), [&](Event&) { seenByView = mapped(*c, added->uid().str().c_str()); });
    c->setObjects(objects);
    EXPECT_EQ(mapped(*c, "SAME"), second) << "the later of two equal uids holds the entry";

    // An object added without a uid gets one and is found under it, already when the room's views
    // of the list hear of it.
    added = std::make_shared<World2ObjectImpl>();
    // Within this one call the container has to give the object a uid, enter it in the map and set
    // its parent, all ahead of the listener above.
    c->objects()->addItem(Value(added));
    EXPECT_EQ(seenByView, added);
    view.reset();
    ASSERT_EQ(added->uid().size(), 8u);
    EXPECT_EQ(mapped(*c, added->uid().str().c_str()), added);
    EXPECT_EQ(added->parent(), c);

    // Outside a context a uid change moves the entry.
    const std::string old = added->uid().str();
    added->setUid(Text("NEWUID"));
    EXPECT_FALSE(mapped(*c, old.c_str()));
    EXPECT_EQ(mapped(*c, "NEWUID"), added);
    // A null uid takes the entry out and must not leave one under an empty key, which the two
    // checks below tell apart.
    added->setUid(Text());
    EXPECT_FALSE(mapped(*c, "NEWUID"));
    EXPECT_FALSE(mapped(*c, ""));
    added->setUid(Text("NEWUID"));

    // Removing an object drops its entry and keeps its parent; another object under the same uid
    // keeps its entry.
    c->objects()->removeItemAt(2);
    EXPECT_FALSE(mapped(*c, "NEWUID"));
    EXPECT_EQ(added->parent(), c);
    // Index 0 is first, whose uid is also "SAME". The entry belongs to second, so removal has to
    // compare the object and not just the uid.
    c->objects()->removeItemAt(0);
    EXPECT_EQ(mapped(*c, "SAME"), second);
    added->setUid(Text("GONE"));
    EXPECT_FALSE(mapped(*c, "GONE")) << "a removed object is no longer followed";

    // Inside its context the uid must not change: the writer hears why, the map stays as it was.
    auto context = contextFor(second, "com.kalvo.world2.room1::C_SAME");
    ASSERT_EQ(second->facade(), context);
    try {
        // The refusal has to reach the caller as an exception. The checks after the catch show
        // that the map was not half changed: the old entry is there and the new one is not.
        second->setUid(Text("OTHER"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "this should not called while we are initialized in a context!!!");
    }
    EXPECT_EQ(mapped(*c, "SAME"), second);
    EXPECT_FALSE(mapped(*c, "OTHER"));
    // First and added were both removed, so second is the one object left.
    EXPECT_EQ(uidMap(*c).members().size(), 1u);

    // A new list rebuilds the map; the old list is no longer followed.
    auto oldList = c->objects();
    auto third = std::make_shared<World2ObjectImpl>();
    third->setUid(Text("T"));
    c->setObjects(listOf({third}));
    EXPECT_FALSE(mapped(*c, "SAME"));
    // If the old list were still followed, this object would get a uid and an entry, and the map
    // would grow to two.
    oldList->addItem(Value(std::make_shared<World2ObjectImpl>()));
    EXPECT_EQ(uidMap(*c).members().size(), 1u);
    // The context still holds second, so it is closed before the objects go away.
    context->deleteContext();
}

TEST_F(RoomObjectModel, AnObjectsContextSetsItsFacadeAndItsScreenPositionFollowsItsOwnMovesMeanwhile) {
    auto c = std::make_shared<World2ObjectContainerImpl>();  // no position yet
    auto o = std::make_shared<World2ObjectImpl>();
    o->setUid(Text("O"));
    o->setPosition(at(3, 4));
    EventLog log;
    // Watching starts before the object joins the container, so the log also holds the events
    // caused by that step.
    log.watch(*o, {"facadeChanged", "screenPositionChanged"});
    c->setObjects(listOf({o}));
    EXPECT_EQ(o->screenPosition()->x(), 3) << "a container without a position adds nothing";
    c->setPosition(at(10, 20));
    EXPECT_EQ(o->screenPosition()->x(), 13);

    auto context = contextFor(o, "com.kalvo.world2.room1::C_O");
    // In order: joining the container, the container's move to (10, 20), then the context, which
    // sets the facade first and refreshes the screen position after it.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"screenPositionChanged", "screenPositionChanged", "facadeChanged",
                                                  "screenPositionChanged"}));
    o->setPosition(at(5, 5));
    // The object's own move counts while it is in a context: 20 + 5 = 25.
    EXPECT_EQ(o->screenPosition()->y(), 25);
    // Writing the same facade again still sends the event. With the one from entering the context
    // that makes three.
    o->setFacade(context);
    o->setFacade(context);
    EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "facadeChanged"), 3);

    context->deleteContext();
    EXPECT_FALSE(o->facade());
    EXPECT_EQ(log.seen.back(), "facadeChanged");
    o->setPosition(at(7, 7));
    // The object is now at y 7, but the last computed value, 25, stays until something else
    // triggers a new sum.
    EXPECT_EQ(o->screenPosition()->y(), 25) << "its own moves are no longer followed";
    c->setPosition(at(100, 100));
    // The container's move adds up the current values, so the earlier unfollowed move shows now:
    // 100 + 7 = 107.
    EXPECT_EQ(o->screenPosition()->y(), 107) << "the container's still are, until the parent changes";

    // An object without a position keeps its screen position when the container moves.
    o->setPosition(nullptr);
    c->setPosition(at(0, 0));
    // With no position there is nothing to add up: the old value is kept and not cleared or
    // replaced by the container's.
    EXPECT_EQ(o->screenPosition()->y(), 107);
}

TEST_F(RoomObjectModel, AChairLeavingItsContextClearsItsSitterAndStopsFollowingItsContainer) {
    auto chair = std::make_shared<World2ChairObjectImpl>();
    // The defaults put the chair at the origin, and containerOf puts the container there too, so
    // its screen position starts at 0.
    chair->initDefaults();
    auto c = containerOf({chair});
    auto context = contextFor(chair, "com.kalvo.world2.room1::C_CH");
    chair->setSitter(std::make_shared<World2AvatarImpl>());
    // The log starts after the sitter is set, so the one event it may hold is the clearing.
    EventLog log;
    log.watch(*chair, {"sitterChanged", "screenPositionChanged"});
    context->deleteContext();
    EXPECT_FALSE(chair->sitter());
    // Leaving the context must not touch the screen position, or a second name would appear here.
    EXPECT_EQ(log.seen, std::vector<std::string>{"sitterChanged"});
    c->setPosition(at(50, 50));
    // A plain object would have moved to 50, as the test before this one shows. A chair stops
    // following its container when its context ends, so it stays at 0.
    EXPECT_EQ(chair->screenPosition()->x(), 0);
}

TEST_F(RoomObjectModel, SeatsFindTheirSeatSleepAndAdopterPartsInListOrder) {
    auto sit = newPart<World2AvatarContainerPartImpl>();
    auto sleep1 = newPart<World2AvatarSleepContainerPartImpl>();
    auto sleep2 = newPart<World2AvatarSleepContainerPartImpl>();
    auto adopter = goodPart();
    // Two sleep parts stand on either side of the seat part, and generic parts at both ends. The
    // lookups must skip parts of other kinds and return the first match, sleep1.
    auto bed = objectWith<World2BedObjectImpl>({goodPart(), sleep1, sit, sleep2, adopter});
    EXPECT_EQ(bed->getAvatarSitContainerPart(), sit);
    EXPECT_EQ(bed->getAvatarSleepContainerPart(), sleep1);
    EXPECT_FALSE(bed->hasAdopterPart());
    // The flag is set after the bed took its list, so hasAdopterPart has to look at the parts when
    // it is called and cannot rely on an earlier answer.
    adopter->setAdoptIntoObjectContext(true);
    EXPECT_TRUE(bed->hasAdopterPart());
    auto chair = objectWith<World2ChairObjectImpl>({sleep2});
    EXPECT_FALSE(chair->getAvatarContainerPart()) << "a sleep part is no seat";
    // Without a matching part the lookup gives null and raises no error, so callers have to test
    // the result.
    EXPECT_FALSE(objectWith<World2BedObjectImpl>({sit})->getAvatarSleepContainerPart());
}

TEST_F(RoomObjectModel, PartsFollowTheirObjectsListAheadOfOtherListeners) {
    auto o = std::make_shared<World2ObjectImpl>();
    auto a = goodPart();
    auto parts = listOf({a});

    // A view of the list that registered before the object still finds an added part parented.
    std::shared_ptr<World2Object> parentSeenByView;
    auto b = goodPart();
    // This listener is on the list before the object is. Seeing the parent already set means the
    // object's own handling comes first, whatever the order of registration.
    auto view = collectionEvents(*parts).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                          [&](Event&) { parentSeenByView = b->parent(); });
    o->setChildren(parts);
    EXPECT_EQ(a->parent(), o);
    o->children()->addItem(Value(b));
    EXPECT_EQ(parentSeenByView, o);
    o->children()->removeItemAt(0);
    // A removed part loses its parent, unlike an object removed from a container, which keeps it.
    EXPECT_FALSE(a->parent());
    EXPECT_EQ(b->parent(), o);

    // A new list unparents the old one's parts and the old list is no longer followed.
    auto oldList = o->children();
    auto c = goodPart();
    o->setChildren(listOf({c}));
    EXPECT_FALSE(b->parent());
    // The part has no parent at this point, so it would gain one here if the old list were still
    // followed.
    oldList->addItem(Value(a));
    EXPECT_FALSE(a->parent());

    // A list with something that is no part: the parts before it stay parented, the object keeps
    // an empty list that it follows.
    auto d = goodPart();
    // The items are taken in order up to the first that is no part, and no error reaches the
    // caller. A part placed after that item would not be reached.
    o->setChildren(listOf({d, makeObject()}));
    EXPECT_EQ(d->parent(), o);
    ASSERT_TRUE(o->children());
    EXPECT_EQ(o->children()->length(), 0u);
    // The replacement list is a working one: adding to it parents the part as usual.
    o->children()->addItem(Value(a));
    EXPECT_EQ(a->parent(), o);
}

TEST_F(RoomObjectModel, ValidationIsOneFlatListInTheOrderOfTheChain) {
    auto cache = std::make_shared<RepositoryCache>();
    // The cache is shared by all references in the process, so the last line of this test has to
    // clear it again, or later tests would resolve against it.
    ObjectRefImpl::setInstanceCache(cache);
    // With a null container nothing is stored under the uri, so the reference stays pending. All
    // rows share one cache, so each container needs a uri of its own.
    auto ref = [&](const char* uri, std::shared_ptr<World2ObjectContainer> container) {
        if (container) cache->objects[uri] = Value(std::static_pointer_cast<Object>(container));
        return Value(std::make_shared<ObjectRefImpl>(Text(uri)));
    };
    // The default arguments describe a valid component as long as SE is among the facings, so a
    // row states just what it breaks.
    auto component = [&](std::initializer_list<std::pair<const char*, Value>> facings, const char* facing = "SE",
                         std::shared_ptr<World2ComponentType> type = World2ComponentType::FURNITURE) {
        auto k = std::make_shared<World2ObjectComponentImpl>();
        k->initDefaults();
        for (const auto& [name, r] : facings) k->attitudeReferences()->set(Text(name), r);
        // A null facing or type removes the default that initDefaults may have set, for the row
        // that has neither.
        k->setDefaultAttitude(facing ? std::make_shared<World2Attitudes>(Text(facing)) : nullptr);
        k->setType(std::move(type));
        return k;
    };
    auto bare = [] {
        auto o = std::make_shared<World2ObjectImpl>();
        o->setUid(Text("B"));
        return o;
    };
    // The defaults leave a position and an empty list of parts; taking away the frontier and
    // micPosition gives the three problems of its row, in the order of the chain.
    auto microphone = [] {
        auto m = std::make_shared<World2MicrophoneObjectImpl>();
        m->initDefaults();
        m->setFrontier(nullptr);
        m->setMicPosition(nullptr);
        return m;
    };
    auto bed = [](std::initializer_list<std::shared_ptr<Object>> parts) {
        return objectWith<World2BedObjectImpl>(parts);
    };
    auto chair = [](std::initializer_list<std::shared_ptr<Object>> parts) {
        return objectWith<World2ChairObjectImpl>(parts);
    };
    // Just the sleep position is taken away again. The offset from the defaults stays, so no
    // offset problem mixes in.
    auto sleepWithoutPosition = [] {
        auto p = newPart<World2AvatarSleepContainerPartImpl>();
        p->setSleepPosition(nullptr);
        return p;
    };
    // The content is valid, so containers made here differ in nothing but the lock.
    auto lockedContainer = [&](bool locked) {
        auto c = containerOf({objectWith({goodPart()})});
        c->setLocked(locked);
        return c;
    };

    struct Row {
        std::string_view name;
        std::function<std::shared_ptr<Array>()> validate;
        std::vector<std::string> problems;
    };
    // The number in brackets is the part's index in its object's list, and the text before it is
    // the part's class name.
    const std::string generic = "part [object World2PartImpl] (0) has errors: ";
    // Nested problems are not grouped: a heading such as "child X3 (2) has errors: " is an entry
    // of its own, and the entries below it follow directly. Valid neighbours add nothing, so the
    // length of the list is also the proof that they passed.
    const std::vector<Row> rows = {
        {"a bare object",
         [&] { return bare()->validate(); },
         {"object has no frontier", "object has no position", "object has no children"}},
        {"an object with an empty list of parts",
         [&] {
             // An empty list is reported in other words than a missing one, which the row above
             // covers.
             auto o = bare();
             o->setChildren(std::make_shared<ArrayCollection>());
             return o->validate();
         },
         {"object has no frontier", "object has no position", "object has child list with 0 childs"}},
        {"the third object of a container with a bad first part",
         [&] {
             // This part has neither defaults nor a resource, so it fails twice. The two good
             // objects before it put the index in the heading at 2.
             auto bad = objectWith({std::make_shared<World2PartImpl>()}, "X3");
             return containerOf({objectWith({goodPart()}, "X1"), objectWith({goodPart()}, "X2"), bad})->validate();
         },
         {"child X3 (2) has errors: ", generic, "part has no resource set", "part has no offset set"}},
        {"a container without objects, position or attitude",
         [] { return std::make_shared<World2ObjectContainerImpl>()->validate(); },
         {"container null has no objects set", "container has no position set"}},
        {"a container with an empty list",
         [&] { return containerOf({}, "NW")->validate(); },
         {"container NW has empty objects list"}},
        {"a microphone without frontier and micPosition",
         [&] { return microphone()->validate(); },
         {"object has no frontier", "object has no micPosition", "object has child list with 0 childs"}},
        {"a chair with a seat and a sleep part without position",
         [&] {
             // On a chair the missing sleep position is no problem; the next row puts the same
             // parts on a bed, where it is.
             return chair({newPart<World2AvatarContainerPartImpl>(), sleepWithoutPosition()})->validate();
         },
         {}},
        {"a bed with a seat and a sleep part without position",
         [&] {
             return bed({newPart<World2AvatarContainerPartImpl>(), sleepWithoutPosition()})->validate();
         },
         {"part [object World2AvatarSleepContainerPartImpl] (1) has errors: ",
          "avatar sleep container has no sleepPosition set"}},
        {"a chair with two seats",
         [&] {
             return chair({newPart<World2AvatarContainerPartImpl>(), newPart<World2AvatarContainerPartImpl>()})
                 ->validate();
         },
         {"seat object has multiple avatar container parts"}},
        {"a bed with three seats",
         [&] {
             // Each seat after the first adds the same message again, so three seats give two
             // entries and two seats give one.
             return bed({newPart<World2AvatarContainerPartImpl>(), newPart<World2AvatarContainerPartImpl>(),
                         newPart<World2AvatarContainerPartImpl>()})
                 ->validate();
         },
         {"bed object has multiple avatar container parts", "bed object has multiple avatar container parts"}},
        {"a chair whose only part is a sleep part",
         [&] { return chair({newPart<World2AvatarSleepContainerPartImpl>()})->validate(); },
         {"object has no avatar container part"}},
        {"a bed without parts",
         [&] {
             // With no list at all, the check for a seat part must cope with null: it adds its own
             // problem after the general one.
             auto b = bed({});
             b->setChildren(nullptr);
             return b->validate();
         },
         {"object has no children", "object has no avatar container part"}},
        {"a component whose toolbox refreshes every 10000 ms",
         [&] {
             // The headings run from the outside in: facing, object, part, then the problem
             // itself.
             return component({{"SE", ref("object:/t1", containerOf({objectWith({toolbox(10000)}, "TB")}))}})
                 ->validate();
         },
         {"attitude SE has errors: ", "child TB (0) has errors: ",
          "part [object World2ToolboxPartImpl] (0) has errors: ",
          "parts adconfig refreshDuration smaller than 10 seconds"}},
        {"a component whose toolbox refreshes every 10001 ms",
         [&] {
             return component({{"SE", ref("object:/t2", containerOf({objectWith({toolbox(10001)})}))}})->validate();
         },
         {}},
        {"a legacy room component facing NE among SE and S, one container locked, one loading",
         [&] {
             // Five problems at once fix their order. NE is not among SE, S and W, so the default
             // facing does not exist. The pending container W is passed over and reported, while
             // the lock comparison still runs on the two that are loaded.
             auto k = component({{"SE", ref("object:/a", lockedContainer(true))},
                                 {"S", ref("object:/b", lockedContainer(false))},
                                 {"W", ref("object:/pending", nullptr)}},
                                "NE", World2ComponentType::ROOM);
             k->setAttitudeImplementations(makeObject());
             return k->validate();
         },
         {"attitudeImplementations is still set, please upgrade the object", "default attitude set but does not exist",
          "type set but does not seem to be valid for object component",
          "some containers are still pending and could not be validated", "some container are locked some are not"}},
        {"a component without facing or type",
         [&] { return component({}, nullptr, nullptr)->validate(); },
         {"no default attitude set", "type not set"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        // The rows build their objects here, under the trace, so a failure names the row it
        // belongs to.
        EXPECT_EQ(texts(row.validate()), row.problems);
    }

    // Validating through the chain writes 0 over sizes that are not numbers.
    auto ad = newPart<World2AdPartImpl>();
    // The defaults give an ad part 0, so NaN has to be set by hand; an image part already starts
    // with it.
    ad->setMaxWidth(std::nan(""));
    auto image = newPart<World2ConstraintPartImpl>();
    // The returned problems are not looked at: the point is that the call through container and
    // object reaches both parts and writes to them.
    containerOf({objectWith({ad, image})})->validate();
    EXPECT_EQ(ad->maxWidth(), 0);
    EXPECT_EQ(image->maxWidth(), 0);
    EXPECT_EQ(image->maxHeight(), 0);
    // Hands the shared setting back, so that no later test finds this cache.
    ObjectRefImpl::setInstanceCache(nullptr);
}

TEST_F(RoomObjectModel, AnOffsetCarriesTheTransformAlongInANewMatrix) {
    // An identity matrix apart from its translation, so a change in tx or ty can come from the
    // offset alone.
    auto matrix = [](double tx, double ty) {
        auto m = makeObject();
        for (const auto& [name, v] : {std::pair{"a", 1.0}, {"b", 0.0}, {"c", 0.0}, {"d", 1.0}, {"tx", tx}, {"ty", ty}})
            m->set(Text(name), Value(v));
        return m;
    };
    struct Row {
        std::string_view name;
        std::shared_ptr<P2D> offset;
        std::shared_ptr<Object> transform;
        std::shared_ptr<P2D> written;
        std::optional<std::pair<double, double>> translation;  // none: the transform is the one held before
        std::vector<std::string> events;
    };
    // The first row moves the offset by (5, -5), so the translation goes from (30, 40) to (35,
    // 35). The other rows each lack one of the three values needed for a difference: the
    // transform, the old offset or the new one.
    const std::vector<Row> rows = {
        {"a moved offset moves the translation",
         at(10, 10),
         matrix(30, 40),
         at(15, 5),
         std::pair{35.0, 35.0},
         {"transformChanged", "offsetChanged"}},
        {"without a transform only the offset changes",
         at(10, 10),
         nullptr,
         at(15, 5),
         std::nullopt,
         {"offsetChanged"}},
        {"a first offset leaves the transform", nullptr, matrix(30, 40), at(15, 5), std::nullopt, {"offsetChanged"}},
        {"writing none leaves the transform", at(10, 10), matrix(30, 40), nullptr, std::nullopt, {"offsetChanged"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        auto part = std::make_shared<World2PartImpl>();
        part->setOffset(row.offset);
        // A missing transform is written as an empty value, not as a value that holds a null
        // object.
        part->setTransform(row.transform ? Value(row.transform) : Value());
        EventLog log;
        // Watching begins once the part is set up, so events from the two writes above are not
        // counted. The transform is announced first, so a listener to offsetChanged finds both
        // already in step.
        log.watch(*part, {"transformChanged", "offsetChanged"});
        part->setOffset(row.written);
        EXPECT_EQ(log.seen, row.events);
        EXPECT_EQ(part->offset(), row.written);
        if (!row.translation) {
            EXPECT_EQ(part->transform().asObject(), row.transform);
            continue;
        }
        // The matrix must be a new object. Changing the held one in place would also change it for
        // others that hold it, here the row itself.
        ASSERT_NE(part->transform().asObject(), row.transform);
        auto m = part->transformMatrix();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->tx, row.translation->first);
        EXPECT_EQ(m->ty, row.translation->second);
        EXPECT_EQ(toNumber(row.transform->get("tx")), 30) << "the earlier matrix is left as it was";
    }
}

TEST_F(RoomObjectModel, AMovedTransformFromARoomFileGoesOutAgainAsTheMatrixItWas) {
    // A matrix under an alias that has no class here, with six named members. Such an object has
    // to keep its alias and its member names when it is copied for a move.
    auto sent = std::make_shared<UnknownAliasObject>(
        Text("com.kalvo.test.StoredMatrix"),
        std::vector<Text>{Text("a"), Text("b"), Text("c"), Text("d"), Text("tx"), Text("ty")}, false);
    for (const auto& [name, v] : {std::pair{"a", 2.0}, {"b", 0.0}, {"c", 0.0}, {"d", 2.0}, {"tx", 30.0}, {"ty", 40.0}})
        sent->set(Text(name), Value(v));
    auto part = std::make_shared<World2PartImpl>();
    part->setOffset(at(10, 10));
    part->setTransform(decodeAmf3(encodeAmf3(Value(sent), registry), registry));
    // The same shift of (5, -5) as in the test before: 30 + 5 = 35 and 40 - 5 = 35. The scale of 2
    // in the matrix does not multiply it.
    part->setOffset(at(15, 5));
    // A second trip through the encoder shows what would be saved. A move that copied the values
    // into a plain object would lose the alias at this point.
    auto back = decodeAmf3(encodeAmf3(part->transform(), registry), registry).as<UnknownAliasObject>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->alias(), "com.kalvo.test.StoredMatrix");
    EXPECT_EQ(back->sealedNames().size(), 6u);
    EXPECT_EQ(toNumber(back->get("tx")), 35);
    EXPECT_EQ(toNumber(back->get("ty")), 35);
    EXPECT_EQ(toNumber(back->get("a")), 2);
}

TEST_F(RoomObjectModel, PartsMakeTheirDisplaysThroughTheRegisteredMakers) {
    std::vector<std::shared_ptr<IHaveViewComponent>> asked;
    // Three kinds get a maker; the toolbox part at the end of this test belongs to none of them.
    for (auto kind : {PartDisplayKind::Generic, PartDisplayKind::AvatarContainer, PartDisplayKind::Constraint})
        PartDisplays::getInstance().setMaker(kind, [&](const std::shared_ptr<IHaveViewComponent>& part) {
            asked.push_back(part);
            auto shape = std::make_shared<Shape>();
            shape->graphics().beginFill(0xFF0000);
            // The seat has no size of its own: the 30 by 20 it reports further down is the size of
            // this shape, and it is 0 before a display exists.
            shape->graphics().drawRect(0, 0, 30, 20);
            return shape;
        });

    auto seat = newPart<World2AvatarContainerPartImpl>();
    EXPECT_EQ(seat->width(), 0);
    std::vector<std::string> seen;
    auto s1 = seat->addEventListener(Text("viewComponentChanged"), [&](Event&) { seen.emplace_back("view"); });
    // The entry records whether the display was already stored when addSitter was sent, since a
    // listener needs it to put the sitter in.
    auto s2 = seat->addEventListener(Text("addSitter"), [&](Event&) {
        seen.emplace_back(seat->viewComponent() ? "addSitter with display" : "addSitter");
    });
    // A second call does not reuse the first display: it asks the maker again, replaces the stored
    // one and sends both events once more.
    auto first = seat->createPartDisplay();
    auto second = seat->createPartDisplay();
    EXPECT_EQ(seen, (std::vector<std::string>{"view", "addSitter with display", "view", "addSitter with display"}));
    EXPECT_EQ(seat->viewComponent(), second);
    EXPECT_EQ(seat->width(), 30);
    EXPECT_EQ(seat->height(), 20);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::dynamic_pointer_cast<IHaveViewComponent>(seat));

    // A generic part does not store its display itself; the display writes it.
    auto picture = goodPart();
    auto display = picture->createPartDisplay();
    EXPECT_TRUE(display);
    EXPECT_FALSE(picture->viewComponent());
    picture->setViewComponent(display);
    // dispose drops the display, the offset and the resource, so a part must not be expected to
    // draw or validate afterwards.
    picture->dispose();
    EXPECT_FALSE(picture->viewComponent());
    EXPECT_FALSE(picture->offset());
    EXPECT_FALSE(picture->resource());

    // An image part gets its default mask when its display is made, and keeps a mask it has.
    auto image = newPart<World2ConstraintPartImpl>();
    EXPECT_FALSE(image->mask());
    image->createPartDisplay();
    ASSERT_TRUE(image->mask());
    std::vector<std::pair<double, double>> corners;
    for (const auto& p : image->mask()->items()) corners.emplace_back(p.as<P2D>()->x(), p.as<P2D>()->y());
    // The default mask is a square of 100 by 100, listed corner by corner around its edge.
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    const auto mask = image->mask();
    image->createPartDisplay();
    // The same array and not just equal corners: a second display must leave an existing mask
    // alone.
    EXPECT_EQ(image->mask(), mask);

    // A kind without a maker has no display: the object view drops such a part.
    auto quiz = newPart<World2ToolboxPartImpl>();
    // A missing maker is an error and not a null display. The message names the display class that
    // could not be made.
    try {
        quiz->createPartDisplay();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "no part display for World2ToolboxPartSprite");
    }
}

TEST(RoomObjectInteractivity, TheRuleDecidesWhetherTheDisplayOrItsPartsTakeTheMouse) {
    struct Row {
        std::string_view name;
        // Inputs that a row does not name are false, so the first row's empty braces mean that
        // nothing is asked for.
        InteractivityInputs in;
        // First whether the display itself takes the mouse, then whether its parts do.
        MouseTaking out;
    };
    // Rows with several inputs set prove the precedence: editing wins over passivity, passivity
    // over the rest, and an interactive part over an object that asks. Below that the answers
    // combine, so an interactive display with a seat gives true for both.
    const std::vector<Row> rows = {
        {"nothing asks for the mouse", {}, {false, false}},
        {"editing takes the object as one piece, passive or not",
         {.proxyNeedsInteractivity = true,
          .explicitMousePassivity = true,
          .anInteractivePart = true,
          .aSeatPart = true},
         {true, false}},
        {"passivity silences everything",
         {.explicitMousePassivity = true,
          .explicitMouseInteractivity = true,
          .displayIsInteractive = true,
          .anInteractivePart = true,
          .aSeatPart = true},
         {false, false}},
        {"an interactive part takes it for the object, even when the object asks",
         {.explicitMouseInteractivity = true, .anInteractivePart = true},
         {false, true}},
        {"an interactive display", {.displayIsInteractive = true}, {true, false}},
        {"an object that asks", {.explicitMouseInteractivity = true}, {true, false}},
        {"a seat keeps seated avatars clickable", {.aSeatPart = true}, {false, true}},
        {"an interactive display with a seat", {.displayIsInteractive = true, .aSeatPart = true}, {true, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(interactivityRule(row.in), row.out);
    }
}

TEST_F(RoomObjectModel, NewObjectsAndContainersTakeTheirKindsDefaults) {
    auto m = std::make_shared<World2MicrophoneObjectImpl>();
    m->initDefaults();
    EXPECT_EQ(m->type(), "MicrophoneObject");
    // Radius and volume belong to the microphone alone; like its area they come from initDefaults.
    EXPECT_EQ(m->radius(), 50);
    EXPECT_EQ(m->volume(), 100);
    ASSERT_TRUE(m->micPosition() && m->area());
    EXPECT_EQ(m->area()->length(), 2u);

    // The remaining plain kinds differ from the microphone in having no area, while the frontier
    // of two points is common to all.
    for (auto [object, type] : std::vector<std::pair<std::shared_ptr<World2Object>, std::string>>{
             {std::make_shared<World2ObjectImpl>(), "Object"},
             {std::make_shared<World2InteractiveObjectImpl>(), "InteractiveObject"},
             {std::make_shared<World2PersistableObjectImpl>(), "PersistableObject"}}) {
        object->initDefaults();
        EXPECT_EQ(object->type().str(), type);
        EXPECT_FALSE(object->area()) << type;
        EXPECT_EQ(object->frontier()->length(), 2u);
    }

    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->initDefaults();
    EXPECT_EQ(c->uid().size(), 8u);
    ASSERT_EQ(c->boundary()->length(), 4u);
    // One corner is checked by value, which tells this boundary from a list of four points at the
    // origin.
    EXPECT_EQ(c->boundary()->getItemAt(1).as<P2D>()->x(), 20);
    EXPECT_EQ(c->boundary()->getItemAt(1).as<P2D>()->y(), -20);
    EXPECT_EQ(c->objects()->length(), 0u);
    // The log starts after the defaults, so it holds what resetBoundary sends: the change of the
    // list first, then the notice of the reset. The reset shape has three points where the default
    // has four.
    EventLog log;
    log.watch(*c, {"boundaryChanged", "resetBoundary"});
    c->resetBoundary();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"boundaryChanged", "resetBoundary"}));
    EXPECT_EQ(c->boundary()->length(), 3u);

    auto info = std::make_shared<InventoryInfoImpl>();
    c->setInventoryInfo(info);
    EXPECT_EQ(info->parent(), c);
    auto next = std::make_shared<InventoryInfoImpl>();
    // The link runs both ways, so replacing the info has to clear the parent of the old one, or it
    // would still point at this container.
    c->setInventoryInfo(next);
    EXPECT_FALSE(info->parent());
    c->dispose();
    EXPECT_FALSE(next->parent());
    // After dispose even the uid map is null, so code that reads children() must not run on a
    // disposed container.
    EXPECT_FALSE(c->inventoryInfo() || c->boundary() || c->children() || c->position());

    // The proxy is made from a container that is already disposed: it just hands the container
    // back and reads none of its fields.
    World2ObjectContainerProxy proxy(c);
    EXPECT_EQ(proxy.getProxyName(), "Model");
    EXPECT_EQ(proxy.container(), c);
}

TEST_F(RoomObjectModel, ABroadcastReachesEachMappedObjectAndTracesTheOthers) {
    auto roulette = std::make_shared<World2RouletteObjectImpl>();
    roulette->setUid(Text("R"));
    roulette->setPosition(at(1, 1));
    auto c = containerOf({roulette});
    c->setPosition(at(10, 10));
    // Clearing the value first means that the 11 below, 10 + 1, can come only from the broadcast.
    roulette->setScreenPosition(nullptr);
    // The method is chosen by its name as text, so a misspelt name does not fail to build. It ends
    // as the trace line checked below.
    c->broadcastFunctionToChildren("updateScreenPosition");
    ASSERT_TRUE(roulette->screenPosition());
    EXPECT_EQ(roulette->screenPosition()->x(), 11);
    auto log = std::make_shared<testing::RecordingTarget>();
    Log::instance().addTarget(log);
    c->broadcastFunctionToChildren("fly");
    // The target is removed before the checks, as a failing ASSERT leaves the test at once and
    // would otherwise leave it in the shared log.
    Log::instance().removeTarget(*log);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0],
              "DEBUG trz.kalvo.Trazer [com.kalvo.world2::World2ObjectContainerImpl] child [object "
              "World2RouletteObjectImpl] has no method fly");
}

TEST_F(RoomObjectModel, APersistableObjectNamesItsPlaceAndCopiesStateOnRotation) {
    auto room = std::make_shared<World2RoomImpl>();
    room->setIsrn(Text("0-7-1"));
    auto o = std::make_shared<World2PersistableObjectImpl>();
    o->initDefaults();
    o->setPtype(Text("OneCounter"));
    // The path and the other answers are read after these writes, so it does not matter that the
    // container gets its uid and room after it took the object.
    auto c = containerOf({o});
    c->setUid(Text("C1"));
    c->setParent(room);
    auto info = std::make_shared<InventoryInfoImpl>();
    c->setInventoryInfo(info);
    // The path names the container by its uid and not the object. The isrn comes from the room one
    // level further up, and the inventory info from the container.
    EXPECT_EQ(o->getPath(), "children.C1");
    EXPECT_EQ(o->getIsrn(), "0-7-1");
    EXPECT_EQ(o->getRelatedInventoryInfo(), info);
    EXPECT_EQ(o->getAttributeHints()->length(), 0u);
    EXPECT_EQ(o->getPropertyDeclarationID(), "");

    Array hints;
    hints.push(Value(Text("HLO")));
    o->injectValidationHint(hints);
    // The second call finds the ptype already in the list and adds nothing: "HLO" and "OneCounter"
    // make two.
    o->injectValidationHint(hints);
    ASSERT_EQ(hints.length(), 2u);
    EXPECT_EQ(hints.items()[1].asText(), "OneCounter");

    auto source = std::make_shared<World2PersistableObjectImpl>();
    auto properties = makeObject();
    auto nested = makeObject();
    nested->set(Text("count"), Value(3));
    properties->set(Text("state"), Value(nested));
    source->setProperties(properties);
    o->copyOnRotate(source);
    ASSERT_TRUE(o->properties());
    EXPECT_NE(o->properties(), properties);
    auto copied = o->properties()->get("state").asObject();
    ASSERT_TRUE(copied);
    // The copy has to go all the way down. If the nested state were shared, a count changed on one
    // object would change on the other as well.
    EXPECT_NE(copied, nested);
    EXPECT_EQ(toNumber(copied->get("count")), 3);
}

TEST_F(RoomObjectModel, AComponentNamesAndStoresOneContainerPerFacing) {
    auto cache = std::make_shared<RepositoryCache>();
    // Installed for the references made below and cleared at the end of the test, like in the
    // validation test.
    ObjectRefImpl::setInstanceCache(cache);
    auto k = std::make_shared<World2ObjectComponentImpl>();
    k->initDefaults();
    for (const char* facing : {"SE", "SW"}) {
        const std::string uri = std::string("object:/old/") + facing;
        // Each container carries its facing as attitude, which later shows that a description
        // holds the container of its own facing.
        cache->objects[uri] = Value(std::static_pointer_cast<Object>(containerOf({}, facing)));
        k->attitudeReferences()->set(Text(facing), Value(std::make_shared<ObjectRefImpl>(Text(uri))));
    }
    std::vector<std::shared_ptr<ObjectStoreDescription>> stored;
    // The call does two things: it appends one description per facing, with the facing added to
    // the base path, and it points the component's own references to those new places.
    k->addChildStoreDescriptions(stored, "/Products/P1", true);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->path, "/Products/P1/SW");
    EXPECT_TRUE(stored[1]->allowUpdate);
    EXPECT_FALSE(stored[1]->managed);
    EXPECT_TRUE(stored[1]->randomizeResourceName);
    // The cache knows this container only under its old uri, so it has to be read before the
    // reference is renamed; a lookup by the new uri would throw.
    EXPECT_EQ(stored[1]->object.as<World2ObjectContainer>()->attitude(), "SW");
    EXPECT_EQ(k->attitudeReferences()->get("SE").as<ObjectRefImpl>()->uri(), "object:/Products/P1/SE");

    k->invalidateChildren();
    // One call per reference reaches the cache, two in all. The references themselves do not drop
    // what they have loaded.
    EXPECT_EQ(cache->invalidated.size(), 2u);
    EXPECT_TRUE(k->attitudeReferences()->get("SW").as<ObjectRefImpl>()->hasData()) << "the data held stays";

    std::vector<std::string> seen;
    auto sub = k->addEventListener(Text("changed"), [&](Event& e) { seen.push_back(e.type().str()); });
    // The component passes the event to its own listeners once, as any dispatcher would.
    k->dispatchEvent(std::make_shared<Event>(Text("changed")));
    EXPECT_EQ(seen, std::vector<std::string>{"changed"});
    ObjectRefImpl::setInstanceCache(nullptr);
}

TEST_F(RoomObjectModel, EveryObjectKindTheClientMakesHasADeclaredViewAndNoContextHoldsAMemberNameTwice) {
    std::set<std::string> declaredViews;
    std::set<std::pair<std::string, std::string>> names;
    for (const auto& m : DeclaredWorldMembers::all) {
        // The pair of context and member name must be unique, so the same member name may well
        // appear in several contexts. emplace reports false for a repeated pair.
        EXPECT_TRUE(names.emplace(m.contextType, m.memberName).second) << m.contextType << " " << m.memberName;
        if (m.memberName == "Mediator") declaredViews.emplace(m.contextType);
    }
    const std::vector<std::shared_ptr<World2Object>> kinds = {std::make_shared<World2ObjectImpl>(),
                                                              std::make_shared<World2PersistableObjectImpl>(),
                                                              std::make_shared<World2MicrophoneObjectImpl>(),
                                                              std::make_shared<World2RouletteObjectImpl>(),
                                                              std::make_shared<World2InteractiveObjectImpl>(),
                                                              std::make_shared<World2ChairObjectImpl>(),
                                                              std::make_shared<World2BedObjectImpl>(),
                                                              std::make_shared<World2DoorObjectImpl>(),
                                                              std::make_shared<World2UserDoorObjectImpl>(),
                                                              std::make_shared<World2HttpLinkObjectImpl>()};
    // Types are struck off this set one by one, which checks both directions: a declared type that
    // no kind makes fails at erase, and a kind without a declaration is left over at the end.
    std::set<std::string> made;
    for (const auto& kind : kinds) {
        kind->initDefaults();
        made.insert(kind->type().str());
    }
    made.insert("UserImageObject");  // picture frames come only from room files
    made.insert("PetChairObject");   // a chair that the pet controller takes for a basket
    // erase gives 0 for a type that is not in the set, so a type declared twice fails here as
    // well.
    for (auto type : DeclaredWorldMembers::objectTypes) EXPECT_TRUE(made.erase(std::string(type))) << type;
    EXPECT_TRUE(made.empty());
    // The type is turned into the name of its context, which must be among those that declare a
    // member called "Mediator".
    for (auto type : DeclaredWorldMembers::objectTypes)
        EXPECT_TRUE(declaredViews.count(RoomContextNames::objectDeclaration(type).str())) << type;
    // These two contexts may name their view either way, so one of the two member names is enough.
    for (const char* type : {contexts::World2Room.data(), "com.kalvo.world2::Avatar"})
        EXPECT_TRUE(declaredViews.count(type) || names.count({type, "World2AvatarMediator"})) << type;
    EXPECT_TRUE(names.count({std::string(contexts::ContainerEditor), "ObjectEditing"}));
}

}  // namespace
}  // namespace kalvo
