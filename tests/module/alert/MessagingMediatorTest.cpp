/*
 * Checks how the post office files notification envelopes: which key an envelope gets, which
 * target lists hold it, and how the unread counters follow additions, reads and removals. Tests
 * add envelopes as if a server had sent them, or create them through the client call, then read
 * the outcome from the lists and counters of the shared data proxy. The processor registered for a
 * content class decides the lists and the key. The load tests run in a fixed order: an own base
 * profile must exist, syncMessages then sends getNotifications, and the test answers that request
 * by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "domain/Messages.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "framework/activityStream/CommentBoxItem.h"
#include "module/alert/PostOfficeFixture.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"

namespace kalvo::alerttest {
namespace {

using Counters = std::vector<int32_t>;  // alert, messages, help, events, friendships, groups, ticker

TEST_F(PostOfficeTest, ClientKeysTakeThePrefixAndTheIdFieldOrARandomNumber) {
    table();
    auto post = Contexts::get(contexts::Alert)->as<IMessagingPostOffice>();
    // The key is the class prefix followed by the text of the id field: "FRIENDSHIP_" and
    // profileId 7 give FRIENDSHIP_7. The same sender therefore maps to the same key again.
    EXPECT_EQ(post.calculateEnvelopeKey(offer(7)), "FRIENDSHIP_7");
    // Without an id field every key is new: both debits are kept.
    auto first = post.createNotificationEnvelope(std::make_shared<DebitMessage>());
    auto second = post.createNotificationEnvelope(std::make_shared<DebitMessage>());
    // The random part is a fraction below one written as text, so the test can fix only the start
    // of the key, up to the decimal point.
    EXPECT_TRUE(first->key().view().starts_with("DEBIT_0.")) << first->key().str();
    EXPECT_NE(first->key(), second->key());
    EXPECT_FALSE(first->isRead());
    EXPECT_EQ(first->timestamp(), kNow);
    post.addNotificationEnvelope(first);
    post.addNotificationEnvelope(second);
    EXPECT_EQ(keys(Target::ALERT_STACK), (Lines{first->key().str(), second->key().str()}));
    // A class without a processor has no key and is not kept.
    auto stray = post.createNotificationEnvelope(std::make_shared<EnergyChangedMessage>());
    EXPECT_TRUE(stray->key().isNull());
    // Even a ready-made key does not help: without a processor for the content class the envelope
    // reaches no list, so the counters below show the two debits and nothing else.
    post.addNotificationEnvelope(server("ENERGY_1", std::make_shared<EnergyChangedMessage>()));
    EXPECT_EQ(counters(), (Counters{2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PostOfficeTest, RoomActivityIsKeptPerRoomAndARepeatReplacesContentAndTime) {
    table();
    auto inRoom = [](const char* isrn) {
        auto m = std::make_shared<UserRoomActivityMessage>();
        m->setIsrn(Text(isrn));
        return m;
    };
    auto later = inRoom("0-5-1");
    // The server uses one key for all rooms. The office appends the room's isrn, so
    // "ROOM_ACTIVITY" and "0-5-1" become ROOM_ACTIVITY0-5-1, and activity in another room does not
    // overwrite it.
    office->addNotificationEnvelope(server("ROOM_ACTIVITY", inRoom("0-5-1"), kNow - 5000));
    office->addNotificationEnvelope(server("ROOM_ACTIVITY", later, kNow - 10));
    office->addNotificationEnvelope(server("ROOM_ACTIVITY", inRoom("0-6-1")));
    EXPECT_EQ(keys(Target::MESSAGE_NOTIFICATION_LIST), (Lines{"ROOM_ACTIVITY0-5-1", "ROOM_ACTIVITY0-6-1"}));
    auto kept = office->retrieveNotificationEnvelope(Text("ROOM_ACTIVITY0-5-1"));
    ASSERT_NE(kept, nullptr);
    // Compares object identity, so the envelope must hold the second message itself and not merely
    // an equal one.
    EXPECT_EQ(kept->content().asObject(), later);
    EXPECT_EQ(kept->timestamp(), kNow - 10);
    // Three additions but two keys: the repeat for room 0-5-1 must not count a second time.
    EXPECT_EQ(unread(Target::MESSAGE_NOTIFICATION_LIST), 2);
}

TEST_F(PostOfficeTest, ALoadedEnvelopeStaysOffTheStackUntilTheSameKeyArrivesLive) {
    table();
    auto loaded = server("FRIENDSHIP_1002", offer(1002));
    // The second argument false is how a stored envelope enters. It reaches its panel list and
    // that list's counter, but the alert stack is skipped although the offer's processor names it.
    office->addNotificationEnvelope(loaded, false);
    EXPECT_EQ(keys(Target::FRIENDSHIP_NOTIFICATION_LIST), Lines{"FRIENDSHIP_1002"});
    EXPECT_TRUE(keys(Target::ALERT_STACK).empty());
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 1, 0, 0}));

    auto pushed = offer(1002);
    // The same key now arrives with the default argument, as a live push. The envelope already
    // held has to join the stack; a second object would let the two lists disagree about its read
    // state.
    office->addNotificationEnvelope(server("FRIENDSHIP_1002", pushed));
    ASSERT_EQ(list(Target::ALERT_STACK)->length(), 1u);
    // One object behind the key, in both lists, carrying the new content.
    EXPECT_EQ(list(Target::ALERT_STACK)->getItemAt(0).asObject(), loaded);
    EXPECT_EQ(list(Target::FRIENDSHIP_NOTIFICATION_LIST)->getItemAt(0).asObject(), loaded);
    EXPECT_EQ(loaded->content().asObject(), pushed);
    EXPECT_EQ(counters(), (Counters{1, 0, 0, 0, 1, 0, 0}));

    // One call lowers two counters, because the envelope sits in both the friendship list and the
    // stack.
    office->markNotificationEnvelopeRead(Text("FRIENDSHIP_1002"), false);
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0, 0, 0}));
    // An unread copy of a read key counts again in every list holding it.
    office->addNotificationEnvelope(server("FRIENDSHIP_1002", offer(1002)));
    // The pointer from the very first addition is checked: the repeat sets the held envelope back
    // to unread instead of replacing it.
    EXPECT_FALSE(loaded->isRead());
    EXPECT_EQ(counters(), (Counters{1, 0, 0, 0, 1, 0, 0}));
    office->markNotificationEnvelopeRead(Text("FRIENDSHIP_1002"), false);
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(countersMatch());
}

TEST_F(PostOfficeTest, ARepeatedKeyOfAClassWithOtherListsMovesTheEnvelope) {
    table();
    // Acceptances share the offers' prefix and id field, so profile 5 gives FRIENDSHIP_5 for both
    // classes. They name only the friendship list, which makes the same key belong to fewer lists
    // than before.
    processor<FriendshipOfferAcceptanceMessage>({Target::FRIENDSHIP_NOTIFICATION_LIST}, "profileId", "FRIENDSHIP_");
    office->addNotificationEnvelope(server("FRIENDSHIP_5", offer(5)));
    auto accepted = std::make_shared<FriendshipOfferAcceptanceMessage>();
    accepted->setProfileId(5);
    office->addNotificationEnvelope(server("FRIENDSHIP_5", accepted));
    // The offer had put the key on the stack. When the acceptance takes over the key, the office
    // must leave the lists its class does not name and lower their counters: alert goes from 1 to
    // 0 while friendships stays at 1.
    EXPECT_TRUE(keys(Target::ALERT_STACK).empty());
    EXPECT_EQ(keys(Target::FRIENDSHIP_NOTIFICATION_LIST), Lines{"FRIENDSHIP_5"});
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(PostOfficeTest, EveryPreprocessorRunsAndOneRefusalDropsTheEnvelope) {
    processor<FriendshipOfferMessage>({Target::FRIENDSHIP_NOTIFICATION_LIST}, "profileId", "FRIENDSHIP_", true);
    office->addNotificationEnvelope(server("FRIENDSHIP_7", offer(7)));
    // The log line proves that the envelope did reach the preprocessor before it was dropped, so
    // the empty lookup below is the result of the refusal and not of a missing processor.
    EXPECT_EQ(lines, Lines{"pre FRIENDSHIP_7"});
    EXPECT_EQ(office->retrieveNotificationEnvelope(Text("FRIENDSHIP_7")), nullptr);
}

TEST_F(PostOfficeTest, TheMessageListShowsFourWeeksAndCountsOnlyWhatItShows) {
    table();
    // The two ages lie one day on either side of the 28-day limit: 29 days is hidden, 27 days is
    // shown.
    office->addNotificationEnvelope(server("CONVERSATION_5", chat(5), kNow - 29 * kDayMs));
    office->addNotificationEnvelope(server("CONVERSATION_6", chat(6), kNow - 27 * kDayMs));
    auto messages = list(Target::MESSAGE_NOTIFICATION_LIST);
    EXPECT_EQ(keys(Target::MESSAGE_NOTIFICATION_LIST), Lines{"CONVERSATION_6"});
    // A hidden envelope is still held. Lookup by key finds it, while the index lookup sees just
    // the shown entries and gives -1.
    EXPECT_TRUE(messages->hasKey(Text("CONVERSATION_5")));
    EXPECT_EQ(messages->getItemIndex(Value(messages->elementByKey(Text("CONVERSATION_5")))), -1);
    // The ticker list has no such window, so it counts both conversations while the message
    // counter stays at 1.
    EXPECT_EQ(counters(), (Counters{0, 1, 0, 0, 0, 0, 2}));
    // Removal and reading of the hidden one leave the message counter alone.
    office->markNotificationEnvelopeRead(Text("CONVERSATION_5"), false);
    // Only the ticker falls, from 2 to 1, since it had counted the hidden envelope. Lowering the
    // message counter as well would leave it at 0 with an unread entry on show.
    EXPECT_EQ(counters(), (Counters{0, 1, 0, 0, 0, 0, 1}));
    office->removeNotificationEnvelope(Text("CONVERSATION_5"));
    EXPECT_FALSE(messages->hasKey(Text("CONVERSATION_5")));
    // A newer copy brings the old key into the window.
    office->addNotificationEnvelope(server("CONVERSATION_6", chat(6), kNow));
    // At 40 days the envelope is filed but hidden. The repeat one day old must both show it and
    // start counting it, which needs the window to be judged again when the time changes.
    office->addNotificationEnvelope(server("CONVERSATION_7", chat(7), kNow - 40 * kDayMs));
    office->addNotificationEnvelope(server("CONVERSATION_7", chat(7), kNow - kDayMs));
    EXPECT_EQ(keys(Target::MESSAGE_NOTIFICATION_LIST), (Lines{"CONVERSATION_6", "CONVERSATION_7"}));
    EXPECT_TRUE(countersMatch());
}

TEST_F(PostOfficeTest, ReadingAndRemovingKeepTheCountersAndCallTheReadFunctions) {
    struct Case {
        bool tellServer;
        Lines calls;
    };
    // The order in the expected lines matters: the remote read function runs before the local one.
    // With tellServer false just the local one runs.
    for (const Case& c :
         {Case{true, {"remote FRIENDSHIP_7", "local FRIENDSHIP_7"}}, Case{false, {"local FRIENDSHIP_7"}}}) {
        SCOPED_TRACE(c.tellServer);
        table();
        // The first round leaves FRIENDSHIP_7 behind, so the second must drop it to begin with a
        // fresh envelope. In the first round the key is unknown and the call does nothing.
        office->removeNotificationEnvelope(Text("FRIENDSHIP_7"));
        office->addNotificationEnvelope(server("FRIENDSHIP_7", offer(7)));
        lines.clear();
        office->markNotificationEnvelopeRead(Text("FRIENDSHIP_7"), c.tellServer);
        // Marking a read envelope again, or a key nobody holds, must call no read function and
        // must not push a counter below zero.
        office->markNotificationEnvelopeRead(Text("FRIENDSHIP_7"), c.tellServer);
        office->markNotificationEnvelopeRead(Text("FRIENDSHIP_8"), c.tellServer);
        EXPECT_EQ(lines, c.calls);
        EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0, 0, 0}));
    }
    office->addNotificationEnvelope(server("FRIENDSHIP_9", offer(9)));
    office->removeNotificationEnvelope(Text("FRIENDSHIP_8"));
    // The read FRIENDSHIP_7 is still in the lists from the loop, so the ones counted here come
    // from FRIENDSHIP_9 alone. Removing the unknown FRIENDSHIP_8 changed nothing.
    EXPECT_EQ(counters(), (Counters{1, 0, 0, 0, 1, 0, 0}));
    office->removeNotificationEnvelope(Text("FRIENDSHIP_9"));
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(office->retrieveNotificationEnvelope(Text("FRIENDSHIP_9")), nullptr);
    EXPECT_EQ(keys(Target::ALERT_STACK), Lines{"FRIENDSHIP_7"});
}

TEST_F(PostOfficeTest, SearchByClassTakesSubclassesAndLeavesTheStackOutOnlyWhenAsked) {
    table();
    office->addNotificationEnvelope(server("FRIENDSHIP_7", offer(7)));
    office->addNotificationEnvelope(server("CONVERSATION_7", chat(7)));
    auto comment = std::make_shared<ActivityEnvelope>();
    comment->setId(Text("a1"));
    comment->setContent(Value(std::make_shared<CommentActivity>()));
    // The comment goes straight into the ticker list, past the office and its processors. The
    // search must therefore walk the lists themselves, and keyOf yields the activity's id for such
    // an entry.
    data->tickerList()->addItem(Value(comment));
    auto found = [&](const ClassInfo& type, bool withoutStack) {
        Lines out;
        auto result = office->getNotificationEnvelopeForMessageType(std::make_shared<ClassObject>(type), withoutStack);
        for (const Value& v : result->items()) out.push_back(EnvelopeDictionaryCollection::keyOf(v).str());
        return out;
    };
    EXPECT_EQ(found(FriendshipOfferMessage::classInfoStatic(), false), (Lines{"FRIENDSHIP_7", "FRIENDSHIP_7"}));
    EXPECT_EQ(found(FriendshipOfferMessage::classInfoStatic(), true), Lines{"FRIENDSHIP_7"});
    // Repeats the first search after one without the stack, so that leaving the stack out cannot
    // stick for later calls.
    EXPECT_EQ(found(FriendshipOfferMessage::classInfoStatic(), false), (Lines{"FRIENDSHIP_7", "FRIENDSHIP_7"}));
    EXPECT_EQ(found(CommentActivity::classInfoStatic(), false), Lines{"a1"});
    // Every wire object is an Object: the root class finds each entry once per list.
    EXPECT_EQ(found(Object::classInfoStatic(), true).size(), 4u);
}

TEST_F(PostOfficeTest, BlacklistingFromTheSyncOnRemovesEveryEnvelopeOfTheSender) {
    table();
    user->giveBaseProfile();
    office->addNotificationEnvelope(server("CONVERSATION_5", chat(5)));
    office->addNotificationEnvelope(server("FRIENDSHIP_5", offer(5)));
    office->addNotificationEnvelope(server("CONVERSATION_6", chat(6)));
    // A second key from the same sender, then marked read: pruning has to match the sender in the
    // content and must not lower a counter for an entry already read.
    office->addNotificationEnvelope(server("FRIENDSHIP_5b", offer(5)));
    office->markNotificationEnvelopeRead(Text("FRIENDSHIP_5b"), false);
    // Before the sync nothing prunes; the next addition offers every envelope again.
    office->addNotificationEnvelope(server("FRIENDSHIP_4", offer(4)));
    user->blacklist(4);
    EXPECT_EQ(keys(Target::FRIENDSHIP_NOTIFICATION_LIST), (Lines{"FRIENDSHIP_5", "FRIENDSHIP_5b", "FRIENDSHIP_4"}));
    office->syncMessages();
    // This event makes the office check every envelope, not just those of profile 5. FRIENDSHIP_4,
    // left over from before the sync, goes in the same pass.
    user->blacklist(5);
    EXPECT_EQ(keys(Target::MESSAGE_NOTIFICATION_LIST), Lines{"CONVERSATION_6"});
    EXPECT_EQ(keys(Target::TICKER_LIST), Lines{"CONVERSATION_6"});
    EXPECT_TRUE(keys(Target::FRIENDSHIP_NOTIFICATION_LIST).empty());
    EXPECT_EQ(counters(), (Counters{0, 1, 0, 0, 0, 0, 1}));
    // The list's own additions count too, even without the user data's event.
    user->own->blacklistedProfileIds()->addItem(Value(6));
    EXPECT_TRUE(keys(Target::TICKER_LIST).empty());
    EXPECT_TRUE(countersMatch());
}

TEST_F(PostOfficeTest, TheInitialLoadWaitsForTheOwnProfileAndEndsOnAResultOrAFault) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fault" : "result");
        table();
        rpc->calls.clear();
        // The fixture is shared by both rounds, so the profile is made incomplete again; otherwise
        // the second syncMessages would send its request at once and the waiting would go
        // untested.
        user->own->setBaseProfileInfo(nullptr);
        std::vector<bool> loadedWhenAdded;
        processor<FriendshipOfferMessage>({Target::FRIENDSHIP_NOTIFICATION_LIST, Target::ALERT_STACK}, "profileId",
                                          "FRIENDSHIP_");
        office->syncMessages();
        EXPECT_TRUE(sent().empty());
        user->giveBaseProfile();
        ASSERT_EQ(sent(), Lines{"getNotifications"});
        // A request on its way is not a finished load; the flag turns when the answer comes.
        EXPECT_FALSE(office->notificationInitiallyLoaded());
        auto stored = std::make_shared<ArrayCollection>(
            ValueList{Value(server("FRIENDSHIP_30", offer(30))), Value(server("FRIENDSHIP_31", offer(31)))});
        if (fails)
            rpc->calls[0].responder->fault(Value::null());
        else
            rpc->calls[0].responder->result(Value(stored));
        // A fault must end the load too, or whatever waits for this flag would wait forever.
        EXPECT_TRUE(office->notificationInitiallyLoaded());
        EXPECT_EQ(keys(Target::FRIENDSHIP_NOTIFICATION_LIST),
                  fails ? Lines{} : (Lines{"FRIENDSHIP_30", "FRIENDSHIP_31"}));
        EXPECT_TRUE(keys(Target::ALERT_STACK).empty());
        office->removeNotificationEnvelope(Text("FRIENDSHIP_30"));
        office->removeNotificationEnvelope(Text("FRIENDSHIP_31"));
    }
}

TEST_F(PostOfficeTest, TheLoadIsStillRunningWhileTheStoredEnvelopesAreAdded) {
    std::vector<bool> loaded;
    office->registerEnvelopeProcessor(std::make_shared<NotificationEnvelopeProcessor>(
        FriendshipOfferMessage::classInfoStatic(),
        std::vector<NotificationEnvelopeProcessor::PreProcessor>{[&](const auto&) {
            // Samples the flag at the moment the office handles each envelope, which a check after
            // the answer could not show.
            loaded.push_back(office->notificationInitiallyLoaded());
            return true;
        }},
        std::vector<std::string_view>{Target::FRIENDSHIP_NOTIFICATION_LIST}, Text("profileId"), Text("FRIENDSHIP_")));
    user->giveBaseProfile();
    office->syncMessages();
    ASSERT_EQ(rpc->calls.size(), 1u);
    rpc->calls[0].responder->result(
        Value(std::make_shared<ArrayCollection>(ValueList{Value(server("FRIENDSHIP_30", offer(30)))})));
    office->addNotificationEnvelope(server("FRIENDSHIP_31", offer(31)));
    // The stored envelope was handled before the flag turned, the live one after it.
    EXPECT_EQ(loaded, (std::vector<bool>{false, true}));
}

TEST_F(PostOfficeTest, AMembershipThatEndedOverAWeekAgoClearsItsNoticeAfterTheLoad) {
    struct Case {
        const char* status;
        double delta;
        bool changes;
    };
    // The delta is in seconds and negative once the membership has ended. A week is 604800, so
    // -604801 is one second past it and -3600 an hour after the end. The third case is older than
    // a week, but its status is not NONE.
    for (const Case& c : {Case{"NONE", -604801, true}, Case{"NONE", -3600, false}, Case{"VIP", -700000, false}}) {
        SCOPED_TRACE(std::string(c.status) + " " + std::to_string(c.delta));
        lines.clear();
        rpc->calls.clear();
        // With no id field to append and no lists, the prefix alone serves as the key of this
        // class.
        processor<VipStatusChangedMessage>({}, nullptr, "VIPSTATUSCHANGED");
        user->giveBaseProfile(c.status);
        user->own->setVipExpiryDelta(c.delta);
        office->syncMessages();
        ASSERT_EQ(rpc->calls.size(), 1u);
        // An empty result is enough: the membership check follows the end of the load, not the
        // arrival of an envelope.
        rpc->calls[0].responder->result(Value(std::make_shared<ArrayCollection>()));
        EXPECT_EQ(lines.size(), c.changes ? 1u : 0u);
    }
}

TEST_F(PostOfficeTest, AGenericReadMarkSendsTheNumberAfterTheLastUnderscore) {
    struct Case {
        const char* key;
        Lines sent;
    };
    // What follows the last underscore must be a whole number. GROUP_CHALLENGE_12 gives 12 in
    // spite of its first underscore, while "HELP0.25", an empty rest and "5x" send nothing.
    const Case cases[] = {
        {"GN_57", {"markGenericNotificationAsRead 57"}},
        {"ASK_FOR_HELP0.25", {}},  // a client-made key names no notification
        {"GN_", {}},
        {"GN_5x", {}},
        {"GROUP_CHALLENGE_12", {"markGenericNotificationAsRead 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        rpc->calls.clear();
        office->markGenericUserNotificationRead(server(c.key, std::make_shared<GenericUserNotification>()));
        EXPECT_EQ(sent(), c.sent);
    }
}

TEST_F(PostOfficeTest, TheOwnStreamsOwnerIsAlwaysTheSignedOnUser) {
    EXPECT_EQ(data->streamOwner(), kOwnId);
    // Setting the signed-on user's own id is accepted and does not throw; only another id is
    // refused.
    data->setStreamOwner(kOwnId);
    try {
        data->setStreamOwner(1002);
        ADD_FAILURE() << "another owner was taken";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "streamOwner can not be set in Alert:MessagingData proxy. StreamOwner must be authUser.");
    }
    EXPECT_EQ(data->streamOwner(), kOwnId);
    // The own stream's comment box is the plain one.
    ASSERT_GE(data->allList()->length(), 1u);
    auto box = data->allList()->getItemAt(0).as<ActivityEnvelope>();
    // Comparing the addresses of the class infos demands exactly this class, so a subclass of the
    // plain comment box would fail.
    EXPECT_EQ(&box->content().asObject()->classInfo(), &CommentBoxItem::classInfoStatic());
}

}  // namespace
}  // namespace kalvo::alerttest
