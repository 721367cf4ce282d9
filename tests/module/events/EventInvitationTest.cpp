/*
 * Plays a user filling in the invitation page and checks what leaves it: profile searches, the
 * lists of members and outside people, and the invite event. The constructor mounts the page for
 * event 42 and forwards its search events to the search service; searches() prints the recorded
 * calls and answerSearch() answers them by position. Time is advanced by hand, so the wait before
 * a search needs no real delay. The switch for outside people is set through global functions, so
 * tests that depend on it turn it on themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/events/EventsFixture.h"
#include "module/events/events/InviteUsersEvent.h"
#include "module/events/events/RemoveUserFromInviteeListEvent.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/view/EventInvitationCanvas.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/List.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/RemoteService.h"
#include "support/ui/Named.h"
#include "uikit/model/ExternPersonData.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/controls/SearchComboBox.h"

namespace kalvo::eventstest {
namespace {

class EventInvitationTest : public EventViewsTest {
protected:
    EventInvitationTest() {
        page = ui.add(std::make_shared<EventInvitationCanvas>());
        page->setWidth(740);
        page->setHeight(360);
        auto e = std::make_shared<FormatedDetailedEventInfo>();
        e->setId(42);
        e->setOwnerProfileId(kOwnId);
        page->setSelectedEvent(e);
        ui.runFrames(1);
        // Listening starts with the page, so an empty list later means that nothing was sent since
        // the page was set up.
        invites = listen<InviteUsersEvent>(*page, InviteUsersEvent::INVITE_USERS_TO_EVENT);
        // The page's searches go out as the events mediator sends them.
        searching = page->addEventListener(Text(ProfileSearchEvent::SEARCH), [](platform::Event& e) {
            // The cast to a reference throws if an event of this type has another class, so a
            // wrong event cannot pass unnoticed.
            auto& search = dynamic_cast<ProfileSearchEvent&>(e);
            // Without a registered service the search is dropped and the page gets no answer.
            if (auto service = remoteService<SearchService>(SearchService::NAME))
                service->searchProfilesSortedByNick(search.answer(), search.request(), 0, search.count());
        });
    }
    // This body runs before any member or the base class is destroyed, so the page is disposed
    // while its stage still exists.
    ~EventInvitationTest() override { page->dispose(); }

    // Stands in for the keyboard. The list is closed and the selection cleared first, so an entry
    // chosen earlier does not stay selected beside the new text; keyTyped() then tells the page
    // about the key, as the test presses none.
    void type(const char* text) {
        testing::named<SearchComboBox>(*page, "kalvoUserName")->close();
        testing::named<SearchComboBox>(*page, "kalvoUserName")->setSelectedIndex(-1);
        testing::named<SearchComboBox>(*page, "kalvoUserName")->setText(Text(text));
        ui.validate();
        page->keyTyped();
    }
    // One line per recorded call: operation, nickname, lowest and highest age, picture filter,
    // sex, then the 0 and the count passed by the listener. "Bob" gives
    // "searchProfilesSortedByNick Bob 0 120 any UNKNOWN 0 10". Answered calls stay in the list, so
    // positions do not shift.
    std::vector<std::string> searches() const {
        std::vector<std::string> out;
        for (const auto& c : client.rpcCalls().calls) {
            auto request = c.args.at(0).as<ProfileSearchRequest>();
            out.push_back(c.operation + " " + request->nickname().str() + " " + std::to_string(request->minAge()) +
                          " " + std::to_string(request->maxAge()) + " " + (request->withPicOnly() ? "pic" : "any") +
                          " " + request->sex()->val().str() + " " + platform::toDisplayText(c.args.at(1)).str() + " " +
                          platform::toDisplayText(c.args.at(2)).str());
        }
        return out;
    }
    // n counts from 0 over all recorded calls, answered ones included. A position without a call
    // throws at at(n).
    void answerSearch(std::size_t n, const std::vector<std::shared_ptr<BaseProfileInfo>>& found) {
        auto result = std::make_shared<Page>();
        auto items = std::make_shared<ArrayCollection>();
        for (const auto& p : found) items->addItem(Value(std::static_pointer_cast<Object>(p)));
        result->setItems(items);
        client.rpcCalls().calls.at(n).responder->result(Value(std::static_pointer_cast<Object>(result)));
    }
    // No result and a result without entries both give an empty vector; a test that needs the
    // difference asks userSearchResult() itself.
    std::vector<uint32_t> resultIds() const {
        std::vector<uint32_t> out;
        if (page->userSearchResult())
            for (const auto& v : page->userSearchResult()->items())
                out.push_back(v.as<IBaseProfileInfo>()->profileId());
        return out;
    }
    // Skips the search: the result is replaced by this one member, so index 0 is sure to be the
    // one added.
    void choose(const std::shared_ptr<BaseProfileInfo>& member) {
        page->setUserSearchResult(
            std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(member))}));
        testing::named<SearchComboBox>(*page, "kalvoUserName")->setSelectedIndex(0);
        page->addMember();
    }
    // Both inputs are overwritten each time, so texts left by an earlier entry play no part.
    // Whether the person was taken shows in people().
    void addPerson(const char* name, const char* email) {
        page->externName()->setText(Text(name));
        testing::named<KalvoTextInputMX>(*page, "externEmail")->setText(Text(email));
        page->addExternPerson();
    }
    std::vector<std::string> people() const {
        std::vector<std::string> out;
        for (const auto& v : page->externUsersInviteArray()->items())
            out.push_back(v.as<ExternPersonData>()->getStringForService().str());
        return out;
    }

    std::shared_ptr<EventInvitationCanvas> page;
    std::shared_ptr<std::vector<std::shared_ptr<InviteUsersEvent>>> invites;
    // Members go in reverse order of declaration, so this subscription ends before the test's own
    // hold on the page does.
    Subscription searching;
};

TEST_F(EventInvitationTest, QuickKeysSendOneSearchHalfASecondAfterTheLast) {
    // Each key restarts the wait. The keys fall at 0, 300 and 600 ms and the loop ends at 900,
    // just 300 after "Bob", so nothing has been sent yet.
    for (const char* typed : {"B", "Bo", "Bob"}) {
        type(typed);
        ui.loop().advance(300);
    }
    EXPECT_TRUE(searches().empty());
    // Now 300 + 200 = 500 ms have passed since the last key, and the one search carries the final
    // text.
    ui.loop().advance(200);
    EXPECT_EQ(searches(), (std::vector<std::string>{"searchProfilesSortedByNick Bob 0 120 any UNKNOWN 0 10"}));
    answerSearch(0, {person(1002, "Bobba"), person(1005, "Bob")});
    EXPECT_EQ(resultIds(), (std::vector<uint32_t>{1002, 1005}));
    // An empty box searches too; a failed search keeps the results shown.
    type("");
    ui.loop().advance(500);
    ASSERT_EQ(searches().size(), 2u);
    // The operation name has 26 letters. The two blanks around the missing nickname make 28, so
    // the comparison covers exactly that gap.
    EXPECT_EQ(searches()[1].substr(0, 28), "searchProfilesSortedByNick  ");
    client.rpcCalls().calls.at(1).responder->fault(Value());
    EXPECT_EQ(resultIds(), (std::vector<uint32_t>{1002, 1005}));
}

TEST_F(EventInvitationTest, AProfileIdTypedPutsThatProfileFirstButNotWithALeadingZero) {
    type("01234");
    ui.loop().advance(500);
    // The frame gives the profile cache its chance to send, so the count of 0 below says
    // something.
    ui.runFrames(1);
    EXPECT_EQ(profileRequests(), 0u) << "a leading zero is a nickname only";
    // The first search is answered too, but it keeps position 0; the next one is number 1.
    answerSearch(0, {person(1002, "Bobba")});

    type("1234567");
    ui.loop().advance(500);
    ui.runFrames(1);
    ASSERT_EQ(profileRequests(), 1u);
    // The search answers before the profile does, and still 1234567 must end up ahead of 1003. The
    // order of the list may not depend on the order of arrival.
    answerSearch(1, {person(1003, "x1234567")});
    answerProfiles(0, {person(1234567, "Numbers")});
    EXPECT_EQ(resultIds(), (std::vector<uint32_t>{1234567, 1003}));
}

TEST_F(EventInvitationTest, MembersCountOnceByProfileIdAndPeopleOnceByTheirExactAddress) {
    features::enable(features::featureInviteExternalToEvent);
    // person() makes a new record at each call, so comparing pointers would count this member
    // twice; only the profile id shows that both are the same.
    choose(person(1002, "Bobba"));
    choose(person(1002, "Bobba"));  // the same member as a new record of a later search
    ASSERT_EQ(page->kalvoUsersInviteArray()->length(), 1u);
    EXPECT_EQ(testing::named<IconToggleButtonBar>(*page, "inviteesToggleButtonBar")->selectedIndex(), 0);
    // Index -1 is the state without a selection, although the last search result is still there.
    testing::named<SearchComboBox>(*page, "kalvoUserName")->setSelectedIndex(-1);
    page->addMember();
    EXPECT_EQ(page->kalvoUsersInviteArray()->length(), 1u) << "nothing chosen, nothing added";

    addPerson("Ann", "ann@example.org");
    EXPECT_EQ(testing::named<IconToggleButtonBar>(*page, "inviteesToggleButtonBar")->selectedIndex(), 1)
        << "the list turns to the outside people";
    EXPECT_EQ(testing::named<platform::List>(*page, "invitedList")->dataProvider(), page->externUsersInviteArray());
    // Same address under another name: refused. The next one differs only in a capital letter and
    // is kept, so addresses are compared exactly and names do not count.
    addPerson("Anna", "ann@example.org");
    addPerson("Ann", "Ann@example.org");
    addPerson("Ann", "ann2@example.org");
    // Refused: the placeholder as a name, no address, an address the validator refuses, and a bar
    // that would let the server read another address than the one typed.
    addPerson("Name", "name@example.org");
    addPerson("Ann", "Email");
    addPerson("Ann", "ann@");
    addPerson("Ann|x", "ann3@example.org");
    addPerson("Ann", "x|ann4@example.org");
    // Of the nine people tried above three remain, in the order they were added.
    EXPECT_EQ(people(),
              (std::vector<std::string>{"Ann|ann@example.org", "Ann|Ann@example.org", "Ann|ann2@example.org"}));
    EXPECT_EQ(page->externName()->text(), "Ann") << "the inputs keep their texts";

    features::disable(features::featureInviteExternalToEvent);
    // Name and address would both be accepted, so only the switched-off feature keeps the count at
    // 3.
    addPerson("Cy", "cy@example.org");
    EXPECT_EQ(people().size(), 3u);
    // The switch does not belong to the fixture, so an off state could reach tests that run later
    // in the same process.
    features::enable(features::featureInviteExternalToEvent);
}

TEST_F(EventInvitationTest, ARowRemovesItsEntryFromItsOwnListOnly) {
    features::enable(features::featureInviteExternalToEvent);
    choose(person(1002, "Bobba"));
    choose(person(1003, "Cetta"));
    addPerson("Ann", "ann@example.org");
    // The values are taken from the lists before anything is removed, so the events name the very
    // entries the page holds.
    const Value bobba = page->kalvoUsersInviteArray()->getItemAt(0);
    const Value ann = page->externUsersInviteArray()->getItemAt(0);
    // Dispatched on the page directly, in place of a click in a row. The kind, KALVO_USER or
    // EXTERN_USER, says which list the entry belongs to.
    page->dispatchEvent(std::make_shared<RemoveUserFromInviteeListEvent>(
        Text(RemoveUserFromInviteeListEvent::REMOVE_USER), RemoveUserFromInviteeListEvent::KALVO_USER, bobba, true,
        true));
    ASSERT_EQ(page->kalvoUsersInviteArray()->length(), 1u);
    EXPECT_EQ(page->kalvoUsersInviteArray()->getItemAt(0).as<IBaseProfileInfo>()->profileId(), 1003u);
    EXPECT_EQ(page->externUsersInviteArray()->length(), 1u);
    page->dispatchEvent(
        std::make_shared<RemoveUserFromInviteeListEvent>(Text(RemoveUserFromInviteeListEvent::REMOVE_USER),
                                                         RemoveUserFromInviteeListEvent::EXTERN_USER, ann, true, true));
    EXPECT_EQ(page->externUsersInviteArray()->length(), 0u);
    EXPECT_EQ(page->kalvoUsersInviteArray()->length(), 1u);
}

TEST_F(EventInvitationTest, InviteSendsTheWholeChoiceOnceAndNothingWithoutAChoiceOrAnEvent) {
    // The event set by the constructor has an id, so the missing choice is the one thing that
    // stops this call.
    page->invite();
    EXPECT_TRUE(invites->empty());
    EXPECT_FALSE(page->isInInvitingProgress()) << "nothing to send: not in progress";
    choose(person(1002, "Bobba"));
    // A new event without an id stops the invitation although a member is chosen.
    page->setSelectedEvent(std::make_shared<FormatedDetailedEventInfo>());
    page->invite();
    EXPECT_TRUE(invites->empty()) << "no event id yet";
    auto e = std::make_shared<FormatedDetailedEventInfo>();
    e->setId(42);
    page->setSelectedEvent(e);
    testing::named<CheckBox>(*page, "inviteAllFriendsCheckbox")->setSelected(true);
    // The member was chosen before the event was replaced twice, so this also shows that a change
    // of event keeps the choice.
    page->invite();
    ASSERT_EQ(invites->size(), 1u);
    EXPECT_EQ((*invites)[0]->eventId, 42);
    EXPECT_TRUE((*invites)[0]->inviteAllFriends);
    ASSERT_EQ((*invites)[0]->kalvoUsers.size(), 1u);
    EXPECT_TRUE(page->isInInvitingProgress());
    page->invite();
    EXPECT_EQ(invites->size(), 1u) << "one run at a time";
    auto leaving = listen(*page, EventInvitationCanvas::LEAVE_EVENT_INVITATION);
    // Leaving ends the run as well, so the page does not come back still marked as inviting.
    page->cancel();
    EXPECT_EQ(leaving->size(), 1u);
    EXPECT_FALSE(page->isInInvitingProgress());
}

TEST_F(EventInvitationTest, LeavingEmptiesThePage) {
    features::enable(features::featureInviteExternalToEvent);
    choose(person(1002, "Bobba"));
    addPerson("Ann", "ann@example.org");
    testing::named<CheckBox>(*page, "inviteAllFriendsCheckbox")->setSelected(true);
    testing::named<SearchComboBox>(*page, "kalvoUserName")->setText(Text("Bob"));
    // Both lists, the inputs, the search result, the toggle bar and the checkbox were changed or
    // could have been, so each is checked on its own.
    page->resetInput();
    EXPECT_EQ(page->kalvoUsersInviteArray()->length(), 0u);
    EXPECT_EQ(page->externUsersInviteArray()->length(), 0u);
    EXPECT_EQ(page->externName()->text(), "Name");
    // The inputs return to their placeholder texts, not to empty ones.
    EXPECT_EQ(testing::named<KalvoTextInputMX>(*page, "externEmail")->text(), "Email");
    EXPECT_EQ(testing::named<SearchComboBox>(*page, "kalvoUserName")->text(), "");
    EXPECT_EQ(testing::named<SearchComboBox>(*page, "kalvoUserName")->selectedIndex(), -1);
    EXPECT_EQ(page->userSearchResult(), nullptr);
    EXPECT_EQ(testing::named<IconToggleButtonBar>(*page, "inviteesToggleButtonBar")->selectedIndex(), 0);
    EXPECT_EQ(testing::named<platform::List>(*page, "invitedList")->dataProvider(), page->kalvoUsersInviteArray());
    EXPECT_FALSE(testing::named<CheckBox>(*page, "inviteAllFriendsCheckbox")->selected());
    // The placeholders give way to typing and come back on an empty input.
    page->externNameFocusIn();
    EXPECT_EQ(page->externName()->text(), "");
    page->externNameFocusOut();
    EXPECT_EQ(page->externName()->text(), "Name");
    // The placeholder is shown as text in the input, so the check has to tell it from a typed
    // name.
    EXPECT_FALSE(page->isExternUserNameValid());
}

}  // namespace
}  // namespace kalvo::eventstest
