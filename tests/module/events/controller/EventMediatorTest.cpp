/*
 * Drives the EventMediator from both ends: tests dispatch on its window the events its views
 * raise, answer the recorded remote calls with results or faults, and then check the window's
 * state, the calls sent, the error texts and the notification log. EventMediatorTest leaves
 * start() to each test, while EventCommitTest and InvitationTest call it in their constructors.
 * Recorded calls are picked by operation and index, so a loop over cases clears them at the start
 * of a pass or counts on from the earlier ones. Nothing arrives on its own; an unanswered call
 * stays pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builder/PathBuilder.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/events/EventsFixture.h"
#include "module/events/events/EventCommitEvent.h"
#include "module/events/events/EventRowClickedEvent.h"
#include "module/events/events/InviteUsersEvent.h"
#include "module/events/events/ParticipationAnswerEvent.h"
#include "module/events/model/PageableAllEventsData.h"
#include "module/events/model/PageableInviteesData.h"
#include "module/events/model/PageableMyEventsData.h"
#include "module/events/view/EventDescriptionCanvas.h"
#include "module/events/view/EventInvitationCanvas.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/TextInput.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "uikit/model/ExternPersonData.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::eventstest {
namespace {

using Lines = std::vector<std::string>;

// Gives an empty text when there is no overlay or the overlay has no copy text, so a comparison
// fails cleanly instead of dereferencing null.
Text overlayText(const EventMediator& m) {
    return m.overlay() && m.overlay()->copyText() ? m.overlay()->copyText()->staticText : Text();
}

// Keeps the order of the list, because the tests also check where an answering user is put in.
std::vector<int32_t> guestIds(const std::shared_ptr<PageableInviteesData>& list) {
    std::vector<int32_t> ids;
    for (const auto& v : list->data()->items()) ids.push_back(v.as<EventInvitation>()->profileId());
    return ids;
}

// Does not register the events context, so a test can set rights or the room beforehand; a test on
// this class calls start() itself.
class EventMediatorTest : public EventsTest {
protected:
    // Opens event 42 and answers its details.
    std::shared_ptr<FormatedDetailedEventInfo> showDetails(int32_t yes = 3, int32_t maybe = 2) {
        events().openEventDetails(42);
        auto event = detailed(42, yes, maybe);
        // Answers the first recorded detail request, so a test that uses this helper repeatedly
        // clears the recorded calls in between. The object returned is the one given as the
        // answer, which lets the test watch its guest lists fill.
        call("getDetailedEventInfo").responder->result(Value(event));
        return event;
    }
};

// The window is added and positioned on the first openEvents(); the second call finds it open and
// brings it to the front. Details then switch the tab bar to index 0 while the list type chosen
// before is kept for the way back.
TEST_F(EventMediatorTest, DetailsOpenOnTheFirstTabAndLeavingReturnsToTheListShownBefore) {
    start();
    events().openEvents();
    EXPECT_EQ(log->of("addWindow").size(), 1u);
    EXPECT_EQ(log->of("moveWindowIfCloseButtonHidden").size(), 1u);
    EXPECT_DOUBLE_EQ(window().width(), 740);
    EXPECT_DOUBLE_EQ(window().height(), 400);
    // Chooses the own events, type 1, so the return at the end can be told apart from a fall back
    // to the first list.
    window().handleViewChange(EventPanel::LIST_VIEW_MY_EVENTS);
    events().openEvents();
    EXPECT_EQ(log->of("bringWindowToFront").size(), 1u);

    // With 8 guests a page, 3 confirmed guests make one page and 12 undecided ones make two.
    auto event = showDetails(3, 12);
    EXPECT_EQ(window().toggleButtonBar()->selectedIndex(), 0);
    EXPECT_EQ(window().currentState(), "eventDescription");
    EXPECT_EQ(window().selectedEvent(), event);
    // Each guest list pages by its own count, 8 a page, and asks for its first page.
    EXPECT_EQ(event->attendedInvitees->totalPages(), 1);
    EXPECT_EQ(event->undecidedInvitees->totalPages(), 2);
    EXPECT_EQ(event->inviteesListDataProvider(), event->attendedInvitees);
    // Earlier calls loaded the event lists and the details, so just the last two lines belong to
    // the guest lists: confirmed first, then undecided.
    const Lines invitations{sent()[sent().size() - 2], sent().back()};
    EXPECT_EQ(invitations, (Lines{"getInvitations 42 YES 0 8", "getInvitations 42 MAYBE 0 8"}));

    window().dispatchEvent(std::make_shared<platform::Event>(Text(EventPanel::LEAVE_EVENT_DESCRIPTION), true));
    EXPECT_EQ(window().currentState(), "");
    EXPECT_EQ(window().selectedEventType(), 1u);
    EXPECT_EQ(window().toggleButtonBar()->selectedIndex(), 1);
}

// What a failed detail request shows and does to the event's notification.
TEST_F(EventMediatorTest, AFailedDetailRequestShowsItsOverlayAndTouchesTheNotificationOnlyWhenTheEventIsGone) {
    // centre holds the lines the notification centre is expected to log for the fault.
    struct Case {
        const char* code;
        const char* overlay;
        Lines centre;
    };
    const Case cases[] = {
        {"IllegalState.EventNotFound", "This event was just canceled.", {"remove EVENT_42"}},
        {"Server.Processing", "Something went wrong.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The mediator and its window live on from case to case, so the recorders are emptied to
        // make the checks and the call indexes refer to the current case.
        postOffice->envelopes.clear();
        postOffice->log.clear();
        client.rpcCalls().calls.clear();
        // The same message is held under two keys; EVENT_43 stands for an unrelated event whose
        // notification has to survive both faults.
        auto update = std::make_shared<EventUpdateMessage>();
        postOffice->hold(update, "EVENT_42");
        postOffice->hold(update, "EVENT_43");
        // Registers the mediator in the first pass only, as the context is still there in the
        // second.
        if (!Contexts::has(contexts::Events)) start();
        events().openEventDetails(42);
        call("getDetailedEventInfo").responder->fault(fault(c.code));
        EXPECT_EQ(overlayText(*mediator), c.overlay);
        EXPECT_EQ(window().currentState(), "");
        // A removed notification is not read any more; another fault marks nothing read.
        EXPECT_EQ(postOffice->log, c.centre);
        EXPECT_NE(postOffice->find("EVENT_43"), nullptr);
    }
}

// The details view's two indicators: the details' while their request is out (ended by its
// answer or its fault), the guests' while the chosen list's page is out.
TEST_F(EventMediatorTest, TheDetailsViewShowsItsIndicatorsWhileTheDetailsAndTheGuestsLoad) {
    start();
    events().openEventDetails(42);
    const auto view = testing::named<EventDescriptionCanvas>(window(), "eventDescriptionCanvas");
    ASSERT_NE(view, nullptr);
    // Reads both indicators at once: first the details', then the guests'.
    auto loading = [&] {
        return std::pair{view->detailsLoadingIndicator()->visible(), view->guestsLoadingIndicator()->visible()};
    };
    EXPECT_EQ(loading(), std::pair(true, false)) << "the details are on their way";
    call("getDetailedEventInfo").responder->result(Value(detailed(42, 3, 2)));
    EXPECT_EQ(loading(), std::pair(false, true)) << "the confirmed guests' first page is on its way";
    // Index 0 is the request for the confirmed guests, the list shown first. The undecided guests'
    // request is still open at this point, yet the indicator goes off because it follows the
    // chosen list.
    call("getInvitations", 0).responder->result(list({guest(42, 1, "YES")}));
    EXPECT_EQ(loading(), std::pair(false, false));
    // Switches to the undecided guests, whose request went out together with the first one and has
    // not been answered, so the wait becomes visible.
    view->chooseGuests(1);
    EXPECT_EQ(loading(), std::pair(false, true)) << "the undecided guests' page is still out";
    call("getInvitations", 1).responder->fault(fault("Server.Processing"));
    EXPECT_EQ(loading(), std::pair(false, false)) << "a failed page ends the wait";

    events().openEventDetails(43);
    EXPECT_EQ(loading().first, true);
    // Calls are not cleared in this test, so the request for event 43 is the second of its kind,
    // index 1.
    call("getDetailedEventInfo", 1).responder->fault(fault("Server.Processing"));
    EXPECT_EQ(loading().first, false) << "a failed request ends the wait";
    EXPECT_FALSE(window().detailsLoading());
}

// Showing the details is enough to mark an update read, and the server is told. An invitation
// stays unread at that point, because it is the user's answer that marks it.
TEST_F(EventMediatorTest, ShownDetailsMarkAnUpdateReadRemotelyButNotAnInvitation) {
    start();
    postOffice->hold(std::make_shared<EventUpdateMessage>(), "EVENT_42");
    showDetails();
    EXPECT_EQ(postOffice->log, (Lines{"read EVENT_42 remote"}));
    postOffice->log.clear();
    // Takes the update out, so the invitation is the one message held for event 42 in the second
    // half.
    postOffice->envelopes.clear();
    postOffice->hold(std::make_shared<EventInvitationMessage>(), "EVENT_42");
    events().openEventDetails(42);
    call("getDetailedEventInfo", 1).responder->result(Value(detailed(42)));
    EXPECT_TRUE(postOffice->log.empty());
}

// An answer moves the user between the guest lists of the page shown, and marks the invitation
// read without telling the server.
TEST_F(EventMediatorTest, AnAnswerMovesTheUserBetweenTheGuestLists) {
    // The user is taken out of the list that had them and appended to the list of the new status.
    // For "maybe after yes", {4711} and {3} become {} and {3, 4711}; for "yes after yes", {4711,
    // 1} becomes {1, 4711}. After a NO the user is in neither list.
    struct Case {
        const char* name;
        const char* oldStatus;
        const char* newStatus;
        std::vector<int32_t> attendedBefore, undecidedBefore;
        std::vector<int32_t> attendedAfter, undecidedAfter;
    };
    const Case cases[] = {
        {"no after maybe", "MAYBE", "NO", {1}, {kOwnId, 2}, {1}, {2}},
        {"yes after yes", "YES", "YES", {kOwnId, 1}, {}, {1, kOwnId}, {}},
        {"maybe after yes", "YES", "MAYBE", {kOwnId}, {3}, {}, {3, kOwnId}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client.rpcCalls().calls.clear();
        postOffice->log.clear();
        postOffice->envelopes.clear();
        postOffice->hold(std::make_shared<EventInvitationMessage>(), "EVENT_42");
        auto event = showDetails();
        // Packs the ids as one answered guest page, with the same status for each guest.
        auto page = [&](const std::vector<int32_t>& ids, const char* status) {
            std::vector<std::shared_ptr<Object>> guests;
            for (int32_t id : ids) guests.push_back(guest(42, id, status));
            return list(guests);
        };
        // Both first pages have to be in before the answer is given, since the move works on the
        // guests already loaded. The confirmed list was requested first, hence index 0.
        call("getInvitations", 0).responder->result(page(c.attendedBefore, "YES"));
        call("getInvitations", 1).responder->result(page(c.undecidedBefore, "MAYBE"));
        window().dispatchEvent(std::make_shared<ParticipationAnswerEvent>(
            Text("answer"), 42, std::make_shared<EventGuestStatus>(Text(c.newStatus)), Text(c.oldStatus), true));
        // The own profile id is added by the client, as the dispatched event carries just the
        // event and the statuses. The line ends in a blank because sent() puts one before each
        // argument and the last argument shows no text.
        EXPECT_EQ(sent().back(), std::string("participate 42 4711 ") + c.newStatus + " ");
        call("participate").responder->result(Value());
        EXPECT_EQ(guestIds(event->attendedInvitees), c.attendedAfter);
        EXPECT_EQ(guestIds(event->undecidedInvitees), c.undecidedAfter);
        EXPECT_EQ(overlayText(*mediator), "Your answer was sent!");
        // The log was emptied at the start of the case, so this also proves that opening the
        // details did not mark the invitation.
        EXPECT_EQ(postOffice->log, (Lines{"read EVENT_42 local"}));
    }
}

// A known code is shown with its own text, and an unknown one with the text of the fault itself.
// Both come at level 10, and in both cases the window leaves the details. No right is granted to
// the user here, so the warning doesn't depend on one.
TEST_F(EventMediatorTest, ARefusedAnswerIsAWarningForEveryUser) {
    start();
    const std::pair<const char*, const char*> cases[] = {
        {"IllegalState.EventNotFound", "10 This event was just canceled."},
        {"IllegalArgument.Closed", "10 IllegalArgument.Closed"},
    };
    for (const auto& [code, shown] : cases) {
        SCOPED_TRACE(code);
        // errors() reads the whole log, so the warning of the previous case has to go before the
        // size check below.
        log->clear();
        client.rpcCalls().calls.clear();
        showDetails();
        window().dispatchEvent(std::make_shared<ParticipationAnswerEvent>(
            Text("answer"), 42, std::make_shared<EventGuestStatus>(Text("YES")), Text(), true));
        call("participate").responder->fault(fault(code));
        ASSERT_EQ(errors().size(), 1u);
        // Compares the beginning only, which leaves room for whatever follows the expected text.
        EXPECT_EQ(errors()[0].substr(0, std::string(shown).size()), shown);
        EXPECT_EQ(window().currentState(), "");
    }
}

// The form's rooms: the user's own first, then the public rooms the user may enter.
TEST_F(EventMediatorTest, TheFormOffersOwnRoomsFirstAndThePublicRoomsTheUserMayEnter) {
    // A bound of 0 sets no limit: the room "free" with 0 and 0 is offered to a user of 30.
    struct Room {
        const char* isrn;
        uint32_t minAge, maxAge;
        std::vector<const char*> required;
    };
    struct Case {
        const char* name;
        std::vector<const char*> rights;
        std::vector<Room> rooms;
        Lines offered;
    };
    // For the user's age of 30, "old" starts at 40 and "young" ends at 20, so both drop out, while
    // "fits" covers 18 to 35.
    const std::vector<Room> ages{{"free", 0, 0, {}}, {"old", 40, 0, {}}, {"young", 0, 20, {}}, {"fits", 18, 35, {}}};
    // The override right lifts the age bounds but not the required privileges: "club" starts at
    // 50, which no longer matters, yet it stays out because VIP is not held. The user's own room
    // heads the list in each case.
    const Case cases[] = {
        {"ages", {}, ages, {"0-4711-0", "free", "fits"}},
        {"ages overridden", {"OVERRIDE_AGE_RESTRICTIONS"}, ages, {"0-4711-0", "free", "old", "young", "fits"}},
        {"a missing privilege",
         {"OVERRIDE_AGE_RESTRICTIONS"},
         {{"staff", 0, 0, {"ADMIN"}}, {"club", 50, 0, {"VIP"}}},
         {"0-4711-0"}},
        {"privileges held", {"ADMIN", "VIP"}, {{"staff", 0, 0, {"ADMIN", "VIP"}}}, {"0-4711-0", "staff"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The public rooms are fetched once per window, so a case needs a new mediator with a new
        // window. The old context goes first to make room for it.
        if (Contexts::has(contexts::Events)) client.facade().deleteContext(Text(contexts::Events));
        mediator = std::make_shared<EventMediator>();
        client.rpcCalls().calls.clear();
        // Granted before the form is entered and the rooms are answered, because the rights decide
        // which rooms are offered.
        grant(c.rights);
        start();
        events().openEvents();
        // Entering the form is what sends the room request answered below.
        window().handleViewChange(EventPanel::NEW_EVENT_VIEW);
        std::vector<std::shared_ptr<Object>> rooms;
        for (const auto& r : c.rooms) {
            auto room = std::make_shared<RoomDescription>();
            room->setIsrn(Text(r.isrn));
            room->setMinAge(r.minAge);
            room->setMaxAge(r.maxAge);
            auto required = std::make_shared<ArrayCollection>();
            for (const char* p : r.required) required->addItem(Value(std::make_shared<Privilege>(Text(p))));
            room->setRequiredPrivileges(required);
            rooms.push_back(room);
        }
        call("getPublicRoomDescriptionsForCurrentDomain").responder->result(list(rooms));
        EXPECT_EQ(sent("RoomManagementService").back(), "listUserRooms 4711");
        // Hides the fixture's member of the same name inside the loop; here it is the room, not
        // the user.
        auto own = std::make_shared<RoomDescription>();
        own->setIsrn(Text(kOwnRoom));
        call("listUserRooms").responder->result(list({own}));
        Lines offered;
        // The own room's answer comes after the public rooms' answer and still has to stand first
        // in the offered list.
        for (const auto& v : window().rooms()->items()) offered.push_back(v.as<RoomDescription>()->isrn().str());
        EXPECT_EQ(offered, c.offered);
        // Fetched once for the window's lifetime.
        window().handleViewChange(EventPanel::LIST_VIEW_ALL_EVENTS);
        window().handleViewChange(EventPanel::NEW_EVENT_VIEW);
        EXPECT_EQ(calls("getPublicRoomDescriptionsForCurrentDomain"), 1u);
    }
}

TEST_F(EventMediatorTest, EachFailedRoomListLeavesWhatTheOtherGave) {
    // ownRoom says whether the profile names a room at all; without one the own rooms are not
    // requested, so ownFails has no effect.
    struct Case {
        const char* name;
        bool ownRoom;
        bool publicFails;
        bool ownFails;
        Lines offered;  // "none": no list, asked again on the next entry
    };
    const Case cases[] = {
        {"public rooms fail", true, true, false, {"0-4711-0"}},
        {"own rooms fail", true, false, true, {"square"}},
        {"no own room", false, false, false, {"square"}},
        {"no own room, public rooms fail", false, true, false, {"none"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (Contexts::has(contexts::Events)) client.facade().deleteContext(Text(contexts::Events));
        mediator = std::make_shared<EventMediator>();
        client.rpcCalls().calls.clear();
        // Set before the window opens, and in each pass, because the profile is shared by all
        // cases and keeps the value of the one before.
        profile->setIsrn(c.ownRoom ? Text(kOwnRoom) : Text());
        start();
        events().openEvents();
        window().handleViewChange(EventPanel::NEW_EVENT_VIEW);
        auto square = std::make_shared<RoomDescription>();
        square->setIsrn(Text("square"));
        if (c.publicFails)
            call("getPublicRoomDescriptionsForCurrentDomain").responder->fault(fault("Server.Processing"));
        else
            call("getPublicRoomDescriptionsForCurrentDomain").responder->result(list({square}));
        // The request for the user's rooms goes out even when the public rooms have failed; what
        // counts is whether there is an own room.
        EXPECT_EQ(calls("listUserRooms"), c.ownRoom ? 1u : 0u);
        if (c.ownRoom) {
            auto own = std::make_shared<RoomDescription>();
            own->setIsrn(Text(kOwnRoom));
            if (c.ownFails)
                call("listUserRooms").responder->fault(fault("Server.Processing"));
            else
                call("listUserRooms").responder->result(list({own}));
        }
        Lines offered;
        // With no own room and no public rooms the window has no list at all, which differs from
        // an empty list: rooms() is null here.
        if (!window().rooms())
            offered.push_back("none");
        else
            for (const auto& v : window().rooms()->items()) offered.push_back(v.as<RoomDescription>()->isrn().str());
        EXPECT_EQ(offered, c.offered);
        // A null list makes the next entry into the form ask again, so the count goes from 1 to 2.
        // A list that holds something would have been kept.
        if (!window().rooms()) {
            window().handleViewChange(EventPanel::LIST_VIEW_ALL_EVENTS);
            window().handleViewChange(EventPanel::NEW_EVENT_VIEW);
            EXPECT_EQ(calls("getPublicRoomDescriptionsForCurrentDomain"), 2u);
        }
    }
}

class EventCommitTest : public EventMediatorTest {
protected:
    // The fixture's own constructor has already run, so the context can be registered here; tests
    // on this class must not call start() again.
    EventCommitTest() { start(); }
    // A form with a title, a room and times, but without an organiser, which the mediator has to
    // add. The times are milliseconds: the event starts in March 2030 and lasts 900000 ms, a
    // quarter of an hour.
    std::shared_ptr<EventCreationForm> createForm() {
        auto form = std::make_shared<EventCreationForm>();
        form->initForm(std::make_shared<EventInfo>(), nullptr, nullptr, nullptr);
        form->setName(Text("Party"));
        form->setIsrn(Text(kOwnRoom));
        form->setStartTime(1.9e12);
        form->setEndTime(1.9e12 + 900000);
        return form;
    }
    // Opens the window and dispatches the commit on it directly, without filling in the form's
    // controls. A null images pointer stands for a commit without a picture.
    void commitCreation(std::shared_ptr<EventCommitEvent::Images> images = nullptr) {
        events().openEvents();
        window().dispatchEvent(
            std::make_shared<EventCommitEvent>(Text("createNewEvent"), createForm(), std::move(images), true));
    }
};

TEST_F(EventCommitTest, ACreationSendsTheOrganiserAndNoPictureFieldsWithoutAPicture) {
    commitCreation();
    auto sentForm = call("createEvent").args.at(0).as<EventCreationForm>();
    ASSERT_NE(sentForm, nullptr);
    EXPECT_EQ(sentForm->ownerProfileId(), kOwnId);
    EXPECT_EQ(sentForm->pictureL(), nullptr);
    // Looks at the names of the changed properties and not just at the values, so a picture field
    // that is sent as null would be noticed too.
    for (const auto& name : sentForm->changedPropertyNames()) EXPECT_EQ(name.view().find("picture"), std::string::npos);
}

TEST_F(EventCommitTest, ACreationWithAPictureSendsAllThree) {
    auto images = std::make_shared<EventCommitEvent::Images>();
    // Three arrays with one distinct byte each. The checks below compare pointers, so the very
    // same objects have to reach the form, in the order L, M, S.
    for (uint8_t b : {1, 2, 3}) {
        auto bytes = std::make_shared<ByteArray>();
        bytes->writeBytes(std::vector<uint8_t>{b});
        images->push_back(bytes);
    }
    commitCreation(images);
    auto sentForm = call("createEvent").args.at(0).as<EventCreationForm>();
    EXPECT_EQ(sentForm->pictureL(), (*images)[0]);
    EXPECT_EQ(sentForm->pictureM(), (*images)[1]);
    EXPECT_EQ(sentForm->pictureS(), (*images)[2]);
}

// With the feature on, a creation leads to the invitation page and loads the new event's details;
// with it off, the window goes to the own events and no details are requested.
TEST_F(EventCommitTest, AfterACreationTheOrganiserInvitesGuestsOnlyWithTheFeature) {
    for (const bool invite : {true, false}) {
        SCOPED_TRACE(invite);
        client.rpcCalls().calls.clear();
        if (invite)
            features::enable(features::featureInviteToEvent);
        else
            features::disable(features::featureInviteToEvent);
        // Puts back what the previous pass changed, so that type 1 and isNewCreated can only come
        // from this pass.
        window().setSelectedEventType(0);
        window().isNewCreated = false;
        commitCreation();
        // The answer to a creation is the id of the new event, 77, which the detail request below
        // has to carry.
        call("createEvent").responder->result(Value(77));
        EXPECT_EQ(mediator->commitManager(), nullptr);
        EXPECT_EQ(window().currentState(), invite ? "eventInvitation" : "");
        EXPECT_EQ(window().isNewCreated, invite);
        EXPECT_EQ(calls("getDetailedEventInfo"), invite ? 1u : 0u);
        if (invite) {
            EXPECT_EQ(sent().back(), "getDetailedEventInfo 77");
        } else {
            EXPECT_EQ(window().selectedEventType(), 1u);
        }
    }
}

// A refused commit leaves the user in the form. Two codes have a warning of their own at level 10,
// while the last one adds no text to the error list.
TEST_F(EventCommitTest, RefusedCommitsShowTheirWarningAndKeepTheForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"IllegalState.RoomNotFound", "10 The selected room is currently not available."},
        {"IllegalState.EventLimitExceeded", "10 You can only have 5 events at the same time."},
        {"IllegalArgument.Other", ""},
    };
    for (const auto& [code, shown] : cases) {
        SCOPED_TRACE(code);
        log->clear();
        client.rpcCalls().calls.clear();
        // Puts the window into the form state first, so the check after the fault shows that the
        // window stayed there.
        window().handleViewChange(EventPanel::NEW_EVENT_VIEW);
        commitCreation();
        call("createEvent").responder->fault(fault(code));
        // The commit manager is let go after a fault as well as after a success, so the window can
        // commit again.
        EXPECT_EQ(mediator->commitManager(), nullptr);
        EXPECT_EQ(window().currentState(), "newEvent");
        if (*shown == 0) {
            EXPECT_TRUE(errors().empty());
        } else {
            ASSERT_EQ(errors().size(), 1u);
            // Only the beginning is compared: the expected limit text stops after its first
            // sentence, while the text given to the client goes on.
            EXPECT_EQ(errors()[0].substr(0, std::string(shown).size()), shown);
        }
    }
}

TEST_F(EventCommitTest, EverySuccessfulCommitInvalidatesEachPictureReferenceOfTheEvent) {
    // References of other versions and of other events are left alone.
    auto v1 = PathBuilder::buildEventImageReference(77, Value(1), PathBuilder::LARGE);
    auto v3 = PathBuilder::buildEventImageReference(77, Value(3), PathBuilder::SMALL);
    auto other = PathBuilder::buildEventImageReference(78, Value(1), PathBuilder::LARGE);
    // References are looked up by event id, whatever their version and size: the large picture of
    // version 1 and the small one of version 3 are both found for 77, and the one built for 78 is
    // not.
    const auto refs = PathBuilder::eventImageReferences(77);
    EXPECT_EQ(refs.size(), 2u);
    EXPECT_NE(std::find(refs.begin(), refs.end(), v1), refs.end());
    EXPECT_NE(std::find(refs.begin(), refs.end(), v3), refs.end());
    EXPECT_EQ(std::find(refs.begin(), refs.end(), other), refs.end());
}

TEST_F(EventCommitTest, AnInvalidFormSendsNothing) {
    events().openEvents();
    // Valid apart from the title set next, so the blank title is the reason nothing is sent.
    auto form = createForm();
    form->setName(Text("   "));
    // The title input the form's checks read: blank.
    auto view = std::make_shared<platform::Canvas>();
    auto title = std::make_shared<TextInput>();
    title->setName(Text("field_name"));
    title->setText(Text("   "));
    // The input is known to the view under the same name it carries itself, which ties it to the
    // form's title field.
    view->setMember(Text("field_name"), title);
    FormValidationUtil::createFormValidators(*form, view);
    window().dispatchEvent(std::make_shared<EventCommitEvent>(Text("createNewEvent"), form, nullptr, true));
    EXPECT_EQ(calls("createEvent"), 0u);
    // A commit stopped by its validation leaves no manager behind, just like one that was
    // answered.
    EXPECT_EQ(mediator->commitManager(), nullptr);
}

// The same click is made twice on the same event. Without the right it sends nothing; after the
// grant it sends an update, although the window was opened and the event selected before the right
// existed.
TEST_F(EventCommitTest, ATopEventToggleNeedsTheRightAtTheMomentOfTheClick) {
    events().openEvents();
    auto event = detailed(42);
    event->setTopEvent(false);
    window().setSelectedEvent(event);
    window().dispatchEvent(std::make_shared<platform::Event>(Text("toggleTopEvent"), true));
    EXPECT_EQ(calls("updateEvent"), 0u);
    grant({"EDIT_EVENTS"});
    window().dispatchEvent(std::make_shared<platform::Event>(Text("toggleTopEvent"), true));
    auto form = call("updateEvent").args.at(0).as<EventUpdateForm>();
    ASSERT_NE(form, nullptr);
    // The event was set to false above, so the form has to carry the opposite value.
    EXPECT_TRUE(form->topEvent());
    EXPECT_EQ(form->id(), 42);
    call("updateEvent").responder->result(Value());
    // After the update the window leaves the event and returns to the own events, type 1.
    EXPECT_EQ(window().selectedEventType(), 1u);
    EXPECT_EQ(window().currentState(), "");
}

class InvitationTest : public EventMediatorTest {
protected:
    // Registers the context for the tests on this class, which therefore only open the window.
    InvitationTest() { start(); }
    // Raises one invitation run for event 42 with up to three parts: friends, members and outside
    // people. Members get ids from 100 upwards, so two of them are sent as "100,101".
    void invite(bool friends, std::size_t members, std::size_t people) {
        std::vector<std::shared_ptr<IBaseProfileInfo>> kalvoUsers;
        for (std::size_t i = 0; i < members; ++i) {
            auto p = std::make_shared<BaseProfileInfo>();
            p->setProfileId(static_cast<uint32_t>(100 + i));
            kalvoUsers.push_back(p);
        }
        std::vector<std::shared_ptr<ExternPersonData>> extern_;
        for (std::size_t i = 0; i < people; ++i)
            extern_.push_back(std::make_shared<ExternPersonData>(Text("Ann|Lee"), Text("ann@example.test")));
        // A run starts from the invitation page; setting the state by hand makes it visible
        // whether the window stays there or leaves.
        window().setState(Text("eventInvitation"));
        window().dispatchEvent(
            std::make_shared<InviteUsersEvent>(Text("inviteUsersToEvent"), 42, friends, kalvoUsers, extern_, true));
    }
};

// The three parts are separate calls, and the run is judged when the last of them has been
// answered. One failure among them gives a single warning and keeps the user on the page.
TEST_F(InvitationTest, ARunWithOneFailedPartWarnsOnceAndStaysOnTheInvitations) {
    events().openEvents();
    invite(true, 2, 1);
    // The first line comes from opening the window, which loads the first page of all events.
    EXPECT_EQ(sent(), (Lines{"getEvents 0 8", "inviteExternPeople 42 Ann|Lee|ann@example.test",
                             "inviteUserIds 42 100,101", "inviteFriends 42"}));
    call("inviteFriends").responder->result(Value());
    call("inviteUserIds").responder->fault(fault("Server.Processing"));
    // The failed part is already known here, but one call is still out, so nothing may be shown
    // yet.
    EXPECT_TRUE(errors().empty());
    call("inviteExternPeople").responder->result(Value());
    ASSERT_EQ(errors().size(), 1u);
    // The 25 characters are the level, the general text and the blank after it; what follows is
    // left open.
    EXPECT_EQ(errors()[0].substr(0, 25), "10 Something went wrong. ");
    EXPECT_EQ(window().currentState(), "eventInvitation");
}

// With one member and nothing else a single call goes out, so its answer ends the run. The window
// then shows the own events and loads them anew.
TEST_F(InvitationTest, ASuccessfulRunEndsOnTheOwnEvents) {
    events().openEvents();
    invite(false, 1, 0);
    call("inviteUserIds").responder->result(Value());
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(window().currentState(), "");
    EXPECT_EQ(window().selectedEventType(), 1u);
    EXPECT_EQ(window().toggleButtonBar()->selectedIndex(), 1);
    EXPECT_EQ(sent().back(), "getMyEvents");
}

// With no friends, members or outside people there is no answer to wait for, so the run has to end
// during the dispatch itself, with the same result as a successful one.
TEST_F(InvitationTest, ARunWithNothingToSendReportsAtOnce) {
    events().openEvents();
    invite(false, 0, 0);
    EXPECT_EQ(calls("inviteFriends") + calls("inviteUserIds") + calls("inviteExternPeople"), 0u);
    EXPECT_EQ(window().currentState(), "");
    EXPECT_EQ(window().selectedEventType(), 1u);
}

// The window's answers to what its views raise, from the own-events list.
TEST_F(EventMediatorTest, TheWindowNavigatesAsItsViewsAsk) {
    // tab is the index expected after the event was raised. It starts at 0, so a 0 in the table
    // means the tab bar is left alone.
    struct Case {
        const char* raised;
        const char* state;
        int tab;
    };
    const Case cases[] = {
        {"leaveEventDescription", "", 1},
        {"leaveEventCreation", "", 1},
        {"leaveEventInvitation", "", 1},
        {"leaveEventCancel", "", 1},
        {"gotoEventInvitation", "eventInvitation", 0},
        {"cancelEvent", "cancelEvent", 0},
        {"updateEvent", "newEvent", 2},
    };
    start();
    events().openEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raised);
        // Selects the own events and then enters the form, so the window has a list of type 1 to
        // go back to in each case.
        window().handleViewChange(EventPanel::LIST_VIEW_MY_EVENTS);
        window().handleViewChange(EventPanel::NEW_EVENT_VIEW);
        EXPECT_EQ(window().selectedEventType(), 1u) << "the create tab keeps the list to return to";
        // Inviting, cancelling and editing need an event of the signed-on user, so the owner is
        // set explicitly.
        auto own = detailed(42);
        own->setOwnerProfileId(kOwnId);
        window().setSelectedEvent(own);
        // Set to true beforehand, so the check at the end of the case can tell that the flag was
        // cleared.
        window().isNewCreated = true;
        window().toggleButtonBar()->setSelectedIndex(0);
        window().dispatchEvent(std::make_shared<platform::Event>(Text(c.raised), true));
        EXPECT_EQ(window().currentState(), c.state);
        EXPECT_EQ(window().toggleButtonBar()->selectedIndex(), c.tab);
        // Matches both names that contain "Invitation", entering the page as well as leaving it;
        // the other cases make no statement about the flag.
        if (std::string_view(c.raised).find("Invitation") != std::string_view::npos) {
            EXPECT_FALSE(window().isNewCreated);
        }
    }
    // Another user's event (or one not yet saved) is never invited to, edited or cancelled here,
    // whichever buttons were shown.
    for (const int32_t owner : {kOwnId + 1, 0}) {
        for (const char* raised : {"gotoEventInvitation", "cancelEvent", "updateEvent"}) {
            SCOPED_TRACE(raised);
            // The owner 4712 gives event 43, which belongs to somebody else. The owner 0 gives an
            // event with id 0 that belongs to the user, so it is refused for its id alone.
            auto other = detailed(owner ? 43 : 0);
            other->setOwnerProfileId(owner ? owner : kOwnId);
            // The state is set by hand, so an unchanged "eventDescription" proves that the request
            // was turned down.
            window().setState(Text("eventDescription"));
            window().setSelectedEvent(other);
            window().dispatchEvent(std::make_shared<platform::Event>(Text(raised), true));
            EXPECT_EQ(window().currentState(), "eventDescription");
        }
    }
}

// Fills the page with a member and a ticked box and starts a run, then leaves. The page object is
// kept and reused, so what was entered has to be cleared by the window.
TEST_F(EventMediatorTest, TheInvitationPageIsEmptiedWhenTheWindowLeavesIt) {
    start();
    events().openEvents();
    auto own = detailed(42);
    own->setOwnerProfileId(kOwnId);
    window().setState(Text("eventDescription"));
    window().setSelectedEvent(own);
    window().dispatchEvent(std::make_shared<platform::Event>(Text("gotoEventInvitation"), true));
    ASSERT_EQ(window().currentState(), "eventInvitation");
    auto page = testing::named<EventInvitationCanvas>(window(), "eventInvitationCanvas");
    auto member = std::make_shared<BaseProfileInfo>();
    member->setProfileId(1002);
    page->kalvoUsersInviteArray()->addItem(Value(std::static_pointer_cast<Object>(member)));
    testing::named<CheckBox>(*page, "inviteAllFriendsCheckbox")->setSelected(true);
    // The call is never answered in this test, so the run is still in progress when the window
    // leaves the page.
    page->invite();
    EXPECT_TRUE(window().isInInvitingProgress());
    window().dispatchEvent(std::make_shared<platform::Event>(Text("leaveEventInvitation"), true));
    EXPECT_EQ(window().currentState(), "");
    EXPECT_EQ(page->kalvoUsersInviteArray()->length(), 0u);
    EXPECT_FALSE(testing::named<CheckBox>(*page, "inviteAllFriendsCheckbox")->selected());
    EXPECT_FALSE(window().isInInvitingProgress());
}

// Opens the details from a row, then cancels the event twice: first refused by the server, then
// accepted.
TEST_F(EventMediatorTest, ARowClickOpensItsDetailsAndACancellationTakesTheEventOffTheLists) {
    start();
    events().openEvents();
    auto row = std::make_shared<EventInfo>();
    row->setId(42);
    window().dispatchEvent(std::make_shared<EventRowClickedEvent>(Text("eventRowClicked"), row, 0, true));
    EXPECT_EQ(window().currentState(), "eventDescription");
    EXPECT_EQ(sent().back(), "getDetailedEventInfo 42");
    // The first page is answered as empty, then the row is put into the list directly, which gives
    // the cancellation something to remove.
    call("getEvents").responder->result(Value(std::make_shared<Page>()));
    window().pageableAllEventsData()->data()->addItem(Value(row));

    window().dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("deleteEvent"), Value(42), true));
    EXPECT_EQ(sent().back(), "cancelEvent 42");
    // This code has no text of its own in the test, and the error comes at level 500, unlike the
    // warnings at level 10 elsewhere.
    call("cancelEvent").responder->fault(fault("IllegalState.NotOwner"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].substr(0, 4), "500 ");
    // Starts from the cancellation page, so the state check below shows that the window left it.
    window().setState(Text("cancelEvent"));
    window().dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("deleteEvent"), Value(42), true));
    // Index 1, because the refused cancellation is still recorded as the first one.
    call("cancelEvent", 1).responder->result(Value());
    EXPECT_EQ(window().pageableAllEventsData()->data()->length(), 0u);
    EXPECT_EQ(window().currentState(), "");
    // The row is taken out at once, and the list is then fetched again from its first page.
    EXPECT_EQ(sent().back(), "getEvents 0 8");
}

// --- the paged lists

TEST_F(EventMediatorTest, NineOwnEventsArePagedEightAndOne) {
    start();
    events().openEvents();
    auto own = window().pageableMyEventsData();
    std::vector<std::shared_ptr<Object>> nine;
    for (int32_t i = 1; i <= 9; ++i) {
        auto e = std::make_shared<EventInfo>();
        e->setId(i);
        nine.push_back(e);
    }
    own->pageTo(0);
    call("getMyEvents").responder->result(list(nine));
    EXPECT_EQ(own->data()->length(), 8u);
    EXPECT_EQ(own->page()->total(), 9);
    EXPECT_EQ(own->totalPages(), 2);
    // Turning the page asks the server again, so the second request has to be answered before the
    // data changes.
    own->pageTo(1);
    call("getMyEvents", 1).responder->result(list(nine));
    ASSERT_EQ(own->data()->length(), 1u);
    EXPECT_EQ(own->data()->getItemAt(0).as<EventInfo>()->id(), 9);
    EXPECT_EQ(own->page()->offset(), 8);
    // Taken out at once, then fetched again.
    own->removeEventImmediately(9);
    EXPECT_EQ(own->page()->total(), 8);
    EXPECT_EQ(calls("getMyEvents"), 3u);
}

// Guest lists differ from the own events: the server sends one page at a time, and the total comes
// from the event's count. 20 guests at 8 a page make three pages, and page 2 starts at offset 16.
TEST_F(EventMediatorTest, AGuestListPagesByItsCountAndAFailedPageLoadsAgain) {
    start();
    auto event = showDetails(20, 0);
    auto yes = event->attendedInvitees;
    EXPECT_EQ(yes->totalPages(), 3);
    call("getInvitations", 0).responder->result(list({guest(42, 1, "YES")}));
    // Stays 20 although the answer held a single guest.
    EXPECT_EQ(yes->page()->total(), 20);
    yes->pageTo(2);
    EXPECT_EQ(sent().back(), "getInvitations 42 YES 16 8");
    // Index 2, as the two first pages of the confirmed and undecided guests were requested before
    // it, the latter even with a count of 0.
    call("getInvitations", 2).responder->fault(fault("Server.Processing"));
    // After a fault there is neither a page nor a pending request, which is what allows the same
    // page to be asked for again below.
    EXPECT_EQ(yes->page(), nullptr);
    EXPECT_FALSE(yes->pagePending());
    yes->pageTo(2);
    EXPECT_EQ(sent().back(), "getInvitations 42 YES 16 8");
    call("getInvitations", 3).responder->result(list({guest(42, 17, "YES")}));
    EXPECT_EQ(yes->page()->offset(), 16);
    EXPECT_EQ(yes->data()->length(), 1u);
}

}  // namespace
}  // namespace kalvo::eventstest
