/*
 * Checks the room's object, part and screen-setting classes through their configuration records,
 * change events, checksum sequences and enumeration values. The helpers at the top build small
 * doors, links, parts and records, and the larger tests are tables whose rows pair a starting
 * state with an expected result. Configuration rows snapshot a subject, listen to its change
 * events, then either read its record or apply one, and compare the events and fields afterwards.
 * Checksum rows compare the raw sequence of fed values, so the order of the fields counts as much
 * as their content. Much of what is pinned down turns on identity: strings and numbers compare by
 * value, while objects count as changed when another instance arrives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RoomBuilders.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/log/Log.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using namespace roomtest;

// Runs buildChecksum on a fresh builder and returns the separate fed values, not one folded
// number. Two results are therefore equal just when the same values were fed in the same order,
// and a failure shows the position that differs.
template <class T>
std::vector<int32_t> steps(const T& value) {
    ChecksumBuilder b;
    value.buildChecksum(b);
    return b.checksumValues;
}

// Subscribes to the named events, runs act, and returns the names in the order they were
// dispatched. An event sent twice appears twice, so the size of the result counts dispatches.
// Whatever happened to the source before the call is not recorded.
template <class T>
std::vector<std::string> noticesOf(T& source, const std::vector<std::string>& names, const std::function<void()>& act) {
    // Declared before subs, so that it is destroyed after the subscriptions whose listeners write
    // into it by reference.
    std::vector<std::string> seen;
    std::vector<Subscription> subs;
    for (const auto& n : names)
        subs.push_back(source.addEventListener(Text(n), [&seen, n](Event&) { seen.push_back(n); }));
    act();
    return seen;
}

// Every change event of the object and part kinds: a round trip must dispatch exactly the row's.
const std::vector<std::string> kindEvents = {
    "uidChanged",       "maxWidthChanged",           "maxHeightChanged",
    "configChanged",    "resourceChanged",           "offsetChanged",
    "transformChanged", "constraintMaxWidthChanged", "constraintMaxHeightChanged",
    "maskChanged",      "underlayChanged",           "userImageChanged"};

// A door with generic fields, an empty child list and the given target. Each call builds a new
// properties object, so two doors from here differ by identity there even when their other values
// match.
std::shared_ptr<World2LinkObject> door(const char* destroom) {
    auto d = std::make_shared<World2LinkObject>();
    d->setUid(Text("d1"));
    d->setType(Text("DoorObject"));
    d->setDestroom(Text(destroom));
    d->setProperties(makeObject());
    d->setChildren(listOf(std::vector<std::shared_ptr<World2Part>>{}));
    return d;
}

// A link with both of its own fields filled and no uid. The checksum row for web links rebuilds
// the generic half from type, properties and children alone, so a uid set here would have to be
// copied there as well.
std::shared_ptr<World2HttpLinkObject> webLink() {
    auto l = std::make_shared<World2HttpLinkObject>();
    l->setType(Text("HttpLinkObject"));
    l->setClickTag(Text("https://a.example/"));
    l->setTarget(Text("_blank"));
    l->setProperties(makeObject());
    l->setChildren(listOf(std::vector<std::shared_ptr<World2Part>>{}));
    return l;
}

// A record with type and a new properties object; the other fields keep their defaults. Because
// the properties object is new, a test can tell by identity whether applying the record replaced
// the subject's own.
template <class Record>
std::shared_ptr<Record> objectRecord(const char* type) {
    auto r = std::make_shared<Record>();
    r->setType(Text(type));
    r->setProperties(makeObject());
    return r;
}

// Serves advertising and toolbox parts alike, since both have these setters. maxHeight is left
// unset on purpose: it stays NaN, and rows below rely on that to tell a height that was never
// given from one that was set.
template <class Part>
std::shared_ptr<Part> adLike() {
    auto ad = std::make_shared<Part>();
    ad->setMaxWidth(200);
    ad->setAdConfig(makeObject());
    return ad;
}

// A maxWidth or maxHeight of 0 or NaN stands for no value given, and so does a missing config;
// applying such a record leaves the part's field alone.
template <class Record>
std::shared_ptr<Record> adRecord(double maxWidth, double maxHeight, std::shared_ptr<Object> config = nullptr) {
    auto r = std::make_shared<Record>();
    r->setMaxWidth(maxWidth);
    r->setMaxHeight(maxHeight);
    r->setAdConfig(std::move(config));
    return r;
}

// A reference with content: an empty map feeds the checksum's null marker like none does.
std::shared_ptr<Object> picture(const char* uri) {
    auto ref = makeObject();
    ref->set(Text("uri"), Value(Text(uri)));
    return ref;
}

// Resource, mask and user image are new objects on each call, so two image parts have equal
// content but no shared instances. maxHeight and the underlay stay unset.
std::shared_ptr<World2ConstraintPart> imagePart() {
    auto image = std::make_shared<World2ConstraintPart>();
    image->setResource(picture("resource:/frame.png"));
    image->setMaxWidth(300);
    image->setMask(listOf(std::vector<std::shared_ptr<P2D>>{point(0, 0)}));
    image->setUserImage(picture("resource:/user.png"));
    return image;
}

// The same class with the same field values (objects shared): what a row compares against.
std::shared_ptr<Object> snapshotOf(const Object& o) {
    auto copy = o.classInfo().create();
    // Copies through the class's property table, skipping properties that cannot be both read and
    // written. The copy is shallow: replacing an object on the subject shows up against the
    // snapshot, but a change inside a shared object shows in both and goes unnoticed.
    for (const PropertyInfo* p : o.classInfo().allProperties())
        if (p->readable() && p->writable()) p->setter(*copy, p->getter(o));
    return copy;
}

// Unchanged: the same value, objects by identity; NaN stays NaN.
bool unchanged(const Value& a, const Value& b) {
    // NaN is unequal to itself, so a field that was NaN before and after would otherwise be
    // reported as changed. If just one side is NaN, the result is false.
    if (a.isNumber() && b.isNumber() && std::isnan(a.asNumber())) return std::isnan(b.asNumber());
    return strictEquals(a, b);
}

// Reads a field by its name in the property table, so one row can look at subjects of different
// classes. The name must exist there, because the lookup result is used without a check.
Text textOf(const Object& o, std::string_view field) {
    return o.classInfo().findProperty(field)->getter(o).asText();
}
Value valueOf(const Object& o, std::string_view field) {
    return o.classInfo().findProperty(field)->getter(o);
}

// Each row either reads a record with getConfig or applies one with applyConfig, then compares the
// subject with a snapshot taken beforehand. The two directions share one loop, which chooses
// between them by whether the row has a record function.
TEST(RoomObjectKinds, ConfigRoundTrips) {
    Runtime runtime;
    std::vector<std::string> traced;
    // Listens to the log for the whole table, so the last check can demand that no row wrote a
    // trace line.
    auto traces = Log::instance().onTrace([&](const Text& line) { traced.push_back(line.str()); });

    // The subject before and after; the record produced by getConfig (rows without a record).
    using Check = std::function<void(const Object& before, const Object& after, const Object* produced)>;
    // The flag weak goes to applyConfig unchanged. A row with fails set expects an Error, and its
    // check still runs, which is how the table shows what a refused record had already changed.
    // The events list is exact in order and number, but covers just the names in kindEvents.
    struct Row {
        std::string_view name;
        std::function<std::shared_ptr<Object>()> subject;
        std::function<std::shared_ptr<Object>()> record;  // none: the row checks getConfig()
        bool weak;
        bool fails;
        std::vector<std::string> events;
        Check check;
    };
    const auto same = [](std::initializer_list<std::string_view> fields) {
        return [fields](const Object& before, const Object& after, const Object*) {
            for (auto f : fields) EXPECT_TRUE(unchanged(valueOf(before, f), valueOf(after, f))) << f;
        };
    };
    const std::vector<Row> rows = {
        {"a door record with destroom \"\" keeps the target",
         [] { return door("1-5-0"); },
         [] { return objectRecord<World2LinkObjectCfg>(""); },
         false,
         false,
         {},
         [](const Object&, const Object& after, const Object*) { EXPECT_EQ(textOf(after, "destroom"), "1-5-0"); }},
        {"a door record without destroom keeps the target",
         [] { return door("1-5-0"); },
         [] { return std::make_shared<World2LinkObjectCfg>(); },
         true,
         false,
         {},
         [](const Object&, const Object& after, const Object*) { EXPECT_EQ(textOf(after, "destroom"), "1-5-0"); }},
        {"without the weak flag destroom changes, type and properties stay",
         [] { return door("1-5-0"); },
         [] {
             // The record differs from the door in type, properties and target at once. Without
             // the weak flag just the target may follow, so the check compares type and properties
             // with the snapshot.
             auto r = objectRecord<World2LinkObjectCfg>("Other");
             r->setDestroom(Text("%{rooms.lobby}"));
             return r;
         },
         false,
         false,
         {},
         [&](const Object& before, const Object& after, const Object* p) {
             // The placeholder text is stored as it came; applying a record does not resolve it.
             EXPECT_EQ(textOf(after, "destroom"), "%{rooms.lobby}");
             same({"type", "properties"})(before, after, p);
         }},
        {"with the weak flag type and properties change too",
         [] { return door("1-5-0"); },
         [] { return objectRecord<World2LinkObjectCfg>("Other"); },
         true,
         false,
         {},
         [](const Object& before, const Object& after, const Object*) {
             EXPECT_EQ(textOf(after, "type"), "Other");
             // The record brought a new properties object, so a different identity from the
             // snapshot's proves that the door now has another one. The row before keeps the same
             // two fields with the flag off.
             EXPECT_FALSE(strictEquals(valueOf(before, "properties"), valueOf(after, "properties")));
         }},
        {"a web-link record with clickTag set and target none changes clickTag only",
         [] { return webLink(); },
         [] {
             // One of the two link fields is given. Each is judged by itself, so the missing
             // target must not clear the existing one while clickTag is replaced.
             auto r = std::make_shared<World2HttpLinkObjectCfg>();
             r->setClickTag(Text("https://b.example/"));
             return r;
         },
         false,
         false,
         {},
         [](const Object&, const Object& after, const Object*) {
             EXPECT_EQ(textOf(after, "clickTag"), "https://b.example/");
             EXPECT_EQ(textOf(after, "target"), "_blank");
         }},
        {"without the weak flag clickTag and target change, type and properties stay",
         [] { return webLink(); },
         [] {
             auto r = objectRecord<World2HttpLinkObjectCfg>("Other");
             r->setClickTag(Text("javascript:alert(1)"));  // the owner's data: kept as it came, never opened here
             r->setTarget(Text("win(width=300)"));
             return r;
         },
         false,
         false,
         {},
         [&](const Object& before, const Object& after, const Object* p) {
             EXPECT_EQ(textOf(after, "clickTag"), "javascript:alert(1)");
             EXPECT_EQ(textOf(after, "target"), "win(width=300)");
             same({"type", "properties"})(before, after, p);
         }},
        {"a plain object record fails a door after the generic fields",
         [] { return door("1-5-0"); },
         [] {
             // The generic fields are written before the record's class is refused, and nothing is
             // rolled back: uid goes from d1 to d2 with its event, then the Error is thrown and
             // destroom is still 1-5-0. Callers that catch the Error hold a partly updated door.
             auto r = std::make_shared<World2ObjectCfg>();
             r->setUid(Text("d2"));
             return r;
         },
         false,
         true,
         {"uidChanged"},
         [](const Object&, const Object& after, const Object*) {
             EXPECT_EQ(textOf(after, "uid"), "d2");
             EXPECT_EQ(textOf(after, "destroom"), "1-5-0");
         }},
        {"a user door's record is a user door record with destroom and the generic fields",
         [] {
             auto u = std::make_shared<World2UserLinkObject>();
             u->setUid(Text("u1"));
             u->setType(Text("UserDoorObject"));
             u->setTooltip(Text("tip"));
             u->setDestroom(Text("1-7-0"));
             u->setProperties(makeObject());
             // One child is enough to show that getConfig descends: the part in the list must come
             // back as a part record, not as the part itself.
             u->setChildren(listOf(std::vector<std::shared_ptr<Object>>{std::make_shared<World2Part>()}));
             return u;
         },
         nullptr,
         false,
         false,
         {},
         [](const Object&, const Object& after, const Object* produced) {
             ASSERT_TRUE(produced);
             // Comparing the addresses of the class descriptions demands the exact class; a record
             // of a base class would not pass.
             EXPECT_EQ(&produced->classInfo(), &World2UserLinkObjectCfg::classInfoStatic());
             for (auto f : {"destroom", "uid", "type", "tooltip"})
                 EXPECT_EQ(textOf(*produced, f), textOf(after, f)) << f;
             // The record refers to the subject's own properties object and does not copy it, so a
             // later change inside that object is seen through both.
             EXPECT_TRUE(strictEquals(valueOf(*produced, "properties"), valueOf(after, "properties")));
             auto children = valueOf(*produced, "children").as<ArrayCollection>();
             ASSERT_TRUE(children && children->length() == 1);
             EXPECT_TRUE(children->getItemAt(0).as<World2PartCfg>());
         }},
        {"a seat's record is a plain object record",
         [] {
             auto seat = std::make_shared<World2SeatObject>();
             seat->setChildren(listOf(std::vector<std::shared_ptr<World2Part>>{}));
             return seat;
         },
         nullptr,
         false,
         false,
         {},
         [](const Object&, const Object&, const Object* produced) {
             // The subject is a seat, yet the record is exactly the generic object record, which
             // means that the sitter and the occupied flag are not part of a seat's configuration.
             EXPECT_EQ(&produced->classInfo(), &World2ObjectCfg::classInfoStatic());
         }},
        {"an advertising record with maxWidth 0 leaves it",
         [] { return adLike<World2AdPart>(); },
         [] { return adRecord<World2AdPartCfg>(0, 0); },
         false,
         false,
         {},
         same({"maxWidth", "maxHeight", "adConfig"})},
        {"an advertising record with maxWidth NaN and adConfig none leaves both",
         [] { return adLike<World2AdPart>(); },
         [] { return adRecord<World2AdPartCfg>(std::nan(""), std::nan("")); },
         true,
         false,
         {},
         same({"maxWidth", "maxHeight", "adConfig"})},
        {"maxHeight 240 on a part whose maxHeight is NaN sets it with one maxHeightChanged",
         [] { return adLike<World2AdPart>(); },
         [] { return adRecord<World2AdPartCfg>(0, 240); },
         false,
         false,
         {"maxHeightChanged"},
         [&](const Object& before, const Object& after, const Object* p) {
             // The record holds width 0 and height 240. The zero is skipped, so the width stays
             // 200 and sends no event; the height goes from NaN to 240 and sends one.
             EXPECT_EQ(valueOf(after, "maxHeight").asNumber(), 240);
             same({"maxWidth", "adConfig"})(before, after, p);
         }},
        {"a toolbox record sets each set value, the configuration by identity",
         [] { return adLike<World2ToolboxPart>(); },
         [] { return adRecord<World2ToolboxPartCfg>(320, 0, makeObject()); },
         false,
         false,
         {"configChanged", "maxWidthChanged"},
         [](const Object&, const Object& after, const Object*) {
             // The width goes from 200 to 320. The record's height is 0 and is skipped, so the
             // part's height is still NaN. The new configuration shows as configChanged, which
             // must come before maxWidthChanged.
             EXPECT_EQ(valueOf(after, "maxWidth").asNumber(), 320);
             EXPECT_TRUE(std::isnan(valueOf(after, "maxHeight").asNumber()));
         }},
        {"an advertising record fails a toolbox part before any change",
         [] { return adLike<World2ToolboxPart>(); },
         [] { return adRecord<World2AdPartCfg>(999, 999, makeObject()); },
         false,
         true,
         {},
         same({"maxWidth", "maxHeight", "adConfig"})},
        {"a toolbox record fails an advertising part before any change",
         [] { return adLike<World2AdPart>(); },
         [] { return adRecord<World2ToolboxPartCfg>(999, 999, makeObject()); },
         false,
         true,
         {},
         same({"maxWidth", "maxHeight", "adConfig"})},
        {"an image part's record carries only resource",
         [] { return imagePart(); },
         nullptr,
         false,
         false,
         {},
         [](const Object&, const Object& after, const Object* produced) {
             ASSERT_TRUE(produced);
             EXPECT_EQ(&produced->classInfo(), &World2ConstraintPartCfg::classInfoStatic());
             // The part has a width, a mask and a user image too, but the record class has a
             // single property, so those three never travel with the configuration.
             ASSERT_EQ(produced->classInfo().allProperties().size(), 1u);
             EXPECT_TRUE(strictEquals(valueOf(*produced, "resource"), valueOf(after, "resource")));
         }},
        {"an image record with resource none leaves the part's",
         [] { return imagePart(); },
         [] { return std::make_shared<World2ConstraintPartCfg>(); },
         false,
         false,
         {},
         same({"resource"})},
        {"an image record with a resource sets it",
         [] { return imagePart(); },
         [] {
             // The new resource is an empty object, which still counts as a value and replaces the
             // old one. Just a resource of none means leave it.
             auto r = std::make_shared<World2ConstraintPartCfg>();
             r->setResource(makeObject());
             return r;
         },
         false,
         false,
         {"resourceChanged"},
         same({"maxWidth", "mask", "userImage"})},
        {"an advertising record fails an image part before any change",
         [] { return imagePart(); },
         [] {
             // The sizes of 999 are there to be noticed: had the width been copied before the
             // class of the record was checked, it would differ from the snapshot's 300.
             auto r = adRecord<World2AdPartCfg>(999, 999);
             return r;
         },
         false,
         true,
         {},
         same({"resource", "maxWidth", "maxHeight"})},
        {"a seat part's record is empty",
         [] {
             auto seat = std::make_shared<World2AvatarContainerPart>();
             // A value other than the default makes the point of the row: the viewpoint is set on
             // the part and the record still has no property to carry it.
             seat->setSitViewpoint(3);
             return seat;
         },
         nullptr,
         false,
         false,
         {},
         [](const Object&, const Object&, const Object* produced) {
             ASSERT_TRUE(produced);
             EXPECT_EQ(&produced->classInfo(), &World2AvatarContainerPartCfg::classInfoStatic());
             EXPECT_TRUE(produced->classInfo().allProperties().empty());
         }},
        {"a sleep part's record is empty",
         [] { return std::make_shared<World2AvatarSleepContainerPart>(); },
         nullptr,
         false,
         false,
         {},
         [](const Object&, const Object&, const Object* produced) {
             ASSERT_TRUE(produced);
             EXPECT_EQ(&produced->classInfo(), &World2AvatarSleepContainerPartCfg::classInfoStatic());
             EXPECT_TRUE(produced->classInfo().allProperties().empty());
         }},
        {"any record applied to a seat part changes nothing",
         [] {
             // Unlike the advertising, toolbox and image parts, a seat part does not refuse a
             // record of another class. It takes the call without an Error and without a change,
             // even with the weak flag on.
             auto seat = std::make_shared<World2AvatarContainerPart>();
             seat->setSitViewpoint(3);
             return seat;
         },
         [] { return adRecord<World2AdPartCfg>(999, 999, makeObject()); },
         true,
         false,
         {},
         same({"sitViewpoint", "resource", "offset"})},
    };

    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        auto subject = row.subject();
        // Taken after the subject is complete and before anything is applied. It has to come
        // before the call below, or the before and after of the check would be the same state.
        auto before = snapshotOf(*subject);
        // A cast to a reference throws when the class lacks the interface, so a subject that
        // cannot be configured or listened to fails here and not further down.
        auto& split = dynamic_cast<IConfigSeperator&>(*subject);
        auto& source = dynamic_cast<WireEventSource&>(*subject);
        std::vector<std::string> seen;
        std::vector<Subscription> subs;
        // The listeners are added after the subject was built, so the setters used while building
        // it leave no entries in seen.
        for (const auto& n : kindEvents)
            subs.push_back(source.addEventListener(Text(n), [&seen, n](Event&) { seen.push_back(n); }));
        std::shared_ptr<Object> produced;
        if (!row.record)
            produced = split.getConfig();
        else if (row.fails)
            EXPECT_THROW(split.applyConfig(row.record(), row.weak), Error);
        else
            split.applyConfig(row.record(), row.weak);
        EXPECT_EQ(seen, row.events);
        row.check(*before, *subject, produced.get());
    }
    // Refused records in this table reach the caller as an Error. None of them may be turned into
    // a trace line, which is what an object's loop over its children does in the next test.
    EXPECT_TRUE(traced.empty());
}

// Children and child records are matched by position. Parts 0 to 2 get a record of the wrong
// class, part 3 is a seat part that ignores what it gets, and part 4 gets a fitting one. The loop
// must survive three refusals and still reach the last part.
TEST(RoomObjectKinds, AnObjectsLoopTracesAPartThatRefusesItsRecordAndAppliesTheNext) {
    Runtime runtime;
    std::vector<std::string> lines;
    auto traces = Log::instance().onTrace([&](const Text& line) { lines.push_back(line.str()); });

    auto image = imagePart();
    auto ad = adLike<World2AdPart>();
    auto toolbox = adLike<World2ToolboxPart>();
    auto seatPart = std::make_shared<World2AvatarContainerPart>();
    auto lastImage = imagePart();
    World2Object o;
    o.setChildren(listOf(std::vector<std::shared_ptr<Object>>{image, ad, toolbox, seatPart, lastImage}));
    auto fix = std::make_shared<World2ConstraintPartCfg>();
    fix->setResource(makeObject());
    auto record = std::make_shared<World2ObjectCfg>();
    record->setChildren(listOf(std::vector<std::shared_ptr<Object>>{
        adRecord<World2ToolboxPartCfg>(999, 999), std::make_shared<World2ConstraintPartCfg>(),
        adRecord<World2AdPartCfg>(999, 999), adRecord<World2AdPartCfg>(999, 999), fix}));
    // Kept before the apply; the comparison afterwards is by pointer, so an equal but different
    // resource would fail.
    const auto imageResource = image->resource();
    o.applyConfig(record);

    EXPECT_EQ(image->resource(), imageResource);
    EXPECT_EQ(ad->maxWidth(), 200);
    EXPECT_EQ(toolbox->maxWidth(), 200);
    EXPECT_TRUE(std::isnan(toolbox->maxHeight()));
    // The last record took effect, which proves that the earlier refusals did not end the loop.
    EXPECT_EQ(lastImage->resource(), fix->resource());
    // Five pairs, three lines: the seat part accepted its record silently and the last pair
    // matched.
    ASSERT_EQ(lines.size(), 3u);
    // A search limited to position 0 tests for a prefix. Each line must begin with the index of
    // the refused child, in order 0, 1, 2; the rest of the line is left open.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].rfind("could not set prop " + std::to_string(i) + " of children ", 0), 0u) << lines[i];
}

TEST(RoomObjectKinds, SettersAnnounceOnlyRealChanges) {
    World2SeatObject seat;
    auto avatar = std::make_shared<World2Avatar>();
    auto other = std::make_shared<World2Avatar>();
    seat.setSitter(avatar);
    std::vector<bool> storedFirst;
    // Records, at the moment of the event, whether the seat already shows a new sitter. An entry
    // of true means that the value was stored before the event went out, which listeners that read
    // the seat depend on.
    auto sub =
        seat.addEventListener(Text("sitterChanged"), [&](Event&) { storedFirst.push_back(seat.sitter() != avatar); });
    // The same instance again is no change, so the listener stays silent.
    seat.setSitter(avatar);
    EXPECT_TRUE(storedFirst.empty());
    seat.setSitter(other);
    // Clearing the seat is a change like any other and is announced.
    seat.setSitter(nullptr);
    EXPECT_EQ(storedFirst, (std::vector<bool>{true, true}));

    World2ConstraintPart image;
    // maxWidth is already NaN and NaN is unequal to itself, so setting NaN again is announced. A
    // listener must therefore tolerate an event without a visible difference.
    EXPECT_EQ(noticesOf(image, {"constraintMaxWidthChanged"}, [&] { image.setMaxWidth(std::nan("")); }).size(), 1u);
    // The step from NaN to 300 sends one event and the second 300 sends none.
    EXPECT_EQ(noticesOf(image, {"constraintMaxWidthChanged"},
                        [&] {
                            image.setMaxWidth(300);
                            image.setMaxWidth(300);
                        })
                  .size(),
              1u);

    HLOStateIcon icon;
    icon.setId(Text("quiet"));
    EXPECT_EQ(icon.id(), "quiet");
    // Text is compared by content, so a newly built string with the same letters is no change.
    EXPECT_EQ(noticesOf(icon, {"propertyChange"}, [&] { icon.setId(Text("quiet")); }).size(), 0u);
    EXPECT_EQ(noticesOf(icon, {"propertyChange"}, [&] { icon.setId(Text("loud")); }).size(), 1u);
    icon.setOffset(point(1, 2));
    // Objects are compared by identity: a new point with the same coordinates is announced,
    // although nothing moved.
    EXPECT_EQ(noticesOf(icon, {"offsetChanged"}, [&] { icon.setOffset(point(1, 2)); }).size(), 1u);

    ClassRegistry classes;
    registerBuiltinClasses(classes);
    DefaultClassMappings::registerDefaultClassMappings(classes);
    // A trip through the encoder and back gives an enumeration value with the same text that is a
    // different instance from the constant. Setting it over the constant is announced once, so a
    // mode received over the wire can trigger modeChanged without a new mode.
    auto decoded = decodeAmf3(encodeAmf3(Value(VideoScreenMode::PLAYLIST), classes), classes).as<VideoScreenMode>();
    ASSERT_TRUE(decoded);
    VideoScreenConfig screen;
    screen.setMode(VideoScreenMode::PLAYLIST);
    EXPECT_EQ(noticesOf(screen, {"modeChanged"}, [&] { screen.setMode(decoded); }).size(), 1u);
}

TEST(RoomObjectKinds, PropertyChangesGoOnlyToListenersWithTheFieldAndBothValues) {
    HLOStateIcon icon;
    StageViewLayout layout;
    struct Row {
        std::string_view field;
        // A reference, so the three layout rows work on one object. Each sets its own field, and
        // the listener is added after the starting value is stored, so the rows do not disturb
        // each other.
        WireEventSource& source;
        std::function<void(const Value&)> set;
        Value from;
        Value to;
    };
    const std::vector<Row> rows = {
        {"id", icon, [&](const Value& v) { icon.setId(v.asText()); }, Value(Text("help")), Value(Text("reward"))},
        {"x", layout, [&](const Value& v) { layout.setX(v.asInt()); }, Value(1), Value(2)},
        {"y", layout, [&](const Value& v) { layout.setY(v.asInt()); }, Value(1), Value(0)},
        {"z", layout, [&](const Value& v) { layout.setZ(v.asInt()); }, Value(3), Value(1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.field));
        row.set(row.from);  // no listener: stored, nothing sent
        std::vector<std::shared_ptr<PropertyChangeEvent>> seen;
        // The event is passed by reference, so a clone is kept for the checks that run after the
        // dispatch. The cast relies on the clone having the event's own class.
        auto sub = row.source.addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
            seen.push_back(std::static_pointer_cast<PropertyChangeEvent>(e.clone()));
        });
        // This also proves that the earlier call without a listener stored its value: had it been
        // dropped, the field would still hold its old content and this call would send an event.
        row.set(row.from);
        EXPECT_TRUE(seen.empty());
        row.set(row.to);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0]->kind(), "update");
        EXPECT_EQ(seen[0]->property(), row.field);
        EXPECT_TRUE(strictEquals(seen[0]->oldValue(), row.from));
        EXPECT_TRUE(strictEquals(seen[0]->newValue(), row.to));
    }
}

TEST(RoomObjectKinds, ScreenSettingsAnnounceEachNewInstance) {
    VideoScreenConfig screen;
    struct Row {
        std::string_view event;
        std::function<void(std::shared_ptr<Object>)> set;
        std::function<std::shared_ptr<Object>()> make;
    };
    // Each factory returns a new instance on every call, including the mode, which is built with
    // the same text each time. A second instance with equal content must still count as a change.
    const std::vector<Row> rows = {
        {"modeChanged",
         [&](std::shared_ptr<Object> v) { screen.setMode(std::static_pointer_cast<VideoScreenMode>(v)); },
         [] { return std::make_shared<VideoScreenMode>(Text("PLAYLIST")); }},
        {"videoPlaylistChanged",
         [&](std::shared_ptr<Object> v) { screen.setPlaylist(std::static_pointer_cast<VideoPlaylist>(v)); },
         [] { return std::make_shared<VideoPlaylist>(); }},
        {"epgConfigChanged",
         [&](std::shared_ptr<Object> v) { screen.setEpgConfig(std::static_pointer_cast<EPGConfig>(v)); },
         [] { return std::make_shared<EPGConfig>(); }},
        {"allowedVideoTypesChanged",
         [&](std::shared_ptr<Object> v) { screen.setAllowedVideoTypes(std::static_pointer_cast<ArrayCollection>(v)); },
         [] { return std::make_shared<ArrayCollection>(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.event));
        auto first = row.make();
        // Five calls, three events: the first instance is announced, its repetition is not, a
        // second instance is, null is, and the second null is not. The row ends with its field at
        // null, so the shared screen is ready for the next one.
        auto seen = noticesOf(screen, {std::string(row.event)}, [&] {
            row.set(first);
            row.set(first);
            row.set(row.make());
            row.set(nullptr);
            row.set(nullptr);
        });
        EXPECT_EQ(seen.size(), 3u);
    }
    // A guide's refresh period is not a number until one is given.
    EXPECT_TRUE(std::isnan(EPGConfig().refreshPeriod()));
    // A playlist entry's length follows the same rule: NaN until it is given, which keeps an
    // unknown length apart from a length of 0.
    EXPECT_TRUE(std::isnan(VideoPlaylistEntry().length()));
}

TEST(RoomObjectKinds, ChecksumSequences) {
    using Steps = std::function<std::vector<int32_t>()>;
    // Each row's two sequences must be equal (or differ, where the row says so).
    struct Row {
        // Equal rows alone would also pass if a field were left out on both sides. The one row
        // with equal set to false guards against that by showing that a changed viewpoint changes
        // the sequence.
        std::string_view name;
        Steps left;
        Steps right;
        bool equal = true;
    };
    // Turns a feeding function into a sequence supplier with a fresh builder for each call. It is
    // for expectations written out by hand; steps covers objects that have buildChecksum.
    const auto built = [](const std::function<void(ChecksumBuilder&)>& feed) {
        return [feed] {
            ChecksumBuilder b;
            feed(b);
            return b.checksumValues;
        };
    };
    // What a part feeds after its own fields when none of the part fields is set.
    const auto unsetPartFields = [](ChecksumBuilder& b) {
        b.appendNull().appendNull().appendNull().addBoolean(false).appendNull();
    };
    // Varies just the viewpoint, so the two rows that use it can place the field in the sequence
    // and show that it counts.
    const auto seatPart = [](uint32_t sitViewpoint) {
        World2AvatarContainerPart p;
        p.setSitViewpoint(sitViewpoint);
        return steps(p);
    };
    const std::vector<Row> rows = {
        {"a seat with a sitter equals one without", [] { return steps(World2SeatObject()); },
         [] {
             // Sitter and occupied flag are left out of the checksum, so people sitting down or
             // standing up do not alter an object's sequence.
             World2SeatObject taken;
             taken.setSitter(std::make_shared<World2Avatar>());
             taken.setOccupied(true);
             return steps(taken);
         }},
        {"a door feeds the generic object first, then destroom", [] { return steps(*door("1-5-0")); },
         [] {
             // Rebuilds the generic half of a door as a plain object and appends the target by
             // hand. A string adds one value, its UTF-16 hash, so the door's sequence is the
             // object's sequence plus one.
             auto generic = door("1-5-0");
             World2Object o;
             o.setUid(generic->uid());
             o.setType(generic->type());
             o.setProperties(generic->properties());
             o.setChildren(generic->children());
             auto s = steps(o);
             s.push_back(Text("1-5-0").hashUtf16());
             return s;
         }},
        {"a door without a target feeds the null marker last", [] { return steps(World2LinkObject()); },
         built([](ChecksumBuilder& b) {
             // A missing target still takes its place in the sequence as a null marker instead of
             // shortening it.
             World2Object().buildChecksum(b);
             b.appendNull();
         })},
        {"a user door feeds what a door feeds",
         [] {
             World2UserLinkObject u;
             u.setDestroom(Text("1-7-0"));
             return steps(u);
         },
         [] {
             // The class itself is not fed, so a user door and a door with equal fields cannot be
             // told apart by their sequences.
             World2LinkObject d;
             d.setDestroom(Text("1-7-0"));
             return steps(d);
         }},
        {"a web link feeds the generic object, clickTag, then target", [] { return steps(*webLink()); },
         built([](ChecksumBuilder& b) {
             auto l = webLink();
             World2Object o;
             o.setType(l->type());
             o.setProperties(l->properties());
             o.setChildren(l->children());
             o.buildChecksum(b);
             // clickTag and then target, after everything generic. Swapping the two would give a
             // different sequence with the same values.
             b.addString(Text("https://a.example/")).addString(Text("_blank"));
         })},
        {"a door record feeds the object record's fields first, then destroom",
         [] {
             // Records are fed through addChecksum, so the builder is handled here and not by
             // steps, which calls buildChecksum.
             World2LinkObjectCfg r;
             r.setUid(Text("d1"));
             r.setDestroom(Text("1-5-0"));
             ChecksumBuilder b;
             r.addChecksum(b);
             return b.checksumValues;
         },
         built([](ChecksumBuilder& b) {
             World2ObjectCfg r;
             r.setUid(Text("d1"));
             r.addChecksum(b);
             b.addString(Text("1-5-0"));
         })},
        {"image parts differing only in userImage and underlay are equal", [] { return steps(*imagePart()); },
         [] {
             auto other = imagePart();
             // The user image and the underlay are changed to objects with content, so that a feed
             // of either would show. The sequences stay equal, so these two pictures are not
             // covered by the checksum.
             other->setUserImage(picture("resource:/other.png"));
             other->setUnderlayResource(picture("resource:/underlay.png"));
             return steps(*other);
         }},
        {"an image part feeds maxWidth, maxHeight, mask, then the part fields",
         [] {
             World2ConstraintPart p;
             p.setMaxWidth(300);
             return steps(p);
         },
         built([&](ChecksumBuilder& b) {
             // The width is 300, the height that was never given goes in as NaN, and the missing
             // mask gives the null marker. The fields of the base part follow, the reverse of
             // doors and links, where the generic fields come first.
             b.addNumber(300).addNumber(std::nan("")).appendNull();
             unsetPartFields(b);
         })},
        {"a toolbox part equals an advertising part with equal fields",
         [] {
             World2AdPart ad;
             ad.setMaxWidth(300);
             ad.setInheritHitArea(true);
             return steps(ad);
         },
         [] {
             World2ToolboxPart toolbox;
             toolbox.setMaxWidth(300);
             toolbox.setInheritHitArea(true);
             return steps(toolbox);
         }},
        {"an advertising part feeds its own fields first",
         [] {
             World2AdPart ad;
             ad.setMaxWidth(300);
             return steps(ad);
         },
         built([&](ChecksumBuilder& b) {
             // Four values of the part's own, with the width second and the height third, then the
             // five of the base part.
             b.appendNull().addNumber(300).addNumber(std::nan("")).addBoolean(false);
             unsetPartFields(b);
         })},
        {"a seat part feeds its own five fields, then the part fields", [&] { return seatPart(3); },
         built([&](ChecksumBuilder& b) {
             // The viewpoint is the fourth of the seat part's own five values, here 3. The other
             // four are unset and give null markers or 0.
             b.appendNull().addNumber(0).appendNull().addNumber(3).appendNull();
             unsetPartFields(b);
         })},
        {"seat parts differing only in sitViewpoint differ", [&] { return seatPart(3); }, [&] { return seatPart(4); },
         false},
        {"a sleep part feeds sleepPosition, sleepViewpoint, then the part fields",
         [] { return steps(World2AvatarSleepContainerPart()); }, built([&](ChecksumBuilder& b) {
             b.appendNull().addNumber(0);
             unsetPartFields(b);
         })},
        {"an update declaration feeds what an add declaration with equal fields feeds",
         [] {
             // Path, line item and value are set alike on both declarations. Their sequences
             // match, so the checksum does not tell an update from an add.
             UpdatePropertyDeclaration u;
             u.setPath(Text("children.c1"));
             u.setLineItemId(7);
             u.setValue(Value(3));
             return steps(u);
         },
         [] {
             AddPropertyDeclaration a;
             a.setPath(Text("children.c1"));
             a.setLineItemId(7);
             a.setValue(Value(3));
             return steps(a);
         }},
        {"an update declaration without a value feeds the null marker last",
         [] { return steps(UpdatePropertyDeclaration()); }, built([](ChecksumBuilder& b) {
             b.appendNull().appendNull().appendNull().addNumber(0).appendNull().appendNull();
         })},
        {"a remove declaration with lineItemId 0 feeds \"0\" last", [] { return steps(RemovePropertyDeclaration()); },
         built([](ChecksumBuilder& b) { b.appendNull().appendNull().appendNull().addString(Text("0")); })},
        {"a room state with both lists none feeds two null markers", [] { return steps(RoomState()); },
         built([](ChecksumBuilder& b) { b.appendNull().appendNull(); })},
        {"a room state with both lists empty feeds two null markers",
         [] {
             // Empty lists and missing lists give the same two markers, so the sequence cannot be
             // used to tell them apart.
             RoomState empty;
             empty.setPropertyStates(std::make_shared<ArrayCollection>());
             empty.setPlayers(std::make_shared<ArrayCollection>());
             return steps(empty);
         },
         built([](ChecksumBuilder& b) { b.appendNull().appendNull(); })},
        {"a layout 2, 0, 0 feeds 2, 0, 0",
         [] {
             StageViewLayout l;
             l.setX(2);
             return steps(l);
         },
         built([](ChecksumBuilder& b) { b.addNumber(2).addNumber(0).addNumber(0); })},
        {"a next-level room without name and sku feeds two null markers first",
         [] {
             NextLevelRoomDescription n;
             // The missing name and sku keep their places, so the level is the third value and not
             // the first.
             n.setAchievedLevelAt(12);
             return steps(n);
         },
         built([](ChecksumBuilder& b) { b.appendNull().appendNull().addNumber(12); })},
        {"a state icon feeds id, resource, offset",
         [] {
             HLOStateIcon icon;
             icon.setId(Text("help"));
             icon.setOffset(point(1, 2));
             return steps(icon);
         },
         built([](ChecksumBuilder& b) {
             // The resource is missing and leaves a null marker between id and offset. The offset
             // feeds its own values into the same builder, so it adds no wrapper of its own.
             b.addString(Text("help")).appendNull();
             point(1, 2)->buildChecksum(b);
         })},
        {"a screen feeds its mode's text and the null marker for no allowed types",
         [] {
             VideoScreenConfig c;
             c.setScreenId(Text("s1"));
             // The mode goes in as its text, so a decoded copy of the constant gives the same
             // sequence as the constant itself.
             c.setMode(VideoScreenMode::PLAYLIST);
             return steps(c);
         },
         built([](ChecksumBuilder& b) {
             // The three null markers stand for the settings that were not given; they keep their
             // places after screen id and mode.
             b.addString(Text("s1")).addString(Text("PLAYLIST")).appendNull().appendNull().appendNull();
         })},
        {"an empty list of allowed types feeds the null marker too",
         [] {
             VideoScreenConfig c;
             c.setAllowedVideoTypes(std::make_shared<ArrayCollection>());
             return steps(c);
         },
         [] { return steps(VideoScreenConfig()); }},
        {"a guide without a refresh period feeds its address, then NaN as \"0\"",
         [] {
             EPGConfig g;
             g.setUrl(Text("https://guide.example/"));
             return steps(g);
         },
         built([](ChecksumBuilder& b) { b.addString(Text("https://guide.example/")).addString(Text("0")); })},
    };
    // Both sides are built anew inside the loop, and vectors compare by length and position, so a
    // missing, extra or swapped value fails the row.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        if (row.equal)
            EXPECT_EQ(row.left(), row.right());
        else
            EXPECT_NE(row.left(), row.right());
    }
}

// Instances of an enumeration value are not unique, because decoding creates new ones. Code that
// compares pointers with the constants can miss a match; equals compares class and text.
TEST(RoomObjectKinds, EnumerationValuesCompareByTypeAndText) {
    ClassRegistry classes;
    registerBuiltinClasses(classes);
    DefaultClassMappings::registerDefaultClassMappings(classes);
    auto coins = decodeAmf3(encodeAmf3(Value(HLONeedItemType::COINS), classes), classes).as<HLONeedItemType>();
    ASSERT_TRUE(coins);
    // Compares the pointers: the decoded value is a second instance, and the next check shows that
    // it still equals the constant.
    EXPECT_NE(coins, HLONeedItemType::COINS);
    EXPECT_TRUE(coins->equals(Value(HLONeedItemType::COINS)));
    EXPECT_EQ(coins->val(), "COINS");
    EXPECT_FALSE(VideoType::YOUTUBE->equals(Value(std::static_pointer_cast<Object>(VideoScreenMode::MANUAL))));
    // The text matches and the class does not, which is enough to make them unequal.
    EXPECT_FALSE(VideoType::YOUTUBE->equals(Value(std::make_shared<VideoScreenMode>(Text("YOUTUBE")))));
    EXPECT_TRUE(VideoType::YOUTUBE->equals(Value(std::make_shared<VideoType>(Text("YOUTUBE")))));
    // Two enumerations each have a COINS value. The equal text must not let an item type pass for
    // a currency.
    EXPECT_FALSE(HLONeedItemType::COINS->equals(Value(std::static_pointer_cast<Object>(ProductCurrency::COINS))));
}

}  // namespace
}  // namespace kalvo
