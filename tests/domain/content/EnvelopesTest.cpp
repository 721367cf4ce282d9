/*
 * Checks what envelopes announce when they change, and which of their properties reach the
 * checksum and the wire. Property changes are gathered by recordChanges into a vector that belongs
 * to the test and are then compared in order. Weak and strong registrations are told apart by
 * dropping the test's own reference to the listener and changing the flag again. The last test
 * pins the spelling of the key prefixes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/Messages.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"

namespace kalvo {
namespace {

// Keeps the parts of a change event that the tests compare after the callback has returned.
struct Change {
    std::string property;
    Value oldValue;
    Value newValue;
};

// The listener writes to out by reference, so the vector has to outlive the returned subscription,
// and the caller has to hold that subscription for as long as it wants to record.
Subscription recordChanges(WireEventSource& source, std::vector<Change>& out) {
    return source.addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&out](Event& e) {
        auto& pce = static_cast<PropertyChangeEvent&>(e);
        EXPECT_EQ(pce.kind(), "update");
        out.push_back({pce.property().str(), pce.oldValue(), pce.newValue()});
    });
}

TEST(NotificationEnvelope, ReadFlagAndContentNotifyOnlyListenersAndOnlyOnARealChange) {
    auto env = std::make_shared<NotificationEnvelope>();
    env->setIsRead(true);  // nobody listens: stored, nothing made
    EXPECT_TRUE(env->isRead());
    // Back to false, so that the first recorded call below is a real change from false to true.
    // Left at true, it would announce nothing and the count would be two.
    env->setIsRead(false);

    std::vector<Change> changes;
    {
        // The subscription lives in this inner block while the vector is declared outside it, so
        // the records are still there to be checked afterwards.
        auto s = recordChanges(*env, changes);
        env->setIsRead(true);
        env->setIsRead(true);
        auto content = std::make_shared<EnergyChangedMessage>();
        env->setContent(Value(content));
        env->setContent(Value(content));                                   // the same object
        // Content is compared by identity, not by value, so a second message with equal fields
        // still counts as a change.
        env->setContent(Value(std::make_shared<EnergyChangedMessage>()));  // an equal but other object
        // Neither the key nor the timestamp raises a property change: the total stays at three,
        // one for isRead and two for content.
        env->setKey(Text("k"));
        env->setTimestamp(1.0);
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].property, "isRead");
    EXPECT_FALSE(changes[0].oldValue.asBool());
    EXPECT_TRUE(changes[0].newValue.asBool());
    EXPECT_EQ(changes[1].property, "content");
    // Content that was never set reads as undefined, whereas the id of an activity envelope starts
    // as null.
    EXPECT_TRUE(changes[1].oldValue.isUndefined());
    EXPECT_EQ(changes[2].property, "content");
}

TEST(NotificationEnvelope, HonoursAWeakRegistration) {
    auto env = std::make_shared<NotificationEnvelope>();
    int calls = 0;
    auto listener = makeListener([&](Event&) { ++calls; });
    // The last argument asks for a weak registration, so the shared pointer held by the test is
    // what keeps the listener alive.
    auto s = env->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), listener, false, 0, true);
    env->setIsRead(true);
    listener.reset();
    // A real change, and the subscription s still exists, yet the count stays at one because the
    // listener itself is gone.
    env->setIsRead(false);
    EXPECT_EQ(calls, 1);
}

TEST(ActivityEnvelope, PublishedFlagAlwaysDispatchesToStrongListenersAndIdIsAPropertyChange) {
    auto env = std::make_shared<ActivityEnvelope>();
    env->setIsPublished(true);  // dispatched with nobody listening: no harm, nothing kept
    int published = 0;
    auto listener = makeListener([&](Event& e) {
        EXPECT_EQ(e.type(), "isPublishedChanged");
        ++published;
    });
    // The same weak flag as in the test above, but this event holds its listener strongly, so the
    // reset that follows doesn't silence it.
    auto s = env->addEventListener(Text("isPublishedChanged"), listener, false, 0, /*useWeakReference=*/true);
    listener.reset();  // held all the same
    // The flag is already true from the call made before anyone listened. These two calls bring
    // one event between them, and the earlier one isn't replayed to the new listener.
    env->setIsPublished(true);
    env->setIsPublished(false);
    EXPECT_EQ(published, 1);

    std::vector<Change> changes;
    auto c = recordChanges(*env, changes);
    env->setId(Text("a1"));
    // An equal text is no change even though it is a separate Text object, so one event is
    // recorded.
    env->setId(Text("a1"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].property, "id");
    EXPECT_TRUE(changes[0].oldValue.isNull());
    EXPECT_EQ(changes[0].newValue.asText(), "a1");
}

TEST(ActivityEnvelope, TheOwnerIsNeitherSentNorFed) {
    ClassRegistry registry;
    registerBuiltinClasses(registry);
    // Both sets of classes are needed for the round trip at the end: the envelope has to be known
    // by its alias for the decoder to give back an ActivityEnvelope.
    DefaultClassMappings::registerDefaultClassMappings(registry);
    auto a = std::make_shared<ActivityEnvelope>();
    a->setId(Text("7"));
    a->setTimestamp(1300000000000.0);
    a->setContent(Value(makeObject()));
    auto b = std::make_shared<ActivityEnvelope>();
    b->setId(Text("7"));
    b->setTimestamp(1300000000000.0);
    b->setContent(Value(makeObject()));
    // Everything else about the two envelopes is equal, their contents being separate but equally
    // empty objects, so a checksum that took in the owner would differ.
    a->setOwner(1);
    b->setOwner(2);
    ChecksumBuilder ca, cb;
    a->buildChecksum(ca);
    b->buildChecksum(cb);
    EXPECT_EQ(ca.checksum(), cb.checksum());
    EXPECT_EQ(ca.checksumValues.size(), 4u);  // id, isPublished, content (an empty map: one null step), timestamp

    auto bytes = encodeAmf3(Value(a), registry);
    // AMF3 writes the names of an object's members as readable text, so a search of the raw bytes
    // shows whether the owner was sent.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("owner"), std::string::npos);
    auto back = decodeAmf3(bytes, registry).as<ActivityEnvelope>();
    ASSERT_TRUE(back);
    // The sender's owner was 1. The decoded envelope has the default 0, as nothing in the bytes
    // sets it.
    EXPECT_EQ(back->owner(), 0);
    EXPECT_EQ(back->id(), "7");
}

TEST(NotificationPrefix, HoldsTheKeyPrefixesAsSpeltAndFeedsNothing) {
    const std::vector<std::string_view> values{
        NotificationPrefix::EVENT,
        NotificationPrefix::EVENT_REMINDER,
        NotificationPrefix::GIFT,
        NotificationPrefix::CONVERSATION,
        NotificationPrefix::FRIENDSHIP,
        NotificationPrefix::GROUP,
        NotificationPrefix::DEBIT,
        NotificationPrefix::TOPUP,
        NotificationPrefix::BUYABLEBOUGHT,
        NotificationPrefix::INTERACTION,
        NotificationPrefix::FRIENDENTER,
        NotificationPrefix::PRIVATECHATALERT,
        NotificationPrefix::VIPSTATUSCHANGED,
        NotificationPrefix::VIPSTATUSEXPIRED,
        NotificationPrefix::GOLDVIPSTATUSEXPIRED,
        NotificationPrefix::OUTDATEDPLAYER,
        NotificationPrefix::ROOM_ACTIVITY,
        NotificationPrefix::USER_ROOM_ENTERED,
        NotificationPrefix::USER_PROFILE_VISITED,
        NotificationPrefix::LOCAL_TASK_COMPLETED,
        NotificationPrefix::BADGE_ACHIEVMENT,
        NotificationPrefix::ACTIVITY_COMMENT,
        NotificationPrefix::ACTIVITY_HELP_COMPLETED,
        NotificationPrefix::WAITING_ROOM,
        NotificationPrefix::REWARD_ACTIVE,
        NotificationPrefix::AVATAR_CONTEST,
        NotificationPrefix::USER_MUTED,
        NotificationPrefix::ADMIN_MESSAGE,
        NotificationPrefix::CONVERSATION_STARTED,
        NotificationPrefix::GENERIC_NOTIFICATION,
        NotificationPrefix::ASK_FOR_HELP,
        NotificationPrefix::TOP_CHALLENGER,
    };
    // A set drops repeats, so a size equal to the length of the list means that no two prefixes
    // are spelt alike.
    EXPECT_EQ(std::set<std::string_view>(values.begin(), values.end()).size(), 32u);
    int underscored = 0;
    for (auto v : values) underscored += v.ends_with('_') ? 1 : 0;
    // Half of the 32 end in an underscore and half don't, so code that joins a prefix to an id
    // can't count on a separator being there.
    EXPECT_EQ(underscored, 16);
    // The text can't be derived from the constant's name: some are shortened, and others lose an
    // inner underscore.
    EXPECT_EQ(NotificationPrefix::WAITING_ROOM, "WR_");
    EXPECT_EQ(NotificationPrefix::REWARD_ACTIVE, "REWARDACTIVE_");
    EXPECT_EQ(NotificationPrefix::AVATAR_CONTEST, "AVATARCONTEST_");
    EXPECT_EQ(NotificationPrefix::GENERIC_NOTIFICATION, "GN_");
    EXPECT_EQ(NotificationPrefix::BADGE_ACHIEVMENT, "BADGE_ACHIEVMENT");

    ChecksumBuilder b;
    NotificationPrefix prefix;
    prefix.buildChecksum(b);
    EXPECT_TRUE(b.checksumValues.empty());
    // 17 is the checksum of a builder that has been fed no values.
    EXPECT_EQ(b.checksum(), 17);
}

}  // namespace
}  // namespace kalvo
