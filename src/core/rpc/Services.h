#pragma once

#include <array>
#include <string_view>

#include "domain/services/KalvoServices.gen.h"

namespace kalvo {

// Destination names, messaging destinations and subtopic prefixes of the servers. The service
// destinations are those of the service declarations (KalvoServices).
struct Services {
    static constexpr std::string_view REPOSITORY = KalvoServices::ObjectRepository;
    static constexpr std::string_view EMAIL = KalvoServices::EmailService;
    static constexpr std::string_view AUTHENTICATION = KalvoServices::AuthenticationService;
    static constexpr std::string_view PAYMENT = KalvoServices::PaymentService;
    static constexpr std::string_view SEARCH = KalvoServices::SearchService;
    static constexpr std::string_view CATALOGMANAGEMENT = KalvoServices::CatalogManagementService;
    static constexpr std::string_view SHOP = KalvoServices::ShopService;
    static constexpr std::string_view PROFILE = KalvoServices::ProfileService;
    static constexpr std::string_view ACCOUNTING = KalvoServices::AccountingService;
    static constexpr std::string_view ADMIN = KalvoServices::AdminService;
    static constexpr std::string_view BADGES_ADMIN = KalvoServices::BadgeAdminService;
    static constexpr std::string_view ROOM2 = KalvoServices::RoomService;
    static constexpr std::string_view EVENT = KalvoServices::EventService;
    static constexpr std::string_view VIDEOROOM = KalvoServices::VideoRoomService;
    static constexpr std::string_view QUIZ = KalvoServices::QuizService;
    static constexpr std::string_view ROOMMANAGEMENT = KalvoServices::RoomManagementService;
    static constexpr std::string_view S3 = KalvoServices::S3Service;
    static constexpr std::string_view GIFT = KalvoServices::GiftService;
    static constexpr std::string_view NOTIFICATION = KalvoServices::NotificationService;
    static constexpr std::string_view SIGNONSERVICE = KalvoServices::SignOnService;
    static constexpr std::string_view USERTASK = KalvoServices::UserTaskService;
    static constexpr std::string_view LOCK = KalvoServices::LockService;
    static constexpr std::string_view GAMING = KalvoServices::GamingService;
    static constexpr std::string_view AVATAR_CONTEST = KalvoServices::AvatarContestService;
    static constexpr std::string_view AVATAR_CONTEST_ADMIN = KalvoServices::AvatarContestAdminService;
    static constexpr std::string_view AVATARCONTEST = KalvoServices::AvatarContestService;
    static constexpr std::string_view AVATARCONTEST_ADMIN = KalvoServices::AvatarContestAdminService;
    static constexpr std::string_view USERMESSAGING = KalvoServices::UserMessagingService;
    static constexpr std::string_view BUNDLEMANAGEMENT = KalvoServices::BundleManagementService;
    static constexpr std::string_view USERMESSAGES = "userMessagingDestination";
    static constexpr std::string_view ROOMMESSAGES = "serviceMessagingDestination";
    static constexpr std::string_view CHAT_SUBTOPIC_PREFIX = "publicChat.";
    static constexpr std::string_view ROOM_SUBTOPIC_PREFIX = "room.";
    static constexpr std::string_view USER_SUBTOPIC_PREFIX = "user.";
    static constexpr std::string_view piggybackHeader = "KalvoPiggy";

    static constexpr std::string_view SERVICE_REPOSITORY = "ServiceRepository";
    // The core services, looked up together at start-up and at each domain change, in this order.
    static constexpr std::array<std::string_view, 10> bundleLookupServices = {
        SERVICE_REPOSITORY, ACCOUNTING,     SIGNONSERVICE, AUTHENTICATION, PROFILE,
        REPOSITORY,         ROOMMANAGEMENT, NOTIFICATION,  GIFT,           USERTASK};
};

}  // namespace kalvo
