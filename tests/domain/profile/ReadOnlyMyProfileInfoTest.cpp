/*
 * Checks the view that gives other code the own profile without letting it change most of it. A
 * write through the view is refused with an error, forwarded to the profile, or dropped, depending
 * on the field, while reads come from the live profile. Events raised by the profile are copied
 * and raised again by the view, so listeners on the view also hear changes made directly on the
 * profile. The fixture seeds one profile and one view of it, and the tests compare both sides
 * after each write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Member order matters: the runtime is built first and destroyed last, and the profile has to
// exist before the view is created from it. The seeding writes run after the view exists but
// before a test registers a listener, so they never show up in the recorded events.
class ReadOnlyMyProfileInfoTest : public ::testing::Test {
protected:
    ReadOnlyMyProfileInfoTest() {
        // Has to come before the writes below, as the profile's setters read the clock of the
        // installed loop. The manual clock keeps them independent of real time.
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1));
        profile->setProfileId(7);
        profile->setName(Text("Ann"));
        profile->setDimes(40);
        profile->setEnergy(3);
        profile->setAc(Text("secret-code"));
        profile->setAboutMe(Text("hello"));
        profile->setRoomSlotCount(1);
    }
    // The events of one type that reach the view's own listeners.
    std::vector<EventPtr>& heard(const char* type) {
        // A std::map keeps references to its entries valid when more keys are added, so the
        // listener and the caller may both hold on to this one. Calling heard() twice for the same
        // type adds a second listener, and each event is then recorded twice.
        auto& out = events[type];
        subs.push_back(view->addEventListener(Text(type), [&out](Event& e) { out.push_back(e.clone()); }));
        return out;
    }
    // Picks the changes of one property in the order they arrived. The returned pointers belong to
    // the events in the given list and are valid only while that list keeps them.
    std::vector<const PropertyChangeEvent*> changesOf(const std::vector<EventPtr>& all, const char* property) {
        std::vector<const PropertyChangeEvent*> out;
        for (const auto& e : all) {
            auto* pc = dynamic_cast<const PropertyChangeEvent*>(e.get());
            if (pc && pc->property() == property) out.push_back(pc);
        }
        return out;
    }

    Runtime runtime;
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ReadOnlyMyProfileInfo> view = ReadOnlyMyProfileInfo::create(profile);
    std::map<std::string, std::vector<EventPtr>> events;
    std::vector<Subscription> subs;
};

TEST_F(ReadOnlyMyProfileInfoTest, RefusedWritesFailWithAccessDeniedAndChangeNothing) {
    auto& changes = heard(PropertyChangeEvent::PROPERTY_CHANGE);
    const auto friends = std::make_shared<ArrayCollection>();
    // Each case pairs a write through the view with a check on the profile itself. The value
    // written must differ from the current one, since writing the value already held is let
    // through silently: energy is 3, so the case writes 4.
    struct Case {
        const char* what;
        std::function<void(IMyProfileInfoExtended&)> write;
        std::function<bool()> unchanged;
    } cases[] = {
        {"profileId", [](auto& v) { v.setProfileId(9); }, [&] { return profile->profileId() == 7; }},
        {"name", [](auto& v) { v.setName(Text("Bob")); }, [&] { return profile->name() == "Ann"; }},
        {"dimes", [](auto& v) { v.setDimes(1000); }, [&] { return profile->dimes() == 40; }},
        {"socialNetworkFriendInfos", [&](auto& v) { v.setSocialNetworkFriendInfos(friends); },
         [&] { return profile->socialNetworkFriendInfos() == nullptr; }},
        {"hasSubscription", [](auto& v) { v.setHasSubscription(true); }, [&] { return !profile->hasSubscription(); }},
        {"energy", [](auto& v) { v.setEnergy(4); }, [&] { return profile->energy() == 3; }},
        {"styleSlotCount", [](auto& v) { v.setStyleSlotCount(2); }, [&] { return profile->styleSlotCount() == 0; }},
        {"nameVisibility", [](auto& v) { v.setNameVisibility(NameVisibility::PUBLIC); },
         [&] { return profile->nameVisibility() == nullptr; }},
        {"intrinsicPrivileges", [&](auto& v) { v.setIntrinsicPrivileges(friends); },
         [&] { return profile->intrinsicPrivileges() == nullptr; }},
        {"linkInfo", [](auto& v) { v.setLinkInfo(std::make_shared<LinkInfo>()); },
         [&] { return profile->linkInfo() == nullptr; }},
        {"pendingDimesDelta", [](auto& v) { v.setPendingDimesDelta(5); },
         [&] { return profile->pendingDimesDelta() == 0; }},
    };
    for (const Case& c : cases) {
        try {
            c.write(*view);
            // Records the failure and goes on, so one field that lets a write through does not
            // hide the remaining cases.
            ADD_FAILURE() << c.what << " was written";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "access denied") << c.what;
        }
        EXPECT_TRUE(c.unchanged()) << c.what;
    }
    // A refused write must not announce a change either; the listener has been in place since
    // before the first case.
    EXPECT_TRUE(changes.empty());
}

TEST_F(ReadOnlyMyProfileInfoTest, ForwardedWritesReachTheProfileAndItsEventsComeAgainFromTheView) {
    auto& changes = heard(PropertyChangeEvent::PROPERTY_CHANGE);
    view->setAboutMe(Text("new text"));
    EXPECT_EQ(profile->aboutMe(), "new text");
    auto aboutMe = changesOf(changes, "aboutMe");
    // One event for one write: for this field the view passes on the profile's event and adds none
    // of its own, unlike the slot counts and the mute time.
    ASSERT_EQ(aboutMe.size(), 1u);
    EXPECT_EQ(aboutMe[0]->source(), profile);  // the copy still names the profile
    EXPECT_EQ(aboutMe[0]->oldValue().asText(), "hello");

    // Reads go through, the pending correction included.
    profile->setPendingDimesDelta(-15);
    // The view shows the balance with the pending correction applied: 40 - 15 = 25.
    EXPECT_EQ(view->dimes(), 25);
    EXPECT_EQ(view->pendingDimesDelta(), -15);
    EXPECT_EQ(view->name(), "Ann");
    EXPECT_EQ(view->kalvoFriendsCount(), profile->kalvoFriendsCount());
}

TEST_F(ReadOnlyMyProfileInfoTest, AMuteWrittenThroughTheViewIsAnnouncedTwiceByTheView) {
    std::vector<Object*> targets;
    // Notes the target while the event is being delivered. If the view passed on the original
    // event instead of a copy, the profile's address would appear here.
    auto sub = view->addEventListener(Text("muteTimeChanged"), [&](Event& e) { targets.push_back(e.target()); });
    view->setMuteTime(60);
    EXPECT_EQ(profile->muteTime(), 60);
    EXPECT_EQ(view->muteTime(), 60);
    // The profile's event raised again as a copy, then the view's own: both from the view.
    EXPECT_EQ(targets, (std::vector<Object*>{view.get(), view.get()}));
}

TEST_F(ReadOnlyMyProfileInfoTest, WritesOfTheValueReadDoNothingAndSlotCountsAnnounceTwice) {
    auto& changes = heard(PropertyChangeEvent::PROPERTY_CHANGE);
    // All four writes repeat what the view reads: 3, 0, null and 1. The comparison comes before
    // the refusal, so even fields that deny a real change, such as energy, neither throw nor raise
    // an event here.
    view->setEnergy(3);
    view->setStyleSlotCount(0);
    view->setNameVisibility(nullptr);
    view->setRoomSlotCount(1);
    EXPECT_TRUE(changes.empty());

    // Goes from 1 to 2, a real change that is forwarded rather than refused.
    view->setRoomSlotCount(view->roomSlotCount() + 1);
    EXPECT_EQ(profile->roomSlotCount(), 2);
    auto slots = changesOf(changes, "roomSlotCount");
    ASSERT_EQ(slots.size(), 2u);  // the profile's, raised again, and the view's own
    // The view's own event comes second and has to carry both values, so the old count must be
    // taken before the write is forwarded.
    EXPECT_EQ(slots[1]->oldValue().asInt(), 1);
    EXPECT_EQ(slots[1]->newValue().asInt(), 2);
}

TEST_F(ReadOnlyMyProfileInfoTest, TheAccessCodeReadsEmptyAndPrivilegesAndLinksAreReachedOtherwise) {
    EXPECT_EQ(view->ac(), "");
    // Dropped without an error, unlike the refused fields: the caller notices nothing and the
    // profile keeps its code.
    view->setAc(Text("other"));
    EXPECT_EQ(profile->ac(), "secret-code");
    try {
        view->intrinsicPrivileges();
        ADD_FAILURE() << "privileges were read";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "please use the userData.hasPrivilege method to access users privileges");
    }

    // With no links on the profile the view returns null instead of a wrapper around nothing.
    EXPECT_EQ(view->linkInfo(), nullptr);
    auto links = std::make_shared<MyLinkInfo>();
    links->setPartnerProfileLink(Text("https://partner.example/ann"));
    links->setVanityLink(Text("ann"));
    profile->setLinkInfo(links);
    auto first = view->linkInfo();
    auto second = view->linkInfo();
    ASSERT_NE(first, nullptr);
    // Every read builds a new wrapper, so callers must not compare link objects by pointer or
    // expect to get the same one again.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->partnerProfileLink(), "https://partner.example/ann");
    // The vanity link is not reached through the common interface, hence the cast. It is unchecked
    // and relies on the view wrapping a MyLinkInfo in a ReadOnlyMyLinkInfo.
    EXPECT_EQ(std::static_pointer_cast<ReadOnlyMyLinkInfo>(first)->vanityLink(), "ann");
    EXPECT_THROW(first->setPartnerProfileLink(Text("x")), Error);
    EXPECT_EQ(links->partnerProfileLink(), "https://partner.example/ann");
}

TEST_F(ReadOnlyMyProfileInfoTest, ProxiesAreNamedProfileInfoAndFollowTheSameProfile) {
    auto a = ReadOnlyMyProfilInfoProxy::create(profile);
    auto b = ReadOnlyMyProfilInfoProxy::create(profile);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getProxyName(), "profileInfo");
    EXPECT_EQ(b->getProxyName(), "profileInfo");
    int heardA = 0, heardB = 0;
    auto subA = a->addEventListener(Text("dimesBalanceChanged"), [&](Event&) { ++heardA; });
    auto subB = b->addEventListener(Text("dimesBalanceChanged"), [&](Event&) { ++heardB; });
    // The pending correction changes the visible balance, so it is announced as
    // dimesBalanceChanged. Each proxy listens to the profile for itself and reports it once, and
    // both then read 40 + 2 = 42.
    profile->setPendingDimesDelta(2);
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 1);
    EXPECT_EQ(a->dimes(), 42);
    // A view without a profile cannot be created, so its methods need not expect a missing one.
    EXPECT_THROW(ReadOnlyMyProfileInfo::create(nullptr), Error);
}

}  // namespace
}  // namespace kalvo
