/*
 * Decides for each message class listed here which preprocessing rule runs, which lists take the
 * envelope, how its key is formed, and which alert, read and blacklist functions apply.
 * registerDefaultEnvelopeProcessors() creates one EnvelopeRules object, wraps its methods as
 * callables, fills a table with them and hands the post office one NotificationEnvelopeProcessor
 * for each row, in table order. The processors share that rules object, so any state it keeps is
 * common to them all. To support another message class, add a row; the loop at the end needs no
 * change.
 */
#include "module/alert/DefaultEnvelopeProcessors.h"

#include <memory>
#include <vector>

#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/alert/MessagingMediator.h"
#include "module/alert/NotificationEnvelopeProcessor.h"
#include "module/alert/processors/EnvelopeRules.h"
#include "module/alert/providers/AlertProviders.h"

namespace kalvo {

namespace {

using Processor = NotificationEnvelopeProcessor;
using Envelope = Processor::Envelope;
using Targets = std::vector<std::string_view>;
using Prefix = NotificationPrefix;

// These short names keep a row's targets on one line: {M, A} sends an envelope to the message list
// and the alert stack, {E} to the event list alone. Being in the alert stack's targets and having
// an alert provider are separate settings. EventUpdateMessage, for instance, has a provider but
// does not name A.
constexpr std::string_view A = NotificationTarget::ALERT_STACK;
constexpr std::string_view M = NotificationTarget::MESSAGE_NOTIFICATION_LIST;
constexpr std::string_view H = NotificationTarget::HELP_NOTIFICATION_LIST;
constexpr std::string_view E = NotificationTarget::EVENT_NOTIFICATION_LIST;
constexpr std::string_view F = NotificationTarget::FRIENDSHIP_NOTIFICATION_LIST;
constexpr std::string_view G = NotificationTarget::GROUP_NOTIFICATION_LIST;
constexpr std::string_view T = NotificationTarget::TICKER_LIST;

// One line of the table: the message class, its preprocessing, lists, key, alert, read and blacklist rules.
struct Line {
    // A row only refers to the class description, so that object must outlive the row. The rows
    // take it from classInfoStatic().
    const ClassInfo& messageClass;
    // A rule receives the envelope and returns a bool. The rows below give either one rule or
    // none, though the type allows several.
    std::vector<Processor::PreProcessor> pre;
    // This may be empty: FriendshipCanceledMessage and VipStatusChangedMessage, for example, have
    // a rule to run but name no list.
    Targets targets;
    // This is the name of a message field, not its value. It is a plain string, so the compiler
    // does not notice when a field is renamed; the row must be changed along with the message
    // class.
    const char* idField;  // null: a random number follows the prefix
    // Rows with the same prefix and the same id field produce the same key for the same id.
    // EventInvitationMessage, EventUpdateMessage and EventCancellationMessage all use EVENT with
    // "eventId", so for event 12 their keys are equal. The reminders use EVENT_REMINDER, which
    // keeps their keys apart from those.
    std::string_view prefix;
    // From here on the fields default to null, so a row can stop early. Fields are filled by
    // position, however: a row that needs only the blacklist function must still write nullptr for
    // both read functions before it.
    Processor::AlertProvider provider = nullptr;
    Processor::EnvelopeFunction markRemote = nullptr;
    // Only Gift and PetGift set this one; the other rows with a read function set markRemote. Both
    // fields have the same type, so putting a function in the wrong one still compiles.
    Processor::EnvelopeFunction markLocal = nullptr;
    // The field that names the other user differs by message: "profileId", "senderId" or
    // "senderProfileId". It is also independent of the key: event notices are keyed by "eventId"
    // but checked against the blacklist by "profileId".
    Processor::EnvelopeFunction blacklist = nullptr;
};

// Lets a row name its provider class briefly. The result is a function for the processor to call
// later; no alert is made while the table is built.
template <class P>
Processor::AlertProvider alert() {
    return Processor::provider<P>();
}

}  // namespace

void registerDefaultEnvelopeProcessors(const std::shared_ptr<MessagingMediator>& postOffice) {
    // Without a post office there is nothing to register with, so the call has no effect.
    if (!postOffice) return;
    // The post office receives the processors, the processors hold callables, and those callables
    // share this object. The rules therefore point back to the post office weakly; a strong
    // pointer would close the ring and none of them would be released.
    auto rules = std::make_shared<EnvelopeRules>(postOffice);
    // A preprocessing rule, a read rule and the blacklist removal by a field of the message.
    auto pre = [rules](bool (EnvelopeRules::*rule)(const Envelope&)) -> Processor::PreProcessor {
        // The shared pointer is captured by value because the callable outlives this function. The
        // copy keeps the rules alive for as long as a processor holds the callable. The method
        // pointer is applied to the object through ->* semantics written out as (*rules).*rule.
        return [rules, rule](const Envelope& e) { return ((*rules).*rule)(e); };
    };
    // Same wrapping for rules that return nothing. It serves both read fields, markRemote and
    // markLocal; the position in the row decides which of the two is meant.
    auto read = [rules](void (EnvelopeRules::*rule)(const Envelope&)) -> Processor::EnvelopeFunction {
        return [rules, rule](const Envelope& e) { ((*rules).*rule)(e); };
    };
    // Returns a function bound to one field name, made anew for each row that asks for it. The
    // rows pass string literals, whose characters last for the whole run, so the view stays valid.
    auto blacklistBy = [rules](std::string_view field) { return rules->removeWhenBlacklisted(field); };
    // accept and refuse need no rules object, so they are used without the wrapper. A row with
    // {always} gives the processor one rule and a row with {} gives it none. These are different
    // inputs, so do not replace one with the other without checking how the processor treats an
    // empty list.
    const Processor::PreProcessor always = &EnvelopeRules::accept;
    // Used for EventStartedMessage and EventStoppedMessage, which also name no target list and
    // have no alert provider.
    const Processor::PreProcessor never = &EnvelopeRules::refuse;
    // Shared by AskForHelpMessage, GenericUserNotification and TopChallengerMessage, in each case
    // as the markRemote function.
    const Processor::EnvelopeFunction generic = &EnvelopeRules::markGenericNotificationRead;
    // A cancellation has its own read function, while invitations and updates of the same event
    // use markEventRead, although the three share a key.
    const Processor::EnvelopeFunction eventCancelled = &EnvelopeRules::markEventCancellationRead;
    // Only FunctionalRlpGift uses this. FunctionalHloGift has the same alert provider but goes to
    // the alert stack alone and has no read function.
    const Processor::EnvelopeFunction functionalGift = &EnvelopeRules::markFunctionalGiftRead;

    // The table is local and rebuilt at each call, because its callables are bound to the rules
    // object made above. Read a row in the order of Line's fields. For example, a Gift with
    // giftProjectId 7 runs giftReceived, targets the message list and the alert stack, and has a
    // key made of the GIFT prefix and 7. It is marked read through the local function, and its
    // blacklist function looks at senderProfileId.
    const Line table[] = {
        // Friendships and chat
        {FriendshipOfferMessage::classInfoStatic(),
         {pre(&EnvelopeRules::friendshipOffered)},
         {F, A},
         "profileId",
         Prefix::FRIENDSHIP,
         alert<FriendshipOfferMessageProvider>(),
         nullptr,
         nullptr,
         blacklistBy("profileId")},
        {FriendshipOfferAcceptanceMessage::classInfoStatic(),
         {pre(&EnvelopeRules::friendshipAccepted)},
         {F, A},
         "profileId",
         Prefix::FRIENDSHIP,
         alert<FriendshipOfferAcceptanceMessageProvider>(),
         read(&EnvelopeRules::markFriendshipAcceptanceRead),
         nullptr,
         blacklistBy("profileId")},
        {FriendshipCanceledMessage::classInfoStatic(),
         {pre(&EnvelopeRules::friendshipCanceled)},
         {},
         "profileId",
         Prefix::FRIENDSHIP},
        {FriendEnteredRoomMessage::classInfoStatic(),
         {},
         {A},
         "profileId",
         Prefix::FRIENDENTER,
         alert<FriendEnteredRoomMessageProvider>()},
        {PrivateChatMessage::classInfoStatic(),
         {},
         {A},
         "senderId",
         Prefix::PRIVATECHATALERT,
         alert<PrivateChatMessageProvider>(),
         nullptr,
         nullptr,
         blacklistBy("senderId")},
        {MessageNotification::classInfoStatic(),
         {pre(&EnvelopeRules::conversation)},
         {M, T},
         "profileId",
         Prefix::CONVERSATION,
         nullptr,
         nullptr,
         nullptr,
         blacklistBy("profileId")},
        {ConversationStartedNotification::classInfoStatic(),
         {pre(&EnvelopeRules::conversation)},
         {T},
         "profileId",
         Prefix::CONVERSATION_STARTED,
         nullptr,
         nullptr,
         nullptr,
         blacklistBy("profileId")},
        {InteractionReceivedMessage::classInfoStatic(),
         {},
         {A},
         nullptr,
         Prefix::INTERACTION,
         alert<InteractionReceivedMessageProvider>()},
        // Events
        {EventInvitationMessage::classInfoStatic(),
         {pre(&EnvelopeRules::eventNotice)},
         {E, A},
         "eventId",
         Prefix::EVENT,
         alert<EventInvitationMessageProvider>(),
         read(&EnvelopeRules::markEventRead),
         nullptr,
         blacklistBy("profileId")},
        {EventUpdateMessage::classInfoStatic(),
         {pre(&EnvelopeRules::eventNotice)},
         {E},
         "eventId",
         Prefix::EVENT,
         alert<EventInvitationMessageProvider>(),
         read(&EnvelopeRules::markEventRead),
         nullptr,
         blacklistBy("profileId")},
        {EventCancellationMessage::classInfoStatic(),
         {pre(&EnvelopeRules::eventNotice)},
         {E},
         "eventId",
         Prefix::EVENT,
         nullptr,
         eventCancelled,
         nullptr,
         blacklistBy("profileId")},
        {EventReminderMessage::classInfoStatic(),
         {pre(&EnvelopeRules::eventReminder)},
         {A},
         "eventId",
         Prefix::EVENT_REMINDER,
         alert<EventReminderMessageProvider>()},
        {TopEventReminderMessage::classInfoStatic(),
         {pre(&EnvelopeRules::eventReminder)},
         {A},
         "eventId",
         Prefix::EVENT_REMINDER,
         alert<TopEventReminderMessageProvider>()},
        {EventStartedMessage::classInfoStatic(), {never}, {}, nullptr, Prefix::EVENT_REMINDER},
        {EventStoppedMessage::classInfoStatic(), {never}, {}, nullptr, Prefix::EVENT_REMINDER},
        // Gifts, coins and purchases
        {GiftAcceptedMessage::classInfoStatic(),
         {},
         {A},
         "profileId",
         Prefix::GIFT,
         alert<GiftAcceptedMessageProvider>(),
         nullptr,
         nullptr,
         blacklistBy("profileId")},
        {Gift::classInfoStatic(),
         {pre(&EnvelopeRules::giftReceived)},
         {M, A},
         "giftProjectId",
         Prefix::GIFT,
         alert<GiftReceivedMessageProvider>(),
         nullptr,
         read(&EnvelopeRules::giftReadLocally),
         blacklistBy("senderProfileId")},
        {PetGift::classInfoStatic(),
         {pre(&EnvelopeRules::giftReceived)},
         {M, A},
         "giftProjectId",
         Prefix::GIFT,
         alert<GiftReceivedMessageProvider>(),
         nullptr,
         read(&EnvelopeRules::giftReadLocally),
         blacklistBy("senderProfileId")},
        {FunctionalHloGift::classInfoStatic(),
         {},
         {A},
         "giftProjectId",
         Prefix::GIFT,
         alert<FunctionalHloGiftReceivedMessageProvider>(),
         nullptr,
         nullptr,
         blacklistBy("senderProfileId")},
        {FunctionalRlpGift::classInfoStatic(),
         {},
         {M, A},
         "giftProjectId",
         Prefix::GIFT,
         alert<FunctionalHloGiftReceivedMessageProvider>(),
         functionalGift,
         nullptr,
         blacklistBy("senderProfileId")},
        {DebitMessage::classInfoStatic(), {}, {A}, nullptr, Prefix::DEBIT, alert<DebitMessageProvider>()},
        {TopUpMessage::classInfoStatic(),
         {pre(&EnvelopeRules::toppedUp)},
         {A},
         nullptr,
         Prefix::TOPUP,
         alert<TopUpMessageProvider>()},
        {BuyableObjectBoughtMessage::classInfoStatic(),
         {},
         {A},
         nullptr,
         Prefix::BUYABLEBOUGHT,
         alert<BuyableObjectBoughtMessageProvider>()},
        // Keyed by room, path and item, the key under which a cancelled reward timer removes it.
        {LocalRewardActiveMessage::classInfoStatic(),
         {always},
         {A},
         "combinedKey",
         Prefix::REWARD_ACTIVE,
         alert<RewardActiveMessageProvider>()},
        // VIP membership
        {VipStatusChangedMessage::classInfoStatic(),
         {pre(&EnvelopeRules::vipStatusChanged)},
         {},
         nullptr,
         Prefix::VIPSTATUSCHANGED},
        {VipStatusExpiredMessage::classInfoStatic(),
         {pre(&EnvelopeRules::vipExpired)},
         {M, A},
         "standardKey",
         Prefix::VIPSTATUSEXPIRED,
         alert<VipStatusExpiredMessageProvider>()},
        {GoldVipStatusExpiredMessage::classInfoStatic(),
         {pre(&EnvelopeRules::goldVipExpired)},
         {},
         "standardKey",
         Prefix::GOLDVIPSTATUSEXPIRED},
        // Rooms, visits, help and activity
        {UserRoomActivityMessage::classInfoStatic(), {always}, {M}, nullptr, Prefix::ROOM_ACTIVITY},
        {UserRoomEnteredMessage::classInfoStatic(),
         {},
         {A, T},
         nullptr,
         Prefix::USER_ROOM_ENTERED,
         alert<UserRoomEnteredMessageProvider>()},
        {UserProfileVisitedMessage::classInfoStatic(),
         {},
         {A, T},
         nullptr,
         Prefix::USER_PROFILE_VISITED,
         alert<UserProfileVisitedMessageProvider>()},
        {WaitingRoomMessage::classInfoStatic(),
         {},
         {M, A},
         nullptr,
         Prefix::WAITING_ROOM,
         alert<WaitingRoomMessageProvider>()},
        // A call for help names its room only, no user, so it makes no line of the ticker.
        {AskForHelpMessage::classInfoStatic(),
         {},
         {A, H},
         nullptr,
         Prefix::ASK_FOR_HELP,
         alert<AskForHelpMessageProvider>(),
         generic},
        {ActivityHelpCompletedMessage::classInfoStatic(),
         {pre(&EnvelopeRules::helpCompleted)},
         {A},
         nullptr,
         Prefix::ACTIVITY_HELP_COMPLETED,
         alert<ActivityHelpCompletedMessageProvider>()},
        {ActivityCommentMessage::classInfoStatic(),
         {always},
         {A},
         nullptr,
         Prefix::ACTIVITY_COMMENT,
         alert<ActivityCommentMessageProvider>()},
        // Tasks, badges, moderation and system
        {LocalTaskCompletedMessage::classInfoStatic(),
         {always},
         {A},
         nullptr,
         Prefix::LOCAL_TASK_COMPLETED,
         alert<TaskCompletedMessageProvider>()},
        {BadgeAchievementMessage::classInfoStatic(),
         {always},
         {A},
         nullptr,
         Prefix::BADGE_ACHIEVMENT,
         alert<BadgeAchievmentMessageProvider>()},
        {ReprimandInfoMessage::classInfoStatic(),
         {pre(&EnvelopeRules::reprimand)},
         {A},
         nullptr,
         Prefix::USER_MUTED,
         alert<UserMutedMessageProvider>()},
        {OutdatedPlayerVersionMessage::classInfoStatic(),
         {always},
         {A},
         nullptr,
         Prefix::OUTDATEDPLAYER,
         alert<OutdatedPlayerMessageProvider>()},
        {GenericUserNotification::classInfoStatic(),
         {},
         {M, A},
         nullptr,
         Prefix::GENERIC_NOTIFICATION,
         alert<GenericUserMessageProvider>(),
         generic},
        // Style contest
        {AvatarContestVotingEndsMessage::classInfoStatic(),
         {},
         {A},
         nullptr,
         Prefix::AVATAR_CONTEST,
         alert<AvatarContestVotingEndsMessageProvider>()},
        {AvatarContestEndedMessage::classInfoStatic(),
         {},
         {A},
         nullptr,
         Prefix::AVATAR_CONTEST,
         alert<AvatarContestEndedMessageProvider>()},
        {AvatarContestNextContestStartMessage::classInfoStatic(),
         {},
         {A},
         nullptr,
         Prefix::AVATAR_CONTEST,
         alert<AvatarContestNextContestStartsMessageProvider>()},
        {AvatarContestStartMessage::classInfoStatic(), {}, {M}, nullptr, Prefix::AVATAR_CONTEST},
        {AvatarContestEndsInOneDayMessage::classInfoStatic(), {}, {M}, nullptr, Prefix::AVATAR_CONTEST},
        {AvatarContestEndPositionMessage::classInfoStatic(), {}, {M}, nullptr, Prefix::AVATAR_CONTEST},
        // Groups
        {TopChallengerMessage::classInfoStatic(),
         {},
         {G},
         "notificationId",
         Prefix::GENERIC_NOTIFICATION,
         alert<TopChallengerMessageProvider>(),
         generic},
        {GroupInvitationMessage::classInfoStatic(),
         {},
         {G, A},
         "groupId",
         Prefix::GROUP,
         alert<GroupInvitationMessageProvider>()},
        {GroupDisabledMessage::classInfoStatic(),
         {},
         {G, A},
         "groupId",
         Prefix::GROUP,
         alert<GroupDisableMessageProvider>()},
        {GroupDeletedMessage::classInfoStatic(),
         {},
         {G, A},
         "groupId",
         Prefix::GROUP,
         alert<GroupDeletedMessageProvider>()},
        {GroupDisqualifiedMessage::classInfoStatic(),
         {},
         {G, A},
         "groupId",
         Prefix::GROUP,
         alert<GroupDisqualifiedMessageProvider>()},
        {GroupChallengeEndedMessage::classInfoStatic(),
         {},
         {G, A},
         "groupId",
         Prefix::GROUP,
         alert<GroupChallengeEndedMessageProvider>()},
        {GroupKickedMessage::classInfoStatic(),
         {},
         {G, A},
         nullptr,
         Prefix::GROUP,
         alert<GroupKickedMessageProvider>()},
    };
    // Each row becomes a processor of its own. A null idField is turned into a default Text, so no
    // Text is built from a null pointer. The arguments must keep the constructor's order:
    // markRemote, markLocal and blacklist share one type, so a swap would compile and quietly
    // change what happens to an envelope.
    for (const Line& line : table)
        postOffice->registerEnvelopeProcessor(std::make_shared<Processor>(
            line.messageClass, line.pre, line.targets, line.idField ? Text(line.idField) : Text(), Text(line.prefix),
            line.provider, line.markRemote, line.markLocal, line.blacklist));
}

}  // namespace kalvo
