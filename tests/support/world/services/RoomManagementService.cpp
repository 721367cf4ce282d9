#include "support/world/services/RoomManagementService.h"

#include "platform/value/ArrayCollection.h"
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
