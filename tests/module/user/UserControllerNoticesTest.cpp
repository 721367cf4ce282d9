/*
 * Pushes server messages into a signed-on user session and checks what each one leaves behind in
 * the profile, the profile cache and the notices shown. Each test prepares its state through the
 * members of the shared fixture, builds a message body, and hands it to push() under the type name
 * that selects the handler. Effects are read back from the changed objects and from one ordered
 * log, so a missing, extra or reordered entry fails the comparison. Because the log gathers
 * everything since it was last cleared, tests that check in stages clear it between stages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "domain/Messages.gen.h"
#include "domain/Profile.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/support/Md5.h"
#include "module/user/SessionFixture.h"
#include "platform/events/Event.h"

namespace kalvo::sessiontest {
namespace {

// These names are what push() takes as the message type. kBlackListedBy serves both directions:
// one test expects it on an outgoing notice, another pushes it as an incoming one.
constexpr const char* kBadge = "com.kalvo.badges.BadgeUpdateMessage";
constexpr const char* kRoomEntered = "com.kalvo.service.notification.UserRoomEnteredMessage";
constexpr const char* kProfileVisited = "com.kalvo.service.notification.UserProfileVisitedMessage";
constexpr const char* kBlackListedBy = "com.kalvo.service.usrmsg.BlackListedByUserMessage";
// The manual clock counts in milliseconds, so 299 * kSecond stops one second short of a
// five-minute pause.
constexpr int64_t kSecond = 1000;

// An empty val gives a null pointer rather than a status with empty text, which lets a table row
// describe an update that carries no new status.
std::shared_ptr<BadgeStatus> status(std::string_view val) {
    return val.empty() ? nullptr : std::make_shared<BadgeStatus>(Text(val));
}

// Counts the in-place updates a list announces.
struct UpdateCount : platform::CollectionObserver {
    int count = 0;
    void collectionChanged(const CollectionChange& change) override {
        if (change.kind == CollectionChangeKind::Update) ++count;
    }
};

using NoticesTest = SessionTest;

// Runs one badge through a table of updates. A row that moves the value or is forced changes the
// badge; the achieved count and the announcement depend further on the status. The count follows a
// status that is new and beyond STARTED, and of those rows the forced one still announces nothing.
TEST_F(NoticesTest, BadgeUpdatesMoveProgressAndStatusAndAnnounceWhatWasReached) {
    struct Case {
        const char* what;
        int32_t before;
        const char* statusBefore;
        int32_t value;
        bool forced;
        const char* newStatus;
        int32_t wantValue;
        const char* wantStatus;
        // The update offers 9 in each row, so 3 here means the handler left the count alone and 9
        // means it took the offered one.
        int32_t wantAchieved;  // the own achieved count after it (3 before)
        bool announced;
    };
    // Neighbouring rows differ in one deciding point. From 4 to 5 with BRONZE is a step; 5 to 5
    // with BRONZE is dropped; 8 to 6 passes because it is forced; 3 to 4 with GOLD on GOLD moves
    // the value but neither count nor notice.
    const Case cases[] = {
        {"a step reached", 4, "STARTED", 5, false, "BRONZE", 5, "BRONZE", 9, true},
        {"the same again: stale", 5, "BRONZE", 5, false, "BRONZE", 5, "BRONZE", 3, false},
        {"forced lower with a new status", 8, "BRONZE", 6, true, "SILVER", 6, "SILVER", 9, false},
        {"a value of 0 is progress", 8, "SILVER", 0, false, "", 0, "SILVER", 3, false},
        {"progress to STARTED announces nothing", 0, "INITIAL", 2, false, "STARTED", 2, "STARTED", 3, false},
        {"the same status again", 3, "GOLD", 4, false, "GOLD", 4, "GOLD", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto badge = std::make_shared<DetailedBadge>();
        badge->setId(17);
        badge->setName(Text("walker"));
        badge->setCurrentValue(c.before);
        badge->setStatus(status(c.statusBefore));
        // A badge with another id stands first in the list, so a handler that took the first entry
        // instead of matching id 17 would fail.
        auto other = std::make_shared<DetailedBadge>();
        other->setId(18);
        auto open = std::make_shared<ArrayCollection>();
        open->addItem(Value(std::static_pointer_cast<Object>(other)));
        open->addItem(Value(std::static_pointer_cast<Object>(badge)));
        profile->setOpenBadges(open);
        profile->setAchievedBadgeCount(3);
        auto updates = std::make_shared<UpdateCount>();
        // Attached after both items are in, so the list is complete before anything is counted.
        open->setChangeObserver(updates);
        // The first row announces a badge; without clearing, its entry would still be in the log
        // when the next row expects none.
        log.clear();

        auto update = std::make_shared<BadgeUpdate>();
        update->setId(17);
        update->setCurrentValue(c.value);
        update->setForceUpdate(c.forced);
        update->setNewStatus(status(c.newStatus));
        update->setAchievedBadgeCount(9);
        push(kBadge, update);
        EXPECT_EQ(badge->currentValue(), c.wantValue);
        // Dereferences the status, so a row must leave the badge with one: either statusBefore or
        // newStatus has to be non-empty.
        EXPECT_EQ(badge->status()->val(), c.wantStatus);
        EXPECT_EQ(profile->achievedBadgeCount(), c.wantAchieved);
        EXPECT_EQ(log, c.announced ? Log{"notice BadgeAchievementMessage"} : Log{});
        // An unforced update with the value the badge already has must not touch the list: 5 to 5
        // gives 0 updates, while 8 to 6 forced gives exactly 1, even though value and status both
        // change.
        const bool stale = c.value == c.before && !c.forced;
        EXPECT_EQ(updates->count, stale ? 0 : 1);
    }
    // The filed messages outlive the rows, and the first row is the one that announces, so entry 0
    // belongs to it. The update carried no name; "walker" can only come from the badge in the
    // list.
    auto achievement = postOffice->filed.at(0)->content().as<BadgeAchievementMessage>();
    ASSERT_TRUE(achievement);
    EXPECT_EQ(achievement->achievedStatus()->val(), "BRONZE");
    EXPECT_EQ(achievement->name(), "walker");
}

// Three pushes, one notice. Without a list GOLD is announced directly, with an empty list the same
// update is ignored, and without a list STARTED is not worth a notice. The single log entry at the
// end covers all three.
TEST_F(NoticesTest, ABadgeUpdateOutsideTheOpenListOnlyAnnouncesAReachedStatus) {
    auto update = std::make_shared<BadgeUpdate>();
    update->setId(3);
    update->setCurrentValue(1);
    update->setNewStatus(status("GOLD"));
    push(kBadge, update);  // no open-badge list: announced
    profile->setOpenBadges(std::make_shared<ArrayCollection>());
    push(kBadge, update);  // a badge not in the list: nothing
    update->setNewStatus(status("STARTED"));
    profile->setOpenBadges(nullptr);
    push(kBadge, update);
    EXPECT_EQ(log, Log{"notice BadgeAchievementMessage"});
}

TEST_F(NoticesTest, AProfileChangeWritesOnlySentFieldsAndRaisesTheirEvents) {
    Log events;
    std::vector<Subscription> subs;
    // The listener for roomSlotLimitChanged is there to stay silent: the map has no such field, so
    // its event in the list would mean that unsent fields are written too. The type is captured by
    // value because the loop variable is gone when the event arrives.
    for (const char* type : {"privilegesChanged", "roomSlotLimitChanged"})
        subs.push_back(user->addEventListener(Text(type), [&, type](Event&) { events.push_back(type); }));
    subs.push_back(
        profile->addEventListener(Text("payingUserChanged"), [&](Event&) { events.push_back("payingUserChanged"); }));
    auto privileges = std::make_shared<ArrayCollection>();
    privileges->addItem(Value(Text("EDIT_OBJECTS")));
    auto map = makeObject();
    map->set(Text("motto"), Value(Text("hi")));
    map->set(Text("intrinsicPrivileges"), Value(std::static_pointer_cast<Object>(privileges)));
    map->set(Text("payingUser"), Value(true));
    map->set(Text("followingPet"), Value(Text("pet-1")));  // client-only: skipped
    map->set(Text("noSuchField"), Value(1));               // not declared: skipped
    auto message = std::make_shared<MyProfileChangedMessage>();
    message->setChangeMap(map);
    push("com.kalvo.service.room.message.MyProfileChangedMessage", message);
    EXPECT_EQ(profile->motto(), "hi");
    EXPECT_TRUE(profile->payingUser());
    // Compares pointers: the profile holds the very list that was sent, not a copy of it.
    EXPECT_EQ(profile->intrinsicPrivileges(), privileges);
    EXPECT_TRUE(profile->followingPet().isNull());
    // The events come in the order in which the two fields were put in the map; motto changes as
    // well but has no listener here.
    EXPECT_EQ(events, (Log{"privilegesChanged", "payingUserChanged"}));
}

TEST_F(NoticesTest, AVerifiedEmailReplacesTheAddressOnlyWhenItsDigestMatches) {
    const std::string address = "neu@example.org";
    // The digest covers exactly the bytes of the address, size() of them, without a terminating
    // zero.
    const std::string digest =
        md5Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(address.data()), address.size()));
    profile->setEmail(Text("alt@example.org"));
    profile->setNewEmail(Text(address));
    auto verified = std::make_shared<NewEmailVerifiedMessage>();
    // Has the form of a digest, 32 hex digits, but not the one of the pending address, so both
    // addresses must stay as they are.
    verified->setHash(Text("0123456789abcdef0123456789abcdef"));
    push("com.kalvo.service.verification.NewEmailVerifiedMessage", verified);
    EXPECT_EQ(profile->email(), "alt@example.org");
    EXPECT_EQ(profile->newEmail(), Text(address));
    verified->setHash(Text(digest));
    push("com.kalvo.service.verification.NewEmailVerifiedMessage", verified);
    EXPECT_EQ(profile->email(), Text(address));
    // The pending address is cleared once it has been taken over, so the profile no longer shows a
    // change in progress.
    EXPECT_TRUE(profile->newEmail().isNull());
}

TEST_F(NoticesTest, TheOwnBlacklistChangesAndTheUserConcernedIsTold) {
    int changes = 0;
    auto heard = user->addEventListener(Text("blacklistedProfileIdsChanged"), [&](Event&) { ++changes; });
    auto added = std::make_shared<BlackListEntryAddedMessage>();
    added->setProfileId(99);
    push("com.kalvo.service.room.message.BlackListEntryAddedMessage", added);
    // Adding 99 again leaves one entry, yet it still raises the event and tells the user once
    // more. Two adds and one removal therefore make 3 events and 3 notices.
    push("com.kalvo.service.room.message.BlackListEntryAddedMessage", added);  // once in the list
    ASSERT_TRUE(profile->blacklistedProfileIds());
    EXPECT_EQ(profile->blacklistedProfileIds()->length(), 1u);
    auto removed = std::make_shared<BlackListEntryRemovedMessage>();
    removed->setProfileId(99);
    push("com.kalvo.service.room.message.BlackListEntryRemovedMessage", removed);
    EXPECT_EQ(profile->blacklistedProfileIds()->length(), 0u);
    EXPECT_EQ(changes, 3);

    const std::string notice = std::string("sendToUser 99 ") + kBlackListedBy + " BlackListedByUserMessage";
    EXPECT_EQ(log, (Log{notice, notice, notice}));
    ASSERT_EQ(messaging->sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto body = messaging->sent[i]->body.as<BlackListedByUserMessage>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->senderId(), kOwnId);
        // True for the two adds, false for the removal: the same message type tells the other user
        // of both.
        EXPECT_EQ(body->status(), i < 2);
        EXPECT_EQ(platform::toInt32(messaging->sent[i]->header("srcProfileId")), kOwnId);
    }
}

// The flag is set on the cached objects themselves, and the cache is then asked to update each of
// them, base first. Two notices for sender 55 make four log entries; sender 56 is in neither map
// and adds none.
TEST_F(NoticesTest, ABlacklistNoticeMarksTheSendersCachedProfilesOnly) {
    auto base = std::make_shared<BaseProfileInfo>();
    base->setProfileId(55);
    cache->base[55] = base;
    auto external = std::make_shared<ExternalProfileInfo>();
    external->setProfileId(55);
    cache->external[55] = external;
    auto notice = std::make_shared<BlackListedByUserMessage>();
    notice->setSenderId(55);
    notice->setStatus(true);
    push(kBlackListedBy, notice);
    EXPECT_TRUE(base->isBlockingMe());
    EXPECT_TRUE(external->isBlockingMe());
    notice->setStatus(false);
    push(kBlackListedBy, notice);
    EXPECT_FALSE(base->isBlockingMe());
    EXPECT_FALSE(external->isBlockingMe());
    notice->setSenderId(56);  // not cached: not fetched
    push(kBlackListedBy, notice);
    EXPECT_EQ(log, (Log{"updateBaseProfileInfo 55 false", "updateExternalProfileInfo 55",
                        "updateBaseProfileInfo 55 false", "updateExternalProfileInfo 55"}));
}

TEST_F(NoticesTest, VisitNoticesPauseFiveMinutesPerSenderAndKind) {
    auto entered = [](int32_t sender, const char* room) {
        auto m = std::make_shared<UserRoomEnteredMessage>();
        m->setSenderId(sender);
        m->setIsrn(Text(room));
        m->setName(Text("visitor"));
        return m;
    };
    auto visited = std::make_shared<UserProfileVisitedMessage>();
    visited->setSenderId(21);
    // The room the user is in decides whether an entry is worth a notice: 1-4711-1 is suppressed
    // below, other rooms are not.
    record->setCurrentRoom(Text("1-4711-1"));

    push(kRoomEntered, entered(21, "1-4711-2"));
    push(kProfileVisited, visited);  // another kind: its own pause
    EXPECT_EQ(log, (Log{"notice UserRoomEnteredMessage", "notice UserProfileVisitedMessage"}));
    log.clear();
    client.advance(299 * kSecond);
    push(kRoomEntered, entered(21, "1-4711-2"));
    push(kProfileVisited, visited);
    push(kRoomEntered, entered(22, "1-4711-1"));  // the room the user is in: no pause starts
    EXPECT_TRUE(log.empty());
    // Reaches exactly 300 s, where the pause is over. The notices suppressed at 299 s did not
    // extend it, and sender 22, ignored a second ago for being in the same room, is announced at
    // once.
    client.advance(1 * kSecond);
    push(kRoomEntered, entered(21, "1-4711-2"));
    push(kProfileVisited, visited);
    push(kRoomEntered, entered(22, "1-4711-3"));
    EXPECT_EQ(log, (Log{"notice UserRoomEnteredMessage", "notice UserProfileVisitedMessage",
                        "notice UserRoomEnteredMessage"}));

    // A blacklisted sender is never announced.
    log.clear();
    // Sender 23 has not appeared before, so no running pause can explain the silence; it comes
    // from the blacklist alone.
    auto blacklist = std::make_shared<ArrayCollection>();
    blacklist->addItem(Value(23));
    profile->setBlacklistedProfileIds(blacklist);
    push(kRoomEntered, entered(23, "1-4711-2"));
    visited->setSenderId(23);
    push(kProfileVisited, visited);
    EXPECT_TRUE(log.empty());
}

// An envelope is opened and its content announced, so the log names VipStatusExpiredMessage and
// not the envelope. A reprimand is announced as its own body.
TEST_F(NoticesTest, OtherNoticesGoToTheNotificationCentre) {
    auto envelope = std::make_shared<NotificationEnvelope>();
    envelope->setContent(Value(std::static_pointer_cast<Object>(std::make_shared<VipStatusExpiredMessage>())));
    push("com.kalvo.service.notification.UserNotificationMessage", envelope);
    push("com.kalvo.service.usrmsg.ReprimandMessage", std::make_shared<ReprimandInfoMessage>());
    auto activity = std::make_shared<ActivityEnvelope>();
    activity->setId(Text("a-1"));
    push("com.kalvo.activity.ActivityEnvelopeMessage", activity);

    auto result = std::make_shared<AvatarContestResult>();
    result->setContestResult(std::make_shared<ContestResult>());
    result->setPositionNotificationEnvelope(envelope);
    push("com.kalvo.service.usrmsg.AvatarContestResultMessage", result);  // no contest loaded
    // The same result is pushed without and with a contest context. Without one, just the enclosed
    // notice is shown; with one, the contest receives its result first and the notice follows.
    client.context(contexts::AvatarContest, std::make_shared<AvatarContest>(log));
    push("com.kalvo.service.usrmsg.AvatarContestResultMessage", result);
    EXPECT_EQ(log, (Log{"notice VipStatusExpiredMessage", "notice ReprimandInfoMessage", "activity a-1",
                        "notice VipStatusExpiredMessage", "setContestResult ContestResult",
                        "notice VipStatusExpiredMessage"}));
}

}  // namespace
}  // namespace kalvo::sessiontest
