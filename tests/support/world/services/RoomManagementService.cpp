/*
 * Plays the server side of rooms for a test: the handlers installed by the constructor answer from
 * state that tests set up, and record what the client sent for tests to read back. Room lists,
 * room infos, saves, creations and the friends-only flag share rooms_, so a room created by one
 * call shows up in later answers of the others. Houses, icons, upcoming rooms and property states
 * are kept apart from it. Handlers and public accessors take the same mutex, while the helpers
 * they call rely on the lock being held already. Saved content reaches the repository only after
 * keepSavedRooms was called.
 */
#include "support/world/services/RoomManagementService.h"

#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "support/world/RoomBuilder.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

namespace {

// Appends one pair of key and line item id per item, so the order and any duplicates of the sent
// list are kept for the test to compare.
std::vector<std::pair<std::string, int32_t>> declarationsOf(const Value& list) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const Value& d : itemsOf(list))
        out.emplace_back(coerceText(memberOf(d, "key")).str(), toInt32(memberOf(d, "lineItemId")));
    return out;
}

}  // namespace

// The handlers capture this, so the service must stay alive and in place for as long as the world
// can still pass calls to it.
RoomManagementService::RoomManagementService(TestWorld& world) : world_(world) {
    world_.setHandler(destination, descriptionsOperation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> ids;
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            // The id is recorded before the lookup, so requests_ also holds ids that have no room.
            // Asking for "a" and "b" when only "b" was set records both and answers one
            // description.
            ids.push_back(coerceText(v).str());
            auto room = rooms_.find(ids.back());
            if (room == rooms_.end()) continue;
            const Room& r = room->second;
            list->addItem(
                typedObject("com.kalvo.domain.BaseRoomDescription",
                            {{"isrn", Value(Text(r.isrn))},
                             {"name", Value(Text(r.name))},
                             {"templateName", r.templateName.empty() ? Value::null() : Value(Text(r.templateName))}}));
        }
        // The ids are moved away here, so this has to follow the loop, which looks rooms up by
        // ids.back().
        requests_.push_back(std::move(ids));
        return WorldReply::ok(Value(list));
    });
    installRoomLists();
    installPropertyStates();
    world_.setHandler(destination, infoOperation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string isrn = call.arguments.empty() ? std::string() : coerceText(call.arguments[0]).str();
        // Recorded ahead of the lookup, so a request that ends in the not-found failure is counted
        // too.
        infoRequests_.push_back(isrn);
        auto room = rooms_.find(isrn);
        if (room == rooms_.end()) return WorldReply::failure(kRoomNotFound, "Room " + isrn + " not found");
        // Works on a copy because the caller's grants are appended to it. With stored privileges
        // {a} and a grant of {b} each answer holds a, b; appending to the stored room would give
        // a, b, b the second time and would show b to other callers.
        Room answered = room->second;
        if (auto granted = grants_.find({isrn, call.caller()}); granted != grants_.end())
            answered.privileges.insert(answered.privileges.end(), granted->second.begin(), granted->second.end());
        return WorldReply::ok(roomInfo(answered));
    });
    world_.setHandler(destination, "fixPropertyDeclarations", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value declarations = call.arguments.empty() ? Value() : call.arguments[0];
        // The declarations come first in the arguments and the room id second; a call without the
        // second is recorded with an empty room id.
        fixes_.push_back({call.arguments.size() > 1 ? coerceText(call.arguments[1]).str() : std::string(),
                          declarationsOf(memberOf(declarations, "add")),
                          declarationsOf(memberOf(declarations, "update")),
                          declarationsOf(memberOf(declarations, "remove"))});
        // Uses the room id from the entry just pushed, so the push has to come first.
        declare(fixes_.back().roomId, declarations);
        return WorldReply::ok();
    });
    installStageView();
    installUserRoomUpdates();
    installUserRoomCreation();
    installFriendsOnly();
}

// --- user room saves

namespace {

// Walks a value depth first and collects the uri of each inventory information it meets, in the
// order met. The root has depth 0 and objects down to depth 12 are looked at; anything deeper is
// dropped, which also ends the walk when an object refers back to itself.
void collectUris(const Value& value, std::vector<std::string>& uris, int depth = 0) {
    auto object = value.asObject();
    if (!object || depth > 12) return;
    // Collections and arrays are walked by their items and left at once, so their named members
    // are not searched.
    if (auto list = value.as<platform::ArrayCollection>()) {
        for (const Value& item : list->items()) collectUris(item, uris, depth + 1);
        return;
    }
    if (auto array = value.as<Array>()) {
        for (const Value& item : array->items()) collectUris(item, uris, depth + 1);
        return;
    }
    // An inventory information: the only kind with a line item id and a sku.
    if (object->members().find("lineItemId") && object->members().find("sku")) {
        // The walk stops at an inventory information: objects nested inside it add no further
        // uris.
        uris.push_back(textOf(memberOf(value, "uri")));
        return;
    }
    for (const auto& [name, member] : object->members().entries()) collectUris(member, uris, depth + 1);
}

}  // namespace

// A save is handled in a fixed order: the form is read into a record, its property declarations
// are passed to declare, the record is stored, and its place in the list becomes the save's
// number. That number then selects the moved items, and is the version in the answer and in the
// kept room.
void RoomManagementService::installUserRoomUpdates() {
    world_.setHandler(destination, "updateUserRoom", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value form = call.arguments.empty() ? Value() : call.arguments[0];
        UserRoomUpdate update;
        for (const Value& name : itemsOf(memberOf(form, "changedProperties")))
            update.changedProperties.push_back(textOf(name));
        update.isrn = textOf(memberOf(form, "isrn"));
        update.sku = textOf(memberOf(form, "sku"));
        update.name = textOf(memberOf(form, "name"));
        // Only a real number replaces the score; a form without one leaves the record's default,
        // so a test can tell that no score was sent.
        if (const Value score = memberOf(form, "score"); score.isNumber()) update.score = toInt32(score);
        const Value roomTemplate = memberOf(form, "roomTemplate");
        // Tells a form without a template from one whose template holds nothing, as the lists
        // below are empty in both cases.
        update.hasRoomTemplate = roomTemplate.isObject();
        const Value config = memberOf(roomTemplate, "config");
        // Takes the line item ids of the top-level containers only, whereas collectUris below
        // searches the whole config, including objects nested in containers.
        for (const Value& container : itemsOf(memberOf(config, "objects")))
            update.templateLineItems.push_back(toInt32(memberOf(memberOf(container, "inventoryInfo"), "lineItemId")));
        collectUris(config, update.templateUris);
        for (const Value& r : itemsOf(memberOf(form, "resources"))) {
            Resource resource{textOf(memberOf(r, "uri")),
                              textOf(memberOf(r, "name")),
                              toBoolean(memberOf(r, "allowUpdate")),
                              toBoolean(memberOf(r, "managed")),
                              {}};
            // Resource data that is not a byte array is left empty; the resource itself is still
            // recorded with its uri, name and flags.
            if (auto bytes = memberOf(r, "data").as<ByteArray>()) resource.data = bytes->bytes();
            update.resources.push_back(std::move(resource));
        }
        for (const Value& m : itemsOf(memberOf(form, "microphones"))) {
            const Value at = memberOf(m, "position");
            update.microphones.emplace_back(toNumber(memberOf(at, "x")), toNumber(memberOf(at, "y")));
        }
        const Value properties = memberOf(form, "propertyDeclarations");
        // The flag separates a form that sent no declarations from one that sent empty add, update
        // and remove lists.
        update.hasPropertyDeclarations = properties.isObject();
        declare(update.isrn, properties);
        for (const Value& d : itemsOf(memberOf(properties, "update")))
            update.propertyUpdates.push_back(textOf(memberOf(d, "key")));
        for (const Value& d : itemsOf(memberOf(properties, "add")))
            update.propertyAdds.push_back(textOf(memberOf(d, "key")));
        for (const Value& d : itemsOf(memberOf(properties, "remove")))
            update.propertyRemoves.push_back(textOf(memberOf(d, "key")));
        const Value pets = memberOf(form, "petDeclarations");
        update.hasPetDeclarations = pets.isObject();
        for (const Value& d : itemsOf(memberOf(pets, "add"))) update.petAdds.push_back(textOf(memberOf(d, "petId")));
        for (const Value& d : itemsOf(memberOf(pets, "remove")))
            update.petRemoves.push_back(textOf(memberOf(d, "petId")));
        // The record is moved away here and must not be read afterwards, which is why
        // keepSavedRoom below gets the form instead.
        userRoomUpdates_.push_back(std::move(update));
        // Taken after the push, so numbers start at 1: the first save is 1, the second 2.
        const int number = static_cast<int>(userRoomUpdates_.size());
        keepSavedRoom(form, number);
        // A collection field, as the server sends it.
        auto moved = std::make_shared<platform::ArrayCollection>();
        // Chosen by the save's number, so items set for 2 go out with the second save and with no
        // other.
        for (const MovedItem& m : movedItems_[number])
            moved->addItem(typedObject(
                "com.kalvo.domain.LineItemMoveInfo",
                {{"sku", Value(Text(m.sku))}, {"isrn", Value(Text(m.isrn))}, {"lineItemId", Value(m.lineItemId)}}));
        return WorldReply::ok(typedObject("com.kalvo.domain.RoomUpdateResult",
                                          {{"version", Value(Text(std::to_string(number)))},
                                           {"lineItemMoveInfos", Value(std::static_pointer_cast<Object>(moved))}}));
    });
}

// Keeps only the address, so the repository must outlive the saves that follow. Saves made before
// this call are recorded and answered but not put there later.
void RoomManagementService::keepSavedRooms(RepositoryService& repository) {
    std::lock_guard lock(mutex_);
    savedRooms_ = &repository;
}

// Runs inside the save handler with mutex_ held, so it takes no lock. Without a repository, a
// known room or a template object it changes nothing; the save is still recorded and answered as a
// success.
void RoomManagementService::keepSavedRoom(const Value& form, int number) {
    auto room = rooms_.find(textOf(memberOf(form, "isrn")));
    const Value roomTemplate = memberOf(form, "roomTemplate");
    if (!savedRooms_ || room == rooms_.end() || !roomTemplate.isObject()) return;
    // The template is stored as AMF3 bytes, with the world's classes given to the writer.
    platform::Amf3Writer writer(world_.classes());
    writer.writeValue(roomTemplate);
    // A room with the base path "/Users/7/Rooms/2" is stored under "object:/Users/7/Rooms/2/Room".
    // The string is built from a range of bytes, so zero bytes within the AMF3 data do not cut it
    // short.
    savedRooms_->put("object:" + room->second.basePath() + "/Room",
                     std::string(writer.bytes().begin(), writer.bytes().end()));
    // Only resources that carry bytes are put; one sent without data leaves whatever the
    // repository already holds at its uri.
    for (const Value& r : itemsOf(memberOf(form, "resources")))
        if (auto bytes = memberOf(r, "data").as<ByteArray>())
            savedRooms_->put(textOf(memberOf(r, "uri")), std::string(bytes->bytes().begin(), bytes->bytes().end()));
    // From here on the room's info reports the same number as the save's answer, so after the
    // first kept save both say "1".
    room->second.version = std::to_string(number);
}

// The answer number counts updateUserRoom calls from 1. It has to be set before that call arrives,
// and a second call for the same number replaces the first list.
void RoomManagementService::setMovedItems(int answerNumber, std::vector<MovedItem> moved) {
    std::lock_guard lock(mutex_);
    movedItems_[answerNumber] = std::move(moved);
}

// Returns a copy made under the lock, so a test can go through it while further calls are still
// being recorded.
std::vector<RoomManagementService::UserRoomUpdate> RoomManagementService::userRoomUpdates() const {
    std::lock_guard lock(mutex_);
    return userRoomUpdates_;
}

std::vector<RoomManagementService::Fix> RoomManagementService::fixes() const {
    std::lock_guard lock(mutex_);
    return fixes_;
}

void RoomManagementService::setRoom(Room room) {
    std::lock_guard lock(mutex_);
    // std::move is only a cast, so isrn is still whole when it is used as the key. A room already
    // stored under it is replaced entirely, including a version or friends-only flag that earlier
    // calls had changed.
    rooms_[room.isrn] = std::move(room);
}

// Replaces the earlier grant for the same room and profile instead of adding to it. Grants are
// kept apart from the rooms, so one may be given before setRoom and it outlasts removeRoom.
void RoomManagementService::grant(const std::string& isrn, int32_t profileId, std::vector<std::string> privileges) {
    std::lock_guard lock(mutex_);
    grants_[{isrn, profileId}] = std::move(privileges);
}

void RoomManagementService::removeRoom(const std::string& isrn) {
    std::lock_guard lock(mutex_);
    rooms_.erase(isrn);
}

std::vector<std::string> RoomManagementService::infoRequests() const {
    std::lock_guard lock(mutex_);
    return infoRequests_;
}

// Builds the full info of one room from the record it is given, so the caller decides what to
// merge in first, as the info handler does with grants. An empty template name is sent as null.
Value RoomManagementService::roomInfo(const Room& r) {
    // The same list builder serves two shapes: plain texts for the required privileges, and
    // Privilege objects with the name in "val" for the privileges held.
    auto texts = [](const std::vector<std::string>& names, bool asPrivileges) {
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& n : names)
            list->addItem(asPrivileges ? typedObject("com.kalvo.domain.Privilege", {{"val", Value(Text(n))}})
                                       : Value(Text(n)));
        return Value(list);
    };
    return typedObject("com.kalvo.domain.RoomInfo",
                       {{"isrn", Value(Text(r.isrn))},
                        {"name", Value(Text(r.name))},
                        {"templateName", r.templateName.empty() ? Value::null() : Value(Text(r.templateName))},
                        {"version", Value(Text(r.version))},
                        {"roomBasePath", Value(Text(r.basePath()))},
                        {"owner", Value(r.owner)},
                        {"minAge", Value(static_cast<double>(r.minAge))},
                        {"maxAge", Value(static_cast<double>(r.maxAge))},
                        {"worldId", Value(static_cast<double>(r.worldId))},
                        {"requiredLevel", Value(static_cast<double>(r.requiredLevel))},
                        {"requiredPrivileges", texts(r.requiredPrivileges, false)},
                        {"isWorld2", Value(r.isWorld2)},
                        {"privileges", texts(r.privileges, true)},
                        {"totalUserCount", Value(r.totalUserCount)},
                        {"domainId", Value(r.domainId)},
                        {"adultContent", Value(r.adultContent)},
                        {"friendsOnly", Value(r.friendsOnly)}});
}

Value RoomManagementService::roomDescription(const Room& r) {
    auto privileges = std::make_shared<platform::ArrayCollection>();
    // Here the required privileges go out as Privilege objects, while roomInfo sends the same
    // names as plain texts.
    for (const auto& n : r.requiredPrivileges)
        privileges->addItem(typedObject("com.kalvo.domain.Privilege", {{"val", Value(Text(n))}}));
    return typedObject("com.kalvo.domain.RoomDescription",
                       {{"isrn", Value(Text(r.isrn))},
                        {"name", Value(Text(r.name))},
                        {"owner", Value(r.owner)},
                        {"minAge", Value(static_cast<double>(r.minAge))},
                        {"maxAge", Value(static_cast<double>(r.maxAge))},
                        {"worldId", Value(static_cast<double>(r.worldId))},
                        {"requiredLevel", Value(static_cast<double>(r.requiredLevel))},
                        {"requiredPrivileges", Value(privileges)},
                        {"isWorld2", Value(r.isWorld2)}});
}

void RoomManagementService::installRoomLists() {
    world_.setHandler(destination, "getPublicRoomDescriptionsForCurrentDomain", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        auto domain = userDomains_.find(call.caller());
        // A caller whose domain was never set counts as domain 0 and so sees the public rooms of
        // domain 0.
        const int32_t domainId = domain == userDomains_.end() ? 0 : domain->second;
        auto list = std::make_shared<platform::ArrayCollection>();
        // A room is public when its owner is 0, so a test that sets an owner takes the room off
        // this list.
        for (const auto& [isrn, room] : rooms_)
            if (room.owner == 0 && room.domainId == domainId) list->addItem(roomDescription(room));
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "listUserRooms", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const int32_t owner = call.arguments.empty() ? 0 : toInt32(call.arguments[0]);
        userRoomRequests_.push_back(owner);
        // A user's rooms: those it owns, and those whose id reads "0-", the profile id, "-" and a slot.
        const std::string prefix = "0-" + std::to_string(owner) + "-";
        auto list = std::make_shared<platform::ArrayCollection>();
        // Owner 0 is ruled out first, because public rooms carry owner 0 and would otherwise all
        // be listed as that user's. Calling rfind with position 0 tests only the start of the id.
        for (const auto& [isrn, room] : rooms_)
            if (owner != 0 && (room.owner == owner || isrn.rfind(prefix, 0) == 0)) list->addItem(roomDescription(room));
        return WorldReply::ok(Value(list));
    });
}

void RoomManagementService::installPropertyStates() {
    world_.setHandler(destination, "getPropertyStatesByLineItemId", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const int32_t lineItemId = call.arguments.empty() ? 0 : toInt32(call.arguments[0]);
        propertyStateRequests_.push_back(lineItemId);
        auto list = std::make_shared<platform::ArrayCollection>();
        // A line item without states is answered with an empty list, not with a failure.
        if (auto found = propertyStates_.find(lineItemId); found != propertyStates_.end())
            for (const auto& [key, value] : found->second)
                list->addItem(
                    typedObject("com.kalvo.domain.PropertyState", {{"key", Value(Text(key))}, {"value", value}}));
        return WorldReply::ok(Value(list));
    });
}

// Replaces all states of the line item, so a test passes the full list each time. The values go
// into the answer as given, without conversion to text.
void RoomManagementService::setPropertyStates(int32_t lineItemId, std::vector<std::pair<std::string, Value>> states) {
    std::lock_guard lock(mutex_);
    propertyStates_[lineItemId] = std::move(states);
}

std::vector<int32_t> RoomManagementService::propertyStateRequests() const {
    std::lock_guard lock(mutex_);
    return propertyStateRequests_;
}

void RoomManagementService::setUserDomain(int32_t profileId, int32_t domainId) {
    std::lock_guard lock(mutex_);
    userDomains_[profileId] = domainId;
}

std::vector<int32_t> RoomManagementService::userRoomRequests() const {
    std::lock_guard lock(mutex_);
    return userRoomRequests_;
}

// Tells whether a room is stored right now, which also covers rooms made by createUserRoom and not
// yet removed.
bool RoomManagementService::knows(const std::string& isrn) const {
    std::lock_guard lock(mutex_);
    return rooms_.count(isrn) != 0;
}

std::vector<std::vector<std::string>> RoomManagementService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// --- houses of rooms

Value RoomManagementService::roomValue(const HouseRoom& r) {
    Value layout =
        typedObject("com.kalvo.domain.StageViewLayout", {{"x", Value(r.x)}, {"y", Value(r.y)}, {"z", Value(r.z)}});
    // An empty base path is sent as null, so the client can tell a missing path from a text.
    return typedObject("com.kalvo.domain.LayoutedPlainRoomDescription",
                       {{"isrn", Value(Text(r.isrn))},
                        {"name", Value(Text(r.name))},
                        {"roomBasePath", r.roomBasePath.empty() ? Value::null() : Value(Text(r.roomBasePath))},
                        {"layout", layout}});
}

void RoomManagementService::installStageView() {
    world_.setHandler(destination, "getStageView", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const int32_t id = call.arguments.empty() ? 0 : toInt32(call.arguments[0]);
        auto house = houses_.find(id);
        // A profile without a house gets a failure. An entry comes from setHouse or from a rename
        // through updateStageViewName.
        if (house == houses_.end()) return WorldReply::failure("IllegalArgument.UnknownUser", "no such user");
        auto rooms = std::make_shared<platform::ArrayCollection>();
        for (const HouseRoom& r : house->second.rooms) rooms->addItem(roomValue(r));
        return WorldReply::ok(
            typedObject("com.kalvo.domain.StageViewDescription",
                        {{"name", house->second.name.empty() ? Value::null() : Value(Text(house->second.name))},
                         {"rooms", Value(rooms)}}));
    });
    world_.setHandler(destination, "updateStageView", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::map<std::string, std::vector<int32_t>> update;
        // A call without a layout object still adds an empty map, so the number of recorded
        // updates matches the number of calls. The layouts are only recorded: the house keeps its
        // positions, and getStageView goes on answering the old ones.
        if (auto layouts = call.arguments.empty() ? nullptr : call.arguments[0].asObject()) {
            for (const auto& [name, layout] : layouts->members().entries())
                update[name.str()] = {toInt32(memberOf(layout, "x")), toInt32(memberOf(layout, "y")),
                                      toInt32(memberOf(layout, "z"))};
        }
        layoutUpdates_.push_back(std::move(update));
        return WorldReply::ok();
    });
    world_.setHandler(destination, "getPrivateRoomIcons", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> ids;
        auto result = std::make_shared<Object>();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            ids.push_back(coerceText(v).str());
            auto icons = icons_.find(ids.back());
            // An id without icons gets no member in the result, yet it stays in the recorded
            // request.
            if (icons == icons_.end()) continue;
            auto types = std::make_shared<platform::ArrayCollection>();
            for (const auto& t : icons->second) types->addItem(Value(Text(t)));
            result->members().set(Text(ids.back()), Value(types));
        }
        iconRequests_.push_back(std::move(ids));
        return WorldReply::ok(typedObject("com.kalvo.domain.PrivateRoomIconResult", {{"result", Value(result)}}));
    });
    world_.setHandler(destination, "listUpcomingRooms", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        // Places the rooms side by side in the order they were set: the first gets x 0, the second
        // 1, the third 2.
        int32_t x = 0;
        for (const auto& name : upcoming_) {
            Value layout =
                typedObject("com.kalvo.domain.StageViewLayout", {{"x", Value(x++)}, {"y", Value(0)}, {"z", Value(0)}});
            list->addItem(typedObject("com.kalvo.domain.UpcomingRoomDescription",
                                      {{"name", Value(Text(name))}, {"layout", layout}}));
        }
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "deleteUserRoomAndSlot", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // Only records the slot, with -1 for a call without arguments; the rooms and houses stay
        // as they are.
        deletedSlots_.push_back(call.arguments.empty() ? -1 : toInt32(call.arguments[0]));
        return WorldReply::ok(Value(std::make_shared<platform::ArrayCollection>()));
    });
    world_.setHandler(destination, "updateStageViewName", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value form = call.arguments.empty() ? Value() : call.arguments[0];
        // Indexing creates the house when the profile has none, after which getStageView answers
        // for that profile instead of failing.
        houses_[toInt32(memberOf(form, "profileId"))].name = coerceText(memberOf(form, "name")).str();
        return WorldReply::ok();
    });
}

// Replaces the whole house, so a name set earlier by updateStageViewName is lost too.
void RoomManagementService::setHouse(int32_t profileId, House house) {
    std::lock_guard lock(mutex_);
    houses_[profileId] = std::move(house);
}

void RoomManagementService::setUpcomingRooms(std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    upcoming_ = std::move(names);
}

void RoomManagementService::setPrivateRoomIcons(std::map<std::string, std::vector<std::string>> icons) {
    std::lock_guard lock(mutex_);
    icons_ = std::move(icons);
}

void RoomManagementService::setAcceptedRoom(HouseRoom room) {
    std::lock_guard lock(mutex_);
    accepted_ = std::move(room);
}

std::vector<std::map<std::string, std::vector<int32_t>>> RoomManagementService::layoutUpdates() const {
    std::lock_guard lock(mutex_);
    return layoutUpdates_;
}

std::vector<int32_t> RoomManagementService::deletedSlots() const {
    std::lock_guard lock(mutex_);
    return deletedSlots_;
}

std::vector<std::vector<std::string>> RoomManagementService::iconRequests() const {
    std::lock_guard lock(mutex_);
    return iconRequests_;
}

std::string RoomManagementService::houseName(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    // Looks the house up with find, so asking for a name never creates an entry, which would
    // change what getStageView answers.
    auto house = houses_.find(profileId);
    return house == houses_.end() ? std::string() : house->second.name;
}

// --- user room creation

RoomManagementService::UserRoomCreation RoomManagementService::creationOf(const WorldCall& call) const {
    // Reads only the call and no shared state. Both createUserRoom and acceptUserRoom use it, and
    // the recorded operation tells their entries apart.
    const Value form = call.arguments.empty() ? Value() : call.arguments[0];
    UserRoomCreation c;
    c.operation = call.operation;
    for (const Value& name : itemsOf(memberOf(form, "changedProperties"))) c.changedProperties.push_back(textOf(name));
    c.name = textOf(memberOf(form, "name"));
    c.sku = textOf(memberOf(form, "sku"));
    c.slot = toUint32(memberOf(form, "slot"));
    c.maxUsers = toUint32(memberOf(form, "maxUsers"));
    c.chatHistorySize = toUint32(memberOf(form, "chatHistorySize"));
    c.x = toInt32(memberOf(form, "x"));
    c.y = toInt32(memberOf(form, "y"));
    c.audioRange = toNumber(memberOf(form, "audioRange"));
    c.active = toBoolean(memberOf(form, "active"));
    c.visible = toBoolean(memberOf(form, "visible"));
    c.isWorld2 = toBoolean(memberOf(form, "isWorld2"));
    const Value roomTemplate = memberOf(form, "roomTemplate");
    c.roomApi = toInt32(memberOf(roomTemplate, "api"));
    // Pairs the sku and line item id of each top-level container in the template's config, in the
    // order sent.
    for (const Value& container : itemsOf(memberOf(memberOf(roomTemplate, "config"), "objects"))) {
        const Value info = memberOf(container, "inventoryInfo");
        c.containers.emplace_back(textOf(memberOf(info, "sku")), toInt32(memberOf(info, "lineItemId")));
    }
    for (const Value& m : itemsOf(memberOf(form, "microphones"))) {
        const Value at = memberOf(m, "position");
        c.microphones.emplace_back(toNumber(memberOf(at, "x")), toNumber(memberOf(at, "y")));
    }
    for (const Value& d : itemsOf(memberOf(memberOf(form, "propertyDeclarations"), "add")))
        c.propertyAdds.push_back(textOf(memberOf(d, "key")));
    return c;
}

void RoomManagementService::installUserRoomCreation() {
    world_.setHandler(destination, "createUserRoom", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        UserRoomCreation c = creationOf(call);
        // The caller's own profile wins; the owner given to setCreationOwner serves only calls
        // whose profile id is 0.
        const int32_t owner = call.profileId != 0 ? call.profileId : creationOwner_;
        // Owner 7 and slot 2 give the id "0-7-2", the form listUserRooms looks for, and the base
        // path "/Users/7/Rooms/2".
        HouseRoom created{"0-" + std::to_string(owner) + "-" + std::to_string(c.slot), c.name};
        created.roomBasePath = "/Users/" + std::to_string(owner) + "/Rooms/" + std::to_string(c.slot);
        Room room{created.isrn, c.name};
        room.owner = owner;
        room.version = "0";
        room.roomBasePath = created.roomBasePath;
        // Stored at once, so later info and list calls find the room. Creating again in the same
        // slot for the same owner replaces the earlier room.
        rooms_[room.isrn] = room;
        Value answer = roomValue(created);
        // roomValue sends no sku, so it is added to the finished answer. This must come before c
        // is moved into creations_ below.
        answer.asObject()->set(Text("sku"), Value(Text(c.sku)));
        declare(created.isrn, memberOf(call.arguments.empty() ? Value() : call.arguments[0], "propertyDeclarations"));
        creations_.push_back(std::move(c));
        return WorldReply::ok(answer);
    });
    world_.setHandler(destination, "startAcceptRoom", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        // Until a test has set line items that are an object, the answer is an empty collection.
        if (acceptLineItems_.isObject()) return WorldReply::ok(acceptLineItems_);
        return WorldReply::ok(Value(std::make_shared<platform::ArrayCollection>()));
    });
    world_.setHandler(destination, "acceptUserRoom", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // Accepting only records the form. The answer describes the room given to setAcceptedRoom,
        // whatever name or slot was sent, and nothing is added to rooms_.
        creations_.push_back(creationOf(call));
        return WorldReply::ok(
            typedObject("com.kalvo.domain.AcceptRoomResult", {{"roomDescription", roomValue(accepted_)}}));
    });
}

void RoomManagementService::setCreationOwner(int32_t profileId) {
    std::lock_guard lock(mutex_);
    creationOwner_ = profileId;
}

void RoomManagementService::setAcceptLineItems(Value lineItems) {
    std::lock_guard lock(mutex_);
    acceptLineItems_ = std::move(lineItems);
}

std::vector<RoomManagementService::UserRoomCreation> RoomManagementService::userRoomCreations() const {
    std::lock_guard lock(mutex_);
    return creations_;
}

// --- friends-only rooms

void RoomManagementService::installFriendsOnly() {
    world_.setHandler(destination, "setRoomFriendsOnly", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // A missing second argument counts as false, so such a call turns the flag off.
        FriendsOnlyCall recorded{call.arguments.empty() ? std::string() : coerceText(call.arguments[0]).str(),
                                 call.arguments.size() > 1 && toBoolean(call.arguments[1])};
        // An unknown room is left out without a failure, and the call is recorded all the same.
        // The flag is read before recorded is moved into the list.
        if (auto room = rooms_.find(recorded.isrn); room != rooms_.end())
            room->second.friendsOnly = recorded.friendsOnly;
        friendsOnlyCalls_.push_back(std::move(recorded));
        return WorldReply::ok();
    });
}

std::vector<RoomManagementService::FriendsOnlyCall> RoomManagementService::friendsOnlyCalls() const {
    std::lock_guard lock(mutex_);
    return friendsOnlyCalls_;
}

// Gives false both for a room with the flag off and for one that is not stored; knows tells the
// two apart.
bool RoomManagementService::friendsOnly(const std::string& isrn) const {
    std::lock_guard lock(mutex_);
    auto room = rooms_.find(isrn);
    return room != rooms_.end() && room->second.friendsOnly;
}

}  // namespace kalvo::testing
