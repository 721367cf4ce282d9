#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RoomBuilders.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/log/Log.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using namespace roomtest;

template <class T>
std::vector<int32_t> steps(const T& value) {
    ChecksumBuilder b;
    value.buildChecksum(b);
    return b.checksumValues;
}

template <class T>
std::vector<std::string> noticesOf(T& source, const std::vector<std::string>& names, const std::function<void()>& act) {
    std::vector<std::string> seen;
    std::vector<Subscription> subs;
    for (const auto& n : names)
        subs.push_back(source.addEventListener(Text(n), [&seen, n](Event&) { seen.push_back(n); }));
    act();
    return seen;
}

TEST(RoomObjectKinds, ObjectRecordsKeepPlacementValuesAndLeaveTheRest) {
    auto door = std::make_shared<World2LinkObject>();
    door->setDestroom(Text("1-5-0"));
    door->setType(Text("DoorObject"));
    auto blank = std::make_shared<World2LinkObjectCfg>();
    blank->setDestroom(Text(""));
    door->applyConfig(blank);
    EXPECT_EQ(door->destroom(), "1-5-0");

    // Without the weak flag the kind's fields still change; type and properties stay.
    auto own = makeObject();
    door->setProperties(own);
    auto record = std::make_shared<World2LinkObjectCfg>();
    record->setDestroom(Text("%{rooms.lobby}"));
    record->setType(Text("Other"));
    record->setProperties(makeObject());
    door->applyConfig(record, false);
    EXPECT_EQ(door->destroom(), "%{rooms.lobby}");
    EXPECT_EQ(door->type(), "DoorObject");
    EXPECT_EQ(door->properties(), own);

    World2HttpLinkObject link;
    link.setClickTag(Text("https://a.example/"));
    link.setTarget(Text("_blank"));
    auto linkRecord = std::make_shared<World2HttpLinkObjectCfg>();
    linkRecord->setClickTag(Text("https://b.example/"));
    link.applyConfig(linkRecord);
    EXPECT_EQ(link.clickTag(), "https://b.example/");
    EXPECT_EQ(link.target(), "_blank");
    linkRecord->setTarget(Text("win(width=300)"));
    link.applyConfig(linkRecord);
    EXPECT_EQ(link.target(), "win(width=300)");

    World2UserLinkObject userDoor;
    userDoor.setUid(Text("u1"));
    userDoor.setTooltip(Text("tip"));
    userDoor.setDestroom(Text("1-7-0"));
    userDoor.setChildren(listOf(std::vector<std::shared_ptr<World2Part>>{}));
    auto userRecord = std::dynamic_pointer_cast<World2UserLinkObjectCfg>(userDoor.getConfig());
    ASSERT_TRUE(userRecord);
    EXPECT_EQ(userRecord->destroom(), "1-7-0");
    EXPECT_EQ(userRecord->uid(), "u1");
    EXPECT_EQ(userRecord->tooltip(), "tip");

    // A seat writes a plain object record; a door refuses one.
    World2SeatObject seat;
    seat.setChildren(listOf(std::vector<std::shared_ptr<World2Part>>{}));
    auto seatRecord = seat.getConfig();
    EXPECT_EQ(&seatRecord->classInfo(), &World2ObjectCfg::classInfoStatic());
    EXPECT_THROW(door->applyConfig(seatRecord), Error);
}

TEST(RoomObjectKinds, PartRecordsTakeOnlySetValuesAndAWrongKindFailsFirst) {
    Runtime runtime;
    std::vector<std::string> lines;
    auto traces = Log::instance().onTrace([&](const Text& line) { lines.push_back(line.str()); });

    auto ad = std::make_shared<World2AdPart>();
    ad->setMaxWidth(200);
    const auto config = makeObject();
    ad->setAdConfig(config);
    auto adRecord = std::make_shared<World2AdPartCfg>();
    adRecord->setMaxHeight(240);
    for (double width : {0.0, std::nan("")}) {
        adRecord->setMaxWidth(width);
        auto seen = noticesOf(*ad, {"maxWidthChanged", "maxHeightChanged", "configChanged"},
                              [&] { ad->applyConfig(adRecord); });
        EXPECT_EQ(ad->maxWidth(), 200);
        EXPECT_EQ(ad->maxHeight(), 240);
        EXPECT_EQ(ad->adConfig(), config);
        EXPECT_EQ(seen, std::isnan(width) ? std::vector<std::string>{} : std::vector<std::string>{"maxHeightChanged"});
    }

    auto image = std::make_shared<World2ConstraintPart>();
    const auto picture = makeObject();
    image->setResource(picture);
    image->setMaxWidth(300);
    auto imageRecord = std::dynamic_pointer_cast<World2ConstraintPartCfg>(image->getConfig());
    ASSERT_TRUE(imageRecord);
    EXPECT_EQ(imageRecord->resource(), picture);
    EXPECT_TRUE(std::dynamic_pointer_cast<World2AvatarContainerPartCfg>(World2AvatarContainerPart().getConfig()));

    // The wrong kind fails an image, advertising or toolbox part before any change; the object's
    // loop traces it and goes on with the next part.
    auto toolbox = std::make_shared<World2ToolboxPart>();
    auto seatPart = std::make_shared<World2AvatarContainerPart>();
    World2Object o;
    o.setChildren(listOf(std::vector<std::shared_ptr<Object>>{image, ad, toolbox, seatPart, image}));
    auto wrong = std::make_shared<World2AdPartCfg>();
    wrong->setMaxWidth(999);
    auto fixRecord = std::make_shared<World2ConstraintPartCfg>();
    fixRecord->setResource(makeObject());
    auto record = std::make_shared<World2ObjectCfg>();
    record->setChildren(listOf(std::vector<std::shared_ptr<Object>>{std::make_shared<World2ToolboxPartCfg>(),
                                                                    std::make_shared<World2ConstraintPartCfg>(), wrong,
                                                                    wrong, fixRecord}));
    o.applyConfig(record);
    EXPECT_EQ(image->maxWidth(), 300);
    EXPECT_TRUE(std::isnan(toolbox->maxWidth()));
    EXPECT_EQ(image->resource(), fixRecord->resource());
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].rfind("could not set prop " + std::to_string(i) + " of children ", 0), 0u) << lines[i];
}

TEST(RoomObjectKinds, SettersAnnounceOnlyRealChanges) {
    World2SeatObject seat;
    auto avatar = std::make_shared<World2Avatar>();
    auto other = std::make_shared<World2Avatar>();
    seat.setSitter(avatar);
    std::vector<bool> storedFirst;
    auto sub =
        seat.addEventListener(Text("sitterChanged"), [&](Event&) { storedFirst.push_back(seat.sitter() != avatar); });
    seat.setSitter(avatar);
    EXPECT_TRUE(storedFirst.empty());
    seat.setSitter(other);
    seat.setSitter(nullptr);
    EXPECT_EQ(storedFirst, (std::vector<bool>{true, true}));

    World2ConstraintPart image;
    EXPECT_EQ(noticesOf(image, {"constraintMaxWidthChanged"}, [&] { image.setMaxWidth(std::nan("")); }).size(), 1u);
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
    EXPECT_EQ(noticesOf(icon, {"propertyChange"}, [&] { icon.setId(Text("quiet")); }).size(), 0u);
    EXPECT_EQ(noticesOf(icon, {"propertyChange"}, [&] { icon.setId(Text("loud")); }).size(), 1u);
    icon.setOffset(point(1, 2));
    EXPECT_EQ(noticesOf(icon, {"offsetChanged"}, [&] { icon.setOffset(point(1, 2)); }).size(), 1u);

    ClassRegistry classes;
    registerBuiltinClasses(classes);
    DefaultClassMappings::registerDefaultClassMappings(classes);
    auto decoded = decodeAmf3(encodeAmf3(Value(VideoScreenMode::PLAYLIST), classes), classes).as<VideoScreenMode>();
    ASSERT_TRUE(decoded);
    VideoScreenConfig screen;
    screen.setMode(VideoScreenMode::PLAYLIST);
    EXPECT_EQ(noticesOf(screen, {"modeChanged"}, [&] { screen.setMode(decoded); }).size(), 1u);
}

TEST(RoomObjectKinds, ChecksumsFeedTheFieldsInTheirOrder) {
    World2SeatObject free, taken;
    taken.setSitter(std::make_shared<World2Avatar>());
    taken.setOccupied(true);
    EXPECT_EQ(steps(free), steps(taken));

    World2LinkObject door;
    door.setDestroom(Text("1-5-0"));
    auto doorSteps = steps(World2Object());
    doorSteps.push_back(Text("1-5-0").hashUtf16());
    EXPECT_EQ(steps(door), doorSteps);

    World2ConstraintPart a, b;
    b.setUserImage(makeObject());
    b.setUnderlayResource(makeObject());
    EXPECT_EQ(steps(a), steps(b));

    World2AdPart ad;
    World2ToolboxPart toolbox;
    ad.setMaxWidth(300);
    toolbox.setMaxWidth(300);
    EXPECT_EQ(steps(ad), steps(toolbox));
    ChecksumBuilder adSteps;
    adSteps.appendNull().addNumber(300).addNumber(std::nan("")).addBoolean(false);
    adSteps.appendNull().appendNull().appendNull().addBoolean(false).appendNull();
    EXPECT_EQ(steps(ad), adSteps.checksumValues);

    World2AvatarContainerPart seatA, seatB;
    seatB.setSitViewpoint(3);
    EXPECT_NE(steps(seatA), steps(seatB));

    RemovePropertyDeclaration remove;
    ChecksumBuilder removeSteps;
    removeSteps.appendNull().appendNull().appendNull().addString(Text("0"));
    EXPECT_EQ(steps(remove), removeSteps.checksumValues);

    RoomState none, empty;
    empty.setPropertyStates(std::make_shared<ArrayCollection>());
    empty.setPlayers(std::make_shared<ArrayCollection>());
    ChecksumBuilder twoNulls;
    twoNulls.appendNull().appendNull();
    EXPECT_EQ(steps(none), twoNulls.checksumValues);
    EXPECT_EQ(steps(empty), twoNulls.checksumValues);
}

TEST(RoomObjectKinds, EnumerationValuesCompareByTypeAndText) {
    ClassRegistry classes;
    registerBuiltinClasses(classes);
    DefaultClassMappings::registerDefaultClassMappings(classes);
    auto coins = decodeAmf3(encodeAmf3(Value(HLONeedItemType::COINS), classes), classes).as<HLONeedItemType>();
    ASSERT_TRUE(coins);
    EXPECT_NE(coins, HLONeedItemType::COINS);
    EXPECT_TRUE(coins->equals(Value(HLONeedItemType::COINS)));
    EXPECT_EQ(coins->val(), "COINS");
    EXPECT_FALSE(VideoType::YOUTUBE->equals(Value(std::static_pointer_cast<Object>(VideoScreenMode::MANUAL))));
    EXPECT_FALSE(HLONeedItemType::COINS->equals(Value(std::static_pointer_cast<Object>(ProductCurrency::COINS))));
}

}  // namespace
}  // namespace kalvo
