/*
 * Checks what the rules for each message class do with a notification envelope: the lists it goes
 * to, its key, whether it is kept, what reading it does and when a blacklist removes it. Most
 * tests wrap a message with stored under a chosen key, then ask keeps or prunes, or call read,
 * whose flag says whether the server is to be told. Side effects show in the profile and in
 * recorded calls, which sent and removals return as whole lists, so cases that compare such a list
 * clear the record first. The tests near the end go through the post office itself, where lists
 * and unread counters change together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/external/PixelQueue.h"
#include "core/mapping/Mapping.h"
#include "module/alert/AlertFixture.h"
#include "module/alert/NotificationEnvelopeProcessor.h"
#include "module/alert/processors/EnvelopeRules.h"
#include "platform/events/Event.h"

namespace kalvo::alerttest {
namespace {

using Lines = std::vector<std::string>;

// Widens a pointer to the common Object type. A braced list in a range-for needs one element type,
// so an invitation, an update and a cancellation can share a loop only after this.
std::shared_ptr<Object> as(std::shared_ptr<Object> o) {
    return o;
}

// Makes a message with its default fields. The tests then set just the fields that matter to the
// rule at hand, so an unset field is at its default.
template <class M>
std::shared_ptr<M> make() {
    return std::make_shared<M>();
}

// The table of the 52 message classes: the lists a client-made envelope of each goes to, how its
// key is formed, and whether it has an alert.
TEST_F(ProcessorsTest, EveryMessageClassHasItsListsKeyAndAlert) {
    // The id follows the prefix with nothing between them. A prefix without a closing underscore
    // therefore gives keys such as VIPSTATUSEXPIREDexpired, made of VIPSTATUSEXPIRED and the
    // standardKey "expired".
    struct Row {
        const ClassInfo& cls;
        const char* targets;  // the table's letters, in the processor's order
        const char* prefix;
        const char* idField;  // "" for a random number
        bool alert;
    };
    // The target letters are compared as one string, so their order counts: "FA" means the
    // friendship list first and the alert stack second. An empty string means that the class goes
    // to no list, but it still needs a processor, as the loop asserts one for each row.
    const Row rows[] = {
        {FriendshipOfferMessage::classInfoStatic(), "FA", "FRIENDSHIP_", "profileId", true},
        {FriendshipOfferAcceptanceMessage::classInfoStatic(), "FA", "FRIENDSHIP_", "profileId", true},
        {FriendshipCanceledMessage::classInfoStatic(), "", "FRIENDSHIP_", "profileId", false},
        {FriendEnteredRoomMessage::classInfoStatic(), "A", "FRIENDENTER_", "profileId", true},
        {PrivateChatMessage::classInfoStatic(), "A", "PRIVATECHATALERT_", "senderId", true},
        {MessageNotification::classInfoStatic(), "MT", "CONVERSATION_", "profileId", false},
        {ConversationStartedNotification::classInfoStatic(), "T", "CONVERSATION_STARTED", "profileId", false},
        {InteractionReceivedMessage::classInfoStatic(), "A", "INTERACTION_", "", true},
        {EventInvitationMessage::classInfoStatic(), "EA", "EVENT_", "eventId", true},
        {EventUpdateMessage::classInfoStatic(), "E", "EVENT_", "eventId", true},
        {EventCancellationMessage::classInfoStatic(), "E", "EVENT_", "eventId", false},
        {EventReminderMessage::classInfoStatic(), "A", "EVENT_REMINDER_", "eventId", true},
        {TopEventReminderMessage::classInfoStatic(), "A", "EVENT_REMINDER_", "eventId", true},
        {EventStartedMessage::classInfoStatic(), "", "EVENT_REMINDER_", "", false},
        {EventStoppedMessage::classInfoStatic(), "", "EVENT_REMINDER_", "", false},
        {GiftAcceptedMessage::classInfoStatic(), "A", "GIFT_", "profileId", true},
        {Gift::classInfoStatic(), "MA", "GIFT_", "giftProjectId", true},
        {PetGift::classInfoStatic(), "MA", "GIFT_", "giftProjectId", true},
        {FunctionalHloGift::classInfoStatic(), "A", "GIFT_", "giftProjectId", true},
        {FunctionalRlpGift::classInfoStatic(), "MA", "GIFT_", "giftProjectId", true},
        {DebitMessage::classInfoStatic(), "A", "DEBIT_", "", true},
        {TopUpMessage::classInfoStatic(), "A", "TOPUP_", "", true},
        {BuyableObjectBoughtMessage::classInfoStatic(), "A", "BUYABLEBOUGHT_", "", true},
        {LocalRewardActiveMessage::classInfoStatic(), "A", "REWARDACTIVE_", "combinedKey", true},
        {VipStatusChangedMessage::classInfoStatic(), "", "VIPSTATUSCHANGED", "", false},
        {VipStatusExpiredMessage::classInfoStatic(), "MA", "VIPSTATUSEXPIRED", "standardKey", true},
        {GoldVipStatusExpiredMessage::classInfoStatic(), "", "GOLDVIPSTATUSEXPIRED", "standardKey", false},
        {UserRoomActivityMessage::classInfoStatic(), "M", "ROOM_ACTIVITY", "", false},
        {UserRoomEnteredMessage::classInfoStatic(), "AT", "USER_ROOM_ENTERED", "", true},
        {UserProfileVisitedMessage::classInfoStatic(), "AT", "USER_PROFILE_VISITED", "", true},
        {WaitingRoomMessage::classInfoStatic(), "MA", "WR_", "", true},
        {AskForHelpMessage::classInfoStatic(), "AH", "ASK_FOR_HELP", "", true},
        {ActivityHelpCompletedMessage::classInfoStatic(), "A", "ACTIVITY_HELP_COMPLETED", "", true},
        {ActivityCommentMessage::classInfoStatic(), "A", "ACTIVITY_COMMENT", "", true},
        {LocalTaskCompletedMessage::classInfoStatic(), "A", "LOCAL_TASK_COMPLETED", "", true},
        {BadgeAchievementMessage::classInfoStatic(), "A", "BADGE_ACHIEVMENT", "", true},
        {ReprimandInfoMessage::classInfoStatic(), "A", "USER_MUTED", "", true},
        {OutdatedPlayerVersionMessage::classInfoStatic(), "A", "OUTDATEDPLAYER", "", true},
        {GenericUserNotification::classInfoStatic(), "MA", "GN_", "", true},
        {AvatarContestVotingEndsMessage::classInfoStatic(), "A", "AVATARCONTEST_", "", true},
        {AvatarContestEndedMessage::classInfoStatic(), "A", "AVATARCONTEST_", "", true},
        {AvatarContestNextContestStartMessage::classInfoStatic(), "A", "AVATARCONTEST_", "", true},
        {AvatarContestStartMessage::classInfoStatic(), "M", "AVATARCONTEST_", "", false},
        {AvatarContestEndsInOneDayMessage::classInfoStatic(), "M", "AVATARCONTEST_", "", false},
        {AvatarContestEndPositionMessage::classInfoStatic(), "M", "AVATARCONTEST_", "", false},
        {TopChallengerMessage::classInfoStatic(), "G", "GN_", "notificationId", true},
        {GroupInvitationMessage::classInfoStatic(), "GA", "GROUP_", "groupId", true},
        {GroupDisabledMessage::classInfoStatic(), "GA", "GROUP_", "groupId", true},
        {GroupDeletedMessage::classInfoStatic(), "GA", "GROUP_", "groupId", true},
        {GroupDisqualifiedMessage::classInfoStatic(), "GA", "GROUP_", "groupId", true},
        {GroupChallengeEndedMessage::classInfoStatic(), "GA", "GROUP_", "groupId", true},
        {GroupKickedMessage::classInfoStatic(), "GA", "GROUP_", "", true},
    };
    // Holds the table to its size, so a row that is lost or added by accident shows here and not
    // as a class that silently goes untested.
    EXPECT_EQ(std::size(rows), 52u);
    // Translates target names into the letters of the rows. A gift's targets, the message list and
    // then the alert stack, come out as "MA".
    static constexpr std::pair<std::string_view, char> letters[] = {
        {NotificationTarget::ALERT_STACK, 'A'},
        {NotificationTarget::MESSAGE_NOTIFICATION_LIST, 'M'},
        {NotificationTarget::HELP_NOTIFICATION_LIST, 'H'},
        {NotificationTarget::EVENT_NOTIFICATION_LIST, 'E'},
        {NotificationTarget::FRIENDSHIP_NOTIFICATION_LIST, 'F'},
        {NotificationTarget::GROUP_NOTIFICATION_LIST, 'G'},
        {NotificationTarget::TICKER_LIST, 'T'}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.cls.qualifiedName()));
        // The processor is looked up by the exact class of the row. Its absence ends the test,
        // because the checks below read through the pointer.
        const NotificationEnvelopeProcessor* processor = office->processorFor(row.cls);
        ASSERT_NE(processor, nullptr);
        std::string targets;
        for (auto target : processor->listTargets())
            for (auto [name, letter] : letters)
                if (name == target) targets += letter;
        EXPECT_EQ(targets, row.targets);
        EXPECT_EQ(processor->keyPrefix(), row.prefix);
        // A processor that has no id field answers a null text, which is turned into "" here to
        // match the rows whose key ends in a random number.
        EXPECT_EQ(processor->idField().isNull() ? std::string() : processor->idField().str(), row.idField);
        EXPECT_EQ(processor->alertProcessor() != nullptr, row.alert);
    }
}

// Friendship notices set the friendship state whether or not they are kept.
TEST_F(ProcessorsTest, FriendshipNoticesSetTheStateAndBlacklistedOffersAreDropped) {
    // The blacklist is set before the offers are handled, as the second case depends on it. Offer
    // 1002 is kept and offer 1003 is not, yet both leave their sender in the offered state.
    blacklist(1003);
    struct Case {
        const char* what;
        int32_t from;
        bool kept;
    };
    for (const Case& c : {Case{"an offer", 1002, true}, Case{"a blacklisted user's offer", 1003, false}}) {
        SCOPED_TRACE(c.what);
        auto offer = make<FriendshipOfferMessage>();
        offer->setProfileId(c.from);
        EXPECT_EQ(keeps(stored(offer, "FRIENDSHIP_" + std::to_string(c.from))), c.kept);
        EXPECT_TRUE(offered(c.from)) << "the offer stands all the same";
    }
    // Neither offer has taken a notice away. The record is thus still empty, and the exact
    // one-line comparison after the acceptance holds without clearing it.
    EXPECT_TRUE(removals().empty());

    // The own user accepted 1002's offer: the notice kept under that key goes, nothing is added.
    auto accepted = make<FriendshipOfferAcceptanceMessage>();
    // The profile id names the other party and forms the key, while the acceptor id tells who
    // accepted. With the own id as acceptor, the envelope is FRIENDSHIP_1002 although 1002 did not
    // act.
    accepted->setProfileId(1002);
    accepted->setFriendshipAcceptorId(kOwnId);
    accepted->setLevel(3);
    auto own = stored(accepted, "FRIENDSHIP_1002");
    EXPECT_FALSE(keeps(own));
    // The state changes although the envelope is refused: 1002 stood as offering after the loop
    // above and no longer does.
    EXPECT_FALSE(offered(1002));
    EXPECT_EQ(removals(), Lines{"removeNotificationEnvelope FRIENDSHIP_1002"});
    // Read with the server flag set, the case in which a report would be due, so the empty record
    // comes from the acceptor being the own user.
    read(own, true);
    EXPECT_TRUE(sent().empty()) << "the own acceptance is not reported";

    // 1004 accepted the own offer: kept, and its reading is reported with the acceptor.
    auto theirs = make<FriendshipOfferAcceptanceMessage>();
    // Here the other party is also the acceptor, which is what separates this notice from the own
    // acceptance above.
    theirs->setProfileId(1004);
    theirs->setFriendshipAcceptorId(1004);
    auto envelope = stored(theirs, "FRIENDSHIP_1004");
    EXPECT_TRUE(keeps(envelope));
    // The same envelope is read twice. The first reading, without the flag, must send nothing, so
    // the single line found after the second belongs to the second.
    read(envelope, false);
    EXPECT_TRUE(sent().empty());
    read(envelope, true);
    EXPECT_EQ(sent(), Lines{"NotificationService.markFriendshipNotificationAsRead 1004"});

    // A cancellation ends the friendship and takes the notice away.
    calls->clear();
    auto canceled = make<FriendshipCanceledMessage>();
    canceled->setProfileId(1004);
    EXPECT_FALSE(keeps(stored(canceled, "FRIENDSHIP_1004")));
    // The record was cleared before the cancellation, so the removal of 1002's notice is no longer
    // in it and this one line stems from the cancellation.
    EXPECT_EQ(removals(), Lines{"removeNotificationEnvelope FRIENDSHIP_1004"});
}

// The generic read rule takes the number after the key's last "_"; a key without a whole number
// there reports nothing (the help requests' "ASK_FOR_HELP" keys among them).
TEST_F(ProcessorsTest, GenericNoticesReportTheNumberAfterTheLastUnderscore) {
    struct Case {
        const char* key;
        std::shared_ptr<Object> content;
        const char* sent;  // "" for nothing
    };
    // One help request serves two cases. Its room plays no part in the report: under
    // ASK_FOR_HELP_88 it reports 88, and under ASK_FOR_HELP0.25 it reports nothing, as the text
    // after the last underscore is "HELP0.25".
    auto help = make<AskForHelpMessage>();
    help->setIsrn(Text(kRoom));
    // What follows the last underscore must be digits throughout and fit the id. "0.5", the empty
    // text, "-4" and "57x" fail the first demand, and 99999999999 lies beyond a 32-bit integer,
    // whose largest value is 2147483647. Such envelopes are kept all the same and merely go
    // unreported.
    const Case cases[] = {
        {"GN_57", make<GenericUserNotification>(), "NotificationService.markGenericNotificationAsRead 57"},
        {"GN_12", make<TopChallengerMessage>(), "NotificationService.markGenericNotificationAsRead 12"},
        {"ASK_FOR_HELP_88", help, "NotificationService.markGenericNotificationAsRead 88"},
        {"ASK_FOR_HELP0.25", help, ""},
        {"GN_0.5", make<GenericUserNotification>(), ""},
        {"GN_", make<GenericUserNotification>(), ""},
        {"GN_-4", make<GenericUserNotification>(), ""},
        {"GN_99999999999", make<GenericUserNotification>(), ""},
        {"GN_57x", make<GenericUserNotification>(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // sent() returns what has been recorded so far, so a line left from the case before would
        // break the comparisons below.
        rpc->calls.clear();
        auto envelope = stored(c.content, c.key);
        EXPECT_TRUE(keeps(envelope));
        read(envelope, false);
        EXPECT_TRUE(sent().empty()) << "only a read marked for the server is reported";
        read(envelope, true);
        // An empty expectation must become an empty list. Lines{""} would be a list holding one
        // empty line and would not match a record without calls.
        EXPECT_EQ(sent(), std::string(c.sent).empty() ? Lines{} : Lines{c.sent});
    }
}

// Two rules are told apart here. The session count must be above one for invitations, updates,
// cancellations and reminders alike, while the blacklist applies to the first three.
TEST_F(ProcessorsTest, EventNoticesAreKeptOnlyAfterTheFirstSessionAndFromUsersNotBlacklisted) {
    struct Case {
        const char* what;
        int32_t sessionCount;
        int32_t inviter;
        bool kept;
        bool reminded;
    };
    // In the last case the two answers part: with session count 2 and inviter 1003 blacklisted,
    // the invitation is refused but the reminder, which has no inviter set, is kept. With session
    // count 1 both are refused.
    const Case cases[] = {
        {"a later session", 2, 1002, true, true},
        {"the first session", 1, 1002, false, false},
        {"a blacklisted inviter", 2, 1003, false, true},
    };
    blacklist(1003);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->setSessionCount(c.sessionCount);
        auto invitation = make<EventInvitationMessage>();
        auto update = make<EventUpdateMessage>();
        auto cancellation = make<EventCancellationMessage>();
        // The three classes name the inviter in the same field, so one case drives them all under
        // the shared key EVENT_1.
        invitation->setProfileId(c.inviter);
        update->setProfileId(c.inviter);
        cancellation->setProfileId(c.inviter);
        for (auto notice : {as(invitation), as(update), as(cancellation)})
            EXPECT_EQ(keeps(stored(notice, "EVENT_1")), c.kept) << notice->classInfo().qualifiedName();
        // Reminders only ask for a later session.
        for (auto reminder : {as(make<EventReminderMessage>()), as(make<TopEventReminderMessage>())})
            EXPECT_EQ(keeps(stored(reminder, "EVENT_REMINDER_1")), c.reminded);
    }
    // Started and stopped events are never kept.
    for (auto message : {as(make<EventStartedMessage>()), as(make<EventStoppedMessage>())})
        EXPECT_FALSE(keeps(stored(message, "EVENT_REMINDER_0.5")));
}

// Read with the server, an update is shown as the invitation it updates from then on.
TEST_F(ProcessorsTest, AnUpdateReadWithTheServerBecomesTheInvitationWithTheSharedFields) {
    // The three fields set here are the ones that must survive the change of class; they are
    // compared one by one on the invitation below.
    auto update = make<EventUpdateMessage>();
    update->setProfileId(1002);
    update->setEventId(31);
    update->setInvitationId(77);
    auto envelope = stored(update, "EVENT_31");
    read(envelope, false);
    // Asking the content for a class it does not have gives null, so a non-null answer proves that
    // the update is still in place after a reading without the server.
    EXPECT_NE(envelope->content().as<EventUpdateMessage>(), nullptr) << "unchanged without the server";
    read(envelope, true);
    // The content is exchanged inside the same envelope. Whoever holds the envelope sees the
    // invitation, and the key EVENT_31 is not touched by the exchange.
    auto shown = envelope->content().as<EventInvitationMessage>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->profileId(), 1002);
    EXPECT_EQ(shown->eventId(), 31);
    EXPECT_EQ(shown->invitationId(), 77);
    // The report carries the invitation id 77, neither the event id 31 nor the number in the key.
    // The two ids differ in this test so that a mix-up would show.
    EXPECT_EQ(sent(), Lines{"NotificationService.markEventNotificationAsRead 77"});

    auto cancellation = make<EventCancellationMessage>();
    cancellation->setInvitationId(78);
    auto cancelled = stored(cancellation, "EVENT_32");
    read(cancelled, true);
    EXPECT_NE(cancelled->content().as<EventCancellationMessage>(), nullptr);
    // The update's report is still in the record, so the cancellation's is looked for at the end.
    // Unlike the update, the cancellation keeps its class when read.
    EXPECT_EQ(sent().back(), "NotificationService.markEventNotificationAsRead 78");
}

// A gift notice older than four weeks is accepted unseen and not kept.
TEST_F(ProcessorsTest, OldGiftsAreAcceptedAtOnceAndYoungerOnesKept) {
    struct Case {
        const char* what;
        double ageDays;
        int32_t sender;
        bool kept;
        bool accepted;
    };
    // The limit itself still counts as young: at exactly 28 days a gift is kept, and it has to be
    // older to be accepted. The blacklist goes before age, as the gift from 1003 is 29 days old
    // and is neither kept nor accepted.
    const Case cases[] = {
        {"29 days old", 29, 1002, false, true},
        {"27 days old", 27, 1002, true, false},
        {"28 days to the millisecond", 28, 1002, true, false},
        {"from a blacklisted user", 29, 1003, false, false},
    };
    blacklist(1003);
    for (const Case& c : cases) {
        // The cast gives both elements the type the list needs. The object remains a PetGift, and
        // its class info still says so, so both gift classes run through each age.
        for (std::shared_ptr<Gift> gift : {make<Gift>(), std::static_pointer_cast<Gift>(make<PetGift>())}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::string(gift->classInfo().qualifiedName()));
            calls->clear();
            // The recorder holds on to the gift it accepted last. Without the reset, a case that
            // expects no acceptance would find the gift of an earlier one.
            gifts->accepted.reset();
            gift->setSenderProfileId(c.sender);
            gift->setGiftProjectId(500);
            EXPECT_EQ(keeps(stored(gift, "GIFT_500", c.ageDays * kDayMs)), c.kept);
            // The recorded line reads "[object Gift]" for a PetGift as well, so it cannot tell the
            // two apart. The pointer comparison that follows proves that this very gift was
            // accepted.
            EXPECT_EQ(calls->of("acceptGift"), c.accepted ? Lines{"acceptGift [object Gift] true"} : Lines{});
            EXPECT_EQ(gifts->accepted, c.accepted ? gift : nullptr);
        }
    }
}

// Read, a received gift leaves the alert stack and stays in the message list.
TEST_F(ProcessorsTest, AReadGiftLeavesTheAlertStackOnly) {
    auto gift = make<Gift>();
    gift->setSenderProfileId(1002);
    gift->setGiftProjectId(42);
    auto envelope = stored(gift, "GIFT_42");
    // The envelope is put into both lists by hand, without the post office, so its absence from
    // one of them afterwards is the work of the read rule alone.
    data->alertStack()->addItem(Value(as(envelope)));
    data->messageNotificationList()->addItem(Value(as(envelope)));
    // Leaving the alert stack does not hang on the server flag: it happens with false, and nothing
    // is sent.
    read(envelope, false);
    EXPECT_FALSE(data->alertStack()->hasKey(Text("GIFT_42")));
    EXPECT_TRUE(data->messageNotificationList()->hasKey(Text("GIFT_42")));
    EXPECT_TRUE(sent().empty());

    // A functional gift is reported when read with the server, under its gift project id 43.
    auto functional = make<FunctionalRlpGift>();
    functional->setGiftProjectId(43);
    read(stored(functional, "GIFT_43"), true);
    EXPECT_EQ(sent(), Lines{"GiftService.markFiGiftAsRead 43"});
}

TEST_F(ProcessorsTest, TopUpsCloseTheCoinScreenTrackThePageAndSendThePixelFromTwenty) {
    Mapping::getInstance().webHost = Text("www.kalvo.test");
    // This recorder writes into the same log as the others, so the premium screen's call can be
    // counted beside the coin screen's. Its context must exist before the first top-up is handled.
    auto premium = std::make_shared<Recorder<IPremiumMembership>>("PremiumMembershipMediator", calls);
    facade->createContext(Text(contexts::PremiumMembership), Text(), {}, {premium});
    struct Case {
        int32_t amount;
        bool pixel;
    };
    for (const Case c : {Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.amount);
        calls->clear();
        // The runtime's pixel queue has sent nothing yet, so a pixel waits its first turn there.
        const auto waitingBefore = PixelQueue::getInstance().waitingCount();
        auto topUp = make<TopUpMessage>();
        topUp->setToppedUpAmount(c.amount);
        EXPECT_TRUE(keeps(stored(topUp, "TOPUP_0.5")));
        EXPECT_EQ(calls->count("topUp"), 1u);
        EXPECT_EQ(calls->count("topUpPremium"), 1u);
        EXPECT_EQ(calls->of("trackPage"), Lines{"trackPage /Payment/Topup/" + std::to_string(c.amount)});
        // The queue is a shared instance that may already hold pixels, so the growth is measured
        // and not the length. An amount of 19 adds none and 20 adds one, which places the limit at
        // twenty inclusive.
        EXPECT_EQ(PixelQueue::getInstance().waitingCount() - waitingBefore, c.pixel ? 1u : 0u);
    }
}

// A change message is an order to update the profile and not something to show, so the envelope is
// refused in each case while its effects are checked.
TEST_F(ProcessorsTest, VipStatusChangesRewriteTheOwnMembershipAndAreNeverKept) {
    struct Case {
        const char* what;
        double vipDelta, goldDelta;
        const char* before;
        const char* after;
        bool expiredNoticeRemoved;
    };
    // Gold time decides first: with 3600 of VIP and 7200 of gold the status becomes GOLD_VIP. VIP
    // time counts when no gold is left, and with neither the status is NONE. A hidden status stays
    // hidden while the matching time lasts.
    const Case cases[] = {
        {"both ended", 0, 0, "VIP", "NONE", true},
        {"VIP time left", 3600, 0, "NONE", "VIP", false},
        {"VIP time left, hidden", 3600, 0, "HIDDEN", "HIDDEN", false},
        {"gold time left", 3600, 7200, "VIP", "GOLD_VIP", false},
        {"gold time left, hidden gold", 0, 7200, "HIDDEN_GOLD", "HIDDEN_GOLD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls->clear();
        // The status before the change is set anew for each case, so a result cannot be carried
        // over from the row above.
        base->setVipStatus(std::make_shared<VipStatus>(Text(c.before)));
        auto change = make<VipStatusChangedMessage>();
        change->setVipExpiryDelta(c.vipDelta);
        change->setGoldVipExpiryDelta(c.goldDelta);
        EXPECT_FALSE(keeps(stored(change, "VIPSTATUSCHANGED0.5")));
        EXPECT_EQ(base->vipStatus()->val(), c.after);
        // Both times are copied to the profile as they came, zero included.
        EXPECT_EQ(profile->vipExpiryDelta(), c.vipDelta);
        EXPECT_EQ(profile->goldVipExpiryDelta(), c.goldDelta);
        // The notice of an earlier expiry is removed when both times are zero and left alone while
        // either remains. Its key is the one under which the next test keeps its notice.
        EXPECT_EQ(removals(),
                  c.expiredNoticeRemoved ? Lines{"removeNotificationEnvelope VIPSTATUSEXPIREDexpired"} : Lines{});
    }
    EXPECT_TRUE(sent().empty()) << "outside a room nobody is told";
    // The room is entered only now. The five changes above sent nothing, so the record holds
    // exactly one line afterwards, addressed to the service of that room.
    record->setCurrentRoom(Text(kRoom));
    EXPECT_FALSE(keeps(stored(make<VipStatusChangedMessage>(), "VIPSTATUSCHANGED0.6")));
    EXPECT_EQ(sent(), Lines{"RoomService(0-5-1).informUsersAboutVipChange"});
}

TEST_F(ProcessorsTest, TheEndOfVipEndsTheOwnMembershipAndIsKept) {
    record->setCurrentRoom(Text(kRoom));
    // Starts from a running membership, so that each value checked below has to change: the time
    // from 3600 to -1 and the status from VIP to NONE.
    profile->setVipExpiryDelta(3600);
    base->setVipStatus(VipStatus::VIP);
    auto expired = make<VipStatusExpiredMessage>();
    expired->setStandardKey(Text("expired"));
    EXPECT_TRUE(keeps(stored(expired, "VIPSTATUSEXPIREDexpired")));
    // An expiry notice stores -1, whereas a change message with no time left stores the 0 it
    // carries.
    EXPECT_EQ(profile->vipExpiryDelta(), -1);
    EXPECT_EQ(base->vipStatus()->val(), "NONE");
    EXPECT_EQ(sent(), Lines{"RoomService(0-5-1).informUsersAboutVipChange"});
}

TEST_F(ProcessorsTest, TheEndOfGoldVipLeavesVipWhileVipTimeRemains) {
    record->setCurrentRoom(Text(kRoom));
    // The VIP time left decides what follows gold: 3600 gives VIP and -1 gives NONE. The gold time
    // ends at -1 either way, and the room is told both times.
    for (const double vipLeft : {3600.0, -1.0}) {
        SCOPED_TRACE(vipLeft);
        rpc->calls.clear();
        profile->setVipExpiryDelta(vipLeft);
        base->setVipStatus(VipStatus::GOLD_VIP);
        EXPECT_TRUE(keeps(stored(make<GoldVipStatusExpiredMessage>(), "GOLDVIPSTATUSEXPIREDexpired")));
        EXPECT_EQ(base->vipStatus()->val(), vipLeft > 0 ? "VIP" : "NONE");
        EXPECT_EQ(profile->goldVipExpiryDelta(), -1);
        EXPECT_EQ(sent(), Lines{"RoomService(0-5-1).informUsersAboutVipChange"});
    }
    // The rule accepts the envelope, but the processor names no list to put it in. Being accepted
    // and being stored are thus two separate answers.
    EXPECT_TRUE(office->processorFor(GoldVipStatusExpiredMessage::classInfoStatic())->listTargets().empty())
        << "kept nowhere";
}

// The server's mute sets the mute time and is not kept; the notice the client then makes is.
TEST_F(ProcessorsTest, AServerMuteSetsTheMuteTimeAndTheClientsNoticeIsKept) {
    // Builds the notice with its nested reprimand. The last argument marks who made it, which is
    // what decides whether a mute is kept.
    auto reprimand = [](const char* action, int32_t duration, bool byClient) {
        auto info = std::make_shared<ReprimandInfo>();
        info->setAction(Text(action));
        info->setDuration(duration);
        auto message = std::make_shared<ReprimandInfoMessage>();
        message->setReprimandInfo(info);
        message->setTriggeredByClient(byClient);
        return message;
    };
    struct Case {
        const char* action;
        int32_t duration;
        bool byClient;
        int32_t muteTime;
        bool kept;
    };
    // The order matters, as the mute time carries over from case to case. The first UNMUTE finds
    // 120 and must bring it to 0, and the KICK must leave that 0 alone and not store its duration
    // of 30. An unmute is refused even when the client made it.
    const Case cases[] = {
        {"MUTE", 120, false, 120, false}, {"MUTE", 120, true, 120, true}, {"UNMUTE", 0, false, 0, false},
        {"UNMUTE", 0, true, 0, false},    {"KICK", 30, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.byClient ? " by the client" : " by the server"));
        EXPECT_EQ(keeps(stored(reprimand(c.action, c.duration, c.byClient), "USER_MUTED0.5")), c.kept);
        EXPECT_EQ(profile->muteTime(), c.muteTime);
    }
}

TEST_F(ProcessorsTest, HelpCompletedInTheCurrentRoomIsNotKept) {
    auto help = make<ActivityHelpCompletedMessage>();
    help->setIsrn(Text(kRoom));
    // One message is judged three times and just the current room changes: none, its own, another.
    // It is refused only where the user is already in the room it speaks of.
    EXPECT_TRUE(keeps(stored(help, "ACTIVITY_HELP_COMPLETED0.5"))) << "outside a room";
    record->setCurrentRoom(Text(kRoom));
    EXPECT_FALSE(keeps(stored(help, "ACTIVITY_HELP_COMPLETED0.5")));
    record->setCurrentRoom(Text("0-5-2"));
    EXPECT_TRUE(keeps(stored(help, "ACTIVITY_HELP_COMPLETED0.5")));
}

// A blacklisted sender's envelope goes by the field that names its sender in each class.
TEST_F(ProcessorsTest, TheBlacklistRuleRemovesByTheFieldNamingTheSender) {
    // From here on 1002 is the blacklisted sender and 1005 the harmless one, so each expected
    // answer follows from the id found in the right field.
    blacklist(1002);
    auto offer = make<FriendshipOfferMessage>();
    offer->setProfileId(1002);
    auto chat = make<PrivateChatMessage>();
    chat->setSenderId(1002);
    auto gift = make<Gift>();
    gift->setSenderProfileId(1002);
    auto invitation = make<EventInvitationMessage>();
    invitation->setProfileId(1002);
    auto notice = make<MessageNotification>();
    notice->setProfileId(1002);
    auto other = make<FriendshipOfferMessage>();
    other->setProfileId(1005);
    auto giftFromOther = make<Gift>();
    giftFromOther->setSenderProfileId(1005);
    giftFromOther->set("profileId", Value(1002));  // not the field that names a gift's sender
    // This notice names the blacklisted user in its profile id, as the offer does, and still
    // stays, because its class has no such rule.
    auto entered = make<FriendEnteredRoomMessage>();
    entered->setProfileId(1002);
    struct Case {
        std::shared_ptr<Object> content;
        bool pruned;
    };
    const Case cases[] = {{offer, true},  {chat, true},           {gift, true},    {invitation, true}, {notice, true},
                          {other, false}, {giftFromOther, false}, {entered, false}};  // no blacklist rule
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content->classInfo().qualifiedName()));
        // The key is the same meaningless text for each case, so the answer can come only from the
        // content and its class.
        EXPECT_EQ(prunes(stored(c.content, "KEY")), c.pruned);
    }
}

// Through the post office: a gift read leaves the alert stack, stays in the message list, and
// both counters drop; blacklisting its sender then takes it and the sender's offer beside it.
TEST_F(ProcessorsTest, ThroughThePostOfficeAReadGiftStaysAMessageAndBlacklistingPrunes) {
    office->syncMessages();  // the blacklist is heard from the initial load on
    auto gift = make<Gift>();
    gift->setSenderProfileId(1002);
    gift->setGiftProjectId(42);
    add(stored(gift, "GIFT_42"));
    auto offer = make<FriendshipOfferMessage>();
    offer->setProfileId(1002);
    add(stored(offer, "FRIENDSHIP_1002"));
    auto other = make<FriendshipOfferMessage>();
    other->setProfileId(1005);
    add(stored(other, "FRIENDSHIP_1005"));
    EXPECT_EQ(listsOf("GIFT_42"), "AM");
    // The gift and the two offers each stand unread on the alert stack, which makes three. The
    // gift is also in the message list but counts once per list.
    EXPECT_EQ(data->alertStackUnreadCount(), 3);

    office->markNotificationEnvelopeRead(Text("GIFT_42"), false);
    // Reading takes the gift off the stack, so that counter falls from 3 to 2. In the message list
    // it stays as a read entry, and there the counter falls to 0 although the list still holds it.
    EXPECT_EQ(listsOf("GIFT_42"), "M");
    EXPECT_TRUE(office->retrieveNotificationEnvelope(Text("GIFT_42"))->isRead());
    EXPECT_EQ(data->messageNotificationListUnreadCount(), 0);
    EXPECT_EQ(data->alertStackUnreadCount(), 2);

    blacklist(1002);
    // Changing the list is not enough: the post office acts on this event, and the loop is given a
    // turn before the lists are looked at.
    user->dispatchEvent(std::make_shared<platform::Event>(Text(UserData::BLACKLISTED_PROFILE_IDS_CHANGED)));
    loop->runOnce();
    EXPECT_EQ(listsOf("GIFT_42"), "");
    EXPECT_EQ(listsOf("FRIENDSHIP_1002"), "");
    EXPECT_EQ(listsOf("FRIENDSHIP_1005"), "AF");
    // Only 1002's offer is left to be subtracted, from 2 to 1. The gift had left the stack when it
    // was read and must not be counted off again.
    EXPECT_EQ(data->alertStackUnreadCount(), 1);
    EXPECT_EQ(data->friendshipNotificationListUnreadCount(), 1);
}

TEST_F(ProcessorsTest, AnEnvelopeOfAClassWithoutAProcessorHasNoAlert) {
    // The class has no row in the table of processors, and the answer is null and not an error.
    // The debit message beside it shows that the same call does give a strategy for a class with
    // an alert.
    EXPECT_EQ(office->getAlertStrategy(stored(make<GroupEnabledMessage>(), "GROUP_1")), nullptr);
    EXPECT_NE(office->getAlertStrategy(stored(make<DebitMessage>(), "DEBIT_1")), nullptr);
}

}  // namespace
}  // namespace kalvo::alerttest
