#include "support/world/services/ProfileService.h"

#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

constexpr const char* kOperations[] = {"getBaseProfileInfos", "getBasePetProfiles", "getOnlineStates",
                                       "getProfileInfo",      "getPetProfile",      "getUserIdsByExternalUserId",
                                       "getExternalUserId",   "getLevels",          "postDorvasActivity"};

std::string keyOf(const Value& v) {
    return v.isNumber() ? numberToString(toNumber(v)) : coerceText(v).str();
}

Value textOrNull(const std::string& s) {
    return s.empty() ? Value::null() : Value(Text(s));
}

Value compactProfile(const ProfileService::User& u) {
    Value profile =
        typedObject("com.kalvo.domain.BaseProfileInfo", {{"profileId", Value(static_cast<double>(u.id))},
                                                         {"name", textOrNull(u.name)},
                                                         {"pictureVersion", Value(u.pictureVersion)},
                                                         {"level", Value(u.level)},
                                                         {"prestige", Value(u.prestige)},
                                                         {"isrn", textOrNull(u.room)},
                                                         {"avatarDir", textOrNull(u.avatarDir)},
                                                         {"appearanceEffectSku", textOrNull(u.appearanceEffectSku)}});
    std::vector<std::pair<std::string, Value>> more;
    if (!u.vipStatus.empty())
        more.emplace_back("vipStatus", typedObject("com.kalvo.domain.VipStatus", {{"val", Value(Text(u.vipStatus))}}));
    if (!u.sex.empty()) more.emplace_back("sex", typedObject("com.kalvo.domain.Sex", {{"val", Value(Text(u.sex))}}));
    return more.empty() ? profile : withMembers(profile, std::move(more));
}

Value fullProfile(const ProfileService::User& u) {
    return typedObject(
        "com.kalvo.domain.ExternalProfileInfo",
        {{"profileId", Value(static_cast<double>(u.id))}, {"name", textOrNull(u.name)}, {"lastLogin", Value(1000.0)}});
}

}  // namespace

Value ProfileService::ownProfile(int32_t profileId, const std::string& ac) const {
    std::lock_guard lock(mutex_);
    const auto found = users_.find(profileId);
    const User none;
    const User& u = found == users_.end() ? none : found->second;
    return typedObject("com.kalvo.domain.MyProfileInfo",
                       {{"profileId", Value(static_cast<double>(profileId))},
                        {"name", Value(Text(u.name))},
                        {"ac", Value(Text(ac))},
                        {"famePoints", Value(u.famePoints)},
                        {"socialPoints", Value(u.socialPoints)},
                        {"fameDetails", typedObject("com.kalvo.domain.FameDetails", {})},
                        {"socialDetails", typedObject("com.kalvo.domain.SocialDetails", {})}});
}

void ProfileService::setProgress(int32_t profileId, int32_t level, double famePoints, int32_t prestige,
                                 int32_t socialPoints) {
    std::lock_guard lock(mutex_);
    User& u = users_[profileId];
    u.id = profileId;
    u.level = level;
    u.famePoints = famePoints;
    u.prestige = prestige;
    u.socialPoints = socialPoints;
}

void ProfileService::setStatus(int32_t profileId, const std::string& vipStatus, const std::string& sex) {
    std::lock_guard lock(mutex_);
    User& u = users_[profileId];
    u.id = profileId;
    u.vipStatus = vipStatus;
    u.sex = sex;
}

double ProfileService::addFamePoints(int32_t profileId, double points) {
    std::lock_guard lock(mutex_);
    User& u = users_[profileId];
    u.id = profileId;
    u.famePoints += points;
    return u.famePoints;
}

int32_t ProfileService::addSocialPoints(int32_t profileId, int32_t points) {
    std::lock_guard lock(mutex_);
    User& u = users_[profileId];
    u.id = profileId;
    u.socialPoints += points;
    return u.socialPoints;
}

ProfileService::ProfileService(TestWorld& world) : world_(world), friendships_(world) {
    for (const char* operation : kOperations)
        world_.setHandler(destination, operation, [this](const WorldCall& call) { return answer(call); });
    for (const char* operation : {"acceptTC", "requestFriendshipByInvitationCode"})
        world_.setHandler(destination, operation, [](const WorldCall&) { return WorldReply::ok(); });
    world_.setHandler(destination, "claimRewards", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& reward : rewards_) list->addItem(Value(Text(reward)));
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "setAvatarBaseUri", [this](const WorldCall& call) {
        std::string base = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
        if (base.rfind("s3:", 0) == 0) base.erase(0, 3);
        // A known caller's compact profile shows the new look to everyone asking from now on.
        const bool directoryChanged = call.arguments.size() < 2 || platform::toBoolean(call.arguments[1]);
        std::lock_guard lock(mutex_);
        const std::string dir = avatarHost_ + base + "/swf";
        if (auto found = users_.find(call.caller()); found != users_.end() && directoryChanged)
            found->second.avatarDir = dir;
        return WorldReply::ok(Value(Text(dir)));
    });
    addWorldServiceHandlers();
    world_.setHandler(destination, BadWordLists::operation, badWords_.handler());
    world_.setHandler(destination, "requestFriendship",
                      [this](const WorldCall& call) { return friendships_.request(call); });
    world_.setHandler(destination, "cancelFriendShip",
                      [this](const WorldCall& call) { return friendships_.cancel(call); });
    world_.setHandler(destination, ActionTracking::trackOperation,
                      [this](const WorldCall& call) { return tracking_.track(call); });
}

// --- world services

void ProfileService::setHappyHours(std::vector<HappyHourRecord> records) {
    std::lock_guard lock(mutex_);
    happyHours_ = std::move(records);
}

void ProfileService::setPromotions(std::vector<PromotionRecord> promotions) {
    std::lock_guard lock(mutex_);
    promotions_ = std::move(promotions);
}

void ProfileService::addWorldServiceHandlers() {
    world_.setHandler(destination, "getHappyHours", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& r : happyHours_)
            list->addItem(
                typedObject("com.kalvo.domain.HappyHour",
                            {{"start", Value(r.start)}, {"end", Value(r.end)}, {"factors", Value(Text(r.factors))}}));
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "getTraces", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        const auto traces = [](const std::vector<Visit>& visits) {
            auto list = std::make_shared<platform::ArrayCollection>();
            for (const auto& v : visits)
                list->addItem(typedObject(
                    "com.kalvo.domain.Trace",
                    {{"viewerId", Value(static_cast<double>(v.viewerId))}, {"timestamp", Value(v.timestamp)}}));
            return Value(list);
        };
        return WorldReply::ok(typedObject(
            "com.kalvo.domain.Traces",
            {{"userRoomTraces", traces(roomVisitors_)}, {"avatarContextTraces", traces(profileVisitors_)}}));
    });
    world_.setHandler(destination, "getPromotions", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& p : promotions_) {
            auto weekdays = std::make_shared<platform::ArrayCollection>();
            for (int32_t d : p.activeWeekdays) weekdays->addItem(Value(d));
            Value time = typedObject("com.kalvo.domain.PromotionTimeConfig", {{"startHour", Value(p.startHour)},
                                                                              {"startMinute", Value(p.startMinute)},
                                                                              {"stopHour", Value(p.stopHour)},
                                                                              {"stopMinute", Value(p.stopMinute)},
                                                                              {"activeWeekdays", Value(weekdays)}});
            std::vector<std::pair<const char*, Value>> members{
                {"id", Value(p.id)}, {"order", Value(p.order)}, {"timeConfig", time}};
            if (!p.visibility.empty()) {
                auto targets = makeArray();
                for (const auto& v : p.visibility) targets->push(Value(Text(v)));
                members.emplace_back("visibility", Value(std::static_pointer_cast<Object>(targets)));
            }
            list->addItem(typedObject("com.kalvo.domain.Promotion", std::move(members)));
        }
        return WorldReply::ok(Value(list));
    });
}

void ProfileService::setTraces(std::vector<Visit> roomVisitors, std::vector<Visit> profileVisitors) {
    std::lock_guard lock(mutex_);
    roomVisitors_ = std::move(roomVisitors);
    profileVisitors_ = std::move(profileVisitors);
}

void ProfileService::setRewards(std::vector<std::string> rewards) {
    std::lock_guard lock(mutex_);
    rewards_ = std::move(rewards);
}

void ProfileService::setAvatarHost(std::string host) {
    std::lock_guard lock(mutex_);
    avatarHost_ = std::move(host);
}

void ProfileService::setUser(User user) {
    std::lock_guard lock(mutex_);
    users_[user.id] = std::move(user);
}

void ProfileService::setPet(Pet pet) {
    std::lock_guard lock(mutex_);
    pets_[pet.id] = std::move(pet);
}

void ProfileService::setExternalId(const std::string& affiliate, const std::string& externalId, int32_t profileId) {
    std::lock_guard lock(mutex_);
    external_[affiliate][externalId] = profileId;
}

void ProfileService::leaveOut(const std::string& id) {
    std::lock_guard lock(mutex_);
    leftOut_.insert(id);
}

std::vector<std::vector<std::string>> ProfileService::requests(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(operation);
    return it == requests_.end() ? std::vector<std::vector<std::string>>{} : it->second;
}

WorldReply ProfileService::answer(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    const Value first = call.arguments.empty() ? Value() : call.arguments[0];
    const Value second = call.arguments.size() > 1 ? call.arguments[1] : Value();
    const std::string& op = call.operation;
    // The ids a call names: the list of the batch operations, or the one id.
    std::vector<std::string> ids;
    if (op == "getUserIdsByExternalUserId") {
        for (const Value& v : itemsOf(second)) ids.push_back(keyOf(v));
    } else if (op == "getBaseProfileInfos" || op == "getBasePetProfiles" || op == "getOnlineStates" ||
               op == "getLevels") {
        for (const Value& v : itemsOf(first)) ids.push_back(keyOf(v));
    } else if (op == "postDorvasActivity") {
        ids = {keyOf(first), keyOf(second)};  // the activity's title and text
    } else {
        ids.push_back(keyOf(first));
    }
    requests_[op].push_back(ids);
    if (op == "postDorvasActivity") return WorldReply::ok();
    auto known = [&](const std::string& id) { return !leftOut_.count(id); };
    auto user = [&](const std::string& id) -> const User* {
        if (!known(id)) return nullptr;
        for (const auto& [number, u] : users_)
            if (std::to_string(number) == id) return &u;
        return nullptr;
    };

    if (op == "getBaseProfileInfos") {
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& id : ids)
            if (const User* u = user(id)) list->addItem(compactProfile(*u));
        return WorldReply::ok(Value(list));
    }
    if (op == "getBasePetProfiles") {
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& id : ids) {
            auto pet = pets_.find(id);
            if (pet == pets_.end() || !known(id)) continue;
            list->addItem(typedObject("com.kalvo.domain.BasePetProfile",
                                      {{"profileId", Value(Text(id))}, {"name", textOrNull(pet->second.name)}}));
        }
        return WorldReply::ok(Value(list));
    }
    if (op == "getOnlineStates") {
        auto map = makeObject();
        for (const auto& id : ids)
            if (const User* u = user(id)) map->set(Text(id), textOrNull(u->room));
        return WorldReply::ok(Value(map));
    }
    if (op == "getLevels") {
        auto map = makeObject();
        for (const auto& id : ids)
            if (const User* u = user(id)) map->set(Text(id), Value(u->level));
        return WorldReply::ok(Value(map));
    }
    if (op == "getProfileInfo") {
        const User* u = user(ids[0]);
        if (!u) return WorldReply::failure("IllegalArgument.UnknownUser", "no user " + ids[0]);
        if (u->hidden) return WorldReply::failure("IllegalState.AccessDenied", "user " + ids[0] + " is hidden");
        return WorldReply::ok(fullProfile(*u));
    }
    if (op == "getPetProfile") {
        auto pet = pets_.find(ids[0]);
        if (pet == pets_.end() || !known(ids[0]))
            return WorldReply::failure("IllegalArgument.UnknownPet", "no pet " + ids[0]);
        return WorldReply::ok(typedObject("com.kalvo.domain.PetProfile", {{"profileId", Value(Text(ids[0]))},
                                                                          {"isrn", textOrNull(pet->second.room)},
                                                                          {"level", Value(pet->second.level)}}));
    }
    if (op == "getUserIdsByExternalUserId") {
        auto map = makeObject();
        const auto& table = external_[keyOf(first)];
        for (const auto& id : ids)
            if (auto it = table.find(id); it != table.end() && known(id))
                map->set(Text(id), Value(static_cast<double>(it->second)));
        return WorldReply::ok(Value(map));
    }
    // getExternalUserId (profile id, affiliate)
    const auto& table = external_[keyOf(second)];
    for (const auto& [externalId, profileId] : table)
        if (std::to_string(profileId) == ids[0] && known(externalId)) return WorldReply::ok(Value(Text(externalId)));
    return WorldReply::ok(Value(Text("")));
}

}  // namespace kalvo::testing
