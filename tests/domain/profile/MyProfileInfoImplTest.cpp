/*
 * Drives the player's own profile record through its timers, announcements, friend counts, badge
 * views and compact profile look-up. The fixture puts a fake locale source and a recording post
 * office into the contexts the profile uses, and runs an event loop on a clock that moves only
 * when a test advances it. Tests then write a property, move time, and compare the events raised,
 * the messages posted and the timers still pending. Time can be moved through the loop, which runs
 * frames on the way, or on the clock alone, followed by a single turn of the loop where a timer
 * has to fire.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Messages.gen.h"
#include "domain/Profile.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// Answers one fixed locale and records every language selected, so a test can tell merely reading
// the locale apart from selecting one.
class FakeLocales : public ControllerMediator, public IKalvoResourceManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("FakeLocales"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IKalvoResourceManager::desc};
    }
    void initialize() override {}
    void dispose() override {}
    Text currentLocale() override { return Text("de_DE"); }
    void selectLanguage(Text language) override { selected.push_back(language.str()); }
    std::vector<std::string> selected;
};

// Records what reaches the notification centre, in order.
class RecordingPostOffice : public ControllerMediator, public IMessagingPostOffice::Unbuilt {
public:
    Text getMediatorName() const override { return Text("RecordingPostOffice"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IMessagingPostOffice::desc};
    }
    void initialize() override {}
    void dispose() override {}
    // Logs the call before building the envelope, so the order of create and add can be checked.
    // The content is cast to Object for storage in a Value; a message that is not an Object would
    // be stored as a null pointer.
    std::shared_ptr<NotificationEnvelope> createNotificationEnvelope(std::shared_ptr<IMessage> content) override {
        calls.push_back("create");
        auto envelope = std::make_shared<NotificationEnvelope>();
        envelope->setContent(Value(std::dynamic_pointer_cast<Object>(content)));
        return envelope;
    }
    // Keeps the content rather than the envelope, because the tests only look at which message was
    // sent. The flag is ignored.
    void addNotificationEnvelope(std::shared_ptr<NotificationEnvelope> envelope, bool) override {
        calls.push_back("add");
        posted.push_back(envelope->content());
    }
    // Picks out the posted messages of one type in posting order. A value holding another type
    // converts to null and is skipped, so an empty result means that no such message was posted.
    template <class T>
    std::vector<std::shared_ptr<T>> postedOf() const {
        std::vector<std::shared_ptr<T>> out;
        for (const Value& v : posted)
            if (auto m = v.as<T>()) out.push_back(m);
        return out;
    }
    std::vector<std::string> calls;
    std::vector<Value> posted;
};

class MyProfileInfoImplTest : public testing::CoreTest {
protected:
    // The profile is created last, once the loop, the type bridges and both contexts are in place,
    // so whatever it looks up finds the fakes. The fakes themselves come from member initializers,
    // which run before this body.
    MyProfileInfoImplTest() {
        clock = std::make_shared<ManualClock>();
        loop = &EventLoop::install(runtime, std::make_shared<EventLoop>(clock, 1));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        facade->createContext(Text(MyProfileInfoImpl::kLocaleContext), Text(), {}, {locales});
        facade->createContext(Text(MyProfileInfoImpl::kAlertContext), Text(), {}, {postOffice});
        me = std::make_shared<MyProfileInfoImpl>();
    }
    // Counts the events of a type raised on the profile.
    int& count(const char* type) {
        // The listener and the caller share a reference into the map. That holds because std::map
        // does not move its elements when other keys are added. Asking twice for the same type
        // would attach a second listener to the same counter and count each event double.
        int& n = counts[type];
        subs.push_back(me->addEventListener(Text(type), [&n](Event&) { ++n; }));
        return n;
    }
    // The old and new values of every property change of one property.
    std::vector<std::pair<Value, Value>>& changesOf(const char* property) {
        auto& out = changes[property];
        // The listener keeps the bare property pointer, so the name must outlive the subscription;
        // the tests pass string literals. The cast below relies on every event of this type being
        // a PropertyChangeEvent.
        subs.push_back(me->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&out, property](Event& e) {
            auto& pc = static_cast<PropertyChangeEvent&>(e);
            if (pc.property() == property) out.emplace_back(pc.oldValue(), pc.newValue());
        }));
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    EventLoop* loop = nullptr;
    std::shared_ptr<FakeLocales> locales = std::make_shared<FakeLocales>();
    std::shared_ptr<RecordingPostOffice> postOffice = std::make_shared<RecordingPostOffice>();
    std::shared_ptr<MyProfileInfoImpl> me;
    std::map<std::string, int> counts;
    std::map<std::string, std::vector<std::pair<Value, Value>>> changes;
    // Declared last and therefore destroyed first, while the profile and the maps that the
    // listeners refer to still exist.
    std::vector<Subscription> subs;
};

TEST_F(MyProfileInfoImplTest, AFreshProfileReadsEmptyAndTakesTheCurrentLocaleWithoutSelectingIt) {
    EXPECT_EQ(me->muteTime(), 0);
    EXPECT_EQ(me->kalvoFriendsCount(), 0);
    EXPECT_EQ(me->pendingDimesDelta(), 0);
    EXPECT_EQ(me->friendsCount(), 0u);
    EXPECT_EQ(me->achievedBadgesView(), nullptr);
    EXPECT_EQ(me->openBadgesView(), nullptr);
    // The locale comes from the fake, yet the next check shows that taking it over did not count
    // as a selection. A fresh profile also starts no timer.
    EXPECT_EQ(me->language(), "de_DE");
    EXPECT_TRUE(locales->selected.empty());
    EXPECT_EQ(loop->pendingTimers(), 0u);
}

TEST_F(MyProfileInfoImplTest, ANewLanguageIsSelectedAndAnnouncedTheSameOneDoesNothing) {
    auto& languageChanges = changesOf("language");
    // Writing the value already read must reach neither the resource manager nor the listeners.
    me->setLanguage(Text("de_DE"));
    EXPECT_TRUE(locales->selected.empty());
    EXPECT_TRUE(languageChanges.empty());

    me->setLanguage(Text("en_US"));
    EXPECT_EQ(locales->selected, std::vector<std::string>{"en_US"});
    // The record's own change, then the profile's with the old and new value.
    ASSERT_EQ(languageChanges.size(), 2u);
    // The last of the two events is the profile's own, and it is the one that must carry both
    // values.
    EXPECT_EQ(languageChanges.back().first.asText(), "de_DE");
    EXPECT_EQ(languageChanges.back().second.asText(), "en_US");
}

TEST_F(MyProfileInfoImplTest, AMuteOfMoreThanTenSecondsIsAnnouncedOnceTheAlertIsOn) {
    me->enableMuteAlert();
    // Ten seconds is the limit and still stays silent, as does enabling the alert with no mute
    // running. Twelve seconds is over the limit and posts.
    me->setMuteTime(10);
    EXPECT_TRUE(postOffice->calls.empty());

    me->setMuteTime(12);
    EXPECT_EQ(postOffice->calls, (std::vector<std::string>{"create", "add"}));
    auto notices = postOffice->postedOf<ReprimandInfoMessage>();
    ASSERT_EQ(notices.size(), 1u);
    ASSERT_NE(notices[0]->reprimandInfo(), nullptr);
    EXPECT_EQ(notices[0]->reprimandInfo()->action(), "MUTE");
    // Either 11 or 12 passes, so the test does not fix how the remaining time is rounded to whole
    // seconds.
    EXPECT_GE(notices[0]->reprimandInfo()->duration(), 11);
    EXPECT_LE(notices[0]->reprimandInfo()->duration(), 12);
    EXPECT_TRUE(notices[0]->triggeredByClient());
}

TEST_F(MyProfileInfoImplTest, WithTheAlertOffAMuteIsAnnouncedWhenTheAlertIsEnabledWithTheSecondsLeft) {
    // The alert starts switched off, so even a mute over the limit posts nothing yet. Enabling it
    // later has to look at the running mute: 30 seconds less the 5 that passed leaves about 25,
    // not the 30 first written.
    me->setMuteTime(30);
    EXPECT_TRUE(postOffice->posted.empty());
    loop->advance(5000);
    me->enableMuteAlert();
    auto notices = postOffice->postedOf<ReprimandInfoMessage>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_GE(notices[0]->reprimandInfo()->duration(), 24);
    EXPECT_LE(notices[0]->reprimandInfo()->duration(), 25);
    EXPECT_TRUE(me->muteAlertEnabled());
}

TEST_F(MyProfileInfoImplTest, AMuteCountsDownAndItsTimerAnnouncesTheEndOnce) {
    int& changed = count("muteTimeChanged");
    me->setMuteTime(30);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(me->muteTime(), 30);
    // 999 ms remain at this point. Whole seconds are cut down, so the mute time already reads 0
    // although the timer has not fired and no event has been raised.
    loop->advance(29001);
    EXPECT_EQ(me->muteTime(), 0);  // less than a second left
    EXPECT_EQ(changed, 1);
    // This completes the 30000 ms, and the timer raises the second event. The further minute below
    // shows that it does not repeat.
    loop->advance(999);
    EXPECT_EQ(changed, 2);
    loop->advance(60000);
    EXPECT_EQ(changed, 2);

    // A new write replaces the pending timer.
    me->setMuteTime(30);
    me->setMuteTime(5);
    EXPECT_EQ(loop->pendingTimers(), 1u);
    loop->advance(5000);
    // Two events from before, one for each of the two writes and one for the end of the 5 second
    // mute make 5. Had the 30 second timer survived, the next advance would raise a sixth.
    EXPECT_EQ(changed, 5);
    loop->advance(30000);
    EXPECT_EQ(changed, 5);

    // Zero and negative times start no timer and read as 0, but the write itself is still
    // announced.
    for (int32_t seconds : {0, -7}) {
        const int before = changed;
        me->setMuteTime(seconds);
        EXPECT_EQ(loop->pendingTimers(), 0u) << seconds;
        EXPECT_EQ(me->muteTime(), 0) << seconds;
        EXPECT_EQ(changed, before + 1) << seconds;
    }
}

TEST_F(MyProfileInfoImplTest, LongMutesAndLongRunningClientsStillReadAsMuted) {
    const int32_t thirtyDays = 30 * 24 * 60 * 60;  // beyond what 32-bit milliseconds hold
    // 2592000 seconds are 2592000000 ms, above the signed 32-bit maximum of 2147483647. An end
    // time or duration kept in 32 bits would wrap, and the player would read as not muted.
    me->setMuteTime(thirtyDays);
    EXPECT_EQ(me->muteTime(), thirtyDays);
    // The clock alone: the loop would tick every frame of thirty days.
    clock->advance(int64_t{thirtyDays} * 1000 - 60000);
    // The clock was stopped 60000 ms before the end, which leaves exactly 60 seconds; at the end
    // itself the value is 0.
    EXPECT_EQ(me->muteTime(), 60);
    clock->advance(60000);
    EXPECT_EQ(me->muteTime(), 0);
    me->setMuteTime(45);  // the client has now run for more than 24.8 days
    EXPECT_EQ(me->muteTime(), 45);
}

TEST_F(MyProfileInfoImplTest, AMembershipEndingWithin48HoursIsAnnouncedOneSecondAfterItsEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double delta;
        // The timer lasts one second more than the delta: 1 gives (1 + 1) * 1000 = 2000 ms and
        // 172799 gives 172800000 ms. The 48 hours are an open limit, so 172800 starts no timer,
        // and neither do zero, negative or NaN deltas.
        int64_t timerMs;  // 0: no timer
    } cases[] = {{172800, 0}, {172799, 172800000}, {1, 2000}, {0, 0}, {-5, 0}, {nan, 0}};
    for (bool gold : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.delta) + (gold ? " gold" : " vip"));
            // Each case gets a new profile on the shared loop. A case that starts a timer also
            // runs it to its end, so the count checked below belongs to the current profile alone.
            auto profile = std::make_shared<MyProfileInfoImpl>();
            postOffice->posted.clear();
            if (gold)
                profile->setGoldVipExpiryDelta(c.delta);
            else
                profile->setVipExpiryDelta(c.delta);
            ASSERT_EQ(loop->pendingTimers(), c.timerMs ? 1u : 0u);
            if (!c.timerMs) continue;
            // The clock alone, then one turn: the loop would tick every frame of two days.
            clock->advance(c.timerMs - 1);
            // One millisecond short of the due time nothing may be posted. The next millisecond
            // makes the timer due, and a single turn of the loop has to run it.
            loop->runOnce();
            EXPECT_TRUE(postOffice->posted.empty());
            clock->advance(1);
            loop->runOnce();
            // Both message types are counted, so a timer that posted the message of the other kind
            // would fail here.
            EXPECT_EQ(postOffice->postedOf<VipStatusExpiredMessage>().size(), gold ? 0u : 1u);
            EXPECT_EQ(postOffice->postedOf<GoldVipStatusExpiredMessage>().size(), gold ? 1u : 0u);
        }
    }
    // A later write replaces the pending timer of its kind only.
    me->setVipExpiryDelta(100);
    me->setGoldVipExpiryDelta(100);
    me->setVipExpiryDelta(50);
    // Three writes leave two timers, because the second VIP write took the place of the first. The
    // next write, 200000, is beyond 48 hours: it drops the VIP timer without starting another, and
    // only the gold one remains.
    EXPECT_EQ(loop->pendingTimers(), 2u);
    me->setVipExpiryDelta(200000);
    EXPECT_EQ(loop->pendingTimers(), 1u);
}

TEST_F(MyProfileInfoImplTest, MinutesLeftRoundUpFromTheMomentTheDeltaWasWritten) {
    EXPECT_EQ(me->getVipExpiryInMinutes(), 0);  // never written
    EXPECT_EQ(me->getGoldVipExpiryInMinutes(), 0);
    // Rounding goes toward the larger number for negative values too: 90 seconds are 1.5 minutes
    // and give 2, while -61 seconds are just past -1 and give -1. Time since the write counts, so
    // 90 read after 30 seconds gives 1, and read after 91 seconds it is 1 second past the end and
    // gives 0.
    struct Case {
        double delta;
        int64_t after;
        int32_t minutes;
    } cases[] = {{90, 0, 2}, {60, 0, 1}, {0, 0, 0}, {-1, 0, 0}, {-61, 0, -1}, {90, 30000, 1}, {90, 91000, -0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delta) + " after " + std::to_string(c.after));
        // Writing the delta anew ties it to the current clock time, so the advances of earlier
        // cases do not carry over.
        me->setVipExpiryDelta(c.delta);
        me->setGoldVipExpiryDelta(c.delta);
        loop->advance(c.after);
        EXPECT_EQ(me->getVipExpiryInMinutes(), c.minutes);
        EXPECT_EQ(me->getGoldVipExpiryInMinutes(), c.minutes);
    }
}

TEST_F(MyProfileInfoImplTest, TheDimesCorrectionIsAddedAndNeverGivesANegativeBalance) {
    int& balanceChanged = count("dimesBalanceChanged");
    struct Case {
        int32_t stored, delta, reads;
    } cases[] = {{5, -8, 0}, {5, 3, 8}, {0, 0, 0}, {2147483647, 1, -2147483647 - 1}};
    // The balance read is the stored amount plus the correction. With 5 stored, a correction of 3
    // reads 8, while -8 would give -3 and reads 0.
    for (const Case& c : cases) {
        me->setDimes(c.stored);
        me->setPendingDimesDelta(c.delta);
        EXPECT_EQ(me->dimes(), c.reads) << c.stored << " + " << c.delta;
    }
    const int before = balanceChanged;
    // Writing the correction already held is silent; a change of one is enough for a balance
    // event.
    me->setPendingDimesDelta(me->pendingDimesDelta());
    EXPECT_EQ(balanceChanged, before);
    me->setPendingDimesDelta(me->pendingDimesDelta() + 1);
    EXPECT_EQ(balanceChanged, before + 1);
}

// Sets exactly one of the two friend flags, so an entry that is not in the world is a social
// network friend.
std::shared_ptr<SocialNetworkFriendInfo> friendEntry(int32_t id, bool inWorld) {
    auto f = std::make_shared<SocialNetworkFriendInfo>();
    f->setProfileId(id);
    f->setIsKalvoFriend(inWorld);
    f->setIsSocialNetworkFriend(!inWorld);
    return f;
}

TEST_F(MyProfileInfoImplTest, InWorldFriendsAreCountedAsTheFollowedListChanges) {
    auto& countChanges = changesOf("kalvoFriendsCount");
    auto invite = std::make_shared<InviteInfo>();
    invite->setIsKalvoFriend(true);  // the invitation tile never counts
    auto list = std::make_shared<ArrayCollection>(ValueList{Value(invite), Value(friendEntry(1, true)),
                                                            Value(friendEntry(2, true)), Value(friendEntry(3, false))});
    me->setSocialNetworkFriendInfos(list);
    EXPECT_EQ(me->kalvoFriendsCount(), 2);
    // This is the length of the list, so it includes the invitation tile and the friend outside
    // the world, unlike the in-world count of 2.
    EXPECT_EQ(me->friendsCount(), 4u);
    // Taking over a whole list is one change from 0 to 2, not one for each friend found.
    ASSERT_EQ(countChanges.size(), 1u);
    EXPECT_EQ(countChanges[0].first.asInt(), 0);
    EXPECT_EQ(countChanges[0].second.asInt(), 2);

    // Only the entry with id 5 is in the world, so three additions raise the count by one.
    for (auto entry : {friendEntry(4, false), friendEntry(5, true), friendEntry(6, false)}) list->addItem(Value(entry));
    EXPECT_EQ(me->kalvoFriendsCount(), 3);
    // Index 0 is the invitation tile, so this removes the friend with id 1, who was counted.
    list->removeItemAt(1);
    EXPECT_EQ(me->kalvoFriendsCount(), 2);

    // A changed entry leads to a full count.
    auto network = list->getItemAt(2).as<SocialNetworkFriendInfo>();
    // After the removal, index 2 holds the entry with id 3, which was not in the world. It carries
    // the new flag before the list announces the update, so a count made in response sees it.
    network->setIsKalvoFriend(true);
    list->itemUpdated(Value(network), "isKalvoFriend", Value(false), Value(true));
    EXPECT_EQ(me->kalvoFriendsCount(), 3);

    // The server's count is never read; writing it still announces the difference.
    auto& friendsChanges = changesOf("friendsCount");
    // The list holds 6 entries, so 7 differs from what is read and is announced, while the value
    // read stays 6.
    me->setFriendsCount(7);
    EXPECT_EQ(me->friendsCount(), 6u);
    EXPECT_FALSE(friendsChanges.empty());
    friendsChanges.clear();
    // 6 differs from the 7 written last but equals the length of the list. Silence here shows that
    // the comparison is with the count as read, not with the number stored.
    me->setFriendsCount(6);
    EXPECT_TRUE(friendsChanges.empty());

    // A replaced list is no longer followed.
    auto other = std::make_shared<ArrayCollection>(ValueList{Value(friendEntry(9, true))});
    me->setSocialNetworkFriendInfos(other);
    EXPECT_EQ(me->kalvoFriendsCount(), 1);
    // Adding to and emptying the old list must leave the count at 1, the single friend of the new
    // list. After null is written, the second list is dropped the same way.
    list->addItem(Value(friendEntry(10, true)));
    list->removeAll();
    EXPECT_EQ(me->kalvoFriendsCount(), 1);
    me->setSocialNetworkFriendInfos(nullptr);
    EXPECT_EQ(me->kalvoFriendsCount(), 0);
    EXPECT_EQ(me->friendsCount(), 0u);
    other->addItem(Value(friendEntry(11, true)));
    EXPECT_EQ(me->kalvoFriendsCount(), 0);
}

// A null type or status leaves that field unset, which the ordering tests use for incomplete
// badges. Thresholds are set in every case, with 0 where none is given.
std::shared_ptr<DetailedBadge> badge(const char* title, const char* type, const char* status, int32_t value = 0,
                                     int32_t bronze = 0, int32_t silver = 0, int32_t gold = 0) {
    auto b = std::make_shared<DetailedBadge>();
    b->setTitle(Text(title));
    if (type) b->setType(std::make_shared<BadgeType>(Text(type)));
    if (status) b->setStatus(std::make_shared<BadgeStatus>(Text(status)));
    b->setCurrentValue(value);
    auto t = std::make_shared<BadgeThresholds>();
    t->setThresholdBronze(bronze);
    t->setThresholdSilver(silver);
    t->setThresholdGold(gold);
    b->setThresholds(t);
    return b;
}

// Joins the titles in view order, so one string comparison checks both which items passed the
// filter and how they are sorted.
std::string titles(const ListCollectionViewPtr& view) {
    std::string out;
    for (const Value& v : view->toArray()) out += v.as<DetailedBadge>()->title().str();
    return out;
}

TEST_F(MyProfileInfoImplTest, OpenAndAchievedBadgesAreTwoOrderedViewsOverTheSameItems) {
    auto b = badge("B", "PROGRESSABLE", "STARTED", 8, 10, 100, 1000);
    auto list = std::make_shared<ArrayCollection>(
        ValueList{Value(badge("E", "PROGRESSABLE", "INITIAL")), Value(badge("D", "ONEOFF", "INITIAL")),
                  Value(badge("Man", "MANUAL", "INITIAL")), Value(badge("C", "PROGRESSABLE", "SILVER", 50, 0, 0, 100)),
                  Value(badge("Gx", "PROGRESSABLE", "GOLD", 7, 1, 2, 3)), Value(b),
                  Value(badge("A", "PROGRESSABLE", "BRONZE", 40, 0, 50, 0))});
    int& achievedChanged = count("achievedBadgesChanged");
    me->setOpenBadges(list);
    EXPECT_EQ(achievedChanged, 1);
    EXPECT_EQ(me->openBadges(), list);
    // Progress is measured toward the next step. A has 40 of 50 and B has 8 of 10, both 80
    // percent, so the title decides; C follows with 50 of 100, then D and E, which have not begun.
    // The finished Gx and the manual Man are left out.
    EXPECT_EQ(titles(me->openBadgesView()), "ABCDE");
    const auto achieved = me->achievedBadgesView();
    // Gold comes before silver and silver before bronze. Badges that are only INITIAL or STARTED
    // have not reached a step and are missing, so C and A appear in both views.
    EXPECT_EQ(titles(achieved), "GxCA");
    EXPECT_EQ(me->achievedBadgesView(), achieved);  // built once

    // An update announced on one view filters and orders the item again in both.
    b->setStatus(BadgeStatus::BRONZE);
    me->openBadgesView()->itemUpdated(Value(b), "status");
    EXPECT_EQ(titles(me->openBadgesView()), "ACBDE");  // 8 of 100 toward silver
    // B now holds bronze and joins the achieved view that was fetched earlier, without a new one
    // being asked for.
    EXPECT_EQ(titles(achieved), "GxCAB");

    // A none written keeps the achieved view and still announces.
    me->setOpenBadges(nullptr);
    EXPECT_EQ(achievedChanged, 2);
    EXPECT_EQ(me->openBadgesView(), nullptr);
    EXPECT_EQ(me->achievedBadgesView(), achieved);
}

// What callers read as the own achieved badges (the tasks window's badges page): the achieved
// view's items in its order, following it, never a list written to the record.
TEST_F(MyProfileInfoImplTest, TheAchievedBadgesReadAreTheAchievedViewsItemsAndFollowIt) {
    // The list written here is not what a read returns. With no open badges there is no achieved
    // view to take items from, so the read gives null.
    me->setAchievedBadges(std::make_shared<ArrayCollection>(ValueList{Value(badge("W", "ONEOFF", "GOLD"))}));
    EXPECT_EQ(me->achievedBadges(), nullptr);  // before the open badges exist
    auto b = badge("B", "PROGRESSABLE", "STARTED", 8, 10, 100, 1000);
    me->setOpenBadges(std::make_shared<ArrayCollection>(ValueList{
        Value(badge("E", "PROGRESSABLE", "INITIAL")), Value(badge("C", "PROGRESSABLE", "SILVER", 50, 0, 0, 100)),
        Value(b), Value(badge("A", "PROGRESSABLE", "BRONZE", 40, 0, 50, 0))}));
    auto titlesOf = [](const std::shared_ptr<ArrayCollection>& list) {
        std::string out;
        for (const Value& v : list->items()) out += v.as<DetailedBadge>()->title().str();
        return out;
    };
    const auto achieved = me->achievedBadges();
    ASSERT_TRUE(achieved);
    EXPECT_EQ(titlesOf(achieved), "CA");
    // Repeated reads return the same collection, so a caller may hold on to it and watch it.
    EXPECT_EQ(me->achievedBadges(), achieved);
    const IMyProfileInfo& asRead = *me;  // through the accessor interface callers hold
    EXPECT_EQ(asRead.achievedBadges(), achieved);
    // The status has to change before the update is announced, because the announcement makes the
    // views look at the item again. The collection held since before then gains B by itself.
    b->setStatus(BadgeStatus::BRONZE);
    me->openBadgesView()->itemUpdated(Value(b), "status");
    EXPECT_EQ(titlesOf(achieved), "CAB");
}

TEST_F(MyProfileInfoImplTest, AchievedBadgesGoManualThenProgressableByStepThenOneOff) {
    me->setOpenBadges(std::make_shared<ArrayCollection>(
        ValueList{Value(badge("O", "ONEOFF", "BRONZE")), Value(badge("Z", "PROGRESSABLE", "BRONZE")),
                  Value(badge("I", "PROGRESSABLE", "INITIAL")), Value(badge("S", "PROGRESSABLE", "SILVER")),
                  Value(badge("T", "ONEOFF", "STARTED")), Value(badge("G", "PROGRESSABLE", "GOLD")),
                  Value(badge("M", "MANUAL", "GOLD"))}));
    EXPECT_EQ(titles(me->achievedBadgesView()), "MGSZO");
}

// Both orders must be strict weak orders, also with equal titles, missing kinds and a progress
// that is not a number: the views sort with them.
TEST_F(MyProfileInfoImplTest, BothBadgeOrdersAreStrictWeakOrders) {
    // The set mixes equal twins, a missing type, missing statuses, an unlisted type and an empty
    // title. Zero thresholds add progress values such as 0 of 0 and 1 of 0. A standard sort has
    // undefined behaviour if its comparison breaks the rules checked below.
    std::vector<std::shared_ptr<DetailedBadge>> badges = {badge("A", "PROGRESSABLE", "BRONZE", 40, 0, 50, 0),
                                                          badge("A", "PROGRESSABLE", "STARTED", 0, 0),
                                                          badge("B", "PROGRESSABLE", "STARTED", 0, 0),
                                                          badge("C", "PROGRESSABLE", "SILVER", 1, 0, 0, 0),
                                                          badge("A", "ONEOFF", nullptr),
                                                          badge("B", nullptr, "GOLD"),
                                                          badge("A", "MANUAL", "BRONZE"),
                                                          badge("A", "MANUAL", "BRONZE"),
                                                          badge("Q", "OTHER", "SILVER"),
                                                          badge("B", "PROGRESSABLE", "GOLD"),
                                                          badge("", "PROGRESSABLE", nullptr, 5, 1, 1, 10)};
    for (auto compare : {&MyProfileInfoImpl::compareOpenBadges, &MyProfileInfoImpl::compareAchievedBadges}) {
        auto less = [compare](const DetailedBadge& x, const DetailedBadge& y) { return compare(x, y) < 0; };
        for (auto& a : badges) {
            EXPECT_EQ(compare(*a, *a), 0);
            for (auto& b : badges) {
                // Swapping the arguments must give the exact negative, not merely the opposite
                // sign, so a comparison returning 2 one way and -1 the other fails.
                EXPECT_EQ(compare(*a, *b), -compare(*b, *a)) << a->title().str() << " " << b->title().str();
                for (auto& c : badges) {
                    if (less(*a, *b) && less(*b, *c)) {
                        EXPECT_TRUE(less(*a, *c));
                    }
                    // Incomparability is transitive too.
                    if (!less(*a, *b) && !less(*b, *a) && !less(*b, *c) && !less(*c, *b)) {
                        EXPECT_TRUE(!less(*a, *c) && !less(*c, *a));
                    }
                }
            }
        }
    }
}

// A cache whose record the test hands out or keeps pending.
class FakeProfileHost : public IProfileHost::Unbuilt {
public:
    // Each request is logged before the throw, so pending ones count too. While a pending state is
    // set it wins over any record.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t profileId, bool batched, bool) override {
        asked.emplace_back(profileId, batched);
        if (pending) throw ItemPendingError(pending);
        return record;
    }
    std::shared_ptr<PendingState> pending;
    std::shared_ptr<IBaseProfileInfo> record;
    std::vector<std::pair<int32_t, bool>> asked;
};

TEST_F(MyProfileInfoImplTest, TheOwnCompactProfileIsAskedForOnceAndAwaitedOnceWhilePending) {
    FakeProfileHost host;
    runtime.claim<IProfileHost>(&host, "second host");
    me->setProfileId(42);
    int& changed = count("baseProfileInfoChanged");

    host.pending = std::make_shared<PendingState>();
    // The pending error must not reach the reader, who gets null. Every read asks the host again,
    // giving three requests, but only the first attaches a responder to the shared pending state.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(me->baseProfileInfo(), nullptr);
    EXPECT_EQ(host.asked.size(), 3u);
    EXPECT_EQ(host.asked[0], std::make_pair(42, false));
    ASSERT_EQ(host.pending->responders.size(), 1u);
    // A failure is not announced, yet it has to end the waiting; otherwise the next read would
    // attach no responder to the new pending state.
    host.pending->responders[0]->fault(Value("lost"));
    EXPECT_EQ(changed, 0);

    auto record = std::make_shared<BaseProfileInfo>();
    record->setProfileId(42);
    host.pending = std::make_shared<PendingState>();
    EXPECT_EQ(me->baseProfileInfo(), nullptr);  // asked again after the failure
    ASSERT_EQ(host.pending->responders.size(), 1u);
    host.pending->responders[0]->result(Value(std::static_pointer_cast<Object>(record)));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(me->baseProfileInfo(), record);
    // The read after the result is served from the record already received: three requests before
    // the failure and one after it make 4.
    EXPECT_EQ(host.asked.size(), 4u);

    // Found at once in the cache: announced when it names a profile.
    auto other = std::make_shared<MyProfileInfoImpl>();
    int otherChanged = 0;
    subs.push_back(other->addEventListener(Text("baseProfileInfoChanged"), [&](Event&) { ++otherChanged; }));
    // With no pending state the host returns the record directly, so the event is raised during
    // the read itself and not by a responder.
    host.pending.reset();
    host.record = record;
    EXPECT_EQ(other->baseProfileInfo(), record);
    EXPECT_EQ(otherChanged, 1);
    // The runtime was given a pointer to a local object, so the claim is given up before that
    // object goes out of scope.
    runtime.release<IProfileHost>(&host);
}

}  // namespace
}  // namespace kalvo
