/*
 * Checks that the world module's client classes can take the place of the wire classes in AMF3
 * traffic without the other side noticing. Two registries play the two ends: wireOnly maps each
 * alias to its wire class, while registry maps the same alias to the client class. The tests
 * encode with one and decode with the other, in both directions, and look at the resulting class,
 * the alias in the bytes and the field values. One further test checks which client classes act as
 * the model proxy of a context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/ServerModel.gen.h"
#include "domain/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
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
#include "module/world2/persistence/HLOStateIconImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "module/world2/sharedVideo/World2SharedVideoPartImpl.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"

namespace kalvo {
namespace {

// Holds references to static class descriptions and a view of the alias text, so a row owns
// nothing; the alias passed in has to outlive it, as the string literals in rows() do.
struct Row {
    const ClassInfo& client;
    const ClassInfo& wire;
    std::string_view alias;
};

// Both classes are named in full because the names do not always match: World2DoorObjectImpl, for
// example, stands for World2LinkObject, and World2ChairObjectImpl for World2SeatObject.
template <class Impl, class Wire>
Row row(std::string_view alias) {
    return {Impl::classInfoStatic(), Wire::classInfoStatic(), alias};
}

// Every client class of the world module with the wire class and the alias it replaces.
std::vector<Row> rows() {
    // A new client class needs a row here to be covered: the fixture registers exactly these
    // classes, and the first test walks the same list.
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

class World2ClientClasses : public ::testing::Test {
protected:
    World2ClientClasses() {
        // Both registries start out equal, so any difference in decoding comes from the client
        // classes added below.
        for (auto* r : {&wireOnly, &registry}) {
            registerBuiltinClasses(*r);
            DefaultClassMappings::registerDefaultClassMappings(*r);
        }
        // Has to follow the default mappings, which tie the same aliases to the wire classes.
        // Registering the client class afterwards makes its alias lead to the client class in this
        // registry, while wireOnly stays as it was.
        for (const auto& r : rows()) {
            registry.registerClass(r.client);
            registry.registerAlias(r.client.declaredAlias(), r.client);
        }
    }
    ClassRegistry wireOnly;  // what the server's side knows: the wire classes alone
    ClassRegistry registry;
};

TEST_F(World2ClientClasses, DecodeToTheClientClassAndWriteUnderTheWireAlias) {
    for (const auto& r : rows()) {
        // Adds the class name to any failure in this pass of the loop, since the same checks run
        // for every row.
        SCOPED_TRACE(std::string(r.client.qualifiedName()));
        EXPECT_EQ(r.client.declaredAlias(), r.alias);
        // The wire class must be the direct base, not a more distant one, because the addresses of
        // the two class descriptions are compared.
        EXPECT_EQ(r.client.base(), &r.wire);
        // The mapping is checked both ways: decoding needs the class for an alias, and encoding
        // needs the alias for a class.
        EXPECT_EQ(registry.classForAlias(r.alias), &r.client);
        EXPECT_EQ(registry.aliasForClass(r.client), r.alias);

        // What the server sends as the wire class arrives as the client class.
        const Value received = decodeAmf3(encodeAmf3(Value(r.wire.create()), wireOnly), registry);
        // Stops the test before asObject() is used on a value that is not an object.
        ASSERT_TRUE(received.isObject());
        EXPECT_EQ(&received.asObject()->classInfo(), &r.client);

        // A client object goes out as the wire class: the server's side reads its own class.
        const auto made = r.client.create();
        ASSERT_TRUE(made);
        // Makes sure that create() builds the client class itself and not its wire base; otherwise
        // the encoding checks below would pass without testing anything.
        EXPECT_EQ(&made->classInfo(), &r.client);
        const auto bytes = encodeAmf3(Value(made), registry);
        // AMF3 writes a class alias as plain text the first time it occurs, so it can be searched
        // for in the raw bytes. The decoding that follows proves that the alias also leads back to
        // the wire class.
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(std::string(r.alias)), std::string::npos);
        const Value back = decodeAmf3(bytes, wireOnly);
        ASSERT_TRUE(back.isObject());
        EXPECT_EQ(&back.asObject()->classInfo(), &r.wire);
    }
}

TEST_F(World2ClientClasses, FieldsAndReceivedMembersSurviveTheClientClass) {
    // Built as the wire class and encoded with wireOnly, so the bytes are what a side without
    // client classes would send.
    auto room = std::make_shared<World2Room>();
    room->setW(640);
    room->setPetLimit(3);
    auto decodedRoom = decodeAmf3(encodeAmf3(Value(room), wireOnly), registry).as<World2RoomImpl>();
    // The typed pointer is null when the value decoded to another class, so this also checks that
    // the room arrived as World2RoomImpl.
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
    // Compares whole byte sequences, so the alias, the members, their order and their values must
    // all come out as they went in. A member lost or added by the client class would fail here
    // even if url still read correctly.
    EXPECT_EQ(encodeAmf3(Value(decodedLink), registry), sent);
}

TEST_F(World2ClientClasses, RoomsObjectsAndAvatarsAreTheModelOfTheirContext) {
    // The list mixes a room, plain and specialised objects and both kinds of avatar, so the shared
    // proxy name is checked on each of these families.
    for (const auto& cls : {&World2RoomImpl::classInfoStatic(), &World2ObjectImpl::classInfoStatic(),
                            &World2PersistableObjectImpl::classInfoStatic(), &World2DoorObjectImpl::classInfoStatic(),
                            &World2AvatarImpl::classInfoStatic(), &World2PetAvatarImplImpl::classInfoStatic()}) {
        // Created through the class description, as a decoder would have to do it, then cast
        // across to the proxy interface; the result is null if the class does not implement it.
        auto proxy = std::dynamic_pointer_cast<IProxy>(cls->create());
        ASSERT_TRUE(proxy) << cls->qualifiedName();
        EXPECT_EQ(proxy->getProxyName(), "Model");
    }
    // The counterexample: a part is a client class too, but it is no proxy, so being a client
    // class is not enough.
    EXPECT_FALSE(std::dynamic_pointer_cast<IProxy>(World2PartImpl::classInfoStatic().create()));
}

TEST_F(World2ClientClasses, AContainerOfDoorsLinksAndSeatsDecodesWithTheirFields) {
    auto door = std::make_shared<World2LinkObject>();
    door->setDestroom(Text("1-5-0"));
    auto userDoor = std::make_shared<World2UserLinkObject>();
    // The placeholder is sent as plain text, and the check further down expects it back
    // unexpanded, so decoding must not resolve it.
    userDoor->setDestroom(Text("%{rooms.home}"));
    auto link = std::make_shared<World2HttpLinkObject>();
    link->setClickTag(Text("https://a.example/"));
    link->setTarget(Text("win(width=300)"));
    auto seat = std::make_shared<World2SeatObject>();
    seat->setUid(Text("s1"));
    auto bed = std::make_shared<World2BedObject>();
    bed->setUid(Text("b1"));
    auto objects = std::make_shared<ArrayCollection>();
    // The vector of base pointers gives five different types one element type. Its order fixes the
    // indexes 0 to 4 read back below.
    for (const auto& o : std::vector<std::shared_ptr<Object>>{door, userDoor, link, seat, bed})
        objects->addItem(Value(o));
    auto container = std::make_shared<World2ObjectContainer>();
    container->setObjects(objects);

    // Only the container is passed to the encoder, so this also shows that objects nested in its
    // collection are turned into client classes, not just the outermost one.
    auto decoded = decodeAmf3(encodeAmf3(Value(container), wireOnly), registry).as<World2ObjectContainerImpl>();
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->objects());
    const auto& got = *decoded->objects();
    auto d = got.getItemAt(0).as<World2DoorObjectImpl>();
    auto u = got.getItemAt(1).as<World2UserDoorObjectImpl>();
    auto l = got.getItemAt(2).as<World2HttpLinkObjectImpl>();
    auto c = got.getItemAt(3).as<World2ChairObjectImpl>();
    auto b = got.getItemAt(4).as<World2BedObjectImpl>();
    // Each pointer is null if the item at that index decoded to another class, so all five are
    // checked before any is dereferenced.
    ASSERT_TRUE(d && u && l && c && b);
    EXPECT_EQ(d->destroom(), "1-5-0");
    EXPECT_EQ(u->destroom(), "%{rooms.home}");
    EXPECT_EQ(l->clickTag(), "https://a.example/");
    EXPECT_EQ(l->target(), "win(width=300)");
    EXPECT_EQ(c->uid(), "s1");
    EXPECT_EQ(b->uid(), "b1");
    // The plain conversion compiles only while the bed's client class derives from
    // World2SeatObject, which lets a bed be used wherever a seat is expected.
    World2SeatObject* bedSeat = b.get();
    // No sitter was set before encoding, so the decoded bed must report none.
    EXPECT_FALSE(bedSeat->sitter());
}

}  // namespace
}  // namespace kalvo
