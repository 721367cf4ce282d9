#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class RoomService;

// Scripted functional items of the world's rooms:
// - "updateProperty" of the room-bound "RoomService" (PropertyUpdateCommand {isrn, path, key,
//   command, args}) for an item added here: a command its table accepts answers 0, moves the item
//   to the table's next status, sets the room's property state and pushes the new
//   "com.kalvo.domain.HLObjectStatus" (with its helpDelta) to the room as
//   "com.kalvo.service.room.message.PropertyStateChangedMessage"; a command marked silent is
//   answered 0 without a move or a push; a command scripted to fail answers that fault code
//   ("IllegalArgument.HLOStateMismatch", "IllegalArgument.NothingNeededBuyableException", ...);
//   any other command answers 3. A move with messages sends them in the reply's "KalvoPiggy"
//   header (for "acceptReward": the rewards and what else the server has for the user).
// - "getHLObjectExtendedStatuses" (list of PathKey {path, key}) answers the items' extended
//   statuses in the order of the keys (an unknown key: null); each request's keys are recorded.
// - "satisfyForEnableHLObject" (sku, a, b, currency) and "satisfyForBoostHLObject" (sku, a, b) of
//   "ShopService" answer 0 and are recorded as "<operation> <sku> <a> <b>".
// - "log" of "EmailService" is recorded as "<faultCode> | <message>".
class FunctionalItemRooms {
public:
    struct Status {
        std::string state = {};
        int counter = 0;
        int progress = 0;
        int finishDeltaPlain = 0;
        int helpDelta = -123456;
        // Extended status only.
        int allowedActions = 0;
        int clickTimeout = 0;
    };
    struct Move {
        std::string command = {};
        Status next = {};
        bool silent = false;
        std::string faultCode = {};  // non-empty: the command fails with it
        ValueList piggyback = {};    // messages piggy-backed on the answer (see message())
    };

    FunctionalItemRooms(TestWorld& world, RoomService& rooms);

    // An item at "<path>.<key>" of the room with its status, which goes into the room's state.
    void addItem(const std::string& isrn, const std::string& path, const std::string& key, Status status);
    // What a command does to the item.
    void addMove(const std::string& isrn, const std::string& path, const std::string& key, Move move);

    static Value statusValue(const Status& status, bool extendedStatus = false);
    // A message for the user as the server sends it: header "KalvoType" = type, the body.
    static Value message(const std::string& type, Value body);

    std::vector<std::vector<std::string>> extendedStatusRequests() const;
    std::vector<std::string> commands() const;  // "<caller> <isrn> <path>.<key> <command>"
    std::vector<std::string> purchases() const;
    std::vector<std::string> logs() const;

private:
    struct Item {
        Status status;
        std::vector<Move> moves;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, Item> items;  // isrn + " " + path + "." + key
        std::vector<std::vector<std::string>> extended;
        std::vector<std::string> commands, purchases, logs;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    RoomService& rooms_;
};

}  // namespace kalvo::testing
