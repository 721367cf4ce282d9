/*
 * Checks the room model World2RoomImpl, and around it its tiles, the HLO persistence strategy and
 * the save reminder, by driving real objects and comparing the resulting state. The fixture gives
 * a test a room with an empty object list and an event loop on a manual clock, so retries run only
 * when the test advances time. Chat, user and dialog services are replaced by recording mediators
 * that a test puts into a context of the facade, and the moment of doing so is part of what some
 * tests examine. ServerLog is a shared instance whose pending records outlive a test, so log
 * checks first note the count and then compare the growth.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/persistence/strategies/HLO.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "module/world2/room/view/RoomSaveReminder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/media/ImageDecoder.h"
#include "platform/value/Error.h"
#include "runtime/logging/ServerLog.h"
#include "support/client/CoreTest.h"
#include "support/ui/Named.h"
#include "support/world/RoomBuilder.h"

namespace kalvo {
namespace {

// A null uid leaves the uid unset, so that the room has to assign one when the container is added.
// Inventory information is attached in any case, with line item 0 and no sku unless the caller
// passes them.
std::shared_ptr<World2ObjectContainerImpl> container(const char* uid, int32_t lineItem = 0, const char* sku = nullptr) {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    if (uid) c->setUid(Text(uid));
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setLineItemId(lineItem);
    if (sku) info->setSku(Text(sku));
    c->setInventoryInfo(info);
    return c;
}

std::shared_ptr<ArrayCollection> listOf(std::initializer_list<std::shared_ptr<Object>> items) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& item : items) list->addItem(Value(item));
    return list;
}

// Expects a list that holds containers only, because the result of the cast is used at once. The
// order of the list is kept, which lets callers compare position as well as content.
std::vector<std::string> uidsOf(const ArrayCollection& list) {
    std::vector<std::string> uids;
    for (const auto& item : list.items()) uids.push_back(item.as<World2ObjectContainer>()->uid().str());
    return uids;
}

// Needs a list that is not null, and turns its values into plain strings so that a whole list of
// messages can be compared in one expectation.
std::vector<std::string> textsOf(const std::shared_ptr<Array>& list) {
    std::vector<std::string> texts;
    for (const auto& v : list->items()) texts.push_back(v.asText().str());
    return texts;
}

std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// The type and the profile id matter together, because the room indexes by both: id 42 is found
// under "Avatar42". The screen position must be set too, since an avatar without one is dropped
// from a list given to the room.
std::shared_ptr<World2AvatarImpl> avatar(int32_t id) {
    auto a = std::make_shared<World2AvatarImpl>();
    a->setType(Text("Avatar"));
    a->setProfileId(Text(std::to_string(id)));
    a->setId(id);
    a->setScreenPosition(at(0, 0));
    a->setAttitude(std::make_shared<Attitude>());
    return a;
}

// Stands in for the chat and keeps the order of the calls, so a test can tell one notification
// from a repeated one. A call with "mostFamous" and 42 is kept as "mostFamous 42".
class RecordingChat : public testing::LambdaMediator, public IChat::Unbuilt {
public:
    RecordingChat() : LambdaMediator(Text("Chat"), {&IChat::desc}) {}
    void highestInRoom(Text field, int32_t profileId) override {
        told.push_back(field.str() + " " + std::to_string(profileId));
    }
    std::vector<std::string> told;
};

// Provides the signed-in user, whose id decides whether a room counts as the visitor's own. The
// same user object is handed out on each call.
class UserHost : public testing::LambdaMediator, public IUserHost::Unbuilt {
public:
    explicit UserHost(int32_t id)
        : LambdaMediator(Text("UserHost"), {&IUserHost::desc}), user_(std::make_shared<testing::FakeUserData>(id)) {}
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<IUserData> user_;
};

// The default member initialisers run before the constructor body, so the loop already exists when
// it is installed into the runtime. It is installed before the room is built.
class RoomModelTest : public testing::CoreTest {
protected:
    RoomModelTest() {
        EventLoop::install(runtime, loop);
        room = std::make_shared<World2RoomImpl>();
        // Tests add containers straight through room->objects(), so the list has to exist from the
        // start.
        room->setObjects(std::make_shared<ArrayCollection>());
    }
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    std::shared_ptr<World2RoomImpl> room;
};

// A uid has three sources: the configured text, a line item id, or chance when there is no line
// item.
TEST_F(RoomModelTest, UidsComeFromTheConfigurationTheLineItemOrChance) {
    // The configured text is cut to eight characters and put in upper case: ten characters lose
    // their last two. Shorter text is not padded, so "ab" becomes "AB".
    EXPECT_EQ(World2RoomImpl::configuredUid(Text("3fa9c2d1e7")).str(), "3FA9C2D1");
    EXPECT_EQ(World2RoomImpl::configuredUid(Text("ab")).str(), "AB");

    auto owned = container(nullptr, 255);
    auto unowned = container(nullptr, 0);
    room->objects()->addItem(Value(owned));
    room->objects()->addItem(Value(unowned));
    // Adding the container assigns the uid. Line item 255 is FF in hexadecimal, filled up with
    // zeros to eight digits.
    EXPECT_EQ(owned->uid().str(), "000000FF");
    // Line item 0 gives nothing to derive a uid from, so only the form can be checked here: eight
    // upper-case hexadecimal digits.
    const std::string random = unowned->uid().str();
    ASSERT_EQ(random.size(), 8u);
    EXPECT_EQ(random.find_first_not_of("0123456789ABCDEF"), std::string::npos) << random;
    // The children map is keyed by the uid just assigned, so the uid has to be settled before the
    // entry is made.
    EXPECT_TRUE(room->children()->members().find("000000FF"));
    EXPECT_TRUE(room->children()->members().find(random));
}

// Duplicates are treated differently on the two ways into the room: setting a list filters them by
// uid, while adding to the existing list does not.
TEST_F(RoomModelTest, ASetListKeepsTheFirstOfAUidAndAddingReplacesTheMapEntry) {
    auto first = container("AAAA0001");
    auto twin = container("AAAA0001");
    auto other = container("BBBB0002");
    // Two of the four entries go: the twin, which is another object with the same uid, and the
    // second mention of the first container. The surviving map entry shows that the earliest one
    // wins.
    room->setObjects(listOf({first, twin, other, first}));
    EXPECT_EQ(uidsOf(*room->objects()), (std::vector<std::string>{"AAAA0001", "BBBB0002"}));
    EXPECT_EQ(room->children()->members().find("AAAA0001")->asObject().get(), first.get());
    EXPECT_EQ(first->parent().get(), room.get());
    EXPECT_EQ(other->parent().get(), room.get());

    // Added later, the second container takes the map entry; both stand in the list.
    int parentCreated = 0;
    // The listener is attached after the list was set, so it counts only the event raised by the
    // later addition.
    auto sub = twin->addEventListener(Text("parentCreated"), [&](Event&) { ++parentCreated; });
    room->objects()->addItem(Value(twin));
    EXPECT_EQ(room->objects()->length(), 3u);
    EXPECT_EQ(room->children()->members().find("AAAA0001")->asObject().get(), twin.get());
    EXPECT_EQ(parentCreated, 1);

    // A new list: the previous containers lose their room.
    room->setObjects(listOf({other}));
    // The second container stands in both the old and the new list and must come out with its
    // parent still set, while the one left behind loses its parent and its map entry.
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(other->parent().get(), room.get());
    EXPECT_FALSE(room->children()->members().find("AAAA0001"));
}

// Leaving the object list can mean two things: the container is being moved, or it is gone. The
// pending flag tells them apart.
TEST_F(RoomModelTest, TakingAContainerOutKeepsAPendingOneAndRemembersTheUidOfALineItem) {
    room->setIsrn(Text("0-1234567-2"));
    auto moving = container("MOVE0001", 12);
    auto sold = container("SOLD0077", 77);
    room->objects()->addItem(Value(moving));
    room->objects()->addItem(Value(sold));

    // The flag must be set before the removal, because the removal looks at it. Without it the
    // room would drop the parent and the map entry of a container that is merely on its way to the
    // pending list.
    moving->setIsPending(true);
    room->objects()->removeItemAt(0);
    room->pendingObjectCollection()->addItem(Value(moving));
    EXPECT_EQ(moving->parent().get(), room.get());
    EXPECT_TRUE(room->children()->members().find("MOVE0001"));
    // A container that is only moving has not been removed, so no uid is remembered for its line
    // item.
    EXPECT_TRUE(room->removedUidFor(12).isNull());

    // The first removal moved the other container up to index 0. It is not pending, so this
    // removal is final.
    room->objects()->removeItemAt(0);
    EXPECT_FALSE(sold->parent());
    EXPECT_FALSE(room->children()->members().find("SOLD0077"));
    // The uid stays available by line item 77 even though the container has left the map.
    EXPECT_EQ(room->removedUidFor(77).str(), "SOLD0077");
}

// Validity is derived from the pending list. The event comes once for each change of the value:
// once on turning false and once on turning true again.
TEST_F(RoomModelTest, TheRoomIsValidExactlyWhileNoContainerIsPending) {
    int changes = 0;
    auto sub = room->addEventListener(Text("isValidChanged"), [&](Event&) { ++changes; });
    EXPECT_TRUE(room->isValid());
    auto moving = container("MOVE0001");
    room->pendingObjectCollection()->addItem(Value(moving));
    EXPECT_FALSE(room->isValid());
    room->pendingObjectCollection()->removeItemAt(0);
    EXPECT_TRUE(room->isValid());
    EXPECT_EQ(changes, 2);
    try {
        // The room is already valid here, so the error shows that the setter refuses even the
        // value the property has.
        room->setIsValid(true);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "cannot set isValid");
    }
}

// The room id is read in parts divided by hyphens: a first part of 1 marks a public room and the
// second part is the owner. "1-3100-0" gives owner 3100 and public. A second part that is not a
// number, as in "0-12x-0", or a missing id gives owner 0.
TEST_F(RoomModelTest, TheRoomIdNamesOwnerAndPublicRooms) {
    struct Row {
        const char* isrn;
        int32_t owner;
        bool isPublic;
    };
    for (const Row& row : {Row{nullptr, 0, false}, Row{"1-3100-0", 3100, true}, Row{"0-1234567-0", 1234567, false},
                           Row{"0-12x-0", 0, false}}) {
        room->setIsrn(row.isrn ? Text(row.isrn) : Text());
        EXPECT_EQ(room->owner(), row.owner) << (row.isrn ? row.isrn : "none");
        EXPECT_EQ(room->isPublicRoom(), row.isPublic) << (row.isrn ? row.isrn : "none");
    }
}

TEST_F(RoomModelTest, ItemsWithASkuButNoLineItemAreHiddenFromVisitorsOfPrivateRooms) {
    // The signed-in user is 3100, which makes "0-3100-0" that user's own room and "0-4200-0"
    // somebody else's.
    facade->createContext(contexts::User, Text(), {}, {std::make_shared<UserHost>(3100)});
    struct Row {
        const char* who;
        const char* isrn;
        int32_t lineItem;
        const char* sku;
        bool hidden;
    };
    // The first row meets all conditions for hiding. Each further row changes exactly one of them,
    // and that alone is enough to show the item.
    const Row rows[] = {
        {"visitor", "0-4200-0", 0, "UR_LAMP", true},        {"visitor, owned copy", "0-4200-0", 9, "UR_LAMP", false},
        {"visitor, no sku", "0-4200-0", 0, nullptr, false}, {"owner", "0-3100-0", 0, "UR_LAMP", false},
        {"public room", "1-4200-0", 0, "UR_LAMP", false},   {"template", nullptr, 0, "UR_LAMP", false},
    };
    for (const auto& row : rows) {
        room->setIsrn(row.isrn ? Text(row.isrn) : Text());
        EXPECT_EQ(room->hidesContainer(*container("C", row.lineItem, row.sku)), row.hidden) << row.who;
    }
}

// The limits apply to the extent of the placeable area after padding, not to the bare points.
TEST_F(RoomModelTest, ValidationLimitsThePaddedPlaceableArea) {
    struct Row {
        double x, y;
        std::vector<std::string> problems;
    };
    const std::string limit = "8191pixels";
    // The rows fit a padding of 10 pixels per axis: 8181 + 10 is exactly 8191 and passes, 8182 +
    // 10 exceeds it. For the surface, 4086 + 10 is 4096, and 4096 x 4096 is 16777216, one more
    // than allowed. With 4085.9 the product is about 16776806 and passes, so the fraction is not
    // rounded up first.
    const Row rows[] = {
        {8181, 100, {}},
        {8182, 100, {"placeable area too wide, must not be wider than " + limit}},
        {100, 8182, {"placeable area too high, must not be higher than " + limit}},
        {4086, 4086, {"placeable area too large, must not cover a rectangle with more than 16777215pixels"}},
        {4085.9, 4086, {}},
    };
    for (const auto& row : rows) {
        // The walkable area is a plain triangle, so any message in the result must come from the
        // placeable area.
        room->setWalkableArea(listOf({at(0, 0), at(1, 0), at(0, 1)}));
        room->setPlaceableArea(listOf({at(0, 0), at(row.x, 0), at(0, row.y)}));
        EXPECT_EQ(textsOf(room->validate()), row.problems) << row.x << " x " << row.y;
    }
    // Two points do not enclose an area, and a missing list is reported in the same way instead of
    // failing. Both problems are collected in one call, the walkable area first.
    room->setWalkableArea(listOf({at(0, 0), at(1, 0)}));
    room->setPlaceableArea(nullptr);
    EXPECT_EQ(textsOf(room->validate()), (std::vector<std::string>{"invalid walkable area", "invalid placeable area"}));
}

// The defaults have to pass validation by themselves, which is why both areas start with three
// points and not as empty lists.
TEST_F(RoomModelTest, ANewRoomHasEmptyListsAndTriangleAreas) {
    room->initDefaults();
    EXPECT_EQ(room->objects()->length(), 0u);
    EXPECT_EQ(room->backgrounds()->length(), 0u);
    EXPECT_EQ(room->walkableArea()->length(), 3u);
    EXPECT_EQ(room->placeableArea()->length(), 3u);
    EXPECT_EQ(room->ppm(), 50u);
    EXPECT_EQ(room->type()->val().str(), "ROOM");
    EXPECT_TRUE(textsOf(room->validate()).empty());
}

// The lookup compares the whole sku including its case, so the lower-case form finds nothing. Keys
// count exactly as spelled: "UR_INT_RockRooom" has three o's while the address it leads to has
// two. An unknown sku gives a null text.
TEST_F(RoomModelTest, TheRestoreTableMatchesRoomSkusExactly) {
    EXPECT_EQ(World2RoomImpl::restoredTileUri("UR_INT_Bistro").str(),
              "object:/Catalog/World/Tiles/100_ur_intern/Bistro/001");
    EXPECT_EQ(World2RoomImpl::restoredTileUri("UR_INT_RockRooom").str(),
              "object:/Catalog/World/Tiles/100_ur_intern/UR_INT_RockRoom/UR_INT_RockRoom_2");
    EXPECT_EQ(World2RoomImpl::restoredTileUri("UR_INT_PowerFlower").str(),
              "object:/Catalog/World/Tiles/Hippie_Background");
    EXPECT_TRUE(World2RoomImpl::restoredTileUri("ur_int_bistro").isNull());
    EXPECT_TRUE(World2RoomImpl::restoredTileUri("UR_INT_Unknown").isNull());
}

// Both outcomes write one warning: a restored tile and a sku that the table does not know differ
// only in short message and fault code.
TEST_F(RoomModelTest, ARoomWithoutTilesGetsItsTileFromItsSkuAndTheRepairIsLogged) {
    struct Row {
        const char* sku;
        const char* uri;  // null: nothing restored
    };
    const Row rows[] = {
        {"UR_INT_Bistro", "object:/Catalog/World/Tiles/100_ur_intern/Bistro/001"},
        {"UR_INT_RockRooom", "object:/Catalog/World/Tiles/100_ur_intern/UR_INT_RockRoom/UR_INT_RockRoom_2"},
        {"UR_INT_PowerFlower", "object:/Catalog/World/Tiles/Hippie_Background"},
        {"ur_int_bistro", nullptr},
        {"UR_INT_Unknown", nullptr},
    };
    room->setIsrn(Text("0-3100-1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sku);
        // Each row needs a fresh configuration, because a tile restored for the previous row would
        // make the next call do nothing.
        room->setConfig(std::make_shared<World2RoomCfg>());
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setSku(Text(row.sku));
        info->setUri(Text("object:/Room/1"));
        room->setInventoryInfo(info);
        const std::size_t logged = ServerLog::instance().pending().size();
        room->restoreMissingBackgroundTile();

        // The list may be missing altogether when nothing was restored, so both branches test for
        // null before asking for its length.
        const auto& tiles = room->config()->backgrounds();
        // This must stop the test on failure, since the lines below read the last pending record
        // and would otherwise judge an older one.
        ASSERT_EQ(ServerLog::instance().pending().size(), logged + 1);
        const auto& record = ServerLog::instance().pending().back();
        if (row.uri) {
            ASSERT_TRUE(tiles && tiles->length() == 1);
            auto tile = tiles->getItemAt(0).as<World2TileCfg>();
            EXPECT_EQ(tile->inventoryInfo()->uri().str(), row.uri);
            EXPECT_EQ(tile->position()->x(), 0);
            EXPECT_EQ(record.shortMessage.str(), "Restoring backgroundtile");
            EXPECT_EQ(record.faultCode.str(), "IllegalState.RestoringBackgroundTile");
        } else {
            EXPECT_TRUE(!tiles || tiles->length() == 0);
            EXPECT_EQ(record.shortMessage.str(), "Missing backgroundtile");
            EXPECT_EQ(record.faultCode.str(), "IllegalState.MissingBackgroundTile");
        }
        EXPECT_EQ(record.logSeverity.str(), "Warning");
        // The message is compared in full, including its line breaks and the missing colon after
        // sku and uri.
        EXPECT_EQ(record.message.str(), record.shortMessage.str() +
                                            "\nclass: World2RoomImpl\nprofileId: 0\nisrn: 0-3100-1\nsku " + row.sku +
                                            "\nuri object:/Room/1");
    }
    // A configuration with a tile, or a room without inventory information, is left alone.
    auto withTile = std::make_shared<World2RoomCfg>();
    withTile->setBackgrounds(listOf({std::make_shared<World2TileCfg>()}));
    room->setConfig(withTile);
    const std::size_t logged = ServerLog::instance().pending().size();
    room->restoreMissingBackgroundTile();
    EXPECT_EQ(withTile->backgrounds()->length(), 1u);
    // The configuration set next has no tiles, so the missing inventory information is the only
    // thing left that can hold the repair back. The list stays null and nothing is logged.
    room->setInventoryInfo(nullptr);
    room->setConfig(std::make_shared<World2RoomCfg>());
    room->restoreMissingBackgroundTile();
    EXPECT_FALSE(room->config()->backgrounds());
    EXPECT_EQ(ServerLog::instance().pending().size(), logged);
}

// The index key is the type followed by the profile id, which gives "Avatar42" and "Pet42-7". The
// type in front keeps users and pets apart within one map.
TEST_F(RoomModelTest, AvatarsAreIndexedByTypeAndProfileIdAndThoseWithoutPlaceLeave) {
    auto user = avatar(42);
    auto unplaced = avatar(43);
    // The position is taken away again after the helper set it. Of the three avatars in the list
    // only two remain.
    unplaced->setScreenPosition(nullptr);
    auto pet = std::make_shared<World2PetAvatarImplImpl>();
    pet->setType(Text("Pet"));
    pet->setProfileId(Text("42-7"));
    pet->setScreenPosition(at(1, 1));
    pet->setAttitude(std::make_shared<Attitude>());
    room->setAvatars(listOf({user, unplaced, pet}));
    EXPECT_EQ(room->avatars()->length(), 2u);
    EXPECT_EQ(room->avatarsById()->members().find("Avatar42")->asObject().get(), user.get());
    EXPECT_EQ(room->avatarsById()->members().find("Pet42-7")->asObject().get(), pet.get());
    EXPECT_EQ(pet->parent().get(), room.get());

    room->removeAvatar(user);
    EXPECT_FALSE(room->avatarsById()->members().find("Avatar42"));
    room->removeAvatar(user);  // not there: nothing happens
    EXPECT_EQ(room->avatars()->length(), 1u);
}

// A mark can be set before its avatar is in the room. It is then held back and told to the chat
// when the avatar arrives, not when the id is set.
TEST_F(RoomModelTest, AHighestInRoomMarkWaitsForItsAvatarAndTheChatAndIsToldOnce) {
    auto chat = std::make_shared<RecordingChat>();
    facade->createContext(contexts::Chat, Text(), {}, {chat});
    room->setMostFamousProfileId(42);
    EXPECT_TRUE(chat->told.empty());

    auto user = avatar(42);
    room->addAvatar(user);
    // An avatar with another id must not cause the waiting mark to be told again.
    room->addAvatar(avatar(7));
    EXPECT_TRUE(user->isMostFamousUser());
    // Setting the same id again clears and marks again.
    room->setMostFamousProfileId(42);
    // The first entry comes from the arrival of avatar 42, the second from setting the same id
    // anew.
    EXPECT_EQ(chat->told, (std::vector<std::string>{"mostFamous 42", "mostFamous 42"}));

    room->setMostValuableHomeProfileId(7);
    EXPECT_EQ(chat->told.back(), "highestHomeValue 7");
    // Another user takes the mark: the previous holder's flag goes.
    room->setMostFamousProfileId(7);
    // Only one avatar can hold the mark. Avatar 7 is already in the room, so the change is told at
    // once.
    EXPECT_FALSE(user->isMostFamousUser());
    EXPECT_EQ(chat->told.back(), "mostFamous 7");
}

// Here the avatar is present and the chat is not, so the room has to keep trying on a timer.
TEST_F(RoomModelTest, WithoutTheChatTheMarksAreRetriedEvery500Ms) {
    room->addAvatar(avatar(42));
    room->setHighestReputationProfileId(42);
    // The attempts at 500 and 1000 ms find no chat. The chat is created at 1200 ms and hears
    // nothing at that moment, because the room does not watch for it.
    loop->advance(1200);
    auto chat = std::make_shared<RecordingChat>();
    facade->createContext(contexts::Chat, Text(), {}, {chat});
    EXPECT_TRUE(chat->told.empty());
    // This moves the time to 1700 ms and passes the attempt at 1500 ms, which delivers the mark.
    loop->advance(500);
    EXPECT_EQ(chat->told, std::vector<std::string>{"mostSocial 42"});
    // After a delivery the timer must end: a further 2000 ms bring no second message and leave no
    // timer pending.
    loop->advance(2000);
    EXPECT_EQ(chat->told.size(), 1u);
    EXPECT_EQ(loop->pendingTimers(), 0u);
}

// With no chat registered the mark cannot be delivered, which leaves one retry timer pending.
// Disposal has to cancel it, or it would still fire for a room whose lists are already gone.
TEST_F(RoomModelTest, DisposalCancelsTheRetryAndReleasesTheChildren) {
    auto standing = container("C0000001");
    room->objects()->addItem(Value(standing));
    room->addAvatar(avatar(42));
    room->setMostFamousProfileId(42);
    ASSERT_EQ(loop->pendingTimers(), 1u);
    room->dispose();
    EXPECT_EQ(loop->pendingTimers(), 0u);
    // The test still holds the container, so it outlives the room's lists and must not keep
    // pointing to the disposed room.
    EXPECT_FALSE(standing->parent());
    EXPECT_FALSE(room->objects());
    EXPECT_FALSE(room->children());
    EXPECT_FALSE(room->avatars());
    EXPECT_FALSE(room->avatarsById());
    EXPECT_FALSE(room->pendingObjectCollection());
}

// The parent of a tile follows its membership in the backgrounds list: it is set on adding and
// cleared on removal.
TEST_F(RoomModelTest, TilesBelongToTheRoomWhileInItsListAndValidateTheirPictureAndPlace) {
    room->setBackgrounds(std::make_shared<ArrayCollection>());
    auto tile = std::make_shared<World2TileImpl>();
    room->backgrounds()->addItem(Value(tile));
    EXPECT_EQ(tile->parent().get(), room.get());
    room->backgrounds()->removeItemAt(0);
    EXPECT_FALSE(tile->parent());

    EXPECT_EQ(textsOf(tile->validate()), (std::vector<std::string>{"position not set", "resource not set"}));
    // The defaults supply a position and a type but no resource, so the resource has to be set
    // separately before validation passes.
    tile->initDefaults();
    EXPECT_EQ(tile->position()->x(), 0);
    EXPECT_EQ(tile->type()->val().str(), "BACKGROUND");
    tile->setResource(makeObject());
    EXPECT_TRUE(textsOf(tile->validate()).empty());

    auto first = std::make_shared<InventoryInfoImpl>();
    auto second = std::make_shared<InventoryInfoImpl>();
    tile->setInventoryInfo(first);
    EXPECT_EQ(first->parent().get(), tile.get());
    // Replacing the information must release the old one as well, otherwise two objects would
    // claim the same tile as their parent.
    tile->setInventoryInfo(second);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(second->parent().get(), tile.get());
}

TEST_F(RoomModelTest, RoomFilesWithAFieldOfTheWrongKindFailWithAClearError) {
    using testing::RoomBuilder;
    using testing::typedObject;
    auto& classes = runtime.classes();
    // The aliases written into the file are resolved through this registry, so they must be
    // registered before anything is decoded.
    classes.registerAlias(World2Room::ALIAS, World2RoomImpl::classInfoStatic());
    classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
    classes.registerAlias(World2RoomCfg::ALIAS, World2RoomCfg::classInfoStatic());
    const auto decode = [&](const Value& file) {
        // The bytes are kept in a local variable because the span below only refers to them and
        // needs them alive while decoding runs.
        const std::string bytes = RoomBuilder::bytes(file, classes);
        return decodeAmf3(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), classes);
    };
    // A sound file decodes to the room model.
    const Value good = decode(RoomBuilder::room({}, {}, {RoomBuilder::point(0, 0), RoomBuilder::point(9, 0)}));
    auto decoded = good.as<World2RoomImpl>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->walkableArea()->length(), 2u);

    // Each file has one field whose value is of a kind the field cannot hold: text in place of a
    // list, and a point in place of a configuration. Decoding must raise an Error and not hand out
    // a room with the field left empty.
    const std::pair<const char*, Value> wrong[] = {
        {"walkable area as text", typedObject(World2Room::ALIAS, {{"walkableArea", Value(Text("oops"))}})},
        {"configuration of another class", typedObject(World2Room::ALIAS, {{"config", RoomBuilder::point(1, 2)}})},
    };
    for (const auto& [what, file] : wrong) {
        SCOPED_TRACE(what);
        EXPECT_THROW(decode(file), Error);
    }
}

// --- integrity check

// A persistence kind whose objects always lack their state, or whose check fails outright.
class MissingState : public IPersistenceStrategy {
public:
    explicit MissingState(bool throws) : throws_(throws) {}
    // The type name depends on the mode, so the ptype of an object picks the strategy meant for
    // it: "Missing" for the counting one, "Broken" for the throwing one.
    Text type() const override { return Text(throws_ ? "Broken" : "Missing"); }
    ValueList getAddPropertyDeclarations(const std::shared_ptr<Object>&, const Text&) override { return {}; }
    ValueList getRemovePropertyDeclarations(const std::shared_ptr<Object>&, const Text&) override { return {}; }
    ValueList getUpdatePropertyDeclarations(const std::shared_ptr<Object>&, const Text&) override { return {}; }
    Text getPropertyDeclarationID(const std::shared_ptr<Object>&, const Text&) override { return Text(""); }
    ValueList getAttributeHints() override { return {}; }
    void applyProductAttributes(const std::shared_ptr<Object>&, const std::shared_ptr<Object>&) override {}
    void addEditors(const std::shared_ptr<Object>&, const std::shared_ptr<Array>&) override {}
    ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>&) override {
        // Throwing comes before counting, so the counter reflects completed checks only.
        if (throws_) throw Error("state unreadable");
        ++asked;
        return {};
    }
    int asked = 0;

private:
    bool throws_;
};

// The check is refused while the room is being replaced and while it has no configuration. Once it
// has run, further calls do nothing.
TEST_F(RoomModelTest, TheIntegrityCheckRunsOnceAndOnlyPastReplacingAndAMissingConfiguration) {
    auto strategy = std::make_shared<MissingState>(false);
    PersistenceUtil::registerPersistenceStrategy(strategy);
    room->setIsrn(Text("0-42-1"));
    auto standing = container("C0000001");
    auto object = std::make_shared<World2PersistableObjectImpl>();
    object->setPtype(Text("Missing"));
    // The check reaches the strategy through the room's containers and their objects, so the
    // object must sit inside a container of the room.
    standing->setObjects(listOf({object}));
    room->objects()->addItem(Value(standing));

    // Each turned-back trigger leaves the model unmarked, so a later one still runs the check.
    room->setIsReplacing(true);
    // The configuration is present here, so only the replacing flag can turn the check back. The
    // next trigger reverses this: the flag is off and the configuration is gone.
    room->setConfig(std::make_shared<World2RoomCfg>());
    room->integrityCheck();
    EXPECT_FALSE(room->integrityCheckRan());
    room->setIsReplacing(false);
    room->setConfig(nullptr);
    room->integrityCheck();
    EXPECT_FALSE(room->integrityCheckRan());
    EXPECT_EQ(strategy->asked, 0);
    room->setConfig(std::make_shared<World2RoomCfg>());
    room->integrityCheck();
    room->integrityCheck();
    EXPECT_TRUE(room->integrityCheckRan());
    // Two calls were made with everything in place, and the strategy was asked once.
    EXPECT_EQ(strategy->asked, 1);
}

// An exception from a strategy stays inside the check and becomes a warning. The model counts as
// checked even so, which is why the second call adds no further record.
TEST_F(RoomModelTest, AFailingIntegrityCheckIsLoggedAndNotRepeated) {
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<MissingState>(true));
    room->setIsrn(Text("0-42-1"));
    room->setConfig(std::make_shared<World2RoomCfg>());
    auto standing = container("C0000001");
    auto object = std::make_shared<World2PersistableObjectImpl>();
    object->setPtype(Text("Broken"));
    standing->setObjects(listOf({object}));
    room->objects()->addItem(Value(standing));
    const std::size_t logged = ServerLog::instance().pending().size();
    room->integrityCheck();
    room->integrityCheck();
    ASSERT_EQ(ServerLog::instance().pending().size(), logged + 1);
    const auto& record = ServerLog::instance().pending().back();
    EXPECT_EQ(record.shortMessage.str(), "Exception while integrity check");
    EXPECT_EQ(record.faultCode.str(), "IllegalStage.IntegrityCheckFailed");
    EXPECT_EQ(record.logSeverity.str(), "Warning");
    // Only the beginning of the message is compared, as further text may follow it. The class is
    // written as "[object World2RoomImpl]" here, unlike in the tile repair message.
    const std::string head =
        "Exception while integrity check\nclass: [object World2RoomImpl]\nprofileId: 0\nisrn: 0-42-1\n";
    EXPECT_EQ(record.message.str().substr(0, head.size()), head);
}

TEST_F(RoomModelTest, RepeatedLineItemsAreLoggedOncePerRoomUntilAFullSave) {
    room->setIsrn(Text("0-42-3"));
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setSku(Text("UR_INT_Bistro"));
    room->setInventoryInfo(info);
    int n = 0;
    // 42 occurs three times and 17 twice, and both are reported. The single 5 is no duplicate, and
    // 0 and -3 are left out although they repeat, because only positive ids count as line items.
    for (int32_t lineItem : {42, 17, 42, 0, 0, -3, -3, 17, 42, 5}) {
        room->objects()->addItem(Value(container(("C" + std::to_string(++n)).c_str(), lineItem)));
    }
    const std::size_t logged = ServerLog::instance().pending().size();
    room->logObjectContainersWithDuplicateIds();
    ASSERT_EQ(ServerLog::instance().pending().size(), logged + 1);
    const auto record = ServerLog::instance().pending().back();
    EXPECT_EQ(record.shortMessage.str(), "Duplicate LineItemIDs in same room");
    // The ids are listed in ascending order, not in the order they were met: 17 comes first
    // although 42 was added before it.
    EXPECT_EQ(record.message.str(),
              "User 0 has duplicate LineItemIDs in room 0-42-3 (UR_INT_Bistro): 17 (2x), 42 (3x)");
    EXPECT_EQ(record.logSeverity.str(), "Error");
    EXPECT_EQ(record.faultCode.str(), "RoomError.duplicateLineItemIDs");

    // Once per room id in a run, for every model of that room, until its full save.
    auto again = std::make_shared<World2RoomImpl>();
    // This is a different model with the same room id. It has a duplicate of its own, yet nothing
    // is logged, because the memory of checked rooms is shared between models and keyed by room
    // id.
    again->setIsrn(Text("0-42-3"));
    again->setObjects(std::make_shared<ArrayCollection>());
    again->objects()->addItem(Value(container("D1", 9)));
    again->objects()->addItem(Value(container("D2", 9)));
    again->logObjectContainersWithDuplicateIds();
    EXPECT_EQ(ServerLog::instance().pending().size(), logged + 1);
    // Forgetting the room id opens the way for one more report. The static call needs no model,
    // only the id.
    World2RoomImpl::forgetDuplicateLineItemCheck(Text("0-42-3"));
    again->logObjectContainersWithDuplicateIds();
    ASSERT_EQ(ServerLog::instance().pending().size(), logged + 2);
    // This model has no inventory information, so the brackets for the sku stay empty.
    EXPECT_EQ(ServerLog::instance().pending().back().message.str(),
              "User 0 has duplicate LineItemIDs in room 0-42-3 (): 9 (2x)");
}

// The status counts as missing when there are no transients at all and also when it is null.
// Without a sku nothing is declared, even if the status is missing.
TEST_F(RoomModelTest, AFunctionalItemWithoutStatusDeclaresItsStatusAgainUnlessItHasNoSku) {
    struct Row {
        const char* what;
        const char* sku;
        bool hasTransients;
        Value status;
        bool declared;
    };
    const Row rows[] = {
        {"no transients", "FI_WELL", false, Value(), true},
        {"null status", "FI_WELL", true, Value::null(), true},
        {"status", "FI_WELL", true, Value(Text("ENABLED")), false},
        {"no sku", nullptr, false, Value(), false},
    };
    HLO strategy;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto standing = container("CONT0001", 12, row.sku);
        auto item = std::make_shared<World2PersistableObjectImpl>();
        item->setUid(Text("ITEM"));
        item->setPtype(Text("HLO"));
        if (row.hasTransients) {
            item->setTransients(makeObject());
            // Null is stored as a status of its own, while an undefined value leaves the key
            // unset.
            if (!row.status.isUndefined()) item->transients()->set(Text("status"), row.status);
        }
        // The item must be inside the container before the check, since the path, the line item id
        // and the sku of the declaration are those of the container.
        standing->setObjects(listOf({item}));
        const ValueList declarations = strategy.checkStatusAndInjectAddDeclarationsIfMissing(item);
        ASSERT_EQ(declarations.size(), row.declared ? 1u : 0u);
        // Without a declaration the list is empty, and reading its first element below would be
        // out of range.
        if (!row.declared) continue;
        auto d = declarations[0].as<AddPropertyDeclaration>();
        // The key names the item by its uid and the path names the container, so the two together
        // locate the status within the room.
        EXPECT_EQ(d->key().str(), "children.ITEM.transients.status");
        EXPECT_EQ(d->path().str(), "children.CONT0001");
        EXPECT_EQ(d->type().str(), "HLO");
        EXPECT_EQ(d->lineItemId(), 12);
        EXPECT_EQ(d->sku().str(), "FI_WELL");
        // The declaration carries null as its value: it introduces the property without claiming a
        // state for it.
        EXPECT_TRUE(d->value().isNull());
    }
}

// The result is decoded again, so size and colour are judged on the stored picture.
TEST_F(RoomModelTest, APictureIsScaledDownToWholePixelsAndStoredAsJpeg) {
    struct Row {
        int width, height;
        double factor;
        int expectedWidth, expectedHeight;
    };
    // Fractions are cut off, not rounded: 45 x 0.42 is 18.9 and gives 18, and 31 x 0.42 is 13.02
    // and gives 13. A factor of 1 keeps the size.
    for (const Row& row : {Row{40, 20, 0.5, 20, 10}, Row{45, 31, 0.42, 18, 13}, Row{16, 8, 1, 16, 8}}) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " at " +
                     std::to_string(row.factor));
        auto picture = std::make_shared<platform::BitmapData>(row.width, row.height, false, 0xFFCC2020);
        const auto bytes = World2RoomImpl::resizeAndCompress(picture, row.factor);
        auto decoded = platform::ImageDecoder::decode(std::span<const uint8_t>(bytes.data(), bytes.size()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), row.expectedWidth);
        EXPECT_EQ(decoded->height(), row.expectedHeight);
        // JPEG loses some colour accuracy, so the channels are compared with a tolerance of 12.
        // The middle is used because a single-coloured picture is least affected there.
        const uint32_t middle = decoded->getPixel(row.expectedWidth / 2, row.expectedHeight / 2);
        EXPECT_NEAR(static_cast<int>(middle >> 16), 0xCC, 12);
        EXPECT_NEAR(static_cast<int>((middle >> 8) & 0xFF), 0x20, 12);
    }
    // 4 x 0.1 is 0.4, which leaves no whole pixel, and an empty picture cannot be encoded.
    EXPECT_THROW(World2RoomImpl::resizeAndCompress(std::make_shared<platform::BitmapData>(4, 4), 0.1), Error);
}

// --- save reminder

class RecordingGui : public testing::LambdaMediator, public IGuiManager::Unbuilt {
public:
    // Only the order and identity of the dialogs are recorded. Showing and removing are kept in
    // separate lists, so a test can check that a dialog was closed exactly once.
    RecordingGui() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        shown.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override { removed.push_back(dialog); }
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> shown, removed;
};

// Saving as a later part of the client does it: it records the call and takes the reminder.
class SavingRoom : public World2RoomImpl {
public:
    // Taking the reminder away is the task of the save itself, not of the code that handles the
    // button. The change flag is left alone here, which the expectations on hasChanges rely on.
    void commitChanges(bool interactive, bool suppressRoomStatus, std::shared_ptr<ArrayCollection>) override {
        saves.push_back(std::string(interactive ? "interactive" : "quiet") + (suppressRoomStatus ? " suppressed" : ""));
        removeLeaveWindow();
    }
    std::vector<std::string> saves;
};

// Which event a button raises depends on whether the room is valid: cancelButton and noSaveButton
// swap their events when a container is pending, while saveButton keeps its own.
TEST_F(RoomModelTest, TheReminderButtonsFollowTheRoomsValidityAndTheModelAnswersEach) {
    struct Row {
        bool valid;
        int button;  // 0 cancelButton, 1 noSaveButton, 2 saveButton
        const char* event;
    };
    const Row rows[] = {
        {true, 0, "leaveDialogCancel"},  {true, 1, "leaveDialogNoSave"},  {true, 2, "leaveDialogSave"},
        {false, 0, "leaveDialogNoSave"}, {false, 1, "leaveDialogCancel"}, {false, 2, "leaveDialogSave"},
    };
    registerPlatformTypeBridges(TypeBridges::of(runtime));
    registerCoreTypeBridges(TypeBridges::of(runtime));
    auto gui = std::make_shared<RecordingGui>();
    facade->createContext(contexts::GuiManager, Text(), {}, {gui});
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.event) + (row.valid ? " valid" : " not valid"));
        auto model = std::make_shared<SavingRoom>();
        model->setObjects(std::make_shared<ArrayCollection>());
        // Validity cannot be set directly, so a pending container is used to make the room
        // invalid.
        if (!row.valid) model->pendingObjectCollection()->addItem(Value(container("MOVE0001")));
        model->setHasChanges(true);
        std::vector<std::string> replayed;
        // The replay function stands for the action that the reminder interrupted. The "?" reveals
        // a call that lost its arguments.
        auto replay = std::make_shared<Function>([&](Args args) {
            replayed.push_back(args.size() ? args[0].asText().str() : std::string("?"));
            return Value();
        });
        // The recording mediator is shared by all rows, so its lists are emptied before each one.
        gui->shown.clear();
        gui->removed.clear();
        model->showRoomSaveReminder(replay, {Value(Text("0-9-1"))}, true);
        auto reminder = model->saveReminder();
        ASSERT_TRUE(reminder);
        EXPECT_TRUE(reminder->isSticky());
        ASSERT_EQ(gui->shown.size(), 1u);
        // A second request while it is open shows no second reminder.
        model->showRoomSaveReminder(nullptr, {});
        // The second request also passes a null function. The first one must survive this, as the
        // replay of "0-9-1" further down shows.
        EXPECT_EQ(gui->shown.size(), 1u);
        EXPECT_EQ(model->saveReminder(), reminder);

        // The buttons are searched for by name, so the reminder is initialised first.
        reminder->initialize();
        std::vector<std::string> raised;
        // The listener is bound to the expected event only. If the button raised another one, the
        // list would stay empty and the comparison would fail.
        auto sub = reminder->addEventListener(Text(row.event), [&](Event& e) { raised.push_back(e.type().str()); });
        const char* const buttons[] = {"cancelButton", "noSaveButton", "saveButton"};
        testing::named<platform::Button>(*reminder, buttons[row.button])
            ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        EXPECT_EQ(raised, std::vector<std::string>{row.event});

        const std::string event = row.event;
        EXPECT_FALSE(model->saveReminder());
        EXPECT_EQ(gui->removed.size(), 1u);
        // Only leaving without saving clears the change flag, marks the model to be discarded on
        // disposal and replays the interrupted action. Cancelling closes the reminder and leaves
        // the changes in place. Saving calls commitChanges once and replays nothing by itself.
        EXPECT_EQ(model->hasChanges(), event != "leaveDialogNoSave");
        EXPECT_EQ(model->discardOnDispose(), event == "leaveDialogNoSave");
        EXPECT_EQ(replayed,
                  event == "leaveDialogNoSave" ? std::vector<std::string>{"0-9-1"} : std::vector<std::string>{});
        EXPECT_EQ(model->saves, event == "leaveDialogSave" ? std::vector<std::string>{"interactive suppressed"}
                                                           : std::vector<std::string>{});
    }
}

// The plain room model does not take the reminder away on a save request, in contrast to
// SavingRoom. The dialog therefore stays until disposal, which has to release it.
TEST_F(RoomModelTest, ARoomModelThatCannotSaveKeepsTheReminderOpen) {
    // No dialog manager is registered by this test, and the model still creates and keeps its
    // reminder.
    room->showRoomSaveReminder(nullptr, {});
    auto reminder = room->saveReminder();
    reminder->dispatchEvent(std::make_shared<Event>(Text(RoomSaveReminder::LEAVE_DIALOG_SAVE)));
    EXPECT_EQ(room->saveReminder(), reminder);
    room->dispose();
    EXPECT_FALSE(room->saveReminder());
}

}  // namespace
}  // namespace kalvo
