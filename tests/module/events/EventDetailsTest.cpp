/*
 * Drives the event description, organiser and cancel canvases on a test stage and checks what they
 * show, what they dispatch and where their parts stand. detailed() builds the event a case needs,
 * details() mounts a sized canvas, and a test joins the two, finds children by name, clicks them
 * and reads what listen() heard. Profile answers for the organiser box are given by hand, so the
 * test decides their order. Clicks and layout checks use stage positions, so frames have to run
 * after a canvas is added or reshaped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/Shared.gen.h"
#include "module/events/EventsFixture.h"
#include "module/events/events/ParticipationAnswerEvent.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/model/PageableInviteesData.h"
#include "module/events/view/EventCancelCanvas.h"
#include "module/events/view/EventDescriptionCanvas.h"
#include "module/events/view/OrganisatorCanvas.h"
#include "module/events/view/ParticipationQuestionCanvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/PageableDataList.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo::eventstest {
namespace {

class EventDetailsTest : public EventViewsTest {
protected:
    // Without an answer the guest status stays unset, which is another case than the explicit
    // "UNKNOWN" one test passes. The default event is neither a top event nor answered.
    std::shared_ptr<FormatedDetailedEventInfo> detailed(int32_t id, int32_t owner, bool top = false,
                                                        const char* answer = nullptr) {
        auto e = std::make_shared<FormatedDetailedEventInfo>();
        e->setId(id);
        e->setName(Text("Party"));
        e->setOwnerProfileId(owner);
        e->setTopEvent(top);
        e->setPictureVersion(0);
        e->setStartTime(1809518400000.0);
        // One hour after the start: 1809522000000 - 1809518400000 = 3600000 milliseconds.
        e->setEndTime(1809522000000.0);
        if (answer) e->setGuestStatus(std::make_shared<EventGuestStatus>(Text(answer)));
        // The two lists are separate objects for the same event id, told apart by their status
        // text, so a test can compare pointers to see which one is shown.
        e->attendedInvitees = std::make_shared<PageableInviteesData>(nullptr, 8, Text("YES"), id, 0);
        e->undecidedInvitees = std::make_shared<PageableInviteesData>(nullptr, 8, Text("MAYBE"), id, 0);
        e->chooseInviteeList(0);
        return e;
    }
    // Host and size are set before the frame runs, so the caller gets a canvas that has been
    // through one pass of the stage.
    std::shared_ptr<EventDescriptionCanvas> details() {
        auto d = ui.add(std::make_shared<EventDescriptionCanvas>());
        d->setHost(host);
        d->setWidth(740);
        d->setHeight(360);
        ui.runFrames(1);
        return d;
    }
};

TEST_F(EventDetailsTest, OnlyTheOrganiserOwnsTheEventAndTheTopButtonFollowsTheEventShown) {
    auto view = details();
    struct Case {
        int32_t owner;
        std::vector<const char*> rights;
        bool own;
    };
    // One view goes through all three cases, so each event shown has to set the visibility anew.
    // In the third case the user may edit but owns nothing: the top button shows, while invite and
    // cancel stay hidden and the question stays visible.
    for (const Case& c : {Case{kOwnId, {}, true}, Case{1002, {}, false}, Case{1002, {"EDIT_EVENTS"}, false}}) {
        SCOPED_TRACE(c.owner);
        grant(c.rights);
        // The view gets the admin state through its own setter, apart from the rights granted to
        // the user, so both are kept in step here.
        view->setIsAdminUser(!c.rights.empty());
        view->setDetailedEventInfo(detailed(42, c.owner));
        EXPECT_EQ(view->isOwnEvent(), c.own);
        // Invite, edit and cancel are the organiser's; the organiser sees the plain box.
        EXPECT_EQ(view->inviteButton()->visible(), c.own);
        EXPECT_EQ(view->cancelEventButton()->visible(), c.own);
        EXPECT_EQ(testing::named<platform::Canvas>(*view, "ownParticipation")->visible(), c.own);
        EXPECT_EQ(testing::named<ParticipationQuestionCanvas>(*view, "participation")->visible(), !c.own);
        EXPECT_EQ(testing::named<platform::Button>(*view, "topButton")->visible(), !c.rights.empty());
    }
    // The right and the admin flag of the last case still hold, which keeps the top button visible
    // and clickable below.
    view->setDetailedEventInfo(detailed(42, 1002, true));
    EXPECT_EQ(testing::named<platform::Button>(*view, "topButton")->label(), "No Top Event");
    // The label has to follow the flag of the new event, not stay with the one shown before.
    view->setDetailedEventInfo(detailed(43, 1002, false));
    EXPECT_EQ(testing::named<platform::Button>(*view, "topButton")->label(), "Make Top Event");
    auto raised = listen(*view, EventDescriptionCanvas::TOGGLE_TOP_EVENT);
    ui.runFrames(1);
    clickOn(*testing::named<platform::Button>(*view, "topButton"));
    EXPECT_EQ(raised->size(), 1u);
}

TEST_F(EventDetailsTest, OnlyAChosenAnswerIsSentAndItBecomesTheAnswerBefore) {
    auto view = details();
    // Owner 1002 is not the signed-on user, so the question box is the visible one and its button
    // can be clicked.
    view->setDetailedEventInfo(detailed(42, 1002, false, "UNKNOWN"));
    auto& box = *testing::named<ParticipationQuestionCanvas>(*view, "participation");
    EXPECT_TRUE(box.selectedValue().isNull()) << "UNKNOWN shows no choice";
    auto answers = listen<ParticipationAnswerEvent>(box, ParticipationAnswerEvent::ANSWER);

    clickOn(*testing::named<platform::Button>(box, "answerButton"));
    EXPECT_TRUE(answers->empty()) << "nothing chosen, nothing sent";
    // The radio buttons stand in answer order: index 0 sends YES and index 1, chosen further down,
    // sends MAYBE.
    clickOn(*box.radioButtons()[0]);
    EXPECT_EQ(box.selectedValue(), "YES");
    clickOn(*testing::named<platform::Button>(box, "answerButton"));
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ((*answers)[0]->eventId, 42);
    EXPECT_EQ((*answers)[0]->newGuestStatus->val(), "YES");
    EXPECT_EQ((*answers)[0]->oldGuestStatus, "UNKNOWN");
    // Bubbling lets a listener on a container above the box hear the answer as well.
    EXPECT_TRUE((*answers)[0]->bubbles());
    // Sending moves the box on by itself: the button goes off and the sent answer becomes the
    // current state, without waiting for a reply.
    EXPECT_FALSE(testing::named<platform::Button>(box, "answerButton")->enabled());
    EXPECT_EQ(box.participationState(), "YES");
    clickOn(*testing::named<platform::Button>(box, "answerButton"));
    EXPECT_EQ(answers->size(), 1u) << "a disabled button sends nothing";

    // The next event shown can be answered again; the answer sent is now the old one.
    box.setEventId(42);
    // The id set above is 42 again, so an equal id is enough for a second answer. This one goes
    // from YES to MAYBE.
    box.choose(1);
    box.send();
    ASSERT_EQ(answers->size(), 2u);
    EXPECT_EQ((*answers)[1]->oldGuestStatus, "YES");
    EXPECT_EQ((*answers)[1]->newGuestStatus->val(), "MAYBE");
    // A state without an answer must also clear the radio buttons, not just the value, since an
    // earlier choice was still marked.
    for (const char* none : {"UNKNOWN", ""}) {
        box.setParticipationState(*none ? Text(none) : Text());
        EXPECT_TRUE(box.selectedValue().isNull()) << none;
        for (const auto& choice : box.radioButtons()) EXPECT_FALSE(choice->selected());
    }
}

TEST_F(EventDetailsTest, TheGuestToggleShowsTheUndecidedAndThenTheConfirmedAgain) {
    auto view = details();
    auto e = detailed(42, 1002);
    view->setDetailedEventInfo(e);
    // These comparisons are by pointer: the list must show the event's own data object, not an
    // equal copy.
    EXPECT_EQ(testing::named<PageableDataList>(*view, "inviteesList")->pageableData(), e->attendedInvitees);
    view->chooseGuests(1);
    EXPECT_EQ(testing::named<PageableDataList>(*view, "inviteesList")->pageableData(), e->undecidedInvitees);
    view->chooseGuests(0);
    EXPECT_EQ(testing::named<PageableDataList>(*view, "inviteesList")->pageableData(), e->attendedInvitees);
    // The pager has to hold the same object as the list, or paging would move through other guests
    // than those shown.
    EXPECT_EQ(testing::named<PageableDataPager>(*view, "pageBar")->pageableData(), e->attendedInvitees);
}

TEST_F(EventDetailsTest, TheOrganiserBoxShowsOnlyTheOrganiserItStillAsksFor) {
    auto box = ui.add(std::make_shared<OrganisatorCanvas>());
    box->setHost(host);
    box->setWidth(200);
    box->setOrganisatorId(1001);
    // A frame after each id gives each organiser a request of its own; set within one frame, both
    // ids could travel in one batch.
    ui.runFrames(1);
    box->setOrganisatorId(1002);
    ui.runFrames(1);
    ASSERT_EQ(profileRequests(), 2u);
    // Request 0 asked for 1001, which has been replaced by now. Its answer comes first and must
    // leave the box empty.
    answerProfiles(0, {person(1001, "Late")});
    EXPECT_EQ(box->profileInfo(), nullptr) << "an answer for the replaced organiser is not shown";
    answerProfiles(1, {person(1002, "Bobba")});
    ASSERT_NE(box->profileInfo(), nullptr);
    EXPECT_EQ(box->nickname()->text(), "Bobba");
    ui.runFrames(1);
    clickOn(*box);
    EXPECT_EQ(calls("showProfile").size(), 1u);

    // Id 0 stands for no organiser and clears the name along with the profile.
    box->setOrganisatorId(0);
    EXPECT_EQ(box->profileInfo(), nullptr);
    EXPECT_EQ(box->nickname()->text(), "");
    clickOn(*box);
    // The log keeps the earlier call, so a total still at 1 means this click added none.
    EXPECT_EQ(calls("showProfile").size(), 1u) << "nobody shown, nothing opened";
}

TEST_F(EventDetailsTest, InPortraitTheQuestionAndTheGuestsStand260PixelsDown) {
    auto view = details();
    view->setDetailedEventInfo(detailed(42, 1002));
    ui.runFrames(1);
    EXPECT_EQ(testing::named<ParticipationQuestionCanvas>(*view, "participation")->parent().get() == view.get(), false)
        << "in the main area in landscape";
    // The switch is made on a canvas already laid out in landscape, so parts have to move and not
    // just be placed once.
    view->setPortrait(true);
    ui.runFrames(2);
    EXPECT_EQ(testing::named<ParticipationQuestionCanvas>(*view, "participation")->y(), 260);
    EXPECT_EQ(testing::named<ParticipationQuestionCanvas>(*view, "participation")->width(), 220);
    // The guest area gets the same top and width as the question: 2 x 220 = 440, which fits the
    // 450 of the main area.
    EXPECT_EQ(testing::named<platform::UIComponent>(*view, "guestArea")->y(), 260);
    EXPECT_EQ(testing::named<platform::UIComponent>(*view, "guestArea")->width(), 220);
    EXPECT_EQ(testing::named<platform::UIComponent>(*view, "mainArea")->width(), 450);
    EXPECT_TRUE(testing::named<ParticipationQuestionCanvas>(*view, "participation")->portrait());
    view->setPortrait(false);
    ui.runFrames(2);
    EXPECT_EQ(testing::named<platform::UIComponent>(*view, "guestArea")->y(), 0);
    // Going back must undo the portrait sizes too: the main area grows from 450 to 510 and the
    // guest area returns to the top.
    EXPECT_EQ(testing::named<platform::UIComponent>(*view, "mainArea")->width(), 510);
}

TEST_F(EventDetailsTest, CancelLeavesOrSendsOneRequestUntilItFails) {
    auto view = ui.add(std::make_shared<EventCancelCanvas>());
    view->setWidth(740);
    view->setHeight(360);
    view->setSelectedEvent(detailed(42, kOwnId));
    ui.runFrames(2);
    auto leaving = listen(*view, EventCancelCanvas::LEAVE_EVENT_CANCEL);
    auto deleting = listen<KalvoVMDataEvent>(*view, EventCancelCanvas::DELETE_EVENT);
    clickOn(*view->backButton());
    EXPECT_EQ(leaving->size(), 1u);
    EXPECT_TRUE(deleting->empty());

    clickOn(*view->cancelButton());
    // The second click comes before any outcome is reported, so it must not raise another request.
    clickOn(*view->cancelButton());
    ASSERT_EQ(deleting->size(), 1u) << "one request while it runs";
    // The event carries just the id of the event to delete as its data.
    EXPECT_EQ(platform::toInt32((*deleting)[0]->data), 42);
    EXPECT_TRUE((*deleting)[0]->bubbles());
    // A reported failure opens the way for another try, so the total goes from 1 to 2.
    view->cancelFailed();
    clickOn(*view->cancelButton());
    EXPECT_EQ(deleting->size(), 2u);
}

}  // namespace
}  // namespace kalvo::eventstest
