/*
 * Checks the exchange between live room items and their configuration records. In one direction
 * getConfig builds a record tree from a room, container, object or part; in the other applyConfig
 * writes a record back onto an item, and the tests pin which fields it skips and what it traces on
 * failure. The remaining tests use the records further on, in checksums, in AMF encoding and in
 * deep copies. The fixture registers the class mappings and gathers trace lines, because a record
 * too many shows up only as a trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomBuilders.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/log/Log.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

using namespace roomtest;

// The typed read doubles as a check of the item's kind, which is why some tests only ask whether
// the result is set.
template <class T>
std::shared_ptr<T> itemAt(const std::shared_ptr<ArrayCollection>& list, std::size_t i) {
    return list->getItemAt(i).as<T>();
}

// Each test starts with its own runtime and an empty set of trace lines.
class RoomConfig : public ::testing::Test {
protected:
    RoomConfig() {
        registerBuiltinClasses(runtime.classes());
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        // The log is one shared instance, so the callback adds whatever is traced while it is
        // subscribed; tests that count lines rely on nothing else tracing.
        traces = Log::instance().onTrace([this](const Text& line) { lines.push_back(line.str()); });
    }

    // Two tiles and one container of two objects (two parts and one part).
    std::shared_ptr<World2Room> furnishedRoom() {
        // Only the live lists are filled. The room's own config stays unset until a test stores
        // one with setConfig.
        auto room = std::make_shared<World2Room>();
        room->setBackgrounds(listOf(std::vector{tile(0), tile(300)}));
        room->setObjects(listOf(std::vector{container("C1", 7, {object("o1", 2), object("o2", 1)})}));
        return room;
    }

    Runtime runtime;
    std::vector<std::string> lines;
    // Declared after lines and so destroyed before it, while the vector that the callback writes
    // to still exists.
    Subscription traces;
};

TEST_F(RoomConfig, TheRecordTreeSharesTheItemsOwnObjects) {
    auto room = furnishedRoom();
    auto cfg = std::dynamic_pointer_cast<World2RoomCfg>(room->getConfig());
    ASSERT_TRUE(cfg);
    ASSERT_EQ(cfg->backgrounds()->length(), 2u);
    ASSERT_EQ(cfg->objects()->length(), 1u);
    auto tile0 = itemAt<World2Tile>(room->backgrounds(), 0);
    auto tileCfg = itemAt<World2TileCfg>(cfg->backgrounds(), 0);
    // Compares pointers: the record refers to the tile's own point and link, not to equal copies.
    EXPECT_EQ(tileCfg->position(), tile0->position());
    EXPECT_EQ(tileCfg->inventoryInfo(), tile0->inventoryInfo());

    auto c = itemAt<World2ObjectContainer>(room->objects(), 0);
    auto cCfg = itemAt<World2ObjectContainerCfg>(cfg->objects(), 0);
    EXPECT_EQ(cCfg->uid(), "C1");
    EXPECT_EQ(cCfg->attitude(), "SE");
    EXPECT_EQ(cCfg->position(), c->position());
    EXPECT_EQ(cCfg->inventoryInfo(), c->inventoryInfo());
    // The tree goes on below the container: its two objects become object records, and their parts
    // become part records.
    ASSERT_EQ(cCfg->objects()->length(), 2u);

    auto o1 = itemAt<World2Object>(c->objects(), 0);
    auto o1Cfg = itemAt<World2ObjectCfg>(cCfg->objects(), 0);
    EXPECT_EQ(o1Cfg->uid(), "o1");
    EXPECT_EQ(o1Cfg->type(), "Object");
    EXPECT_EQ(o1Cfg->tooltip(), "tip o1");
    EXPECT_EQ(o1Cfg->properties(), o1->properties());
    ASSERT_EQ(o1Cfg->children()->length(), 2u);
    EXPECT_TRUE(itemAt<World2PartCfg>(o1Cfg->children(), 0));

    // The position is shared: an edit in place shows on the container, without a notice.
    int notices = 0;
    // Counts notices, to tell an edit inside the point from a replacement of the point.
    auto s = c->addEventListener(Text("positionChanged"), [&](Event&) { ++notices; });
    cCfg->position()->setX(5);
    EXPECT_EQ(c->position()->x(), 5);
    EXPECT_EQ(notices, 0);
    // A new position on the container leaves the earlier record as it was.
    c->setPosition(point(1, 1));
    EXPECT_EQ(notices, 1);
    // The setter swaps the container's pointer for a new point. The record still holds the old
    // one, whose x was set to 5 above.
    EXPECT_EQ(cCfg->position()->x(), 5);
}

TEST_F(RoomConfig, AGivenRecordKeepsItsIdentityAndAnEmptyRoomGivesTwoEmptyLists) {
    auto room = std::make_shared<World2Room>();
    room->setBackgrounds(std::make_shared<ArrayCollection>());
    room->setObjects(std::make_shared<ArrayCollection>());
    auto given = std::make_shared<World2RoomCfg>();
    // Holds one item, so the checks below can tell a replaced list from one that was kept or added
    // to.
    auto oldList = std::make_shared<ArrayCollection>(ValueList{Value(1)});
    given->setBackgrounds(oldList);
    // The caller's record is filled and returned itself, so references held elsewhere see the new
    // content.
    EXPECT_EQ(room->getConfig(given), given);
    ASSERT_TRUE(given->backgrounds() && given->objects());
    EXPECT_NE(given->backgrounds(), oldList);
    EXPECT_EQ(given->backgrounds()->length(), 0u);
    EXPECT_EQ(given->objects()->length(), 0u);

    // The live lists are needed; a record of another kind is refused.
    EXPECT_THROW(std::make_shared<World2Room>()->getConfig(), Error);
    EXPECT_THROW(room->getConfig(std::make_shared<World2TileCfg>()), Error);
    // The room takes nothing back from a record.
    room->applyConfig(room->getConfig(), true);
    // The call is accepted without an error, but the config stays unset.
    EXPECT_FALSE(room->config());
}

// Applies three records in turn to one container: a blank one, one with an object too many, and
// one with too few. Uids, notices and trace lines carry over from step to step.
TEST_F(RoomConfig, AContainerAppliesWhatTheRecordHasInOrderAndTracesEachFailingIndex) {
    auto c = container("C1", 7, {object("o1", 1), object("o2", 1)});
    auto before = c->getConfig();

    // Empty texts and absent objects change nothing; an empty object list touches no object.
    std::vector<std::string> notices;
    auto s1 = c->addEventListener(Text("uidChanged"), [&](Event& e) { notices.push_back(e.type().str()); });
    auto s2 = c->addEventListener(Text("attitudeChanged"), [&](Event& e) { notices.push_back(e.type().str()); });
    // Attitude, position and link are never set on this record, so it covers absent values next to
    // the empty uid.
    auto blank = std::make_shared<World2ObjectContainerCfg>();
    blank->setUid(Text(""));
    blank->setObjects(std::make_shared<ArrayCollection>());
    const auto position = c->position();
    c->applyConfig(blank);
    EXPECT_EQ(c->uid(), "C1");
    EXPECT_EQ(c->attitude(), "SE");
    // The same pointer as before, so the position was not replaced by an equal one either.
    EXPECT_EQ(c->position(), position);
    EXPECT_TRUE(notices.empty());

    // Three object records for two objects: two applied, the third traced, then normal return.
    auto record = std::make_shared<World2ObjectContainerCfg>();
    record->setUid(Text("C2"));
    record->setAttitude(Text("NW"));
    auto where = point(9, 9);
    record->setPosition(where);
    auto info = link(8);
    record->setInventoryInfo(info);
    std::vector<std::shared_ptr<World2ObjectCfg>> objectRecords;
    // Index 2 has no matching object in the container. That is the index the trace line names.
    for (const char* uid : {"x1", "x2", "x3"}) {
        auto r = std::make_shared<World2ObjectCfg>();
        r->setUid(Text(uid));
        r->setType(Text("ChairObject"));
        objectRecords.push_back(r);
    }
    record->setObjects(listOf(objectRecords));
    c->applyConfig(record, true);
    EXPECT_EQ(c->uid(), "C2");
    EXPECT_EQ(c->attitude(), "NW");
    EXPECT_EQ(c->position(), where);
    EXPECT_EQ(c->inventoryInfo(), info);
    // One notice per changed text, uid before attitude. The blank record added none.
    EXPECT_EQ(notices, (std::vector<std::string>{"uidChanged", "attitudeChanged"}));
    EXPECT_EQ(itemAt<World2Object>(c->objects(), 0)->uid(), "x1");
    EXPECT_EQ(itemAt<World2Object>(c->objects(), 1)->type(), "ChairObject");  // the weak flag went on
    ASSERT_EQ(lines.size(), 1u);
    // Finding the text at position 0 means the line starts with it; the rest of the message is
    // left open.
    EXPECT_EQ(lines[0].rfind("could not set prop 2 of objects ", 0), 0u) << lines[0];

    // Fewer records: the remaining objects keep their values.
    record->setObjects(listOf(std::vector{objectRecords[0]}));
    // The record is already in the list. The list shares it, so the new uid still takes effect in
    // the apply below.
    objectRecords[0]->setUid(Text("y1"));
    c->applyConfig(record);
    EXPECT_EQ(itemAt<World2Object>(c->objects(), 0)->uid(), "y1");
    // The second object keeps the uid from the previous apply, and too few records cause no trace
    // line.
    EXPECT_EQ(itemAt<World2Object>(c->objects(), 1)->uid(), "x2");
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(RoomConfig, AnObjectTakesTypeAndPropertiesOnlyWithTheWeakFlag) {
    // One round of the table: the flag passed to applyConfig, the type expected afterwards, and
    // whether the record's properties are left empty.
    struct Case {
        bool weak;
        const char* type;
        bool emptyProperties;
    };
    // Without the flag the object stays "Object" and keeps its own properties. With it the type
    // becomes "DoorObject" and the properties are taken over, even when they are empty.
    for (const Case& k :
         {Case{false, "Object", false}, Case{true, "DoorObject", false}, Case{true, "DoorObject", true}}) {
        SCOPED_TRACE(k.weak);
        // Each round expects exactly one trace line, so those of the round before have to go.
        lines.clear();
        auto o = object("o1", 2);
        const auto ownProperties = o->properties();
        auto record = std::make_shared<World2ObjectCfg>();
        record->setUid(Text("o9"));
        record->setType(Text("DoorObject"));
        record->setTooltip(Text("Door"));
        auto props = makeObject();
        if (!k.emptyProperties) props->set(Text("url"), Value(Text("http://x")));
        record->setProperties(props);
        // Three part records meet an object with two parts, so index 2 fails in each round.
        record->setChildren(listOf(std::vector{std::make_shared<World2PartCfg>(), std::make_shared<World2PartCfg>(),
                                               std::make_shared<World2PartCfg>()}));
        o->applyConfig(record, k.weak);
        EXPECT_EQ(o->uid(), "o9");
        EXPECT_EQ(o->type(), k.type);
        // After the failing third part, the tooltip and (weak) the properties still follow.
        EXPECT_EQ(o->tooltip(), "Door");
        // With the flag the object takes the record's properties object itself; the two then share
        // it.
        EXPECT_EQ(o->properties(), k.weak ? props : ownProperties);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("could not set prop 2 of children ", 0), 0u) << lines[0];
    }

    // Empty texts never clear the object's values.
    auto o = object("o1", 0);
    auto blank = std::make_shared<World2ObjectCfg>();
    blank->setUid(Text(""));
    blank->setType(Text(""));
    blank->setTooltip(Text(""));
    // The weak flag is on, so the type is kept because its text is empty, not because the flag is
    // missing.
    o->applyConfig(blank, true);
    EXPECT_EQ(o->uid(), "o1");
    EXPECT_EQ(o->type(), "Object");
    EXPECT_EQ(o->tooltip(), "tip o1");
    // An object with no parts gives an empty parts list; a part keeps a given record.
    auto cfg = std::dynamic_pointer_cast<World2ObjectCfg>(o->getConfig());
    ASSERT_TRUE(cfg && cfg->children());
    EXPECT_EQ(cfg->children()->length(), 0u);
    auto part = std::make_shared<World2Part>();
    auto given = std::make_shared<World2PartCfg>();
    // As with the room, a given record comes back as the same object.
    EXPECT_EQ(part->getConfig(given), given);
}

// Covers a tile with a partly filled record, then what records add to a checksum.
TEST_F(RoomConfig, TileAppliesLinkThenPositionAndRecordsChecksumTheirFields) {
    auto t = tile(0);
    auto record = std::make_shared<World2TileCfg>();
    auto where = point(3, 4);
    record->setPosition(where);
    const auto link0 = t->inventoryInfo();
    t->applyConfig(record, true);
    EXPECT_EQ(t->position(), where);
    // The record has no link, and an absent link leaves the tile's own in place.
    EXPECT_EQ(t->inventoryInfo(), link0);

    // Plain part records feed nothing, however many; an empty list feeds the null marker.
    ChecksumBuilder parts;
    parts.addUnknown(Value(listOf(std::vector{std::make_shared<World2PartCfg>(), std::make_shared<World2PartCfg>()})));
    ChecksumBuilder nothing;
    nothing.addUnknown(Value(std::make_shared<ArrayCollection>()));
    ChecksumBuilder null;
    null.appendNull();
    EXPECT_EQ(nothing.checksumValues, null.checksumValues);
    // The parts list is not empty, so it adds no null marker, while the empty list does.
    EXPECT_NE(parts.checksumValues, null.checksumValues);

    // A record feeds its fields in order, through addChecksum as through buildChecksum.
    auto cfg = std::make_shared<World2ObjectCfg>();
    cfg->setUid(Text("u"));
    cfg->setType(Text("t"));
    ChecksumBuilder viaRecord;
    cfg->addChecksum(viaRecord);
    ChecksumBuilder expected;
    // Two fields are set and three are not. Each unset field still adds a null marker, so its
    // place in the sequence is not lost.
    expected.addString(Text("u")).addString(Text("t")).appendNull().appendNull().appendNull();
    EXPECT_EQ(viaRecord.checksumValues, expected.checksumValues);

    // A room's checksum covers its record tree.
    auto room = furnishedRoom();
    ChecksumBuilder before;
    room->buildChecksum(before);
    // The live items are the same before and after; only the stored config differs. A checksum
    // taken before this call does not yet cover the record tree.
    room->setConfig(std::static_pointer_cast<World2RoomCfg>(room->getConfig()));
    ChecksumBuilder after;
    room->buildChecksum(after);
    EXPECT_NE(before.checksum(), after.checksum());
}

TEST_F(RoomConfig, ARoomTravelsAsItsRecordTreeAndADeepCopyTakesItsLiveState) {
    auto room = furnishedRoom();
    room->setIsrn(Text("0-42-1"));
    // Needed before encoding: the live lists do not travel, so without a stored config the
    // receiver would get no items.
    room->setConfig(std::static_pointer_cast<World2RoomCfg>(room->getConfig()));
    auto back = decodeAmf3(encodeAmf3(Value(room), runtime.classes()), runtime.classes()).as<World2Room>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isrn().isNull());  // client-only
    EXPECT_FALSE(back->objects());
    ASSERT_TRUE(back->config());
    auto cCfg = itemAt<World2ObjectContainerCfg>(back->config()->objects(), 0);
    ASSERT_TRUE(cCfg);
    EXPECT_EQ(itemAt<World2ObjectCfg>(cCfg->objects(), 1)->uid(), "o2");

    // Copying a room whose live lists are set first stores their current state in the source.
    itemAt<World2ObjectContainer>(room->objects(), 0)->setUid(Text("C9"));
    auto copy = ObjectUtil::getInstance().copyObject(Value(room)).as<World2Room>();
    ASSERT_TRUE(copy);
    // The copy call brought the source's config up to date, so copying a room also changes the
    // room it copies from.
    EXPECT_EQ(itemAt<World2ObjectContainerCfg>(room->config()->objects(), 0)->uid(), "C9");
    EXPECT_EQ(itemAt<World2ObjectContainerCfg>(copy->config()->objects(), 0)->uid(), "C9");

    // An object component keeps its client-only per-facing map through a copy.
    auto component = std::make_shared<World2ObjectComponent>();
    auto perFacing = makeObject();
    perFacing->set(Text("SE"), Value(Text("x")));
    component->setAttitudeImplementations(perFacing);
    auto componentCopy = ObjectUtil::getInstance().copyObject(Value(component)).as<World2ObjectComponent>();
    ASSERT_TRUE(componentCopy && componentCopy->attitudeImplementations());
    // The map is a new object with the same entry, so later edits to the copy do not touch the
    // original.
    EXPECT_NE(componentCopy->attitudeImplementations(), perFacing);
    EXPECT_EQ(componentCopy->attitudeImplementations()->get("SE").asText(), "x");
}

}  // namespace
}  // namespace kalvo
