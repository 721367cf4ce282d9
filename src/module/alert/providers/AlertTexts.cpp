/*
 * Holds the English wording of the bundle "alert" and hands out alert texts through one call.
 * alertText passes the bundle name, the key and the placeholder values to localeText, together
 * with the table to use where no bundle has the key. alertEnglishTexts lends out that same table,
 * so both functions work from one set of entries. The table is a compile-time constant: there is
 * nothing to set up before the first call and no state that a call could change.
 */
#include "module/alert/providers/AlertTexts.h"

namespace kalvo {

namespace {

// Each entry is bundle, key and English text, in that order. A key has to match the string passed
// to alertText letter for letter, and the styles are mixed, as in
// AvatarContestAlertDescription_1hour and Group_Invitation_Alert_Text. Placeholders count from 0:
// UserRoomEnteredAlertText with Guest and Loft reads, Guest is visiting your room Loft. The same
// wording may stand under several keys, as Accept and Visitor do, so that one alert can be
// reworded alone. The array takes its size from its entries, so an added line needs no count
// changed.
constexpr EnglishText kEnglish[] = {
    // Badges
    {"alert", "AlertBadgeTitle", "New Badge!"},
    {"alert", "AlertBadgeContext", "You received the {0} badge"},
    {"alert", "AlertBadgeShareButton", "Show Friends"},
    {"alert", "AlertButtonToBadgeDialog", "More Badges"},
    // Comments on the own stream
    {"alert", "CommentAlertTitle", "New Comment"},
    {"alert", "CommentAlertText", "{0} sent you a comment! Check it out!"},
    {"alert", "CommentAlertOpenButton", "Open Stream"},
    // Style contest
    {"alert", "AvatarContestAlertTitle", "Style Contest"},
    {"alert", "AvatarContestAlertDescription_1hour",
     "Only 1 hour left to vote for the {0} contest, get your last votes in now!"},
    {"alert", "AvatarContestAlertDescription_Start",
     "The next style contest has just started, rate styles now or enter your own style for the next contest!"},
    {"alert", "AvatarContestAlertDescription_ended",
     "Contest voting is complete! Go to the {0} now, the winner will be announced in 15 minutes"},
    {"alert", "AvatarContestAlertButton", "Go to Contest"},
    {"alert", "AvatarContestAlertDefaultName", "style contest"},
    // Groups
    {"alert", "Group_Invitation_Alert_Headline", "Group Invitation"},
    {"alert", "Group_Invitation_Alert_Text", "The Group {0} invites you to join them."},
    {"alert", "Group_Invitation_Alert_Button_Accept", "Accept"},
    {"alert", "Group_Invitation_Alert_Button_Ignore", "Ignore"},
    {"alert", "Group_Invitation_Alert_Button_View", "View"},
    {"alert", "Group_Deleted_Alert_Headline", "Group Deleted"},
    {"alert", "Group_Deleted_Alert_Text", "Your group has been deleted!"},
    {"alert", "Group_Disabled_Alert_Headline", "Group Disabled"},
    {"alert", "Group_Disabled_Alert_Text", "Your group has been disabled!"},
    {"alert", "Group_Disqualified_Alert_Headline", "Group Disqualified"},
    {"alert", "Group_Disqualified_Alert_Text", "Your group has been disqualified!"},
    {"alert", "Group_ChallengeEnded_Alert_Headline", "Challenge Ended"},
    {"alert", "Group_ChallengeEnded_Alert_Text", "The challenge has ended."},
    {"alert", "Group_Kicked_Alert_Headline", "Removed From Group"},
    {"alert", "Group_Kicked_Alert_Text", "You are no longer a member of the group."},
    {"alert", "TopChallengerAlertTitle", "Top Challenger"},
    {"alert", "TopChallengerAlertText", "Your group is one of the top challengers!"},
    // Friendships, chat and interactions
    {"alert", "FriendshipOfferAlertTitle", "Friendship Request"},
    {"alert", "FriendshipOfferAlertText", "{0} wants to be your friend."},
    {"alert", "FriendshipOfferAlertAccept", "Accept"},
    {"alert", "FriendshipOfferAlertDecline", "Decline"},
    {"alert", "FriendshipAcceptedAlertTitle", "New Friend"},
    {"alert", "FriendshipAcceptedAlertText", "{0} is now your friend."},
    {"alert", "FriendEnteredRoomAlertTitle", "Friend Nearby"},
    {"alert", "FriendEnteredRoomAlertText", "{0} has entered the room."},
    {"alert", "PrivateChatAlertTitle", "New Message"},
    {"alert", "PrivateChatAlertText", "{0} sent you a message."},
    {"alert", "InteractionAlertTitle", "Interaction"},
    {"alert", "InteractionAlertText", "{0} did something with you!"},
    {"alert", "AlertButtonProfile", "Profile"},
    {"alert", "AlertButtonReply", "Reply"},
    // Events
    {"alert", "EventInvitationAlertTitle", "Event Invitation"},
    {"alert", "EventInvitationAlertText", "{0} invites you to an event."},
    {"alert", "EventReminderAlertTitle", "Event Reminder"},
    {"alert", "EventReminderAlertText", "An event you are going to starts soon."},
    {"alert", "TopEventReminderAlertTitle", "Top Event"},
    {"alert", "TopEventReminderAlertText", "A top event starts soon. Don't miss it!"},
    {"alert", "AlertButtonShowEvent", "Show Event"},
    // Gifts, coins and purchases
    {"alert", "GiftAcceptedAlertTitle", "Gift Accepted"},
    {"alert", "GiftAcceptedAlertText", "{0} accepted your gift."},
    {"alert", "GiftReceivedAlertTitle", "New Gift"},
    {"alert", "GiftReceivedAlertText", "{0} sent you a gift!"},
    {"alert", "FunctionalGiftAlertText", "{0} sent you a gift for your room!"},
    {"alert", "AlertButtonShowGift", "Show"},
    {"alert", "DebitAlertTitle", "Payment"},
    {"alert", "DebitAlertText", "Coins have been taken from your account."},
    {"alert", "TopUpAlertTitle", "Coins Received"},
    {"alert", "TopUpAlertText", "{0} coins have been added to your account."},
    {"alert", "BuyableBoughtAlertTitle", "Purchase"},
    {"alert", "BuyableBoughtAlertText", "Your purchase was successful."},
    {"alert", "RewardActiveAlertTitle", "Reward Waiting"},
    {"alert", "RewardActiveAlertText", "A reward is waiting for you in another room."},
    {"alert", "AlertButtonGoThere", "Go There"},
    // VIP membership
    {"alert", "VipExpiredAlertTitle", "VIP Membership"},
    {"alert", "VipExpiredAlertText", "Your VIP membership has ended."},
    {"alert", "VipExpiredAlertButton", "Renew"},
    // Rooms, visits and help
    {"alert", "UserRoomEnteredAlertTitle", "Visitor"},
    {"alert", "UserRoomEnteredAlertText", "{0} is visiting your room {1}."},
    {"alert", "UserProfileVisitedAlertTitle", "Visitor"},
    {"alert", "UserProfileVisitedAlertText", "{0} is looking at your profile."},
    {"alert", "WaitingRoomAlertTitle", "New Room"},
    {"alert", "WaitingRoomAlertText", "A new room is waiting for you in your 3D Home."},
    {"alert", "WaitingRoomAlertButton", "3D Home"},
    {"alert", "AskForHelpAlertTitle", "Help Wanted"},
    {"alert", "AskForHelpAlertText", "A friend needs your help!"},
    {"alert", "AlertButtonHelp", "Help"},
    {"alert", "HelpCompletedAlertTitle", "Thank You"},
    {"alert", "HelpCompletedAlertText", "{0} helped you with {1} in {2}."},
    // Tasks, moderation and the client
    {"alert", "TaskCompletedAlertTitle", "Task Completed"},
    {"alert", "TaskCompletedAlertShowButton", "Tasks"},
    {"alert", "TaskCompletedAlertShareButton", "Share"},
    {"alert", "UserMutedAlertTitle", "Muted"},
    {"alert", "UserMutedAlertText", "You cannot chat for {0} seconds."},
    {"alert", "OutdatedPlayerAlertTitle", "Update"},
    {"alert", "OutdatedPlayerAlertText", "A new version of the client is available. Please restart it."},
    {"alert", "GenericAlertTitle", "Notice"},
};

}  // namespace

// Values fill the placeholders by position, so the caller's order has to follow the numbers in the
// text, not the order in which the words happen to appear in some language. A translation may put
// {1} before {0} and still get the right values. Without params the list is empty, which suits
// texts that have no placeholder, such as DebitAlertText.
Text alertText(std::string_view key, ValueList params) {
    // The bundle name is the same one that stands in the first column of every entry above; if it
    // ever changes, both places have to change together.
    return localeText("alert", key, Args(params), kEnglish);
}

// The span points at the constant table and copies nothing. The table lives as long as the
// program, so the span may be kept, and its length follows the table by itself.
std::span<const EnglishText> alertEnglishTexts() {
    return kEnglish;
}

}  // namespace kalvo
