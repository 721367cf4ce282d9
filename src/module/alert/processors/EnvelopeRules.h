#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "module/alert/NotificationEnvelopeProcessor.h"
#include "platform/value/Value.h"

namespace kalvo {

class FriendshipStatus;
class IMyProfileInfo;
class IUserData;
class MessagingMediator;
class NotificationEnvelope;

// What the notification centre's processors do before they keep a notice (the preprocessing
// rules: true keeps it), when a notice is read, and when the own user blacklists its sender. The
// rules hold the post office weakly and reach the own user through it; they keep no state of
// their own.
class EnvelopeRules {
public:
    using Envelope = NotificationEnvelopeProcessor::Envelope;

    // A gift notice older than this is accepted at once instead of being kept: four weeks.
    static constexpr double GIFT_ACCEPT_AGE_MS = 4.0 * 7 * 24 * 60 * 60 * 1000;
    // Top-ups from this amount on send the tracking pixel.
    static constexpr int32_t TRACKING_PIXEL_MIN_AMOUNT = 20;
    // The pixel's path on the operator's web host.
    static constexpr std::string_view TRACKING_PIXEL_PATH = "/kalvo-web/partner/putTrackingPixel.do";
    static constexpr std::string_view TOP_UP_PAGE = "/Payment/Topup/";
    // The key of the VIP-expired notice that a renewed membership removes.
    static constexpr std::string_view VIP_EXPIRED_KEY =
        "VIPSTATUSEXPIRED"
        "expired";

    explicit EnvelopeRules(std::weak_ptr<MessagingMediator> postOffice) : postOffice_(std::move(postOffice)) {}

    // --- preprocessing
    bool friendshipOffered(const Envelope& envelope);   // the sender's offer is pending
    bool friendshipAccepted(const Envelope& envelope);  // friends now, at the message's level
    bool friendshipCanceled(const Envelope& envelope);  // no friendship: the notice goes
    bool eventNotice(const Envelope& envelope);         // none from blacklisted users, none in the first session
    bool eventReminder(const Envelope& envelope);       // none in the first session
    static bool refuse(const Envelope& envelope);       // never kept
    bool conversation(const Envelope& envelope);        // none from blacklisted users
    bool giftReceived(const Envelope& envelope);        // old gifts are accepted unseen
    bool toppedUp(const Envelope& envelope);            // closes the coin screen as paid, tracks
    bool vipStatusChanged(const Envelope& envelope);    // the own membership from the deltas
    bool vipExpired(const Envelope& envelope);          // the VIP membership has ended
    bool goldVipExpired(const Envelope& envelope);      // the gold membership has ended
    bool reprimand(const Envelope& envelope);           // the server's mute or unmute
    bool helpCompleted(const Envelope& envelope);       // not for the room the user is in
    static bool accept(const Envelope& envelope);       // always kept

    // --- reading
    // The generic notification's number is the part of the key after its last "_"; a key without
    // a whole number there reports nothing.
    static void markGenericNotificationRead(const Envelope& envelope);
    void markEventRead(const Envelope& envelope);  // an update is shown as the invitation
    static void markEventCancellationRead(const Envelope& envelope);
    static void markFunctionalGiftRead(const Envelope& envelope);
    void markFriendshipAcceptanceRead(const Envelope& envelope);
    void giftReadLocally(const Envelope& envelope);  // leaves the alert stack only

    // --- blacklisting
    // Removes the envelope when the message's field names a blacklisted user.
    NotificationEnvelopeProcessor::EnvelopeFunction removeWhenBlacklisted(std::string_view field) const;

    // The number after the key's last "_", or -1 when there is none.
    static int64_t genericNotificationNumber(const Text& key);

private:
    std::shared_ptr<MessagingMediator> postOffice() const { return postOffice_.lock(); }
    std::shared_ptr<IUserData> ownUser() const;
    std::shared_ptr<IMyProfileInfo> ownProfile() const;
    int32_t ownProfileId() const;
    bool isBlacklisted(int32_t profileId) const;
    bool firstSession() const;
    void removeEnvelope(const Text& key) const;
    // Tells the users of the current room that the own membership changed; nothing outside a room.
    void informRoom() const;
    void setFriendshipStatus(int32_t profileId, const std::shared_ptr<FriendshipStatus>& status,
                             int32_t level = 0) const;

    std::weak_ptr<MessagingMediator> postOffice_;
};

}  // namespace kalvo
