#pragma once

#include <array>
#include <string_view>

namespace kalvo {

// Destination names, messaging destinations and subtopic prefixes of the servers.
struct Services {
    static constexpr std::string_view REPOSITORY = "ObjectRepository";
    static constexpr std::string_view EMAIL = "EmailService";
    static constexpr std::string_view AUTHENTICATION = "AuthenticationService";
    static constexpr std::string_view PAYMENT = "PaymentService";
    static constexpr std::string_view SEARCH = "SearchService";
    static constexpr std::string_view CATALOGMANAGEMENT = "CatalogManagementService";
    static constexpr std::string_view SHOP = "ShopService";
    static constexpr std::string_view PROFILE = "ProfileService";
    static constexpr std::string_view ACCOUNTING = "AccountingService";
    static constexpr std::string_view ADMIN = "AdminService";
    static constexpr std::string_view BADGES_ADMIN = "BadgeAdminService";
    static constexpr std::string_view ROOM2 = "RoomService";
    static constexpr std::string_view EVENT = "EventService";
    static constexpr std::string_view VIDEOROOM = "VideoRoomService";
    static constexpr std::string_view QUIZ = "QuizService";
    static constexpr std::string_view ROOMMANAGEMENT = "RoomManagementService";
    static constexpr std::string_view S3 = "S3Service";
    static constexpr std::string_view GIFT = "GiftService";
    static constexpr std::string_view NOTIFICATION = "NotificationService";
    static constexpr std::string_view SIGNONSERVICE = "SignOnService";
    static constexpr std::string_view USERTASK = "UserTaskService";
    static constexpr std::string_view LOCK = "LockService";
    static constexpr std::string_view GAMING = "GamingService";
    static constexpr std::string_view AVATAR_CONTEST = "AvatarContestService";
    static constexpr std::string_view AVATAR_CONTEST_ADMIN = "AvatarContestAdminService";
    static constexpr std::string_view AVATARCONTEST = "AvatarContestService";
    static constexpr std::string_view AVATARCONTEST_ADMIN = "AvatarContestAdminService";
    static constexpr std::string_view USERMESSAGING = "UserMessagingService";
    static constexpr std::string_view BUNDLEMANAGEMENT = "BundleManagementService";
    static constexpr std::string_view USERMESSAGES = "userMessagingDestination";
    static constexpr std::string_view ROOMMESSAGES = "serviceMessagingDestination";
    static constexpr std::string_view CHAT_SUBTOPIC_PREFIX = "publicChat.";
    static constexpr std::string_view ROOM_SUBTOPIC_PREFIX = "room.";
    static constexpr std::string_view USER_SUBTOPIC_PREFIX = "user.";
    static constexpr std::string_view piggybackHeader = "KalvoPiggy";

    static constexpr std::string_view SERVICE_REPOSITORY = "ServiceRepository";
    // The core services, looked up together at start-up and at each domain change, in this order.
    static constexpr std::array<std::string_view, 10> bundleLookupServices = {
        "ServiceRepository", "AccountingService", "SignOnService",         "AuthenticationService",
        "ProfileService",    "ObjectRepository",  "RoomManagementService", "NotificationService",
        "GiftService",       "UserTaskService"};
};

}  // namespace kalvo
