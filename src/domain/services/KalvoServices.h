/*
 * Lists the server's services as compile-time names, once as single constants and again in arrays
 * for walking through them. ServiceStubCache appends a requested service word to its stub package
 * to find the class, so a name's spelling has to match both the remote destination and the stub
 * class. A new service needs its constant, an entry in the full list and a larger array size
 * there; one whose stubs are bound to rooms also belongs in the shorter list that isRoomBound
 * searches.
 */
#pragma once

#include <array>
#include <string_view>

namespace kalvo {

// The remote services of the server: each constant is the destination name of its service
// and names the stub class that reaches it.
struct KalvoServices {
    static constexpr std::string_view AccountingService = "AccountingService";
    static constexpr std::string_view AdService = "AdService";
    static constexpr std::string_view AuthenticationService = "AuthenticationService";
    // The order is not alphabetical, and the full list repeats it, so a new name has to go to the
    // same place in both.
    static constexpr std::string_view AdminService = "AdminService";
    static constexpr std::string_view NotificationService = "NotificationService";
    static constexpr std::string_view AvatarContestService = "AvatarContestService";
    static constexpr std::string_view AvatarContestAdminService = "AvatarContestAdminService";
    static constexpr std::string_view BadgeAdminService = "BadgeAdminService";
    static constexpr std::string_view BundleManagementService = "BundleManagementService";
    static constexpr std::string_view CatalogManagementService = "CatalogManagementService";
    static constexpr std::string_view EventService = "EventService";
    static constexpr std::string_view SportBetService = "SportBetService";
    static constexpr std::string_view GamingService = "GamingService";
    static constexpr std::string_view GiftService = "GiftService";
    static constexpr std::string_view GroupService = "GroupService";
    static constexpr std::string_view LockService = "LockService";
    static constexpr std::string_view ClientLoggingService = "ClientLoggingService";
    static constexpr std::string_view EmailService = "EmailService";
    static constexpr std::string_view UserMessagingService = "UserMessagingService";
    static constexpr std::string_view ManageableResourceService = "ManageableResourceService";
    static constexpr std::string_view PaymentService = "PaymentService";
    static constexpr std::string_view ProfileService = "ProfileService";
    static constexpr std::string_view QuizService = "QuizService";
    // This name lacks the usual ending, so code must not derive or test service names by a
    // "Service" suffix.
    static constexpr std::string_view ObjectRepository = "ObjectRepository";
    // Not room-bound despite its name: isRoomBound gives false for it, because it is absent from
    // that list.
    static constexpr std::string_view RoomManagementService = "RoomManagementService";
    static constexpr std::string_view RoomService = "RoomService";
    static constexpr std::string_view RouletteService = "RouletteService";
    // The digit is accepted by the cache's name parser, which allows letters, digits and
    // underscores in the service word.
    static constexpr std::string_view S3Service = "S3Service";
    static constexpr std::string_view SearchService = "SearchService";
    static constexpr std::string_view SignOnService = "SignOnService";
    static constexpr std::string_view ShopService = "ShopService";
    static constexpr std::string_view UserTaskService = "UserTaskService";
    // The full list below has a fixed size of 33. An entry too many does not compile, but a size
    // larger than the number of entries does, and leaves empty names at the end.
    static constexpr std::string_view VideoRoomService = "VideoRoomService";

    // Every service, in the order above.
    static constexpr std::array<std::string_view, 33> all = {
        AccountingService,
        AdService,
        AuthenticationService,
        AdminService,
        NotificationService,
        AvatarContestService,
        AvatarContestAdminService,
        BadgeAdminService,
        BundleManagementService,
        CatalogManagementService,
        EventService,
        SportBetService,
        GamingService,
        GiftService,
        GroupService,
        LockService,
        ClientLoggingService,
        EmailService,
        UserMessagingService,
        ManageableResourceService,
        PaymentService,
        ProfileService,
        QuizService,
        ObjectRepository,
        RoomManagementService,
        RoomService,
        RouletteService,
        S3Service,
        SearchService,
        SignOnService,
        ShopService,
        UserTaskService,
        VideoRoomService,
    };

    // The services whose callers ask for the stub bound to a room: "RoomService(1-3029-0)".
    static constexpr std::array<std::string_view, 3> roomBound = {RoomService, VideoRoomService, RouletteService};

    // Compares whole names, case included, so the caller passes the bare service word:
    // "RoomService" gives true, while "RoomService(1-3029-0)" gives false because of the room id.
    // Being constexpr, it can also be used in compile-time checks.
    static constexpr bool isRoomBound(std::string_view service) {
        for (std::string_view name : roomBound)
            if (name == service) return true;
        // A name that is no service at all also ends here, so false does not show that the service
        // exists.
        return false;
    }
};

}  // namespace kalvo
