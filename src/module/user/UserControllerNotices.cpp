// What is pushed about the signed-on user's profile and social standing: badges, profile
// changes, the e-mail address, the blacklist both ways, and the notices handed on to the
// notification centre.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/Messages.gen.h"
#include "domain/Profile.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/ProfileChangeMap.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/support/Md5.h"
#include "domain/support/MessageInterfaces.h"
#include "module/user/UserController.h"
#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// Type name that both blacklist handlers pass to sendToUser along with the notice; the text has to
// name the class of the object sent.
constexpr std::string_view kBlackListedByUserType = "com.kalvo.service.usrmsg.BlackListedByUserMessage";

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.user.UserController");
}

template <class T>
std::shared_ptr<T> bodyOf(const UserController::PushedMessage& message) {
    return message ? message->body.as<T>() : nullptr;
}

std::shared_ptr<CallProxy> proxyOf(CallProxy& proxy) {
    return std::static_pointer_cast<CallProxy>(proxy.shared_from_this());
}

// Used for the times kept in the pause maps. Both the kept time and the time compared with it must
// come from this one clock, or their difference means nothing.
int64_t runningClockMs() {
    return EventLoop::current().clock().nowMs();
}

// A status that counts as reached: neither the start nor the first steps.
bool isAchievement(const std::shared_ptr<BadgeStatus>& status) {
    return status && status->val() != BadgeStatus::STARTED_VALUE && status->val() != BadgeStatus::INITIAL_VALUE;
}

// Compares by value, because the status in an update and the one on the badge can be two separate
// objects. Two missing statuses count as the same, while one missing status differs from any
// present one.
bool sameStatus(const std::shared_ptr<BadgeStatus>& a, const std::shared_ptr<BadgeStatus>& b) {
    if (!a || !b) return a == b;
    return a->val() == b->val();
}

// The comparison is strict on type as well as value, so an id held in the list as text would not
// be found. A missing list contains nothing.
bool contains(const std::shared_ptr<ArrayCollection>& list, int32_t profileId) {
    if (!list) return false;
    const Value id(profileId);
    return std::any_of(list->items().begin(), list->items().end(), [&](const Value& v) { return strictEquals(v, id); });
}

void raiseOn(EventDispatcher* dispatcher, std::string_view type) {
    if (dispatcher) dispatcher->dispatchEvent(std::make_shared<Event>(Text(type)));
}

}  // namespace

// --- badges

void UserController::handleBadgeUpdate(const PushedMessage& message) {
    // With the open badges loaded, the matching badge is updated and a notice is posted if it
    // reached a new status. Without them there is nothing to compare with, so an achieved status
    // is announced straight from the update.
    auto update = bodyOf<BadgeUpdate>(message);
    auto profile = ownProfile();
    if (!update || !profile) return;
    auto post = [this](std::shared_ptr<BadgeStatus> status, std::shared_ptr<BadgeType> type, Text name, Text title) {
        auto achievement = std::make_shared<BadgeAchievementMessage>();
        achievement->setAchievedStatus(std::move(status));
        achievement->setType(std::move(type));
        achievement->setName(std::move(name));
        achievement->setTitle(std::move(title));
        // Loaded first, so that an achievement is not lost while the centre is not there yet.
        resolveContext(contexts::Alert, [achievement](CallProxy& alert) {
            IMessagingPostOffice::Stub office(proxyOf(alert));
            office.addNotificationEnvelope(office.createNotificationEnvelope(achievement));
        });
    };
    auto open = profile->openBadges();
    if (!open) {
        if (isAchievement(update->newStatus()))
            post(update->newStatus(), update->type(), update->name(), update->title());
        return;
    }
    std::shared_ptr<DetailedBadge> badge;
    for (const Value& item : open->items()) {
        auto candidate = item.as<DetailedBadge>();
        if (candidate && candidate->id() == update->id()) {
            badge = candidate;
            break;
        }
    }
    // A badge that is not among the open ones is left alone, and no notice is posted for it
    // either.
    if (!badge) return;
    // With 4 on the badge, an update to 6 is progress and one to 4 or 3 is not. A value of 0
    // always counts, so a badge can start over. Without progress the update is applied only if it
    // is forced.
    const bool progressed = badge->currentValue() < update->currentValue() || update->currentValue() == 0;
    if (!progressed && !update->forceUpdate()) return;  // stale
    badge->setCurrentValue(update->currentValue());
    if (auto status = update->newStatus()) {
        // Has to be compared before setStatus below, after which the two would be equal and no
        // achievement would be noticed.
        if (!sameStatus(status, badge->status()) && isAchievement(status)) {
            profile->setAchievedBadgeCount(update->achievedBadgeCount());
            // A forced update without progress corrects the count and the status quietly. Name and
            // title come from the badge here, not from the update.
            if (progressed) post(status, badge->type(), badge->name(), badge->title());
        }
        badge->setStatus(status);
    }
    // The badge was changed in place, which the list cannot see by itself; this call makes the
    // change known to those who watch the list.
    open->itemUpdated(Value(std::static_pointer_cast<Object>(badge)));
}

// --- profile changes

void UserController::handleMyProfileChanged(const PushedMessage& message) {
    auto change = bodyOf<MyProfileChangedMessage>(message);
    // The change map is applied to the concrete class, so the interface the other handlers work
    // with is not enough here.
    auto profile = std::dynamic_pointer_cast<MyProfileInfo>(ownProfile());
    if (!change || !profile) return;
    // Only declared, writable, sent properties are written; the rest is skipped with a warning.
    for (const Text& key : ProfileChangeMap::apply(*change, *profile)) {
        // The loop starts after apply has returned, so a listener to one of these events finds the
        // other properties of the same message written already. The first two events are raised on
        // the user record's dispatcher, the third on the profile itself.
        if (key == "roomSlotLimit") {
            raiseOn(writable() ? writable()->eventDispatcher() : nullptr, "roomSlotLimitChanged");
        } else if (key == "intrinsicPrivileges") {
            raiseOn(writable() ? writable()->eventDispatcher() : nullptr, UserData::PRIVILEGES_CHANGED);
        } else if (key == "payingUser") {
            profile->dispatchEvent(std::make_shared<Event>(Text("payingUserChanged")));
        }
    }
}

void UserController::handleOnlineStatusChanged(const PushedMessage& message) {
    auto body = bodyOf<OnlineStatusChangedMessage>(message);
    // The status is kept in the profile cache; with no cache there is nowhere to put it and the
    // message is dropped.
    if (!body || !body->status() || !profileCache_) return;
    IProfileHost::Stub(profileCache_).updateOnlineStatus(body->status());
}

void UserController::handleNewEmailVerified(const PushedMessage& message) {
    auto body = bodyOf<NewEmailVerifiedMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    // Held as a copy, which keeps the bytes viewed below valid and still has the address after
    // newEmail is cleared.
    const Text pending = profile->newEmail();
    if (pending.isNull() || pending.view().empty()) return;
    const std::string_view bytes = pending.view();
    const std::string digest =
        md5Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The message carries a hash and not the address, so it confirms only the address it was made
    // from. If the user has since entered another one, the digests differ and that one stays
    // pending. The comparison is exact, including the letter case of the hex digits.
    if (body->hash().isNull() || digest != body->hash().view()) return;
    profile->setEmail(pending);
    // Clearing the pending address also ends the matter: if the same message comes again, it stops
    // at the test for an empty address.
    profile->setNewEmail(Text());
}

// --- the blacklist

void UserController::handleBlackListEntryAdded(const PushedMessage& message) {
    auto body = bodyOf<BlackListEntryAddedMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    const int32_t id = body->profileId();
    auto list = profile->blacklistedProfileIds();
    // The profile may have no list until the first entry, so one is made and attached before the
    // id is added.
    if (!list) {
        list = std::make_shared<ArrayCollection>();
        profile->setBlacklistedProfileIds(list);
    }
    // Once only: a second entry of one id would outlive the removal of the first.
    if (!contains(list, id)) list->addItem(Value(id));
    // Raised even when the id was in the list already, and the notice below is sent again as well.
    raiseOn(writable() ? writable()->eventDispatcher() : nullptr, UserData::BLACKLISTED_PROFILE_IDS_CHANGED);
    auto notice = std::make_shared<BlackListedByUserMessage>();
    notice->setSenderId(ownProfileId());
    notice->setStatus(true);
    // Tells the other user about the block. A client that receives such a notice marks the sender
    // in handleBlackListedByUser.
    sendToUser(id, kBlackListedByUserType, notice);
}

void UserController::handleBlackListEntryRemoved(const PushedMessage& message) {
    auto body = bodyOf<BlackListEntryRemovedMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    const int32_t id = body->profileId();
    if (auto list = profile->blacklistedProfileIds()) {
        const Value value(id);
        // Runs from the end because a removal moves the later entries down. In 5, 7, 7 the removal
        // of 7 takes index 2 and then index 1, leaving 5; running forward, the second 7 would slip
        // into the place just passed.
        for (std::size_t i = list->length(); i-- > 0;)
            if (strictEquals(list->items()[i], value)) list->removeItemAt(i);
    }
    raiseOn(writable() ? writable()->eventDispatcher() : nullptr, UserData::BLACKLISTED_PROFILE_IDS_CHANGED);
    auto notice = std::make_shared<BlackListedByUserMessage>();
    notice->setSenderId(ownProfileId());
    // False lifts the block on the other side. The notice goes out even if the id was not in the
    // list, so a flag left set over there is cleared too.
    notice->setStatus(false);
    sendToUser(id, kBlackListedByUserType, notice);
}

void UserController::handleBlackListedByUser(const PushedMessage& message) {
    auto body = bodyOf<BlackListedByUserMessage>(message);
    if (!body || !profileCache_) return;
    const int32_t sender = body->senderId();
    const bool blocking = body->status();
    IProfileHost::Stub cache(profileCache_);
    // Only what is cached: a profile that is not here is not fetched for this.
    try {
        // The test for presence comes first because reading a profile that is not cached could
        // start a fetch or throw.
        if (cache.hasBaseProfileInfo(sender)) {
            if (auto base = cache.getBaseProfileInfo(sender)) {
                base->setIsBlockingMe(blocking);
                // false: a cleared flag replaces a set one.
                cache.updateBaseProfileInfo(base, false);
            }
        }
        // The external profile is a separate entry with its own flag, so it is updated whether or
        // not a base profile was found.
        if (cache.hasExternalProfileInfo(sender)) {
            if (auto external = cache.getExternalProfileInfo(sender)) {
                external->setIsBlockingMe(blocking);
                cache.updateExternalProfileInfo(external);
            }
        }
    } catch (const ItemPendingError&) {
        // The notice is logged and then dropped; it is not kept for when the profile arrives.
        logger().info("blacklist notice of " + std::to_string(sender) + " for a profile still being fetched");
    }
}

// --- notices

namespace {

// Drops the entries whose pause is over, so that the maps hold only senders still paused.
void forgetOldPauses(std::map<int32_t, int64_t>& posted, int64_t now, int64_t pauseMs) {
    // The end of the pause is inclusive. With a pause of 10000 ms, an entry made at 5000 is kept
    // at 14999 and dropped at 15000.
    std::erase_if(posted, [&](const auto& entry) { return now - entry.second >= pauseMs; });
}

}  // namespace

void UserController::handleUserRoomEntered(const PushedMessage& message) {
    auto body = bodyOf<UserRoomEnteredMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    const int32_t sender = body->senderId();
    const int64_t now = runningClockMs();
    const int64_t pauseMs = int64_t{USER_ROOM_ENTERED_PAUSE_SECONDS} * 1000;
    forgetOldPauses(userRoomEnteredMessages_, now, pauseMs);
    // Old entries were dropped just above, so finding the sender at all means that the pause is
    // still running; no time has to be compared here.
    if (userRoomEnteredMessages_.count(sender)) return;
    if (contains(profile->blacklistedProfileIds(), sender)) return;
    // Entering the room the user is in needs no notice.
    const Text room = authUser_ ? authUser_->currentRoom() : Text();
    // An unknown room on either side does not count as a match, so the notice is shown when it
    // cannot be told where the user is.
    if (!room.isNull() && !body->isrn().isNull() && room == body->isrn()) return;
    // Noted only after all the tests have passed. A visit held back because of the blacklist or
    // the shared room starts no pause, and the next one can be announced at once.
    userRoomEnteredMessages_[sender] = now;
    resolveContext(contexts::Alert, [body](CallProxy& alert) {
        IMessagingPostOffice::Stub office(proxyOf(alert));
        office.addNotificationEnvelope(office.createNotificationEnvelope(body));
    });
}

void UserController::handleUserProfileVisited(const PushedMessage& message) {
    auto body = bodyOf<UserProfileVisitedMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    const int32_t sender = body->senderId();
    const int64_t now = runningClockMs();
    const int64_t pauseMs = int64_t{USER_PROFILE_VISITED_PAUSE_SECONDS} * 1000;
    // Visits have their own map and pause, so a notice about a room does not silence one about a
    // profile visit from the same sender.
    forgetOldPauses(userProfileVisitedMessages_, now, pauseMs);
    if (userProfileVisitedMessages_.count(sender)) return;
    if (contains(profile->blacklistedProfileIds(), sender)) return;
    // As with rooms, the pause begins with a notice that is handed on, not with one that the
    // blacklist held back.
    userProfileVisitedMessages_[sender] = now;
    resolveContext(contexts::Alert, [body](CallProxy& alert) {
        IMessagingPostOffice::Stub office(proxyOf(alert));
        office.addNotificationEnvelope(office.createNotificationEnvelope(body));
    });
}

void UserController::handleUserNotification(const PushedMessage& message) {
    // The push carries a finished envelope, so it is added as it is, without
    // createNotificationEnvelope. Neither the blacklist nor a pause is applied.
    auto envelope = bodyOf<NotificationEnvelope>(message);
    if (!envelope) return;
    resolveContext(contexts::Alert, [envelope](CallProxy& alert) {
        IMessagingPostOffice::Stub(proxyOf(alert)).addNotificationEnvelope(envelope);
    });
}

void UserController::handleReprimand(const PushedMessage& message) {
    // Accepts any body that implements IMessage and has the post office wrap it. It is not held
    // back by a pause or by the blacklist.
    auto content = bodyOf<IMessage>(message);
    if (!content) return;
    resolveContext(contexts::Alert, [content](CallProxy& alert) {
        IMessagingPostOffice::Stub office(proxyOf(alert));
        office.addNotificationEnvelope(office.createNotificationEnvelope(content));
    });
}

void UserController::handleActivityEnvelope(const PushedMessage& message) {
    auto envelope = bodyOf<ActivityEnvelope>(message);
    if (!envelope) return;
    resolveContext(contexts::Alert, [envelope](CallProxy& alert) {
        // Reached through the same context as the other notices, but through a different
        // interface: activities are not added as notification envelopes.
        IActivityEnvelopHandler::Stub(proxyOf(alert)).addActivityEnvelop(envelope);
    });
}

void UserController::handleAvatarContestResult(const PushedMessage& message) {
    auto result = bodyOf<AvatarContestResult>(message);
    if (!result) return;
    // The style contest hears of it only when it is there already; it is not loaded for this.
    if (auto contest = Contexts::available(contexts::AvatarContest))
        IAvatarContestController::Stub(contest).setContestResult(result->contestResult());
    // The envelope is optional. Without one the contest has still been given its result, and only
    // the notice is left out.
    auto envelope = result->positionNotificationEnvelope();
    if (!envelope) return;
    resolveContext(contexts::Alert, [envelope](CallProxy& alert) {
        IMessagingPostOffice::Stub(proxyOf(alert)).addNotificationEnvelope(envelope);
    });
}

}  // namespace kalvo
