/*
 * Checks kinds of room objects and parts on their own, with no container or context around them:
 * the values a fresh one takes from initDefaults, and the problems that validate reports. The
 * defaults matter to the second half, since a part that took them already has an offset and, for a
 * seat, its positions, so a row shows just the problem it sets up. Problem lists are compared
 * whole, which makes wording, number and order part of the contract. The last test covers a side
 * effect: validate also writes to the part it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/hlo/HLOStateIconImpl.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2InteractivePartImpl.h"
#include "module/world2/objects/World2QuizPartImpl.h"
#include "module/world2/objects/World2RouletteObjectImpl.h"
#include "module/world2/objects/World2ToolboxPartImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// A missing point counts as not at the origin, so an unset field fails the expectation instead of
// being dereferenced.
bool isOrigin(const std::shared_ptr<P2D>& p) {
    return p && p->x() == 0 && p->y() == 0;
}

// The length is tested before the items are read, and a null list gives false. The kinds without
// an area rely on that false in the first test.
bool twoOrigins(const std::shared_ptr<ArrayCollection>& list) {
    return list && list->length() == 2 && isOrigin(list->getItemAt(0).as<P2D>()) &&
           isOrigin(list->getItemAt(1).as<P2D>());
}

// The list is dereferenced without a check, so validate has to return one even when it finds no
// problem.
std::vector<std::string> texts(const std::shared_ptr<Array>& problems) {
    std::vector<std::string> out;
    for (const auto& v : problems->items()) out.push_back(v.asText().str());
    return out;
}

// A null contentUrl leaves the key out of the configuration, while refreshDuration is written in
// either case, so a row can break one of the two at a time.
std::shared_ptr<Object> adConfig(const char* contentUrl, double refreshDuration) {
    auto c = makeObject();
    if (contentUrl) c->set(Text("contentUrl"), Value(Text(contentUrl)));
    c->set(Text("refreshDuration"), Value(refreshDuration));
    return c;
}

TEST(RoomKindRules, NewObjectsOfEachKindTakeTheirTypeAndTheObjectSkeleton) {
    Runtime runtime;
    struct Row {
        std::function<std::shared_ptr<World2Object>()> make;
        std::string_view type;
        bool area;
    };
    const std::vector<Row> rows = {
        {[] { return std::make_shared<World2DoorObjectImpl>(); }, "DoorObject", true},
        {[] { return std::make_shared<World2UserDoorObjectImpl>(); }, "UserDoorObject", true},
        {[] { return std::make_shared<World2HttpLinkObjectImpl>(); }, "HttpLinkObject", false},
        {[] { return std::make_shared<World2ChairObjectImpl>(); }, "ChairObject", false},
        {[] { return std::make_shared<World2BedObjectImpl>(); }, "BedObject", false},
        {[] { return std::make_shared<World2RouletteObjectImpl>(); }, "RouletteObject", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type));
        auto o = row.make();
        o->initDefaults();
        EXPECT_EQ(o->type(), row.type);
        EXPECT_EQ(o->uid().str().size(), 8u);
        EXPECT_TRUE(isOrigin(o->position()));
        EXPECT_TRUE(twoOrigins(o->frontier()));
        EXPECT_EQ(twoOrigins(o->area()), row.area);
        // twoOrigins is false for a wrong list as well as for none, so kinds without an area need
        // this second check that the field is null.
        if (!row.area) {
            EXPECT_FALSE(o->area());
        }
        EXPECT_FALSE(o->hitArea());
        ASSERT_TRUE(o->children());
        EXPECT_EQ(o->children()->length(), 0u);
    }
    World2DoorObjectImpl a, b;
    a.initDefaults();
    b.initDefaults();
    // initDefaults must give each object its own uid; a constant one would pass the length check
    // above and fail here.
    EXPECT_NE(a.uid(), b.uid());
}

TEST(RoomKindRules, NewPartsAndStateIconsTakeTheirDefaults) {
    World2AvatarContainerPartImpl seat;
    // Values set before initDefaults show what it overwrites: the resource and the viewpoint are
    // reset, the type stays.
    seat.setResource(makeObject());
    seat.setType(Text("kept"));
    seat.setSitViewpoint(5);
    seat.initDefaults();
    EXPECT_FALSE(seat.resource());
    EXPECT_TRUE(isOrigin(seat.offset()));
    EXPECT_EQ(seat.type(), "kept");
    EXPECT_TRUE(isOrigin(seat.sitPosition()) && isOrigin(seat.standPosition()));
    // This compares pointers: both positions are at the origin but must be separate points, or
    // moving one would move the other.
    EXPECT_NE(seat.sitPosition(), seat.standPosition());
    EXPECT_EQ(seat.sitViewpoint(), 0u);
    EXPECT_TRUE(texts(seat.validate()).empty());

    World2AvatarSleepContainerPartImpl sleep;
    sleep.initDefaults();
    EXPECT_TRUE(isOrigin(sleep.sleepPosition()));
    EXPECT_TRUE(isOrigin(sleep.offset()));

    World2AdPartImpl ad;
    World2ToolboxPartImpl toolbox;
    ad.initDefaults();
    toolbox.initDefaults();
    for (const IWorld2AdPart* p : std::vector<const IWorld2AdPart*>{&ad, &toolbox}) {
        EXPECT_EQ(p->maxWidth(), 0);
        EXPECT_EQ(p->maxHeight(), 0);
        EXPECT_TRUE(isOrigin(p->offset()));
    }
    World2ConstraintPartImpl image;
    image.initDefaults();
    // NaN equals nothing, itself included, so it needs isnan. The ad parts above start from 0
    // instead.
    EXPECT_TRUE(std::isnan(image.maxWidth()));
    EXPECT_TRUE(isOrigin(image.offset()));

    HLOStateIconImpl icon;
    icon.setResource(makeObject());
    icon.initDefaults();
    EXPECT_EQ(icon.id(), "");
    EXPECT_FALSE(icon.id().isNull());
    EXPECT_FALSE(icon.resource());
    EXPECT_TRUE(isOrigin(icon.offset()));
}

TEST(RoomKindRules, PartsReportTheirProblemsInOrder) {
    const auto seat = [](uint32_t sitViewpoint, uint32_t standViewpoint) {
        auto p = std::make_shared<World2AvatarContainerPartImpl>();
        p->initDefaults();
        p->setSitViewpoint(sitViewpoint);
        p->setStandViewpoint(standViewpoint);
        return p;
    };
    // initDefaults is skipped so that sleepPosition stays unset, and the offset is set by hand to
    // keep the general offset problem out of the result. Viewpoint 9 is out of range, yet of the
    // three owners below just the bed has it reported.
    const auto sleepOn = [](std::shared_ptr<World2Object> owner) {
        auto p = std::make_shared<World2AvatarSleepContainerPartImpl>();
        p->setOffset(std::make_shared<P2D>());
        p->setSleepViewpoint(9);
        p->setParent(std::move(owner));
        return p;
    };
    // initDefaults supplies the offset and runs before the configuration is set, so the rows see
    // configuration problems alone.
    const auto withAd = []<class Part>(std::shared_ptr<Part> p, std::shared_ptr<Object> config) {
        p->initDefaults();
        p->setAdConfig(std::move(config));
        return p;
    };
    auto bed = std::make_shared<World2BedObjectImpl>();
    auto chair = std::make_shared<World2ChairObjectImpl>();
    struct Row {
        std::string_view name;
        std::function<std::shared_ptr<Array>()> validate;
        std::vector<std::string> problems;
    };
    // Viewpoints run from 0 to 7: seat(7, 7) passes, and seat(8, 0) reports the sit side alone, so
    // 0 is valid for standing.
    const std::vector<Row> rows = {
        {"a seat part facing 7 passes", [&] { return seat(7, 7)->validate(); }, {}},
        {"a seat part facing 8 fails",
         [&] { return seat(8, 0)->validate(); },
         {"avatar container has invalid sitViewpoint"}},
        {"a bare seat part fails every test in order",
         [] {
             // Without defaults the positions and the offset are missing too. The seat's own tests
             // come first, with the resource ahead of positions and viewpoints, and the general
             // offset test comes last.
             World2AvatarContainerPartImpl p;
             p.setResource(makeObject());
             p.setStandViewpoint(8);
             return p.validate();
         },
         {"avatar container has resource set but must not", "avatar container has no sitposition set",
          "avatar container has no standPosition set", "avatar container has invalid standViewpoint",
          "part has no offset set"}},
        {"a sleep part without a position passes on a chair", [&] { return sleepOn(chair)->validate(); }, {}},
        {"a sleep part without a position passes without an object", [&] { return sleepOn(nullptr)->validate(); }, {}},
        {"a sleep part without a position fails on a bed",
         [&] { return sleepOn(bed)->validate(); },
         {"avatar sleep container has no sleepPosition set", "avatar sleep container has invalid sleepViewpoint"}},
        {"an image part without a mask fails",
         [] {
             // The defaults leave the mask unset, so this part reports it together with the
             // resource.
             World2ConstraintPartImpl p;
             p.initDefaults();
             p.setResource(makeObject());
             return p.validate();
         },
         {"constraintpart has resource set but must not", "constraintpart has no mask set"}},
        {"an ad part with a refresh of 0 fails",
         [&] {
             // For an ad part a refresh of 0 counts as no refresh set and fails; the toolbox rows
             // below accept the same 0.
             return withAd(std::make_shared<World2AdPartImpl>(), adConfig("https://ads.example/a.png", 0))->validate();
         },
         {"parts adconfig has no refreshDuration"}},
        {"an ad part without content fails",
         [&] { return withAd(std::make_shared<World2AdPartImpl>(), adConfig(nullptr, 5000))->validate(); },
         {"parts adconfig has no contentUrl"}},
        {"an ad part without a configuration fails",
         [&] { return withAd(std::make_shared<World2AdPartImpl>(), nullptr)->validate(); },
         {"part has no adconfig set and is an adpart"}},
        {"a toolbox part that never refreshes passes",
         [&] {
             return withAd(std::make_shared<World2ToolboxPartImpl>(), adConfig("https://t.example/", 0))->validate();
         },
         {}},
        {"a toolbox part refreshing every 10000 ms fails",
         [&] {
             // The limit itself is refused: 10000 fails, 10001 passes, and 0 is let through as
             // never refreshing.
             return withAd(std::make_shared<World2ToolboxPartImpl>(), adConfig("https://t.example/", 10000))
                 ->validate();
         },
         {"parts adconfig refreshDuration smaller than 10 seconds"}},
        {"a toolbox part refreshing every 10001 ms passes",
         [&] {
             return withAd(std::make_shared<World2ToolboxPartImpl>(), adConfig("https://t.example/", 10001))
                 ->validate();
         },
         {}},
        {"a toolbox part with a resource and no configuration fails",
         [] {
             World2ToolboxPartImpl p;
             p.setResource(makeObject());
             return p.validate();
         },
         {"part has resource set but is an toolboxpart", "part has no adconfig set and is an toolboxpart",
          "part has no offset set"}},
        {"an interactive part needs a resource and an offset",
         [] { return World2InteractivePartImpl().validate(); },
         {"part has no resource set", "part has no offset set"}},
        {"a quiz part must have no resource",
         [] {
             World2QuizPartImpl p;
             p.initDefaults();
             p.setResource(makeObject());
             return p.validate();
         },
         {"part has resource set but is an quiz part"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(texts(row.validate()), row.problems);
    }
}

TEST(RoomKindRules, ValidationWritesZeroOverALargestSizeThatIsNotANumber) {
    // initDefaults would set both sizes to 0 and leave validate nothing to replace, so the part is
    // used as constructed.
    World2ToolboxPartImpl toolbox;
    std::vector<std::string> seen;
    auto w = toolbox.addEventListener(Text("maxWidthChanged"), [&](Event&) { seen.push_back("maxWidthChanged"); });
    toolbox.validate();
    EXPECT_EQ(toolbox.maxWidth(), 0);
    EXPECT_EQ(toolbox.maxHeight(), 0);
    EXPECT_EQ(seen, std::vector<std::string>{"maxWidthChanged"});

    World2ConstraintPartImpl image;
    // Just the size that is not a number is replaced: the width becomes 0 while the 120 stays.
    image.setMaxHeight(120);
    image.validate();
    EXPECT_EQ(image.maxWidth(), 0);
    EXPECT_EQ(image.maxHeight(), 120);
}

}  // namespace
}  // namespace kalvo
