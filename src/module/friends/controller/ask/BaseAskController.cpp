/*
 * Loads what an ask list needs, in a fixed order: the user, the cool-down table, then the base
 * profile of each friend. The table comes before the profiles because both the loading and the
 * subclass look friends up in it. Each step can finish at once or later through a responder, and
 * friendsToLoad_ and friendsLoaded_ track the profiles still awaited. When they meet,
 * checkComplete hands the profiles to the subclass's friendsDataLoaded, which in the end reports
 * its list through handleFriendsLoadingFinished.
 */
#include "module/friends/controller/ask/BaseAskController.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/friends/controller/CooldownController.h"
#include "module/friends/model/AskFriendInfo.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

BaseAskController::BaseAskController(bool excludeCooldownUsers) : excludeCooldownUsers_(excludeCooldownUsers) {}

BaseAskController::~BaseAskController() = default;

Subscription BaseAskController::addEventListener(const Text& type, platform::EventHandler listener) {
    return events_->addEventListener(type, std::move(listener));
}

// Without a user host user_ stays null, and loadFriends then treats the user as having no friends.
void BaseAskController::initialize() {
    if (auto host = available<IUserHost>(contexts::User)) user_ = host->authUser();
}

// The flag is needed besides the resets, because responders already handed out can still be called
// and test it before they go on.
void BaseAskController::dispose() {
    disposed_ = true;
    cooldownTable_.reset();
    user_.reset();
    loadedProfiles_.clear();
    cooldowns_.reset();
}

void BaseAskController::askFriends(const std::vector<uint32_t>&) {
    throw Error("This function should be overwritten and not called in a subclass!");
}

// Holds the controller only weakly while the context is being resolved, so a pending request does
// not keep a closed one alive.
void BaseAskController::loadCooldowns(std::shared_ptr<CooldownType> type) {
    auto self = weakSelf<BaseAskController>();
    Contexts::resolve({Text(contexts::Cooldown)},
                      platform::weakly(self, [type](BaseAskController* controller, const std::vector<Value>& proxies) {
                          if (controller->disposed_ || proxies.empty()) return;
                          controller->cooldowns_ = proxies.front().as<CallProxy>();
                          controller->readCooldowns(type);
                      }));
}

// Runs once more for each time the table was pending: the responder calls this method again, and
// loadFriends starts only after a read that did not throw.
void BaseAskController::readCooldowns(std::shared_ptr<CooldownType> type) {
    if (disposed_ || !cooldowns_) return;
    try {
        cooldownTable_ = cooldowns_->as<ICooldown>().getCooldownTickStates(type);
    } catch (ItemPendingError& pending) {
        // Asked again once the table is there. A failed load builds the list with nobody in
        // cool-down rather than leaving the window waiting for good; the server keeps its own.
        auto self = weakSelf<BaseAskController>();
        pending.addResponder(makeResponder(
            platform::weakly(self,
                             [type](BaseAskController* controller, const Value&) { controller->readCooldowns(type); }),
            platform::weakly(self, [](BaseAskController* controller, const Value&) {
                if (controller->disposed_) return;
                controller->log().warn("the HELP cool-downs could not be loaded; the list shows nobody in cool-down");
                controller->cooldownTable_ = std::make_shared<Dictionary>();
                controller->loadFriends();
            })));
        return;
    }
    loadFriends();
}

// The table is keyed by the decimal text of the id, so 42 is looked up as "42", the same form
// addFriendsToCooldown writes. Without a table nobody counts as being in cool-down.
bool BaseAskController::inCooldown(uint32_t profileId) const {
    return cooldownTable_ && cooldownTable_->find(Value(Text(std::to_string(profileId)))) != nullptr;
}

void BaseAskController::loadFriends() {
    auto profile = user_ ? user_->profile() : nullptr;
    auto friends = profile ? profile->socialNetworkFriendInfos() : nullptr;
    const ValueList entries = friends ? ValueList(friends->items()) : ValueList{};
    // Counts every entry up front and takes off those that are skipped or fail. With five entries,
    // one an invite, three at hand and one pending, 3 of 4 are loaded after the loop; the last one
    // completes the list by arriving (4 of 4) or by failing (3 of 3).
    friendsToLoad_ = static_cast<uint32_t>(entries.size());
    friendsLoaded_ = 0;
    completed_ = false;
    auto host = ProfileHost::getInstance();
    for (const Value& v : entries) {
        auto entry = v.as<SocialNetworkFriendInfo>();
        const uint32_t id = entry ? entry->profileId() : 0;
        // Network contacts outside the world, and entries without a world profile, whose lookup
        // would never answer, are no friends to ask.
        if (!entry || v.as<InviteInfo>() || id <= 1 || (excludeCooldownUsers_ && inCooldown(id)) || !host) {
            --friendsToLoad_;
            continue;
        }
        try {
            if (auto base = host->getBaseProfileInfo(static_cast<int32_t>(id))) {
                loadedProfiles_[id] = base;
                ++friendsLoaded_;
            } else {
                --friendsToLoad_;
            }
        } catch (ItemPendingError& pending) {
            // The id is bound to the handler because the answer may not carry a usable profile,
            // and the handler then needs the id to ask the host.
            pending.addResponder(makeResponder(weakly(&BaseAskController::profileArrived, id),
                                               weakly(&BaseAskController::profileFailed)));
        }
    }
    // Needed even when nothing is pending: with no friends, or with every profile at hand, no
    // responder would call it.
    checkComplete();
}

void BaseAskController::profileArrived(uint32_t profileId, const Value& answer) {
    if (disposed_) return;
    const Value record = resultOf(answer);
    if (auto base = std::dynamic_pointer_cast<IBaseProfileInfo>(record.isObject() ? record.asObject() : nullptr)) {
        loadedProfiles_[profileId] = base;
        // If the answer itself is not a base profile, the host may hold it by now. It is asked
        // with hasBaseProfileInfo first, since getBaseProfileInfo can throw for a profile that is
        // still pending.
        ++friendsLoaded_;
    } else if (auto host = ProfileHost::getInstance();
               host && host->hasBaseProfileInfo(static_cast<int32_t>(profileId))) {
        loadedProfiles_[profileId] = host->getBaseProfileInfo(static_cast<int32_t>(profileId));
        ++friendsLoaded_;
    } else {
        --friendsToLoad_;
    }
    checkComplete();
}

// A failed profile lowers the target instead of raising the loaded count, so one missing friend
// does not hold back the list.
void BaseAskController::profileFailed(const Value&) {
    if (disposed_) return;
    --friendsToLoad_;
    checkComplete();
}

// completed_ lets the list through once per load. It is set before the call, so a nested check
// during friendsDataLoaded cannot start it again.
void BaseAskController::checkComplete() {
    if (disposed_ || completed_ || friendsLoaded_ < friendsToLoad_) return;
    completed_ = true;
    friendsDataLoaded(loadedProfiles_);
}

// The indices refer to positions in list, so its order must not change between choosing them and
// this call. The member names are the ones AskFriendsMediator::friendsLoaded reads; a change here
// has to be made there too.
void BaseAskController::handleFriendsLoadingFinished(const std::vector<std::shared_ptr<AskFriendInfo>>& list,
                                                     const std::vector<int32_t>& selectedIndices) {
    auto friendList = std::make_shared<ArrayCollection>();
    for (const auto& info : list) friendList->addItem(Value(std::static_pointer_cast<Object>(info)));
    auto selected = makeArray();
    for (int32_t i : selectedIndices) selected->push(Value(i));
    auto payload = makeObject();
    payload->members().set(Text("friendList"), Value(std::static_pointer_cast<Object>(friendList)));
    payload->members().set(Text("selectedIndices"), Value(selected));
    dispatch(std::make_shared<KalvoVMDataEvent>(Text(FRIENDS_LOADED), Value(payload)));
}

// Without the cool-down proxy, as before it is resolved or after dispose, nothing is recorded.
void BaseAskController::addFriendsToCooldown(const std::vector<uint32_t>& profileIds,
                                             const std::shared_ptr<CooldownType>& type) {
    if (!cooldowns_) return;
    for (uint32_t id : profileIds) cooldowns_->as<ICooldown>().addToCooldown(Text(std::to_string(id)), type);
}

}  // namespace kalvo
