#include "support/world/services/RoomManagementService.h"

#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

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
    world_.setHandler(destination, infoOperation, [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string isrn = call.arguments.empty() ? std::string() : coerceText(call.arguments[0]).str();
        infoRequests_.push_back(isrn);
        auto room = rooms_.find(isrn);
        if (room == rooms_.end()) return WorldReply::failure(kRoomNotFound, "Room " + isrn + " not found");
        return WorldReply::ok(roomInfo(room->second));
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

std::vector<std::string> RoomManagementService::infoRequests() const {
    std::lock_guard lock(mutex_);
    return infoRequests_;
}

Value RoomManagementService::roomInfo(const Room& r) {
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
                        {"adultContent", Value(r.adultContent)}});
}

std::vector<std::vector<std::string>> RoomManagementService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace kalvo::testing
