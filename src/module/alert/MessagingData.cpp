/*
 * Holds the notification lists and their unread counters side by side in two arrays, where indexOf
 * turns a target name into the shared slot number. The constructor must fill the slots in the
 * order of NotificationTarget::allTargets, since the accessors in the header read them by fixed
 * number. The ticker gets no list of its own here, so list() takes the inherited one, while its
 * counter does live in the array.
 */
#include "module/alert/MessagingData.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/IllegalOperationError.h"
#include "domain/content/NotificationTarget.h"
#include "framework/activityStream/CommentBoxItem.h"

namespace kalvo {

MessagingData::MessagingData() {
    lists_[0] = std::make_shared<EnvelopeDictionaryCollection>();
    lists_[1] = std::make_shared<TimespanEnvelopeDictionaryCollection>(MESSAGE_SPAN_WEEKS);
    // Help requests: the newest arrival on top.
    lists_[2] = std::make_shared<EnvelopeDictionaryCollection>(nullptr, true);
    lists_[3] = std::make_shared<EnvelopeDictionaryCollection>();
    lists_[4] = std::make_shared<EnvelopeDictionaryCollection>();
    lists_[5] = std::make_shared<EnvelopeDictionaryCollection>();
}

MessagingData::~MessagingData() = default;

void MessagingData::initialize() {
    ActivityMessagingData::initialize();
}

int MessagingData::indexOf(std::string_view target) {
    for (std::size_t i = 0; i < NotificationTarget::allTargets.size(); ++i)
        if (NotificationTarget::allTargets[i] == target) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<TimespanEnvelopeDictionaryCollection> MessagingData::messageNotificationList() const {
    // The cast holds because the constructor puts a timespan collection in slot 1 and nothing here
    // replaces it.
    return std::static_pointer_cast<TimespanEnvelopeDictionaryCollection>(lists_[1]);
}

std::shared_ptr<EnvelopeDictionaryCollection> MessagingData::list(std::string_view target) const {
    if (target == NotificationTarget::TICKER_LIST) return tickerList();
    const int i = indexOf(target);
    return i < 0 ? nullptr : lists_[static_cast<std::size_t>(i)];
}

int32_t MessagingData::unreadCount(std::string_view target) const {
    const int i = indexOf(target);
    return i < 0 ? 0 : counts_[static_cast<std::size_t>(i)];
}

void MessagingData::setUnreadCount(std::string_view target, int32_t count) {
    const int i = indexOf(target);
    if (i < 0) return;
    int32_t& held = counts_[static_cast<std::size_t>(i)];
    if (held == count) return;
    const int32_t old = std::exchange(held, count);
    // With a held count of 3, setting 3 ends above in silence, while setting 4 announces the
    // change from 3 to 4 after the new value is in place.
    changed(std::string(target) + "UnreadCount", Value(old), Value(count));
}

int32_t MessagingData::ownProfileId() const {
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    // The base is named explicitly, because a plain streamOwner() would come back here through the
    // override and never end.
    return user ? user->profileId() : ActivityMessagingData::streamOwner();
}

int32_t MessagingData::streamOwner() const {
    return ownProfileId();
}

void MessagingData::setStreamOwner(int32_t owner) {
    // Accepting the own id stores nothing, since the getter works it out on each call.
    if (owner != ownProfileId())
        throw IllegalOperationError(
            Text("streamOwner can not be set in Alert:MessagingData proxy. StreamOwner must be authUser."));
}

std::shared_ptr<Object> MessagingData::makeCommentBox() const {
    return std::make_shared<CommentBoxItem>();
}

}  // namespace kalvo
