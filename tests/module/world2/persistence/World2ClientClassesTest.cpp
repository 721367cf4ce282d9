/*
 * Checks how the world module's client classes stand in for the wire classes the server sends. A
 * table pairs each client class with its wire class and alias, and a fixture holds two registries,
 * one with the wire classes alone and one with the client classes bound over them. Encoding with
 * one registry and decoding with the other plays the two ends of the connection in both
 * directions. The last test adds a third registry, whose probe classes log each property setter
 * call and change event, to show that decoded fields pass through the setters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/CoreClientClasses.gen.h"
#include "core/hlo/HLOStateIconImpl.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/ServerModel.gen.h"
#include "domain/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/avatar/AvatarClientClasses.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/objects/ObjectsClientClasses.gen.h"
#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2InteractiveObjectImpl.h"
#include "module/world2/objects/World2InteractivePartImpl.h"
#include "module/world2/objects/World2MicrophoneObjectImpl.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/World2PartImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/World2QuizPartImpl.h"
#include "module/world2/objects/World2RouletteObjectImpl.h"
#include "module/world2/objects/World2ToolboxPartImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/persistence/PersistenceClientClasses.gen.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/RoomClientClasses.gen.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// The class infos are held by reference and later compared by address, so a row means these very
// class objects and not merely equal names.
struct Row {
    const ClassInfo& client;
    const ClassInfo& wire;
    std::string_view alias;
};

// Both types are named at the call because neither can be deduced from the alias. The client class
// comes first and the wire class second; swapped, the base check on each row would fail.
template <class Impl, class Wire>
Row row(std::string_view alias) {
    return {Impl::classInfoStatic(), Wire::classInfoStatic(), alias};
}

// Every client class of the world module with the wire class and the alias it replaces.
std::vector<Row> rows() {
    // The alias need not resemble the client class's name: World2DoorObjectImpl stands for
    // World2LinkObject, and World2AvatarImpl goes by an alias from a service package while the
    // others use the domain one. A client class missing from this table is not checked, and its
    // alias is not bound in the probing test either.
    return {
        row<World2RoomImpl, World2Room>("com.kalvo.domain.World2Room"),
        row<World2TileImpl, World2Tile>("com.kalvo.domain.World2Tile"),
        row<World2ToolboxPartImpl, World2ToolboxPart>("com.kalvo.domain.World2ToolboxPart"),
        row<World2SharedVideoPartImpl, World2SharedVideoPart>("com.kalvo.domain.World2SharedVideoPart"),
        row<World2QuizPartImpl, World2QuizPart>("com.kalvo.domain.World2QuizPart"),
        row<World2AdPartImpl, World2AdPart>("com.kalvo.domain.World2AdPart"),
        row<World2InteractivePartImpl, World2InteractivePart>("com.kalvo.domain.World2InteractivePart"),
        row<World2PartImpl, World2Part>("com.kalvo.domain.World2Part"),
        row<World2AvatarContainerPartImpl, World2AvatarContainerPart>("com.kalvo.domain.World2AvatarContainerPart"),
        row<World2AvatarSleepContainerPartImpl, World2AvatarSleepContainerPart>(
            "com.kalvo.domain.World2AvatarSleepContainerPart"),
        row<World2ConstraintPartImpl, World2ConstraintPart>("com.kalvo.domain.World2ConstraintPart"),
        row<World2MicrophoneObjectImpl, World2MicrophoneObject>("com.kalvo.domain.World2MicrophoneObject"),
        row<World2DoorObjectImpl, World2LinkObject>("com.kalvo.domain.World2LinkObject"),
        row<World2UserDoorObjectImpl, World2UserLinkObject>("com.kalvo.domain.World2UserLinkObject"),
        row<World2ChairObjectImpl, World2SeatObject>("com.kalvo.domain.World2SeatObject"),
        row<World2BedObjectImpl, World2BedObject>("com.kalvo.domain.World2BedObject"),
        row<World2RouletteObjectImpl, World2RouletteObject>("com.kalvo.domain.World2RouletteObject"),
        row<World2HttpLinkObjectImpl, World2HttpLinkObject>("com.kalvo.domain.World2HttpLinkObject"),
        row<World2ObjectImpl, World2Object>("com.kalvo.domain.World2Object"),
        row<World2InteractiveObjectImpl, World2InteractiveObject>("com.kalvo.domain.World2InteractiveObject"),
        row<World2ObjectComponentImpl, World2ObjectComponent>("com.kalvo.domain.World2ObjectComponent"),
        row<World2ObjectContainerImpl, World2ObjectContainer>("com.kalvo.domain.World2ObjectContainer"),
        row<World2AvatarImpl, World2Avatar>("com.kalvo.service.room2.World2AvatarImpl"),
        row<World2PetAvatarImplImpl, World2PetAvatar>("com.kalvo.domain.World2PetAvatar"),
        row<World2UserImageObjectImpl, World2UserImageObject>("com.kalvo.domain.World2UserImageObject"),
        row<World2PersistableObjectImpl, World2PersistableObject>("com.kalvo.domain.World2PersistableObject"),
        row<InventoryInfoImpl, InventoryInfo>("com.kalvo.domain.InventoryInfo"),
        row<HLOStateIconImpl, HLOStateIcon>("com.kalvo.domain.HLOStateIcon"),
    };
}

// Gives each test a fresh pair of registries that differ only in the client bindings, so a
// difference in what is decoded comes from those bindings.
class World2ClientClasses : public ::testing::Test {
protected:
    World2ClientClasses() {
        // Both registries start from the same wire mappings. This has to run before the client
        // classes are registered: those take over aliases that are bound here, and the later
        // binding is the one that must hold.
        for (auto* r : {&wireOnly, &registry}) {
            registerBuiltinClasses(*r);
            DefaultClassMappings::registerDefaultClassMappings(*r);
        }
        // Bound as the client binds them at start-up: each area's registry and the core's (the
        // functional items' state icon). A row that none of them binds fails below.
        ObjectsClientClasses::registerClientClasses(registry);
        AvatarClientClasses::registerClientClasses(registry);
        RoomClientClasses::registerClientClasses(registry);
        PersistenceClientClasses::registerClientClasses(registry);
        CoreClientClasses::registerClientClasses(registry);
    }
    // Declared ahead of the registries, so it exists before the constructor body registers
    // anything and outlives both of them.
    Runtime runtime;         // containers give short uids to objects that arrive without one
    ClassRegistry wireOnly;  // what the server's side knows: the wire classes alone
    ClassRegistry registry;
};

// Takes each row through its declarations, then server to client, then client to server. A failed
// ASSERT leaves the whole test, so the rows after it are not tried; a failed EXPECT lets the loop
// go on.
TEST_F(World2ClientClasses, DecodeToTheClientClassAndWriteUnderTheWireAlias) {
    for (const auto& r : rows()) {
        SCOPED_TRACE(std::string(r.client.qualifiedName()));
        EXPECT_EQ(r.client.declaredAlias(), r.alias);
        // The wire class must be the direct base: another class between the two would fail here.
        EXPECT_EQ(r.client.base(), &r.wire);
        // Two separate lookups: alias to class serves decoding, and class to alias serves
        // encoding. Either could be wrong while the other is right.
        EXPECT_EQ(registry.classForAlias(r.alias), &r.client);
        EXPECT_EQ(registry.aliasForClass(r.client), r.alias);

        // What the server sends as the wire class arrives as the client class.
        const Value received = decodeAmf3(encodeAmf3(Value(r.wire.create()), wireOnly), registry);
        ASSERT_TRUE(received.isObject());
        EXPECT_EQ(&received.asObject()->classInfo(), &r.client);

        // A client object goes out as the wire class: the server's side reads its own class.
        const auto made = r.client.create();
        ASSERT_TRUE(made);
        EXPECT_EQ(&made->classInfo(), &r.client);
        const auto bytes = encodeAmf3(Value(made), registry);
        // AMF3 writes a class name as plain UTF-8 text where the class first appears, so the alias
        // can be searched for in the raw bytes.
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(std::string(r.alias)), std::string::npos);
        // Read with the registry that has no client classes, so the result can only be the wire
        // class if the bytes name it properly.
        const Value back = decodeAmf3(bytes, wireOnly);
        ASSERT_TRUE(back.isObject());
        EXPECT_EQ(&back.asObject()->classInfo(), &r.wire);
    }
}

// Covers two kinds of content: typed fields of a room, and members of a link that are set by name
// through set().
TEST_F(World2ClientClasses, FieldsAndReceivedMembersSurviveTheClientClass) {
    auto room = std::make_shared<World2Room>();
    room->setW(640);
    room->setPetLimit(3);
    auto decodedRoom = decodeAmf3(encodeAmf3(Value(room), wireOnly), registry).as<World2RoomImpl>();
    ASSERT_TRUE(decodedRoom);
    EXPECT_EQ(decodedRoom->w(), 640u);
    EXPECT_EQ(decodedRoom->petLimit(), 3);

    // A class the client knows by name only sends back exactly what it got.
    auto link = std::make_shared<World2HttpLinkObject>();
    link->set(Text("url"), Value(Text("https://example.org/")));
    link->set(Text("target"), Value(Text("_blank")));
    const auto sent = encodeAmf3(Value(link), wireOnly);
    auto decodedLink = decodeAmf3(sent, registry).as<World2HttpLinkObjectImpl>();
    ASSERT_TRUE(decodedLink);
    EXPECT_EQ(decodedLink->get("url").asText(), "https://example.org/");
    // Compares whole byte strings, which is stricter than comparing values: the alias, the members
    // and their order must all come out as they came in, although a different registry and class
    // did the writing.
    EXPECT_EQ(encodeAmf3(Value(decodedLink), registry), sent);
}

// Creates each class through its class info, as a decoder would, and asks for the proxy interface
// at run time. The part at the end is the counterexample: it must not be a proxy.
TEST_F(World2ClientClasses, RoomsObjectsAndAvatarsAreTheModelOfTheirContext) {
    for (const auto& cls : {&World2RoomImpl::classInfoStatic(), &World2ObjectImpl::classInfoStatic(),
                            &World2PersistableObjectImpl::classInfoStatic(), &World2DoorObjectImpl::classInfoStatic(),
                            &World2AvatarImpl::classInfoStatic(), &World2PetAvatarImplImpl::classInfoStatic()}) {
        auto proxy = std::dynamic_pointer_cast<IProxy>(cls->create());
        ASSERT_TRUE(proxy) << cls->qualifiedName();
        EXPECT_EQ(proxy->getProxyName(), "Model");
    }
    EXPECT_FALSE(std::dynamic_pointer_cast<IProxy>(World2PartImpl::classInfoStatic().create()));
}

// A client class stand-in for the decoder: every property's setter first logs its name, then calls
// the client class's own setter, and every object it makes logs the change events it dispatches.
// A field that reaches the object any other way (the bag, a direct store) leaves no log line.
struct SetterLog {
    // One list for all objects, in the order things happen. A setter logs the bare field name and
    // an event logs its name after "!", so a position that is set shows as "position" followed by
    // "!positionChanged", both with the same object address.
    std::vector<std::pair<const Object*, std::string>> lines;
};
// A global because the probe setters are plain functions and cannot carry a pointer of their own.
// It must be set whenever a probe setter runs or a logged object dispatches one of the watched
// events.
SetterLog* setterLog = nullptr;

// Upper limit on the settable properties of all probed classes together, since they share one
// table. Raise it when probeOf throws.
constexpr std::size_t kProbeSlots = 128;
// Entry i is the real property behind probe setter i; it stays null until probeOf fills it.
std::array<const PropertyInfo*, kProbeSlots> probedProperties{};

// The slot number is a template argument so that each slot gets a function of its own, which finds
// its property without any captured state.
template <std::size_t Slot>
void probeSetter(Object& o, const Value& v) {
    // Logged before the real setter is called, so an event which that setter dispatches lands on
    // the line after it.
    setterLog->lines.emplace_back(&o, std::string(probedProperties[Slot]->name));
    probedProperties[Slot]->setter(o, v);
}

// Expands the sequence 0, 1, 2 ... into the addresses of probeSetter<0>, probeSetter<1>,
// probeSetter<2> and so on, so that index and slot agree.
template <std::size_t... Slot>
constexpr auto makeProbeSetters(std::index_sequence<Slot...>) {
    return std::array<void (*)(Object&, const Value&), sizeof...(Slot)>{&probeSetter<Slot>...};
}
constexpr auto probeSetters = makeProbeSetters(std::make_index_sequence<kProbeSlots>{});

// Only these events are logged. A field row that expects some other event needs its name added
// here, or the check finds no line for it.
const std::vector<std::string> objectEvents = {
    "uidChanged",    "positionChanged", "hitAreaChanged",        "areaChanged",
    "anchorChanged", "frontierChanged", "screenPositionChanged", "sitterChanged"};

// Serves as the probe class's factory. The listeners are attached before the decoder gets the
// object, so events from the very first field are seen.
template <class Impl>
std::shared_ptr<Object> makeLogged() {
    auto made = std::make_shared<Impl>();
    // A raw pointer, used only as an identity in the log. Capturing the shared pointer in the
    // object's own listeners would make the object keep itself alive.
    const Object* self = made.get();
    for (const auto& name : objectEvents)
        made->addEventListener(Text(name), [self, name](Event&) { setterLog->lines.emplace_back(self, "!" + name); })
            .detach();
    return made;
}

// Keeps the property list beside the class info built from it. The info is declared last and so is
// destroyed first, while the list still exists.
struct ProbeClass {
    std::vector<PropertyInfo> properties;
    std::unique_ptr<ClassInfo> info;
};

// Builds a copy of a client class whose setters are the logging ones. The slot counter is passed
// by reference and runs on from class to class, so no two properties share a slot.
template <class Impl>
std::unique_ptr<ProbeClass> probeOf(std::size_t& slot) {
    const ClassInfo& real = Impl::classInfoStatic();
    auto probe = std::make_unique<ProbeClass>();
    for (const PropertyInfo* p : real.allProperties()) {
        // A property without a setter has nothing to wrap and takes no slot.
        if (!p->setter) continue;
        if (slot == kProbeSlots) throw Error(Text("too few probe slots"));
        probedProperties[slot] = p;
        // Only the setter is replaced in the copy; the name, the getter and the rest stay those of
        // the real property.
        PropertyInfo logged = *p;
        logged.setter = probeSetters[slot++];
        probe->properties.push_back(logged);
    }
    // Built after the list is complete, because a later push_back could move its elements. Taking
    // over the real class's alias lets the probe replace that class in a registry.
    probe->info = std::make_unique<ClassInfo>(ClassInfo::Init{.qualifiedName = real.qualifiedName(),
                                                              .alias = real.declaredAlias(),
                                                              .base = &real,
                                                              .factory = &makeLogged<Impl>,
                                                              .properties = probe->properties});
    return probe;
}

// Makes a new point on each call, so equal coordinates in two places are still two objects.
std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

std::shared_ptr<ArrayCollection> points(std::initializer_list<std::shared_ptr<P2D>> items) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& p : items) list->addItem(Value(p));
    return list;
}

// Sends five kinds of object in one container and checks for each listed field that its setter
// ran, that the expected event followed at once, and that the value arrived intact.
TEST_F(World2ClientClasses, AContainerOfDoorsLinksSeatsAndBedsDecodesEachFieldThroughItsSetter) {
    auto door = std::make_shared<World2LinkObject>();
    auto userDoor = std::make_shared<World2UserLinkObject>();
    auto link = std::make_shared<World2HttpLinkObject>();
    auto seat = std::make_shared<World2SeatObject>();
    auto bed = std::make_shared<World2BedObject>();
    // The order fixes the indexes used in the field rows: 0 door, 1 user door, 2 link, 3 seat, 4
    // bed.
    const std::vector<std::shared_ptr<World2Object>> sent{door, userDoor, link, seat, bed};

    struct FieldRow {
        std::size_t object;  // index in the container
        std::string_view field;
        Value value;
        std::string_view event;  // the setter's change event, "" for a setter that only stores
    };
    // The same field appears on several objects, as uid does on 0, 3 and 4, so a log line has to
    // match by object as well as by name.
    const std::vector<FieldRow> fields = {
        {0, "uid", Value(Text("d1")), "uidChanged"},
        {0, "type", Value(Text("DoorObject")), ""},
        {0, "position", Value(at(3, 4)), "positionChanged"},
        {0, "tooltip", Value(Text("To the lobby")), ""},
        {0, "destroom", Value(Text("1-5-0")), ""},
        {1, "destroom", Value(Text("%{rooms.home}")), ""},
        {1, "area", Value(points({at(0, 0), at(0, 0)})), "areaChanged"},
        {2, "clickTag", Value(Text("https://a.example/")), ""},
        {2, "target", Value(Text("win(width=300)")), ""},
        {2, "hitArea", Value(points({at(1, 1)})), "hitAreaChanged"},
        {3, "uid", Value(Text("s1")), "uidChanged"},
        {3, "children", Value(points({})), ""},
        {4, "uid", Value(Text("b1")), "uidChanged"},
        {4, "anchor", Value(at(5, 6)), "anchorChanged"},
        {4, "frontier", Value(points({at(0, 0), at(2, 0)})), "frontierChanged"},
    };
    // Sets the values through the wire class's own property table. The lookup result is used
    // unchecked, so each row must name a property which that class has and can set.
    for (const auto& f : fields) {
        Object& o = *sent[f.object];
        o.classInfo().findProperty(f.field)->setter(o, f.value);
    }
    auto objects = std::make_shared<ArrayCollection>();
    for (const auto& o : sent) objects->addItem(Value(std::static_pointer_cast<Object>(o)));
    auto container = std::make_shared<World2ObjectContainer>();
    container->setObjects(objects);

    ClassRegistry probed;
    registerBuiltinClasses(probed);
    DefaultClassMappings::registerDefaultClassMappings(probed);
    // Binds all client classes first; the probes registered below then take over five of these
    // aliases. In the opposite order the real classes would win and nothing would be logged.
    for (const auto& r : rows()) probed.registerAlias(r.client.declaredAlias(), r.client);
    std::size_t slot = 0;
    std::vector<std::unique_ptr<ProbeClass>> probes;
    probes.push_back(probeOf<World2DoorObjectImpl>(slot));
    probes.push_back(probeOf<World2UserDoorObjectImpl>(slot));
    probes.push_back(probeOf<World2HttpLinkObjectImpl>(slot));
    probes.push_back(probeOf<World2ChairObjectImpl>(slot));
    probes.push_back(probeOf<World2BedObjectImpl>(slot));
    for (const auto& p : probes) probed.registerAlias(p->info->declaredAlias(), *p->info);

    SetterLog log;
    // Logging covers the decoding alone. The pointer is cleared right after it, and the checks
    // that follow only read from the objects.
    setterLog = &log;
    auto decoded = decodeAmf3(encodeAmf3(Value(container), wireOnly), probed).as<World2ObjectContainerImpl>();
    setterLog = nullptr;
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->objects());
    const auto& got = *decoded->objects();
    ASSERT_EQ(got.length(), sent.size());
    // Holds the decoded objects in the order they were sent, so a row's index leads to the address
    // that the log lines carry.
    std::vector<std::shared_ptr<Object>> objectsGot;
    for (std::size_t i = 0; i < sent.size(); ++i) objectsGot.push_back(got.getItemAt(i).asObject());
    EXPECT_TRUE(got.getItemAt(0).as<World2DoorObjectImpl>());
    EXPECT_TRUE(got.getItemAt(1).as<World2UserDoorObjectImpl>());
    EXPECT_TRUE(got.getItemAt(2).as<World2HttpLinkObjectImpl>());
    EXPECT_TRUE(got.getItemAt(3).as<World2ChairObjectImpl>());
    auto b = got.getItemAt(4).as<World2BedObjectImpl>();
    ASSERT_TRUE(b);
    // Reads the sitter through the seat type that the bed inherits from. No sitter was sent, so
    // none may be there.
    World2SeatObject* bedSeat = b.get();
    EXPECT_FALSE(bedSeat->sitter());

    for (const auto& f : fields) {
        SCOPED_TRACE(std::to_string(f.object) + " " + std::string(f.field));
        const Object* o = objectsGot[f.object].get();
        const auto written = std::find(log.lines.begin(), log.lines.end(), std::pair(o, std::string(f.field)));
        ASSERT_NE(written, log.lines.end()) << "not written through the class's setter";
        if (!f.event.empty()) {
            // Guards the read of the next line: the setter's own line may be the last in the log.
            ASSERT_NE(written + 1, log.lines.end());
            // The event must be on the very next line and from the same object. For row 0 "uid"
            // that is "uid", then "!uidChanged"; an event delayed until another field was set
            // would fail.
            EXPECT_EQ(*(written + 1), std::pair(o, "!" + std::string(f.event)));
        }
        const Value read = o->classInfo().findProperty(f.field)->getter(*o);
        // Compares encoded bytes because points and lists arrive as new objects: the decoded (3,
        // 4) is not the instance that was sent, but it encodes the same.
        EXPECT_EQ(encodeAmf3(read, wireOnly), encodeAmf3(f.value, wireOnly));
    }
}

}  // namespace
}  // namespace kalvo
