/*
 * Checks the text rules and small calculations around rooms: property addresses, display names,
 * picture paths, context names, microphone zones, and the removal of moved items from an update.
 * The tests are independent of each other and mostly call static helpers with literal input. Many
 * of them pin the refusal of bad input, which comes back as an empty result, a null text or a
 * plain fallback name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomBuilders.h"
#include "callproxy/Contexts.gen.h"
#include "domain/room/MicrophoneZones.h"
#include "domain/room/RoomContextNames.h"
#include "domain/room/RoomDescriptionNames.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomPropertyAddress.h"
#include "domain/room/RoomUpdateMoves.h"
#include "platform/log/Log.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using namespace roomtest;

// Joining and splitting are inverses: a container path and an object key form one dotted name, and
// split returns the same two pieces.
TEST(RoomNames, PropertyAddressesJoinAndSplitAsDeclarationsAndStatesName) {
    const Text path = RoomPropertyAddress::containerPath("C1");
    const Text key = RoomPropertyAddress::objectKey("o1", "transients.status");
    EXPECT_EQ(path, "children.C1");
    EXPECT_EQ(key, "children.o1.transients.status");
    const Text full = RoomPropertyAddress::fullName(path, key);
    EXPECT_EQ(full, "children.C1.children.o1.transients.status");
    auto split = RoomPropertyAddress::split(full);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->path, path);
    EXPECT_EQ(split->key, key);
    // Covers the ways a name can fail: no text, no object part, an empty container id, an object
    // without a property, a wrong first word, and a property directly on the container.
    for (const char* bad : {"", "children.C1", "children..children.o1.x", "children.C1.children.o1",
                            "x.C1.children.o1.y", "children.C1.tooltip"})
        EXPECT_FALSE(RoomPropertyAddress::split(bad)) << bad;

    EXPECT_EQ(RoomPropertyAddress::petId("1234567", "42"), "1234567-42");
    auto pet = RoomPropertyAddress::splitPetId("1234567-42");
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->ownerProfileId, "1234567");
    EXPECT_EQ(pet->lineItemId, "42");
    EXPECT_FALSE(RoomPropertyAddress::splitPetId("1234567"));
    // An empty owner is refused just like a missing dash.
    EXPECT_FALSE(RoomPropertyAddress::splitPetId("-42"));
    EXPECT_EQ(RoomPropertyAddress::avatarKey("Avatar", "1234567"), "Avatar1234567");
    EXPECT_EQ(RoomPropertyAddress::avatarKey("Pet", "1234567-42"), "Pet1234567-42");
    // An empty type counts as "Avatar".
    EXPECT_EQ(RoomPropertyAddress::avatarKey("", "7"), "Avatar7");
}

TEST(RoomNames, ClonesShowTheirTemplateNameAndRoomsTheirPictures) {
    const Text templ("Beach %1$s %2$s");
    // The last number of the isrn counts from 0 and is shown plus one, so 0 shows as 1 and 11 as
    // 12. An isrn without that fourth number, or a null template, leaves the plain name.
    EXPECT_EQ(RoomDescriptionNames::cloneDisplayName(Text("Beach"), templ, "1-5-0-0", "Region"), "Beach Region 1");
    EXPECT_EQ(RoomDescriptionNames::cloneDisplayName(Text("Beach"), templ, "1-5-0-11", "Region"), "Beach Region 12");
    EXPECT_EQ(RoomDescriptionNames::cloneDisplayName(Text("Beach"), templ, "1-5-0", "Region"), "Beach");
    EXPECT_EQ(RoomDescriptionNames::cloneDisplayName(Text("Beach"), Text(), "1-5-0-3", "Region"), "Beach");
    EXPECT_EQ(RoomDescriptionNames::templateIsrn("1-5-0-3"), "1-5-0");
    EXPECT_FALSE(RoomDescriptionNames::instanceNumber("1-5-0-x"));
    // The largest instance still counts on; digits no number holds name no clone.
    EXPECT_EQ(RoomDescriptionNames::cloneDisplayName(Text("Beach"), templ, "1-5-0-9223372036854775807", "Region"),
              "Beach Region 9223372036854775808");
    EXPECT_EQ(RoomDescriptionNames::cloneDisplayName(Text("Beach"), templ, "1-5-0-" + std::string(25, '7'), "Region"),
              "Beach");
    // This is the largest unsigned 64-bit value, so adding one would wrap to 0. It is shown
    // unchanged, as is a number too long to parse.
    EXPECT_EQ(RoomDescriptionNames::shownInstanceNumber("18446744073709551615"), "18446744073709551615");
    EXPECT_EQ(RoomDescriptionNames::shownInstanceNumber(std::string(25, '7')), std::string(25, '7'));

    PlainRoomDescription room;
    room.setSku(Text("beach"));
    room.setRoomBasePath(Text("/u/1/r1"));
    room.setVersion(Text("0"));
    // Version "0" takes the preview picture by sku. With version "4" the path comes from the
    // room's own base path.
    EXPECT_EQ(RoomDescriptionNames::shownPicture(room, ServerRoomDescription::PIC_THUMB),
              "resource:/RoomTemplates/Preview/beach");
    room.setVersion(Text("4"));
    EXPECT_EQ(RoomDescriptionNames::shownPicture(room, ServerRoomDescription::PIC_THUMB), "resource:/u/1/r1/Thumb");
    EXPECT_EQ(RoomDescriptionNames::roomFile("/u/1/r1"), "object:/u/1/r1/Room");
}

TEST(RoomNames, ObjectKindsNameOnlyDeclarationsOfTheWorld) {
    Runtime runtime;
    std::vector<std::string> warnings;
    // Keeps warnings only, so other log levels cannot disturb the count below.
    struct Target : LogTarget {
        std::vector<std::string>* out;
        void logEvent(const LogEntry& e) override {
            if (e.level == LogEventLevel::WARN) out->push_back(e.message.str());
        }
    };
    auto target = std::make_shared<Target>();
    target->out = &warnings;
    Log::instance().addTarget(target);

    // Spaces around the kind are trimmed before the name is built.
    EXPECT_EQ(RoomContextNames::objectDeclaration(" ChairObject "), "com.kalvo.world2::ChairObject");
    EXPECT_TRUE(RoomContextNames::objectDeclaration(contexts::World).isNull());
    EXPECT_TRUE(RoomContextNames::objectDeclaration("  ").isNull());
    EXPECT_EQ(RoomContextNames::avatarDeclaration("Pet", "Dog"), "com.kalvo.world2::PetDog");
    // The second argument matters for pets only; an avatar ignores "Dog".
    EXPECT_EQ(RoomContextNames::avatarDeclaration("Avatar", "Dog"), "com.kalvo.world2::Avatar");
    EXPECT_TRUE(RoomContextNames::avatarDeclaration("Pet", "x::Y").isNull());
    // One warning for each of the three refused names: the world's own name, the blank one, and
    // "x::Y". Accepted names log nothing.
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find(contexts::World), std::string::npos);
    // A room's context lies under the world's address, "com.kalvo.world", not under the world's
    // own name "com.kalvo::World".
    EXPECT_EQ(RoomContextNames::roomContextName("0-1-1"), "com.kalvo.world::Room0-1-1");
    EXPECT_EQ(RoomContextNames::objectContextName("com.kalvo.world::Room0-1-1", "C1", "o1"),
              "com.kalvo.world::Room0-1-1::C1_o1");
    EXPECT_EQ(RoomContextNames::avatarContextName("com.kalvo.world::Room0-1-1", "7"),
              "com.kalvo.world::Room0-1-1::Avatar7");
    // The target points at this test's local vector while the log lives on, so it has to be
    // removed before the test ends.
    Log::instance().removeTarget(*target);
}

TEST(RoomNames, MicrophoneZonesRoundHalvesUpAndCutRadiusAndVolume) {
    World2MicrophoneObject mic;
    mic.setMicPosition(point(10.5, -3.5));
    mic.setRadius(30.9);
    mic.setVolume(-2.7);
    auto c = container("C1", 1, {});
    auto zone = MicrophoneZones::serverMicrophone(mic, *c);
    // The microphone's offset is added to the container's position: 100 + 10.5 = 110.5 rounds up
    // to 111, and 200 - 3.5 = 196.5 rounds up to 197.
    EXPECT_EQ(zone->position()->x(), 111);
    EXPECT_EQ(zone->position()->y(), 197);
    EXPECT_EQ(zone->radius(), 30);
    // The fraction is cut towards zero: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(zone->volume(), -2);
}

TEST(RoomNames, MovedItemsLeaveTheUpdateByOwnedItemNotByProduct) {
    auto cfg = std::make_shared<World2RoomCfg>();
    std::vector<std::shared_ptr<World2ObjectContainerCfg>> records;
    // The ids 7, 8, 7, 0 share one sku, so matching by product would remove all four. Matching by
    // lineItemId 7 removes the first and third.
    for (int id : {7, 8, 7, 0}) {
        auto r = std::make_shared<World2ObjectContainerCfg>();
        r->setInventoryInfo(link(id));
        r->inventoryInfo()->set(Text("sku"), Value(Text("sofa")));  // one product, several owned items
        records.push_back(r);
    }
    records.push_back(std::make_shared<World2ObjectContainerCfg>());  // no link: stays
    cfg->setObjects(listOf(records));
    auto moved = makeObject();
    moved->set(Text("sku"), Value(Text("sofa")));
    moved->set(Text("lineItemId"), Value(7));
    auto infos = listOf(std::vector{moved});
    EXPECT_EQ(RoomUpdateMoves::removeMovedContainers(*cfg, *infos), 2u);
    // What stays are the records with 8 and 0 and the one without a link, in their old order.
    ASSERT_EQ(cfg->objects()->length(), 3u);
    EXPECT_EQ(cfg->objects()->items()[0].asObject(), records[1]);
    EXPECT_EQ(cfg->objects()->items()[1].asObject(), records[3]);
}

}  // namespace
}  // namespace kalvo
