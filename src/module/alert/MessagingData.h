#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/activityStream/ActivityMessagingData.h"

namespace kalvo {

class EnvelopeDictionaryCollection;
class TimespanEnvelopeDictionaryCollection;

// The data member "MessagingData" of "com.kalvo::Alert": the signed-on user's own activity
// stream together with the notification centre's lists (NotificationTarget names them) and one
// unread counter per list. Only the post office fills the lists. A counter change raises
// "propertyChange" on dispatcher() naming the counter ("alertStackUnreadCount", ...). The stream
// owner is always the signed-on user.
class MessagingData : public ActivityMessagingData {
public:
    static constexpr std::string_view NAME = "MessagingData";
    // The weeks of private-message notices the message list shows.
    static constexpr int32_t MESSAGE_SPAN_WEEKS = 4;

    MessagingData();
    ~MessagingData() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;

    // The own profile id; setting another one fails with an illegal-operation error.
    int32_t streamOwner() const override;
    void setStreamOwner(int32_t owner) override;

    const std::shared_ptr<EnvelopeDictionaryCollection>& alertStack() const { return lists_[0]; }
    std::shared_ptr<TimespanEnvelopeDictionaryCollection> messageNotificationList() const;
    const std::shared_ptr<EnvelopeDictionaryCollection>& helpNotificationList() const { return lists_[2]; }
    const std::shared_ptr<EnvelopeDictionaryCollection>& eventNotificationList() const { return lists_[3]; }
    const std::shared_ptr<EnvelopeDictionaryCollection>& friendshipNotificationList() const { return lists_[4]; }
    const std::shared_ptr<EnvelopeDictionaryCollection>& groupNotificationList() const { return lists_[5]; }

    // The list of a target name (NotificationTarget), or null for another name.
    std::shared_ptr<EnvelopeDictionaryCollection> list(std::string_view target) const;
    // The unread counter of a target; 0 for another name.
    int32_t unreadCount(std::string_view target) const;
    // Sets the counter and announces a real change; another name changes nothing.
    void setUnreadCount(std::string_view target, int32_t count);
    void addUnreadCount(std::string_view target, int32_t delta) { setUnreadCount(target, unreadCount(target) + delta); }

    int32_t alertStackUnreadCount() const { return counts_[0]; }
    int32_t messageNotificationListUnreadCount() const { return counts_[1]; }
    int32_t helpNotificationListUnreadCount() const { return counts_[2]; }
    int32_t eventNotificationListUnreadCount() const { return counts_[3]; }
    int32_t friendshipNotificationListUnreadCount() const { return counts_[4]; }
    int32_t groupNotificationListUnreadCount() const { return counts_[5]; }
    int32_t tickerListUnreadCount() const { return counts_[6]; }

protected:
    std::shared_ptr<Object> makeCommentBox() const override;

private:
    // The signed-on user's profile id; 0 outside a client.
    int32_t ownProfileId() const;
    // The place of a target in allTargets, or -1.
    static int indexOf(std::string_view target);

    // In the order of NotificationTarget::allTargets; the ticker's is the stream's tickerList.
    std::array<std::shared_ptr<EnvelopeDictionaryCollection>, 7> lists_;
    std::array<int32_t, 7> counts_{};
};

}  // namespace kalvo
