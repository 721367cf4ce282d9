#include "support/world/services/RoomManagementService.h"

#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

Value memberOf(const Value& object, std::string_view name) {
    auto o = object.asObject();
    const Value* v = o ? o->members().find(name) : nullptr;
    return v ? *v : Value();
}

std::vector<std::pair<std::string, int32_t>> declarationsOf(const Value& list) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const Value& d : itemsOf(list))
        out.emplace_back(coerceText(memberOf(d, "key")).str(), toInt32(memberOf(d, "lineItemId")));
    return out;
}

}  // namespace

RoomManagementService::RoomManagementService(TestWorld& world) : world_(world) {
    world_.setHandler(destination, descriptionsOperation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> ids;
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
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
        requests_.push_back(std::move(ids));
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "fixPropertyDeclarations", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value declarations = call.arguments.empty() ? Value() : call.arguments[0];
        fixes_.push_back({call.arguments.size() > 1 ? coerceText(call.arguments[1]).str() : std::string(),
                          declarationsOf(memberOf(declarations, "add")),
                          declarationsOf(memberOf(declarations, "update")),
                          declarationsOf(memberOf(declarations, "remove"))});
        return WorldReply::ok();
    });
    installUserRoomUpdates();
}

// --- user room saves

namespace {

void collectUris(const Value& value, std::vector<std::string>& uris, int depth = 0) {
    auto object = value.asObject();
    if (!object || depth > 12) return;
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
        uris.push_back(textOf(memberOf(value, "uri")));
        return;
    }
    for (const auto& [name, member] : object->members().entries()) collectUris(member, uris, depth + 1);
}

}  // namespace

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
        if (const Value score = memberOf(form, "score"); score.isNumber()) update.score = toInt32(score);
        const Value roomTemplate = memberOf(form, "roomTemplate");
        update.hasRoomTemplate = roomTemplate.isObject();
        const Value config = memberOf(roomTemplate, "config");
        for (const Value& container : itemsOf(memberOf(config, "objects")))
            update.templateLineItems.push_back(toInt32(memberOf(memberOf(container, "inventoryInfo"), "lineItemId")));
        collectUris(config, update.templateUris);
        for (const Value& r : itemsOf(memberOf(form, "resources"))) {
            Resource resource{textOf(memberOf(r, "uri")),
                              textOf(memberOf(r, "name")),
                              toBoolean(memberOf(r, "allowUpdate")),
                              toBoolean(memberOf(r, "managed")),
                              {}};
            if (auto bytes = memberOf(r, "data").as<ByteArray>()) resource.data = bytes->bytes();
            update.resources.push_back(std::move(resource));
        }
        for (const Value& m : itemsOf(memberOf(form, "microphones"))) {
            const Value at = memberOf(m, "position");
            update.microphones.emplace_back(toNumber(memberOf(at, "x")), toNumber(memberOf(at, "y")));
        }
        const Value properties = memberOf(form, "propertyDeclarations");
        update.hasPropertyDeclarations = properties.isObject();
        for (const Value& d : itemsOf(memberOf(properties, "update")))
            update.propertyUpdates.push_back(textOf(memberOf(d, "key")));
        const Value pets = memberOf(form, "petDeclarations");
        update.hasPetDeclarations = pets.isObject();
        for (const Value& d : itemsOf(memberOf(pets, "add"))) update.petAdds.push_back(textOf(memberOf(d, "petId")));
        for (const Value& d : itemsOf(memberOf(pets, "remove")))
            update.petRemoves.push_back(textOf(memberOf(d, "petId")));
        userRoomUpdates_.push_back(std::move(update));
        const int number = static_cast<int>(userRoomUpdates_.size());
        // A collection field, as the server sends it.
        auto moved = std::make_shared<platform::ArrayCollection>();
        for (const MovedItem& m : movedItems_[number])
            moved->addItem(typedObject(
                "com.kalvo.domain.LineItemMoveInfo",
                {{"sku", Value(Text(m.sku))}, {"isrn", Value(Text(m.isrn))}, {"lineItemId", Value(m.lineItemId)}}));
        return WorldReply::ok(typedObject("com.kalvo.domain.RoomUpdateResult",
                                          {{"version", Value(Text(std::to_string(number)))},
                                           {"lineItemMoveInfos", Value(std::static_pointer_cast<Object>(moved))}}));
    });
}

void RoomManagementService::setMovedItems(int answerNumber, std::vector<MovedItem> moved) {
    std::lock_guard lock(mutex_);
    movedItems_[answerNumber] = std::move(moved);
}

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
    rooms_[room.isrn] = std::move(room);
}

std::vector<std::vector<std::string>> RoomManagementService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace kalvo::testing
