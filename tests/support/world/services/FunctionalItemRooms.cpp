/*
 * Plays the server's side of room items from a scripted table: addItem and addMove fill it, and
 * each incoming command looks up its move there, changes the item's status and tells the room. The
 * constructor installs the handlers, which share one State and take its mutex for their work on
 * the table and the logs. A status is kept in two places, the table here and the RoomService's
 * property state, and both addItem and updateProperty set the two. The recorded calls are handed
 * out as copies.
 */
#include "support/world/services/FunctionalItemRooms.h"

#include <algorithm>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RoomService.h"

namespace kalvo::testing {

namespace {

constexpr const char* kMessageType = "com.kalvo.service.room.message.PropertyStateChangedMessage";

// Any value as the log shows it: numbers too.
std::string shown(const Value& v) {
    // A null argument becomes empty text, so it leaves a gap in the recorded line rather than a
    // word.
    return v.isNullish() ? std::string() : coerceText(v).str();
}

}  // namespace

Value FunctionalItemRooms::statusValue(const Status& s, bool extendedStatus) {
    std::vector<std::pair<const char*, Value>> members = {
        {"state", typedObject("com.kalvo.domain.HLOState", {{"val", Value(Text(s.state))}})},
        {"counter", Value(s.counter)},
        {"progress", Value(s.progress)},
        {"finishDeltaPlain", Value(s.finishDeltaPlain)},
        {"helpDelta", Value(s.helpDelta)}};
    // addItem and updateProperty use this short form, so allowedActions and clickTimeout show only
    // where the extended form is asked for.
    if (!extendedStatus) return typedObject("com.kalvo.domain.HLObjectStatus", members);
    members.emplace_back("allowedActions", Value(s.allowedActions));
    // The same number goes out under both names: a finishDeltaPlain of 30 is also a finishDelta of
    // 30.
    members.emplace_back("finishDelta", Value(s.finishDeltaPlain));
    members.emplace_back("clickTimeout", Value(s.clickTimeout));
    members.emplace_back("boostEnergyNeed", Value::null());
    return typedObject("com.kalvo.domain.HLObjectExtendedStatus", members);
}

Value FunctionalItemRooms::message(const std::string& type, Value body) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(Text(type)));
    message->body = std::move(body);
    return Value(std::move(message));
}

FunctionalItemRooms::FunctionalItemRooms(TestWorld& world, RoomService& rooms) : rooms_(rooms) {
    // The handlers share ownership of the state, so it lives as long as they do. The world and the
    // rooms are held by address and must outlive every call.
    auto state = state_;
    RoomService* roomsP = &rooms;
    world.setHandler("RoomService", "updateProperty", [state, roomsP, &world](const WorldCall& call) {
        const Value command = call.arguments.empty() ? Value() : call.arguments[0];
        const std::string isrn = textOf(memberOf(command, "isrn"));
        // Path "a.b" and key "c" give the address "a.b.c". With the room in front it is the key
        // that addItem and addMove build, so all of them must join the parts alike.
        const std::string address = textOf(memberOf(command, "path")) + "." + textOf(memberOf(command, "key"));
        const std::string name = textOf(memberOf(command, "command"));
        Status next;
        ValueList piggyback;
        {
            // The lock covers only the table work. The room update and the push below run without
            // it, on the copies next and piggyback, so code they reach can call back into this
            // object without a deadlock.
            std::lock_guard lock(state->mutex);
            // Recorded before any check, so commands() also lists those answered with 3 or a
            // fault.
            state->commands.push_back(std::to_string(call.profileId) + " " + isrn + " " + address + " " + name);
            auto it = state->items.find(isrn + " " + address);
            if (it == state->items.end()) return WorldReply::ok(Value(3));
            // The first move with this name wins, so a later addMove for the same item and command
            // has no effect. Moves are not tied to the current status: a repeated command is
            // accepted again and sets the same next status.
            auto move = std::find_if(it->second.moves.begin(), it->second.moves.end(),
                                     [&](const Move& m) { return m.command == name; });
            if (move == it->second.moves.end()) return WorldReply::ok(Value(3));
            // A fault outranks silent, and both return before the status is written, so the item
            // stays as it was.
            if (!move->faultCode.empty()) return WorldReply::failure(move->faultCode, "refused");
            if (move->silent) return WorldReply::ok(Value(0));
            it->second.status = move->next;
            next = move->next;
            piggyback = move->piggyback;
        }
        const Value value = statusValue(next);
        // Set before the push, so whoever reads the room's state on receiving the message already
        // finds the new status.
        roomsP->setPropertyState(isrn, address, value);
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text(kMessageType)));
        message->body = typedObject("com.kalvo.domain.PropertyStateChangedMessage",
                                    {{"state", typedObject("com.kalvo.domain.PropertyState",
                                                           {{"key", Value(Text(address))}, {"value", value}})}});
        world.push("serviceMessagingDestination", "room." + isrn, Value(std::move(message)));
        return WorldReply::ok(Value(0)).withPiggyback(std::move(piggyback));
    });
    world.setHandler("RoomService", "getHLObjectExtendedStatuses", [state](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        std::vector<std::string> keys;
        ValueList replies;
        for (const Value& pathKey : itemsOf(call.arguments.empty() ? Value() : call.arguments[0])) {
            const std::string address = textOf(memberOf(pathKey, "path")) + "." + textOf(memberOf(pathKey, "key"));
            keys.push_back(address);
            // The room comes from the caller's session here, while updateProperty takes it from
            // the command. A null holds the place of an unknown key, so the answer has as many
            // entries as the request.
            auto it = state->items.find(call.boundRoom + " " + address);
            replies.push_back(it == state->items.end() ? Value::null() : statusValue(it->second.status, true));
        }
        // One entry for each call, even for an empty list, so the size of extendedStatusRequests()
        // is the number of requests.
        state->extended.push_back(keys);
        return WorldReply::ok(Value(std::make_shared<Array>(replies)));
    });
    for (const char* op : {"satisfyForEnableHLObject", "satisfyForBoostHLObject"})
        world.setHandler("ShopService", op, [state, op](const WorldCall& call) {
            std::lock_guard lock(state->mutex);
            std::string line = op;
            // Stops after three arguments, which leaves the currency of the enable call out of the
            // record. A shorter call gives a shorter line.
            for (std::size_t i = 0; i < 3 && i < call.arguments.size(); ++i) line += " " + shown(call.arguments[i]);
            state->purchases.push_back(line);
            return WorldReply::ok(Value(0));
        });
    // Takes the log over from whoever set it up (the small world takes every record unread).
    world.replaceHandler("EmailService", "log", [state](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Value record = call.arguments.empty() ? Value() : call.arguments[0];
        state->logs.push_back(textOf(memberOf(record, "faultCode")) + " | " + textOf(memberOf(record, "message")));
        return WorldReply::ok();
    });
}

void FunctionalItemRooms::addItem(const std::string& isrn, const std::string& path, const std::string& key,
                                  Status status) {
    {
        std::lock_guard lock(state_->mutex);
        // Creates the item when it is new and otherwise replaces only its status, so moves added
        // earlier stay.
        state_->items[isrn + " " + path + "." + key].status = status;
    }
    rooms_.setPropertyState(isrn, path + "." + key, statusValue(status));
}

void FunctionalItemRooms::addMove(const std::string& isrn, const std::string& path, const std::string& key, Move move) {
    std::lock_guard lock(state_->mutex);
    // A move can come before its item. The entry then starts with a default Status, which is not
    // put into the room's state until addItem sets a real one or a move is played.
    state_->items[isrn + " " + path + "." + key].moves.push_back(std::move(move));
}

std::vector<std::vector<std::string>> FunctionalItemRooms::extendedStatusRequests() const {
    std::lock_guard lock(state_->mutex);
    return state_->extended;
}

std::vector<std::string> FunctionalItemRooms::commands() const {
    std::lock_guard lock(state_->mutex);
    return state_->commands;
}

std::vector<std::string> FunctionalItemRooms::purchases() const {
    std::lock_guard lock(state_->mutex);
    return state_->purchases;
}

std::vector<std::string> FunctionalItemRooms::logs() const {
    std::lock_guard lock(state_->mutex);
    return state_->logs;
}

}  // namespace kalvo::testing
