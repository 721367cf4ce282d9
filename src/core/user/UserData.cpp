/*
 * Answers reads about the user from the record and carries out friendship actions against the
 * remote profile service. A request, accept or cancel goes out with a responder, and friendship
 * state changes when a successful answer arrives, not when the call is made. That answer ends in
 * applyFriendshipStatus, which updates the cached profile, the friend list and the open offers and
 * then tells the world bus. The record raises its events through this object, which registers
 * itself as dispatcher on construction.
 */
#include "core/user/UserData.h"

#include <optional>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/AppRatingCondition.h"
#include "core/user/ViewPort.h"
#include "core/utils/UserTasks.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/PrivilegeTest.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/events/Event.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IFacade.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

constexpr std::string_view FRIENDSHIP_PREFIX = "FRIENDSHIP_";
constexpr std::string_view MAKE_A_FRIEND_TRIGGER = "triggerMakeAFriend";

// The one profile cache of the runtime, through its interface; none before it is made.
IProfileHost* cache() {
    return Runtime::current().instance<IProfileHost>();
}

void showDebugText(const Text& text) {
    IErrorManager::Stub(Contexts::get(contexts::ErrorManager)).showErrorText(ErrorLevel::DEBUG, text);
}

// A null status matches nothing, so callers need no null check. Values are compared, so two
// distinct objects with the same value match.
bool is(const std::shared_ptr<FriendshipStatus>& status, std::string_view value) {
    return status && status->val().view() == value;
}

// Where the own list keeps the ids of open friendship offers (numbers).
std::optional<std::size_t> offerIndex(const ArrayCollection& offers, int32_t profileId) {
    // Test the result as an optional: index 0 is a hit on the first offer, nullopt is no hit.
    for (std::size_t i = 0; i < offers.length(); ++i)
        if (platform::strictEquals(offers.items()[i], Value(profileId))) return i;
    return std::nullopt;
}

}  // namespace

UserData::UserData(std::shared_ptr<ProtectedUserData> record)
    : record_(std::move(record)), viewport_(std::make_shared<ViewPort>()) {
    // Refused at once, since the getters and the destructor use record_ without a null check.
    if (!record_) throw Error(Text("UserData needs its record"));
    record_->setEventDispatcher(this);
}

// The pointer is cleared only while it still names this object, so a record already given another
// dispatcher keeps that one.
UserData::~UserData() {
    // The record may outlive us in a key holder's hands; it must not raise into a dead object.
    if (record_->eventDispatcher() == this) record_->setEventDispatcher(nullptr);
}

Text UserData::name() {
    const auto& profile = record_->profile();
    return profile ? profile->name() : Text();
}

Text UserData::affiliate() {
    const auto& profile = record_->profile();
    return profile ? profile->affiliate() : Text();
}

Text UserData::environment() {
    auto facade = facade_.lock();
    return facade ? facade->getParameter(Text("environment")) : Text();
}

// Two sources go into the test: the privileges of the current room and those of the profile,
// passed as null without a profile.
bool UserData::hasPrivilege(Text privilege) {
    const auto& profile = record_->profile();
    return PrivilegeTest::hasPrivilege(privilege.view(), record_->privileges().get(),
                                       profile ? profile->intrinsicPrivileges().get() : nullptr);
}

// Room privileges play no part here, so a change of room does not alter the result.
bool UserData::hasIntristicPrivilege(Text privilege) {
    const auto& profile = record_->profile();
    return PrivilegeTest::hasIntristicPrivilege(privilege.view(),
                                                profile ? profile->intrinsicPrivileges().get() : nullptr);
}

uint32_t UserData::age() const {
    const auto& profile = record_->profile();
    return profile ? profile->age() : 0;
}

std::shared_ptr<IMyProfileInfo> UserData::profile() {
    return record_->readOnlyProfileInfo();
}

std::shared_ptr<IMyProfileInfo> UserData::getProfileProxy() {
    return record_->getReadOnlyProfileInfoProxy();
}

void UserData::setViewport(std::shared_ptr<ViewPort> viewport) {
    viewport_ = std::move(viewport);
    dispatchEvent(std::make_shared<Event>(Text(VIEWPORT_CHANGED)));
}

// The manager stub is made on first use and kept, while the service is asked for at each call.
std::shared_ptr<IKalvoService> UserData::profileService() {
    if (!rpc_) rpc_ = std::make_shared<IRPCManager::Stub>(Contexts::get(contexts::RPCManager));
    return rpc_->getRemoteService(Text("ProfileService"));
}

void UserData::requestFriendship(int32_t profileId, Text message, bool suppressTaskTrigger) {
    // Throws when the service is missing, and then no task is reported.
    sendFriendshipRequest(profileId, std::move(message));
    if (suppressTaskTrigger) return;
    const Text caller = toString();
    // The request has gone out; the caller learns that the task could not be completed.
    reportUserTask(MAKE_A_FRIEND_TRIGGER, caller.view());
}

// Accepting goes out as a request to the other user. The null text picks the default message, and
// no user task is reported.
void UserData::acceptFriendship(int32_t profileId) {
    sendFriendshipRequest(profileId, Text());
}

void UserData::sendFriendshipRequest(int32_t profileId, Text message) {
    // Only a null message is replaced, first by the default text and, if that is null as well, by
    // an empty one. An empty message from the caller goes out unchanged.
    if (message.isNull()) message = texts::prfile::friendshipRequestDefaultMessageText();
    if (message.isNull()) message = Text("");
    auto service = std::dynamic_pointer_cast<ProfileService>(profileService());
    if (!service) throw Error(Text("Service: ProfileService is not available."));
    // The answer handler has profileId bound in, so the answers to several open requests each
    // apply to their own id.
    service->requestFriendship(makeResponder(weakly(this, &UserData::friendshipAnswered, profileId),
                                             weakly(this, &UserData::friendshipFailed)),
                               profileId, std::move(message));
}

void UserData::cancelFriendship(int32_t profileId) {
    auto service = std::dynamic_pointer_cast<ProfileService>(profileService());
    if (!service) throw Error(Text("Service: ProfileService is not available."));
    auto weak = weakOf(this);
    service->cancelFriendShip(
        makeResponder(weakly(weak,
                             [profileId](UserData* self, const Value&) {
                                 // The answer's content is not read: success counts as NONE. The
                                 // level of 0 is not stored, as applyFriendshipStatus uses the
                                 // level just for a new friend's entry.
                                 self->applyFriendshipStatus(profileId, FriendshipStatus::NONE, 0);
                                 self->removeFriendshipNotification(profileId);
                             }),
                      [](const Value& info) {
                          auto event = info.as<FaultEvent>();
                          showDebugText(Text("onFriendshipResignFault") +
                                        (event ? event->fault->toString() : platform::coerceText(info)));
                      }),
        profileId);
}

void UserData::friendshipAnswered(int32_t profileId, const Value& answer) {
    const auto event = answer.as<ResultEvent>();
    const auto result = (event ? event->result : answer).as<FriendshipOfferedResult>();
    if (!result) {
        // Nothing to apply; told to the developer trace rather than taken as a status.
        Trazer::traze(Value(shared_from_this()), {Value(Text("friendship answer without a result:")), answer});
        return;
    }
    const auto status = result->friendshipStatus();
    applyFriendshipStatus(profileId, status, result->level());
    // FRIENDS or NONE settles the offer, so its notification goes; while a request is still open
    // in either direction it stays.
    if (is(status, FriendshipStatus::FRIENDS_VALUE) || is(status, FriendshipStatus::NONE_VALUE))
        removeFriendshipNotification(profileId);
    // Triggered for each answer with a result, whatever its status, if the rating context is
    // available.
    if (auto rating = Contexts::available(contexts::AppRating))
        IAppRating::Stub(rating).triggerAppRating(AppRatingCondition::FRIENDSHIP_REQUESTS, 1);
}

void UserData::friendshipFailed(const Value& info) {
    const auto event = info.as<FaultEvent>();
    const bool closed = event && event->fault->faultCode.view() == "IllegalState.ClosedDomain";
    showDebugText(Text(closed ? "You are not allowed to perform this action!" : "This user cannot be found"));
}

void UserData::removeFriendshipNotification(int32_t profileId) {
    const Text key = Text(FRIENDSHIP_PREFIX) + std::to_string(profileId);
    // The callback holds its own copy of the key, for example FRIENDSHIP_42, and does not use this
    // object, so it may run after both are gone.
    Contexts::resolve({Text(contexts::Alert)}, [key](const std::vector<Value>& proxies) {
        if (auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            IMessagingPostOffice::Stub(proxy).removeNotificationEnvelope(key);
    });
}

// A null or unknown status changes neither list, yet it is still written to a cached profile and
// sent on the bus.
void UserData::applyFriendshipStatus(int32_t profileId, const std::shared_ptr<FriendshipStatus>& status,
                                     int32_t level) {
    IProfileHost* profiles = cache();
    if (profiles && profiles->hasExternalProfileInfo(profileId))
        if (auto full = profiles->getExternalProfileInfo(profileId, false, false)) full->setFriendshipStatus(status);
    const auto& profile = record_->profile();
    const auto offers = profile ? profile->friendshipOfferProfileIds() : nullptr;
    auto dropOffer = [&] {
        if (!offers) return;
        if (auto at = offerIndex(*offers, profileId)) offers->removeItemAt(*at);
    };
    if (is(status, FriendshipStatus::FRIENDS_VALUE)) {
        if (auto entry = record_->friendEntry(profileId)) {
            // An entry already there, such as that of a social-network friend, keeps its level;
            // the level argument serves new entries alone.
            entry->setIsKalvoFriend(true);
        } else if (const auto friends = profile ? profile->socialNetworkFriendInfos() : nullptr) {
            auto added = std::make_shared<SocialNetworkFriendInfo>();
            added->setProfileId(profileId);
            added->setLevel(level);
            added->setIsKalvoFriend(true);
            friends->addItem(Value(std::static_pointer_cast<Object>(added)));
        }
        dropOffer();
        if (profiles) {
            auto ids = makeArray();
            ids->push(Value(profileId));
            profiles->invalidateOnlineStates(ids, true);
        }
    } else if (is(status, FriendshipStatus::APPLIED_BY_OTHER_VALUE)) {
        // The check keeps an id from being listed twice when the same offer is reported again.
        // Without a profile offers is null and nothing is stored.
        if (offers && !offerIndex(*offers, profileId)) offers->addItem(Value(profileId));
        // An open offer means there is no friendship now, so a former one ends here.
        record_->removeKalvoFriendship(profileId);
    } else if (is(status, FriendshipStatus::APPLIED_BY_ME_VALUE) || is(status, FriendshipStatus::NONE_VALUE)) {
        record_->removeKalvoFriendship(profileId);
        dropOffer();
    }
    // Called last, so that whoever reacts on the bus finds the cache and the lists already
    // updated. It runs without a profile too.
    Contexts::get(contexts::WorldBus)
        ->call("friendshipStatusChange", {Value(profileId), Value(std::static_pointer_cast<Object>(status))});
}

void UserData::kalvo_internal::setFriendsInfos(UserData& user, const std::shared_ptr<ArrayCollection>& friends,
                                               const std::shared_ptr<ArrayCollection>& onlineFriends) {
    user.record_->setFriendsInfos(friends, onlineFriends);
}

// Applies a status directly: unlike friendshipAnswered, it removes no notification and triggers no
// rating.
void UserData::kalvo_internal::setFriendshipStatus(UserData& user, int32_t profileId,
                                                   const std::shared_ptr<FriendshipStatus>& status, int32_t level) {
    user.applyFriendshipStatus(profileId, status, level);
}

}  // namespace kalvo
