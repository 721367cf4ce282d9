/*
 * Sets up the sport bets service with matches, tips and a high score, and builds the room entries
 * of the game machines and tables. Each builder works in two steps: it plants the product in the
 * repository, then returns a container that refers to it by the string the planting gave back. The
 * container is not placed anywhere here, so the caller has to hand it to a room. All builders work
 * through repository_, which therefore has to exist first. The roulette table differs from the
 * rest in carrying a part of its own, an SWF clip put together byte by byte, and stake settings.
 */
#include "platform/swf/SwfOutput.h"
#include "support/AnimationFileWriter.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/RoomBuilder.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/SportBetService.h"

// The small world's games: the sport bets tournament and the game machines and tables in rooms.
namespace kalvo::testing {

// Builds the service anew, so a second call drops the earlier one with its matches, tips and
// scores. The matches, tips and scores are fixed data that has to agree by hand: nothing here
// works out points from goals or tips.
void SmallWorld::plantTournament() {
    sportBets_ = std::make_unique<SportBetService>(world_);
    // Two group matches of 2018 already played (Smalla tipped both: one right, one wrong), and
    // three of the year 2100 still to come: a group match she tipped as a draw, a second-round
    // match and the final.
    constexpr double k2018 = 1528988400000, k2100 = 4102444800000;
    // Kick-offs are milliseconds since the epoch, and 86400000 is one day: match 2 starts a day
    // after match 1, and matches 4 and 5 one and two days after match 3. The matches still to come
    // leave goals, finished and points at their defaults.
    sportBets_->setMatches(kTournament,
                           {{.id = 1,
                             .type = 1,
                             .home = 808,
                             .away = 801,
                             .kickOff = k2018,
                             .homeGoals = 5,
                             .awayGoals = 0,
                             .finished = true,
                             .points = 1},
                            {.id = 2,
                             .type = 1,
                             .home = 825,
                             .away = 758,
                             .kickOff = k2018 + 86400000,
                             .homeGoals = 0,
                             .awayGoals = 1,
                             .finished = true,
                             .points = 0},
                            {.id = 3, .type = 1, .home = 759, .away = 769, .kickOff = k2100},
                            {.id = 4, .type = 4, .home = 773, .away = 762, .kickOff = k2100 + 86400000},
                            {.id = 5, .type = 8, .home = 773, .away = 799, .kickOff = k2100 + 2 * 86400000}});
    // A tip is the id of the team expected to win, or 0 for a draw. Match 1 ended 5:0 for its home
    // team 808, so this tip is right and the match carries 1 point. Match 2 ended 0:1 against 825,
    // so the next tip is wrong and that match carries 0.
    sportBets_->setTip(kUserId, 1, 808);
    sportBets_->setTip(kUserId, 2, 825);
    sportBets_->setTip(kUserId, 3, 0);
    // Highest first; the ranks are the client's to give.
    sportBets_->setHighScore(kTournament, {{0, kBobbaId, 90}, {0, 1003, 80}, {0, kUserId, 80}, {0, 1004, 70}});
}

// Plants the product on each call, then describes the machine's place in the room; the empty list
// at the end of the planting call means that no extra parts are passed.
Value SmallWorld::skillGameMachine() {
    const std::string product = FurnitureProducts::plantSeat(*repository_, world_.classes(), "SkillGameMachine",
                                                             "com.kalvo.domain.World2Object", kSkillGameType,
                                                             kSkillGameWidth, kSkillGameHeight, kSkillGameColour, {});
    // The product string ties the container to what was just planted, which is why the planting
    // has to come first.
    return RoomBuilder::containerCfg(kSkillGameMachine, "N", RoomBuilder::inventoryInfo("SKILL_GAME", product, 92),
                                     kSkillGameX, kSkillGameY);
}

// Goes the same way as skillGameMachine(), with the booth's own type, size, colour and place.
Value SmallWorld::photoBooth() {
    const std::string product =
        FurnitureProducts::plantSeat(*repository_, world_.classes(), "PhotoBooth", "com.kalvo.domain.World2Object",
                                     kPhotoBoothType, kPhotoBoothWidth, kPhotoBoothHeight, kPhotoBoothColour, {});
    return RoomBuilder::containerCfg(kPhotoBooth, "N", RoomBuilder::inventoryInfo("PHOTO_BOOTH", product, 92),
                                     kPhotoBoothX, kPhotoBoothY);
}

// Also a plain World2Object without extra parts; what sets it apart from the other machines is its
// names and constants.
Value SmallWorld::slotMachine() {
    const std::string product =
        FurnitureProducts::plantSeat(*repository_, world_.classes(), "SlotMachine", "com.kalvo.domain.World2Object",
                                     kSlotMachineType, kSlotMachineWidth, kSlotMachineHeight, kSlotMachineColour, {});
    return RoomBuilder::containerCfg(kSlotMachine, "N", RoomBuilder::inventoryInfo("SLOT_MACHINE", product, 92),
                                     kSlotMachineX, kSlotMachineY);
}

namespace {

// A clip of one empty sprite placed under the betting field's class name: the table's part that
// names the field its window shows.
std::string fieldNamingClip() {
    using platform::SwfOutput;
    // The body of a sprite definition: character id 1, one frame, then a ShowFrame and an End tag
    // with nothing drawn between them. The End tag closes the sprite's own tag list, not the
    // file's.
    SwfOutput sprite;
    sprite.u16(1);
    sprite.u16(1);
    sprite.bytes(swfTag(1, {}));
    sprite.bytes(swfTag(0, {}));
    // PlaceObject2 fields must follow the order of the format: flags, depth, character id, name.
    // The depth is 1, and the character id has to equal the sprite's id above.
    SwfOutput place;
    place.u8(0x22);  // a character and a name
    place.u16(1);
    place.u16(1);
    place.string(SmallWorld::kRouletteFieldClass);
    SwfOutput body;
    // SWF measures in twips, 20 to a pixel, so the stage is 10 x 10 pixels. The frame rate is 8.8
    // fixed point, which makes 12 << 8 twelve frames a second; the frame count of 1 follows.
    body.bytes(platform::swfRect(0, 20 * 10, 0, 20 * 10));
    body.u16(12 << 8);
    body.u16(1);
    const std::vector<uint8_t> attributes = {0, 0, 0, 0};
    // From SWF 8 on the FileAttributes tag has to be the first one. Its four zero bytes leave the
    // flags clear, ActionScript 3 among them.
    body.bytes(swfTag(69, attributes));
    // The sprite is defined before it is placed, because the placing tag can refer only to a
    // character already known. ShowFrame then completes the frame and End closes the file.
    body.bytes(swfTag(39, sprite.take()));
    body.bytes(swfTag(26, place.take()));
    body.bytes(swfTag(1, {}));
    body.bytes(swfTag(0, {}));
    const std::vector<uint8_t> rest = body.take();
    SwfOutput header;
    header.bytes(std::vector<uint8_t>{'F', 'W', 'S', 9});
    // The length field counts the whole uncompressed file: 3 bytes of signature, 1 of version, 4
    // of the length itself, then the rest. A rest of 100 bytes gives 108. The size is known only
    // once the body is complete, so the header is written last.
    header.u32(static_cast<uint32_t>(8 + rest.size()));
    header.bytes(rest);
    const std::vector<uint8_t> file = header.take();
    // Copying by iterators keeps the zero bytes, at which a C string would end.
    return std::string(file.begin(), file.end());
}

}  // namespace

// Puts the clip into the repository, wraps it in a part at offset (0, 0) and passes that part to
// the planting. The path in clip serves both for storing and for the part's reference, so the two
// cannot drift apart.
Value SmallWorld::rouletteTable() {
    const std::string clip = "resource:/Products/RouletteTable/field.swf";
    repository_->put(clip, fieldNamingClip());
    Value field = typedObject("com.kalvo.domain.World2Part",
                              {{"resource", RoomBuilder::resourceRef(clip, repository_->publicUrlOf(clip))},
                               {"offset", RoomBuilder::point(0, 0)}});
    // The stake limits and currency go with the product as the last argument of plantSeat, not
    // with the container in the room.
    auto settings = makeObject();
    settings->set(Text("minStake"), Value(kRouletteMinStake));
    settings->set(Text("maxStake"), Value(kRouletteMaxStake));
    settings->set(Text("currency"), Value(Text("coins")));
    const std::string product = FurnitureProducts::plantSeat(
        *repository_, world_.classes(), "RouletteTable", "com.kalvo.domain.World2RouletteObject", kRouletteTableType,
        kRouletteTableWidth, kRouletteTableHeight, kRouletteTableColour, {field}, Value(settings));
    return RoomBuilder::containerCfg(kRouletteTable, "N", RoomBuilder::inventoryInfo("ROULETTE_TABLE", product, 93),
                                     kRouletteTableX, kRouletteTableY);
}

// Another plain machine: the call plants the product, and the returned container still has to be
// put into a room.
Value SmallWorld::coinMachine() {
    const std::string product =
        FurnitureProducts::plantSeat(*repository_, world_.classes(), "CoinMachine", "com.kalvo.domain.World2Object",
                                     kCoinMachineType, kCoinMachineWidth, kCoinMachineHeight, kCoinMachineColour, {});
    return RoomBuilder::containerCfg(kCoinMachine, "N", RoomBuilder::inventoryInfo("COIN_MACHINE", product, 91),
                                     kCoinMachineX, kCoinMachineY);
}

}  // namespace kalvo::testing
