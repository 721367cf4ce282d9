#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class IMyProfileInfo;
class MessagingMediator;
class NotificationService;

// The initial load of the post office: the stored envelopes of "NotificationService", added in
// their order without alerts; then, for a user whose VIP membership ended more than a week ago,
// a VIP status change that clears the stale expiry notice. A result or a fault ends the load.
class GenericNotificationLoader : public std::enable_shared_from_this<GenericNotificationLoader> {
public:
    // A membership that ended longer ago than this (seconds) leaves no notice behind.
    static constexpr double VIP_NOTICE_SECONDS = 7 * 24 * 60 * 60;

    explicit GenericNotificationLoader(std::weak_ptr<MessagingMediator> postOffice);

    // Asks the service; without one the load ends at once.
    void load(const std::shared_ptr<NotificationService>& service);
    void result(const Value& answer);
    void fault(const Value& answer);

    // Whether the load adds the VIP status change for this profile.
    static bool vipStatusChangeDue(const std::shared_ptr<IMyProfileInfo>& profile);

private:
    std::weak_ptr<MessagingMediator> postOffice_;
};

}  // namespace kalvo
