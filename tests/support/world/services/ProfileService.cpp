/*
 * Stands in for the server's profile operations in tests: a test fills users, pets, badges,
 * promotions and failure switches through the setters, and handlers registered with the TestWorld
 * in the constructor answer calls from that state. A batch of lookups shares one handler, answer,
 * which tells them apart by operation name; the rest have handlers of their own. One mutex guards
 * the shared state, since setters, getters and handlers all touch it, and the getters hand out
 * copies. Many handlers log their arguments in requests_, often before deciding on success, so a
 * test can check refused calls too. Nothing is computed ahead: a changed user or pet shows in the
 * next answer.
 */
#include "support/world/services/ProfileService.h"

#include <algorithm>
#include <cctype>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// The operations that answer serves. A name added here also needs its own branch in answer, for
// there whatever no branch has taken ends up in the getExternalUserId lookup at the bottom.
constexpr const char* kOperations[] = {"getBaseProfileInfos", "getBasePetProfiles", "getOnlineStates",
                                       "getProfileInfo",      "getPetProfile",      "getUserIdsByExternalUserId",
                                       "getExternalUserId",   "getLevels",          "postDorvasActivity"};

// Brings an id to text whether the client sent a number or a string, because the lookups compare
// it with std::to_string of a profile id and leftOut_ holds texts as well.
std::string keyOf(const Value& v) {
    return v.isNumber() ? numberToString(toNumber(v)) : coerceText(v).str();
}

// For members where null and an empty text mean different things to the reader: an unset field
// travels as null. Members built with Value(Text(...)) directly, such as the name in ownProfile,
// keep the empty text instead.
Value textOrNull(const std::string& s) {
    return s.empty() ? Value::null() : Value(Text(s));
}

// The short form of a user, as getBaseProfileInfos lists it. A user without a room, name or avatar
// directory gets null for that member, while vipStatus and sex are left out altogether when empty.
Value compactProfile(const ProfileService::User& u) {
    Value profile =
        typedObject("com.kalvo.domain.BaseProfileInfo", {{"profileId", Value(static_cast<double>(u.id))},
                                                         {"name", textOrNull(u.name)},
                                                         {"pictureVersion", Value(u.pictureVersion)},
                                                         {"level", Value(u.level)},
                                                         {"age", Value(static_cast<double>(u.age))},
                                                         {"prestige", Value(u.prestige)},
                                                         {"isrn", textOrNull(u.room)},
                                                         {"avatarDir", textOrNull(u.avatarDir)},
                                                         {"appearanceEffectSku", textOrNull(u.appearanceEffectSku)}});
    // These two are appended only when set, so the object has no such member otherwise; with
    // neither set, the profile goes out without a withMembers call.
    std::vector<std::pair<std::string, Value>> more;
    if (!u.vipStatus.empty())
        more.emplace_back("vipStatus", typedObject("com.kalvo.domain.VipStatus", {{"val", Value(Text(u.vipStatus))}}));
    if (!u.sex.empty()) more.emplace_back("sex", typedObject("com.kalvo.domain.Sex", {{"val", Value(Text(u.sex))}}));
    return more.empty() ? profile : withMembers(profile, std::move(more));
}

Value fullProfile(const ProfileService::User& u) {
    return typedObject("com.kalvo.domain.ExternalProfileInfo", {{"profileId", Value(static_cast<double>(u.id))},
                                                                {"name", textOrNull(u.name)},
                                                                {"age", Value(static_cast<double>(u.age))},
                                                                {"aboutMe", textOrNull(u.aboutMe)},
                                                                {"filmAndMusic", textOrNull(u.filmAndMusic)},
                                                                {"flirtInfo", textOrNull(u.flirtInfo)},
                                                                {"bgPictureVersion", Value(u.bgPictureVersion)},
                                                                {"isBlacklistable", Value(u.blacklistable)},
                                                                {"lastLogin", Value(1000.0)}});
}

// An enumeration value travels as a typed object with the one member val. An empty value becomes
// null rather than an object with an empty val.
Value enumValue(const char* alias, const std::string& value) {
    return value.empty() ? Value::null() : typedObject(alias, {{"val", Value(Text(value))}});
}

Value badgeList(const std::vector<ProfileService::Badge>& badges) {
    auto list = std::make_shared<platform::ArrayCollection>();
    // Badge ids are not stored but counted from 1 in list order, so the second badge of a user
    // gets id 2, and reordering the badges in setBadges changes their ids.
    int32_t id = 1;
    // The thresholds are sent only when there are exactly three, read as bronze, silver and gold
    // in that order. With any other count the member is null, which also keeps the three index
    // accesses within the vector.
    for (const auto& b : badges)
        list->addItem(typedObject(
            "com.kalvo.domain.DetailedBadge",
            {{"id", Value(id++)},
             {"name", Value(Text(b.name))},
             {"type", enumValue("com.kalvo.domain.BadgeType", b.type)},
             {"status", enumValue("com.kalvo.domain.BadgeStatus", b.status)},
             {"title", Value(Text(b.title))},
             {"currentValue", Value(b.currentValue)},
             {"thresholds", b.thresholds.size() == 3 ? typedObject("com.kalvo.domain.BadgeThresholds",
                                                                   {{"thresholdBronze", Value(b.thresholds[0])},
                                                                    {"thresholdSilver", Value(b.thresholds[1])},
                                                                    {"thresholdGold", Value(b.thresholds[2])}})
                                                     : Value::null()}}));
    return Value(list);
}

}  // namespace

// Builds the caller's own profile from the stored user. An id without a user is no error: the
// answer carries that id and the default values of User, so a session can start before a test has
// called setUser.
Value ProfileService::ownProfile(int32_t profileId, const std::string& ac) const {
    std::lock_guard lock(mutex_);
    const auto found = users_.find(profileId);
    // Must live as long as u, which refers to it when the profile is unknown; that way the members
    // below need no second case.
    const User none;
    const User& u = found == users_.end() ? none : found->second;
    std::vector<std::pair<const char*, Value>> members{
        {"profileId", Value(static_cast<double>(profileId))},
        {"name", Value(Text(u.name))},
        {"ac", Value(Text(ac))},
        {"famePoints", Value(u.famePoints)},
        {"socialPoints", Value(u.socialPoints)},
        {"fameDetails", typedObject("com.kalvo.domain.FameDetails", {})},
        {"socialDetails", typedObject("com.kalvo.domain.SocialDetails", {})}};
    // Added only when set, by setUser or by the client's updateProfile; before that the profile
    // has no such member.
    if (!u.activityStreamPrivacySetting.empty())
        members.emplace_back("activityStreamPrivacySetting",
                             typedObject("com.kalvo.domain.ActivityStreamPrivacySetting",
                                         {{"val", Value(Text(u.activityStreamPrivacySetting))}}));
    return typedObject("com.kalvo.domain.MyProfileInfo", std::move(members));
}

// Changes the four progress values and leaves the rest of the user alone. An unknown id creates
// the user, which the lookups then treat as known; hence the id is written too, as a fresh entry
// would not carry it.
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

// Adds to the stored points and returns the new total under the same lock, so no other change can
// slip in between: with 100 stored, adding 25 returns 125. There is no bound, and negative points
// lower the total.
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

// Registers the handlers. They capture this, so the service has to stay alive and at its address
// for as long as the world can still pass calls to them.
ProfileService::ProfileService(TestWorld& world) : world_(world), friendships_(world) {
    for (const char* operation : kOperations)
        world_.setHandler(destination, operation, [this](const WorldCall& call) { return answer(call); });
    // Accepted whatever the arguments are, and not logged: requests() shows nothing for these two.
    for (const char* operation : {"acceptTC", "requestFriendshipByInvitationCode"})
        world_.setHandler(destination, operation, [](const WorldCall&) { return WorldReply::ok(); });
    // Claiming does not empty the list: a second claim gets the same rewards until setRewards
    // replaces them.
    world_.setHandler(destination, "claimRewards", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& reward : rewards_) list->addItem(Value(Text(reward)));
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "setAvatarBaseUri", [this](const WorldCall& call) {
        std::string base = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
        // Strips a leading "s3:" only; rfind with position 0 tests the beginning of the text and
        // nothing else. With the host "h/", the base "s3:me/look" becomes "h/me/look/swf".
        if (base.rfind("s3:", 0) == 0) base.erase(0, 3);
        // A known caller's compact profile shows the new look to everyone asking from now on.
        const bool directoryChanged = call.arguments.size() < 2 || platform::toBoolean(call.arguments[1]);
        std::lock_guard lock(mutex_);
        // The directory is answered in every case, but stored only for a known caller and only
        // when the second argument is true or absent. An unknown caller gets no user entry from
        // this.
        const std::string dir = avatarHost_ + base + "/swf";
        if (auto found = users_.find(call.caller()); found != users_.end() && directoryChanged)
            found->second.avatarDir = dir;
        return WorldReply::ok(Value(Text(dir)));
    });
    world_.setHandler(destination, "setPetBaseUri", [this](const WorldCall& call) { return setPetBaseUri(call); });
    world_.setHandler(destination, "updatePetProfile",
                      [this](const WorldCall& call) { return updatePetProfile(call); });
    world_.setHandler(destination, "getPetSkuByProfileId", [this](const WorldCall& call) {
        // An unknown pet and a pet without a sku get the same answer, a success with null, so a
        // client cannot tell them apart here. Ids given to leaveOut are not looked at.
        const std::string id = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
        std::lock_guard lock(mutex_);
        record("getPetSkuByProfileId", {id});
        auto pet = pets_.find(id);
        return WorldReply::ok(pet == pets_.end() || pet->second.sku.empty() ? Value::null()
                                                                            : Value(Text(pet->second.sku)));
    });
    addWorldServiceHandlers();
    addHelpHandlers();
    addProfileWindowHandlers();
    world_.setHandler(destination, BadWordLists::operation, badWords_.handler());
    world_.setHandler(destination, "requestFriendship",
                      [this](const WorldCall& call) { return friendships_.request(call); });
    world_.setHandler(destination, "cancelFriendShip",
                      [this](const WorldCall& call) { return friendships_.cancel(call); });
    world_.setHandler(destination, ActionTracking::trackOperation,
                      [this](const WorldCall& call) { return tracking_.track(call); });
    world_.setHandler(destination, "sendExternalInvitationMail", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // Noted before the failure switch is tested, so invitations() also holds the mails whose
        // sending was answered with an error. An argument that is not there is kept as an empty
        // text.
        invitations_.push_back({call.caller(), call.arguments.size() > 0 ? textOf(call.arguments[0]) : "",
                                call.arguments.size() > 1 ? textOf(call.arguments[1]) : ""});
        if (invitationMailFailing_) return WorldReply::failure("Server.Error", "no mail now");
        return WorldReply::ok();
    });
    world_.setHandler(destination, "getOpenFriendshipRequests", [this](const WorldCall& call) {
        // mutex_ is not taken here because only friendships_ is asked; the ids go out as a plain
        // array, not as an ArrayCollection.
        ValueList ids;
        for (int32_t id : friendships_.openRequests(call.caller())) ids.push_back(Value(id));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(makeArray(std::move(ids)))));
    });
}

void ProfileService::setCooldownEntries(int32_t caller, const std::string& type,
                                        std::map<std::string, int32_t> entries) {
    std::lock_guard lock(mutex_);
    // Replaces all entries for this pair of caller and type; entries of the same caller under
    // another type stay.
    cooldowns_[{caller, type}] = std::move(entries);
}

void ProfileService::setCooldownEntriesFailing(bool failing) {
    std::lock_guard lock(mutex_);
    cooldownsFailing_ = failing;
}

void ProfileService::setAskForHelpFailing(bool failing) {
    std::lock_guard lock(mutex_);
    askForHelpFailing_ = failing;
}

std::vector<std::vector<std::string>> ProfileService::helpRequests() const {
    std::lock_guard lock(mutex_);
    return helpRequests_;
}

void ProfileService::addHelpHandlers() {
    // An enumeration arrives as its value, or as an object that carries it.
    const auto typeOf = [](const Value& v) { return v.isText() ? v.asText().str() : textOf(memberOf(v, "val")); };
    // typeOf is captured by value, as is friendsAmong further down: both are locals of this method
    // and gone by the time a call arrives.
    world_.setHandler(destination, "getCooldownEntries", [this, typeOf](const WorldCall& call) {
        const std::string type = call.arguments.empty() ? std::string() : typeOf(call.arguments[0]);
        std::lock_guard lock(mutex_);
        if (cooldownsFailing_) return WorldReply::failure("Server.Error", "no cool-downs now");
        const auto found = cooldowns_.find({call.caller(), type});
        // The members keep only pointers to their names, so all names are collected first and
        // members is filled in a second pass. Were both done in one loop, a growing vector could
        // move the strings and leave earlier pointers dangling. names must also outlive the
        // typedObject call. Both loops walk the same map, so index i matches.
        std::vector<std::string> names;
        std::vector<std::pair<const char*, Value>> members;
        if (found != cooldowns_.end()) {
            for (const auto& [id, seconds] : found->second) names.push_back(id);
            std::size_t i = 0;
            for (const auto& [id, seconds] : found->second) members.emplace_back(names[i++].c_str(), Value(seconds));
        }
        // A caller or type without entries gets an object without members, not a failure.
        return WorldReply::ok(typedObject("", std::move(members)));
    });
    // Only the caller's friends are answered: the client's choice protects nobody.
    const auto friendsAmong = [this](const WorldCall& call, const Value& ids, int32_t helpsNeeded) {
        // Returns two lists: every id the client sent, for the log, and the ids to answer with. If
        // the client sends 5 and 7, only 7 is a friend and 7 has helped twice, a need of 2 gives
        // {5, 7} and {7}, a need of 3 gives {5, 7} and nothing. It reads users_, so the caller
        // must hold mutex_.
        std::vector<std::string> sent;
        ValueList answered;
        for (const Value& v : itemsOf(ids)) {
            const int32_t id = platform::toInt32(v);
            sent.push_back(std::to_string(id));
            if (!friendships_.areFriends(call.caller(), id)) continue;
            // With a need of 0 the users are not consulted at all, so a friend who has no User
            // entry is still answered; with a need of 1 or more such a friend drops out.
            if (helpsNeeded > 0) {
                const auto user = users_.find(id);
                if (user == users_.end() || user->second.helps < helpsNeeded) continue;
            }
            answered.push_back(Value(id));
        }
        return std::make_pair(sent, answered);
    };
    world_.setHandler(destination, "getHelpfulFriends", [this, friendsAmong](const WorldCall& call) {
        // A missing or zero count is raised to 1 in the friendsAmong call, so a friend who has
        // never helped is not listed as helpful, whatever the client sends.
        const int32_t needed = call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0;
        std::lock_guard lock(mutex_);
        auto [sent, helpful] =
            friendsAmong(call, call.arguments.empty() ? Value() : call.arguments[0], std::max(1, needed));
        record("getHelpfulFriends", sent);
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(makeArray(std::move(helpful)))));
    });
    world_.setHandler(destination, "askFriendsForHelp", [this, friendsAmong](const WorldCall& call) {
        auto text = [&](std::size_t i) {
            return i < call.arguments.size() ? textOf(call.arguments[i]) : std::string();
        };
        std::lock_guard lock(mutex_);
        auto [sent, asked] = friendsAmong(call, call.arguments.empty() ? Value() : call.arguments[0], 0);
        record("askFriendsForHelp", sent);
        // Joins all sent ids, friends or not, into one text such as "5,7"; helpRequests() thus
        // shows what the client asked for, while the answer shows who was reached.
        std::string ids;
        for (const auto& id : sent) ids += (ids.empty() ? "" : ",") + id;
        helpRequests_.push_back({ids, text(1), text(2), text(3)});
        // Comes after both logs, so a test that makes the request fail can still check what was
        // sent.
        if (askForHelpFailing_) return WorldReply::failure("Server.Error", "nobody asked now");
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(makeArray(std::move(asked)))));
    });
}

std::vector<ProfileService::Invitation> ProfileService::invitations() const {
    std::lock_guard lock(mutex_);
    return invitations_;
}

void ProfileService::setInvitationMailFailing(bool failing) {
    std::lock_guard lock(mutex_);
    invitationMailFailing_ = failing;
}

// Moves a pet to a new directory. The log keeps the base as the client sent it, prefix included,
// and also holds refused calls. Unlike setAvatarBaseUri it adds no "/swf": with the host "h/",
// "s3:pets/a" is stored and answered as "h/pets/a".
WorldReply ProfileService::setPetBaseUri(const WorldCall& call) {
    const std::string id = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
    std::string base = call.arguments.size() < 2 ? std::string() : textOf(call.arguments[1]);
    std::lock_guard lock(mutex_);
    record("setPetBaseUri", {id, base});
    if (base.rfind("s3:", 0) == 0) base.erase(0, 3);
    auto pet = pets_.find(id);
    if (pet == pets_.end()) return WorldReply::failure("IllegalArgument.UnknownPet", "no pet " + id);
    // Only the owner, whose profile id leads the pet's, may change its look.
    if (id.rfind(std::to_string(call.caller()) + "-", 0) != 0)
        return WorldReply::failure("IllegalState.AccessDenied", "not the owner of pet " + id);
    pet->second.avatarDir = avatarHost_ + base;
    return WorldReply::ok(Value(Text(pet->second.avatarDir)));
}

// Renames a pet. The checks run in a fixed order, first that the pet exists, then that the caller
// owns it, then the name, so a stranger sending a bad name gets AccessDenied and not a constraint
// violation.
WorldReply ProfileService::updatePetProfile(const WorldCall& call) {
    const Value form = call.arguments.empty() ? Value() : call.arguments[0];
    const std::string id = textOf(memberOf(form, "profileId"));
    const Value nameValue = memberOf(form, "name");
    // A missing or null name counts as empty and is then refused as blank.
    const std::string name = nameValue.isNullish() ? std::string() : textOf(nameValue);
    std::lock_guard lock(mutex_);
    record("updatePetProfile", {id, name});
    auto pet = pets_.find(id);
    if (pet == pets_.end()) return WorldReply::failure("IllegalArgument.UnknownPet", "no pet " + id);
    // The dash belongs to the comparison: without it, caller 12 would pass as the owner of pet
    // "123-4".
    if (id.rfind(std::to_string(call.caller()) + "-", 0) != 0)
        return WorldReply::failure("IllegalState.AccessDenied", "not the owner of pet " + id);
    // Counted in UTF-16 units and not in bytes, so an accented letter counts once, while a
    // character outside the basic plane, such as most emoji, counts twice. Lengths 3 to 20 are
    // accepted, both ends included.
    const auto length = Text(name).utf16Length();
    // True for an empty name as well, since all_of holds on an empty range; blank is tested first,
    // so "" and five spaces both get the NotBlank violation, while "ab" gets MinLength. The
    // parameter is an unsigned char because isspace is undefined for negative values.
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    const char* violation = blank         ? "com.kalvo.domain.NotBlankConstraintViolation"
                            : length < 3  ? "com.kalvo.domain.MinLengthConstraintViolation"
                            : length > 20 ? "com.kalvo.domain.MaxLengthConstraintViolation"
                                          : nullptr;
    if (violation) {
        WorldReply refused = WorldReply::failure("IllegalArgument.ConstraintViolation", "name");
        // The client finds the reason by field: the fault's extended data maps "name" to a typed
        // object whose class alone names the violated rule.
        auto violations = makeObject();
        violations->set(Text("name"), typedObject(violation, {}));
        refused.fault.extendedData = Value(violations);
        return refused;
    }
    pet->second.name = name;
    // Echoes the client's form, not the stored pet, so whatever else the form carried comes back
    // although only the name was kept.
    return WorldReply::ok(form);
}

// A copy, so it does not follow later changes; an unknown id gives a default Pet, not an error.
ProfileService::Pet ProfileService::pet(const std::string& petProfileId) const {
    std::lock_guard lock(mutex_);
    auto found = pets_.find(petProfileId);
    return found == pets_.end() ? Pet{} : found->second;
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
        // Runs under the handler's lock, as both visit lists it is given are members that
        // setTraces may replace.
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
    // The side bar's ticker: the visits of the user's rooms as Trace records with their time.
    world_.setHandler(destination, "getUserRoomTraces", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        // The same visits as the userRoomTraces of getTraces, but each record also carries its
        // time as viewTime.
        for (const auto& v : roomVisitors_)
            list->addItem(typedObject("com.kalvo.domain.Trace", {{"viewerId", Value(static_cast<double>(v.viewerId))},
                                                                 {"timestamp", Value(v.timestamp)},
                                                                 {"viewTime", Value(v.timestamp)}}));
        return WorldReply::ok(Value(list));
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
            // The visibility member is absent, not an empty array, when a promotion names no
            // targets. The weekdays, in contrast, are sent even when there are none.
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

// --- the profile window

void ProfileService::record(const std::string& operation, std::vector<std::string> ids) {
    // Takes no lock itself, so callers must hold mutex_ already. Each call appends one entry,
    // which keeps the calls of an operation in order of arrival.
    requests_[operation].push_back(std::move(ids));
}

void ProfileService::addProfileWindowHandlers() {
    world_.setHandler(destination, "getAchievedBadges", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = call.arguments.empty() ? std::string() : keyOf(call.arguments[0]);
        record(call.operation, {id});
        // Compares ids as text, so an argument that is no number simply matches nobody. An unknown
        // or left-out user is a failure here, unlike in getBadges, but the request has been logged
        // by then.
        const auto found = std::find_if(users_.begin(), users_.end(),
                                        [&](const auto& entry) { return std::to_string(entry.first) == id; });
        if (found == users_.end() || leftOut_.count(id))
            return WorldReply::failure("IllegalArgument.UnknownUser", "no user " + id);
        return WorldReply::ok(badgeList(found->second.badges));
    });
    // A badge by its name, as a challenge's objective names it; null for one nobody holds.
    world_.setHandler(destination, "getBadge", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string name = call.arguments.empty() ? std::string() : keyOf(call.arguments[0]);
        record(call.operation, {name});
        // Any holder will do, since the answer carries only the badge's type; the search stops at
        // the first user who has a badge of that name.
        for (const auto& [id, user] : users_)
            for (const auto& b : user.badges)
                if (b.name == name)
                    return WorldReply::ok(typedObject(
                        "com.kalvo.domain.ServerBadge",
                        {{"image", Value::null()}, {"type", enumValue("com.kalvo.domain.BadgeType", b.type)}}));
        return WorldReply::ok(Value::null());
    });
    world_.setHandler(destination, "getBadges", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        record(call.operation, {std::to_string(call.caller())});
        // Answers for the caller and takes no id; a caller without a user entry gets an empty
        // list.
        const auto found = users_.find(call.caller());
        return WorldReply::ok(badgeList(found == users_.end() ? std::vector<Badge>{} : found->second.badges));
    });
    // Recorded with their first argument (the caller's id where they take none).
    for (const char* operation : {"incrementBadge", "traceAvatarContextView", "deleteProfilePhoto", "deleteBackground"})
        world_.setHandler(destination, operation, [this](const WorldCall& call) {
            std::lock_guard lock(mutex_);
            record(call.operation, {call.arguments.empty() ? std::to_string(call.caller()) : keyOf(call.arguments[0])});
            // Only this one of the four changes anything. Setting the version back to 0 means the
            // next setBackground answers 1 again, and getProfileInfo shows 0 until then.
            if (call.operation == "deleteBackground")
                if (auto found = users_.find(call.caller()); found != users_.end()) {
                    backgrounds_.erase(call.caller());
                    found->second.bgPictureVersion = 0;
                }
            return WorldReply::ok();
        });
    world_.setHandler(destination, "setBackground", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        // An argument that is not a ByteArray, or none at all, is refused before anything is
        // stored or logged, so requests("setBackground") holds accepted pictures only.
        auto bytes = call.arguments.empty() ? nullptr : call.arguments[0].as<ByteArray>();
        if (!bytes) return WorldReply::failure("IllegalArgument.NoPicture", "setBackground takes the picture's bytes");
        backgrounds_[call.caller()] = bytes->bytes();
        // Logs the caller and the picture's size, not its content: three bytes from user 42 are
        // kept as {"42", "3"}. The bytes themselves are available through background().
        record(call.operation, {std::to_string(call.caller()), std::to_string(bytes->length())});
        User& u = users_[call.caller()];
        u.id = call.caller();
        // Counts up with each upload, even of the same picture, so the number in the profile
        // changes whenever the background is set.
        u.bgPictureVersion += 1;
        return WorldReply::ok(Value(u.bgPictureVersion));
    });
    world_.setHandler(destination, "updateProfile", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const Value form = call.arguments.empty() ? Value() : call.arguments[0];
        std::vector<std::string> fields;
        User& u = users_[call.caller()];
        u.id = call.caller();
        // The pointers lead into the stored user, so the loop writes the new text straight there.
        // A field the form does not carry as text keeps its old value, and an empty text clears
        // it. The log gets only the fields that were sent, for example "aboutMe=hello".
        for (auto [name, text] : {std::pair{"aboutMe", &u.aboutMe}, std::pair{"filmAndMusic", &u.filmAndMusic},
                                  std::pair{"flirtInfo", &u.flirtInfo}}) {
            const Value v = memberOf(form, name);
            if (!v.isText()) continue;
            *text = v.asText().str();
            fields.push_back(std::string(name) + "=" + *text);
        }
        // An enumeration value travels as {val}.
        if (auto privacy = memberOf(form, "activityStreamPrivacySetting").asObject(); privacy && privacy->has("val")) {
            u.activityStreamPrivacySetting = platform::coerceText(privacy->get("val")).str();
            fields.push_back("activityStreamPrivacySetting=" + u.activityStreamPrivacySetting);
        }
        record(call.operation, std::move(fields));
        return WorldReply::ok();
    });
    world_.setHandler(destination, "addToBlackList",
                      [this](const WorldCall& call) { return changeBlacklist(call, true); });
    world_.setHandler(destination, "removeFromBlackList",
                      [this](const WorldCall& call) { return changeBlacklist(call, false); });
}

// Adds to or removes from the caller's list. Doing either twice is harmless: a user is listed at
// most once and removing an absent one changes nothing, yet the call succeeds and the message goes
// out each time. A missing argument is looked up as user 0.
WorldReply ProfileService::changeBlacklist(const WorldCall& call, bool add) {
    const int32_t me = call.caller();
    const int32_t other = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
    {
        // Held for this block only, so the push below runs without mutex_ and whatever it sets off
        // may call into the service without waiting on this call.
        std::lock_guard lock(mutex_);
        record(call.operation, {std::to_string(me), std::to_string(other)});
        if (me == 0) return WorldReply::failure("Client.Authentication", "no session");
        const auto found = users_.find(other);
        if (found == users_.end())
            return WorldReply::failure("IllegalArgument.UnknownUser", "no user " + std::to_string(other));
        // Applies to adding alone; a listed user who has since been made not blacklistable can
        // still be removed.
        if (add && !found->second.blacklistable)
            return WorldReply::failure("IllegalState.NotBlacklistable", "user " + std::to_string(other) + " stays");
        auto& list = blacklists_[me];
        const auto at = std::find(list.begin(), list.end(), other);
        if (add && at == list.end()) list.push_back(other);
        if (!add && at != list.end()) list.erase(at);
    }
    // The caller's clients learn of the change on the user channel, as the server tells them.
    auto message = std::make_shared<platform::AsyncMessage>();
    // One name serves both the message type in the header and the class of the body, so the two
    // always match. For caller 42 the message goes to "user.42".
    const std::string kind = add ? "BlackListEntryAddedMessage" : "BlackListEntryRemovedMessage";
    message->setHeader("KalvoType", Value(Text("com.kalvo.service.room.message." + kind)));
    message->body = typedObject("com.kalvo.domain." + kind, {{"profileId", Value(other)}});
    world_.push(Friendships::userDestination, "user." + std::to_string(me), Value(std::move(message)));
    return WorldReply::ok();
}

// Overwrites all four values, so an empty argument clears a text that the client had saved through
// updateProfile.
void ProfileService::setAbout(int32_t profileId, uint32_t age, const std::string& aboutMe,
                              const std::string& filmAndMusic, const std::string& flirtInfo) {
    std::lock_guard lock(mutex_);
    User& u = users_[profileId];
    u.id = profileId;
    u.age = age;
    u.aboutMe = aboutMe;
    u.filmAndMusic = filmAndMusic;
    u.flirtInfo = flirtInfo;
}

void ProfileService::setBadges(int32_t profileId, std::vector<Badge> badges) {
    std::lock_guard lock(mutex_);
    User& u = users_[profileId];
    u.id = profileId;
    u.badges = std::move(badges);
}

// Returns a copy; an unknown id gives a default User, so a test that needs to tell the two apart
// can compare the id.
ProfileService::User ProfileService::user(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    const auto found = users_.find(profileId);
    return found == users_.end() ? User{} : found->second;
}

std::vector<int32_t> ProfileService::blacklist(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    const auto found = blacklists_.find(profileId);
    return found == blacklists_.end() ? std::vector<int32_t>{} : found->second;
}

std::vector<uint8_t> ProfileService::background(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    const auto found = backgrounds_.find(profileId);
    return found == backgrounds_.end() ? std::vector<uint8_t>{} : found->second;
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
    // Joined in front of a directory without a separator, so the host has to bring its own
    // trailing slash where one is wanted. Directories stored earlier keep the old host.
    std::lock_guard lock(mutex_);
    avatarHost_ = std::move(host);
}

// Replaces the whole user, including badges, progress and texts set before. Call it first and
// setProgress, setStatus, setAbout or setBadges afterwards, or their values are lost.
void ProfileService::setUser(User user) {
    std::lock_guard lock(mutex_);
    users_[user.id] = std::move(user);
}

void ProfileService::setPet(Pet pet) {
    std::lock_guard lock(mutex_);
    // Reading pet.id in the same statement is fine: std::move is only a cast, and the pet is
    // emptied in the assignment, after the map has copied its key. An existing pet is replaced as
    // a whole.
    pets_[pet.id] = std::move(pet);
}

void ProfileService::setExternalId(const std::string& affiliate, const std::string& externalId, int32_t profileId) {
    std::lock_guard lock(mutex_);
    // An external id belongs to one profile per affiliate, the last one set. One profile may have
    // several external ids; getExternalUserId then answers the first in the table that is not left
    // out.
    external_[affiliate][externalId] = profileId;
}

void ProfileService::leaveOut(const std::string& id) {
    std::lock_guard lock(mutex_);
    // One set serves profile ids, pet ids and external ids, all as text. In answer, the batch
    // lookups skip such an id and getProfileInfo and getPetProfile fail for it. For the two
    // external id operations it is the external id that counts, not the profile id. Nothing takes
    // an id out again.
    leftOut_.insert(id);
}

// One inner list per call, in order of arrival; an operation that was never logged gives an empty
// result.
std::vector<std::vector<std::string>> ProfileService::requests(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(operation);
    return it == requests_.end() ? std::vector<std::vector<std::string>>{} : it->second;
}

// Works in two steps: it first gathers and logs the ids the call names, then picks the answer by
// operation. The lock is held throughout, since the lambdas below hand out pointers into users_.
WorldReply ProfileService::answer(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    const Value first = call.arguments.empty() ? Value() : call.arguments[0];
    const Value second = call.arguments.size() > 1 ? call.arguments[1] : Value();
    const std::string& op = call.operation;
    // The ids a call names: the list of the batch operations, or the one id.
    std::vector<std::string> ids;
    // Here the ids are the second argument, as the first names the affiliate whose table is
    // searched.
    if (op == "getUserIdsByExternalUserId") {
        for (const Value& v : itemsOf(second)) ids.push_back(keyOf(v));
    } else if (op == "getBaseProfileInfos" || op == "getBasePetProfiles" || op == "getOnlineStates" ||
               op == "getLevels") {
        for (const Value& v : itemsOf(first)) ids.push_back(keyOf(v));
    } else if (op == "postDorvasActivity") {
        ids = {keyOf(first), keyOf(second)};  // the activity's title and text
    } else {
        // Pushes exactly one id even when the call has no argument, which is what makes the ids[0]
        // accesses of the single lookups valid.
        ids.push_back(keyOf(first));
    }
    requests_[op].push_back(ids);
    if (op == "postDorvasActivity") return WorldReply::ok();
    auto known = [&](const std::string& id) { return !leftOut_.count(id); };
    // The pointer is null for both an unknown and a left-out user, so the operations treat the two
    // alike.
    auto user = [&](const std::string& id) -> const User* {
        if (!known(id)) return nullptr;
        for (const auto& [number, u] : users_)
            if (std::to_string(number) == id) return &u;
        return nullptr;
    };

    if (op == "getBaseProfileInfos") {
        // Unknown ids are skipped without a gap: asked for 1, 2 and 3 with 2 unknown, the list
        // holds the profiles of 1 and 3 in that order. Clients have to match by profileId and not
        // by position.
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
            list->addItem(
                typedObject("com.kalvo.domain.BasePetProfile", {{"profileId", Value(Text(id))},
                                                                {"name", textOrNull(pet->second.name)},
                                                                {"avatarDir", textOrNull(pet->second.avatarDir)}}));
        }
        return WorldReply::ok(Value(list));
    }
    if (op == "getOnlineStates") {
        // A user without a room is in the map with null, while an unknown one has no entry at all,
        // so a client can tell offline from unknown.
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
        // Only the full profile is refused for a hidden user; the compact one, the room and the
        // level are still answered.
        if (u->hidden) return WorldReply::failure("IllegalState.AccessDenied", "user " + ids[0] + " is hidden");
        return WorldReply::ok(fullProfile(*u));
    }
    if (op == "getPetProfile") {
        auto pet = pets_.find(ids[0]);
        if (pet == pets_.end() || !known(ids[0]))
            return WorldReply::failure("IllegalArgument.UnknownPet", "no pet " + ids[0]);
        return WorldReply::ok(
            typedObject("com.kalvo.domain.PetProfile", {{"profileId", Value(Text(ids[0]))},
                                                        {"isrn", textOrNull(pet->second.room)},
                                                        {"level", Value(pet->second.level)},
                                                        {"petType", textOrNull(pet->second.type)},
                                                        {"energy", Value(pet->second.energy)},
                                                        {"happiness", Value(pet->second.happiness)}}));
    }
    if (op == "getUserIdsByExternalUserId") {
        auto map = makeObject();
        // An affiliate not seen before gets an empty table through the [] access, so the search
        // simply finds nothing and the answer is an empty map.
        const auto& table = external_[keyOf(first)];
        for (const auto& id : ids)
            if (auto it = table.find(id); it != table.end() && known(id))
                map->set(Text(id), Value(static_cast<double>(it->second)));
        return WorldReply::ok(Value(map));
    }
    // getExternalUserId (profile id, affiliate)
    const auto& table = external_[keyOf(second)];
    // Searches the table backwards, from profile id to external id, so it has to walk the entries.
    // A left-out external id is passed over and the search goes on.
    for (const auto& [externalId, profileId] : table)
        if (std::to_string(profileId) == ids[0] && known(externalId)) return WorldReply::ok(Value(Text(externalId)));
    return WorldReply::ok(Value(Text("")));
}

}  // namespace kalvo::testing
