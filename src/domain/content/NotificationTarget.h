#pragma once

#include <array>
#include <string_view>

namespace kalvo {

// The lists of the notification centre, each named as the field of the centre's data that holds
// it; a list's unread counter is the field named by the target followed by "UnreadCount".
struct NotificationTarget {
    static constexpr std::string_view ALERT_STACK = "alertStack";
    static constexpr std::string_view MESSAGE_NOTIFICATION_LIST = "messageNotificationList";
    static constexpr std::string_view HELP_NOTIFICATION_LIST = "helpNotificationList";
    static constexpr std::string_view EVENT_NOTIFICATION_LIST = "eventNotificationList";
    static constexpr std::string_view FRIENDSHIP_NOTIFICATION_LIST = "friendshipNotificationList";
    static constexpr std::string_view GROUP_NOTIFICATION_LIST = "groupNotificationList";
    static constexpr std::string_view TICKER_LIST = "tickerList";

    // Every list: the order in which searches over all of them report their entries.
    static constexpr std::array<std::string_view, 7> allTargets = {ALERT_STACK,
                                                                   MESSAGE_NOTIFICATION_LIST,
                                                                   HELP_NOTIFICATION_LIST,
                                                                   EVENT_NOTIFICATION_LIST,
                                                                   FRIENDSHIP_NOTIFICATION_LIST,
                                                                   GROUP_NOTIFICATION_LIST,
                                                                   TICKER_LIST};

    static constexpr bool isTarget(std::string_view name) {
        for (auto target : allTargets)
            if (target == name) return true;
        return false;
    }
};

}  // namespace kalvo
