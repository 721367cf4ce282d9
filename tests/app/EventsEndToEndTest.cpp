/*
 * Drives the events window of one or two clients against a single small world, mostly by pointer
 * and keyboard, and compares what the window shows with what the event service holds. The fixture
 * prepares the sign-on replies before any client exists; a test then builds a client, enters the
 * room and opens the window from the toolbar, a link or the events interface. Client state is read
 * through client.in(), and since modules and answers arrive late, nearly every step is followed by
 * a settle() on the state that the next step needs. Two tests let the server run a call and lose
 * its answer, to show that the client does not repeat it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/utils/ActionUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "module/events/controller/EventMediator.h"
#include "module/events/events/EventCommitEvent.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/model/PageableAllEventsData.h"
#include "module/events/model/PageableInviteesData.h"
#include "module/events/view/EventCancelCanvas.h"
#include "module/events/view/EventDateField.h"
#include "module/events/view/EventDescriptionCanvas.h"
#include "module/events/view/EventInvitationCanvas.h"
#include "module/events/view/EventPanel.h"
#include "module/events/view/NewEventCanvas.h"
#include "module/events/view/ParticipationQuestionCanvas.h"
#include "module/guimanager/view/Toolbar.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextInput.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/ErrorDialogs.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldValues.h"
#include "support/world/services/EventService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/SearchComboBox.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldReply;

// The fixture ties this token to Bobba's profile, so a client built with it signs on as Bobba.
constexpr const char* kBobbaToken = "bobba-sign-on-token";

// Searches the display tree depth first and returns the first toolbar found. A null display or one
// without children fails the casts or the loop condition and gives null, so callers can simply ask
// again later.
std::shared_ptr<Toolbar> toolbarOn(const platform::DisplayObjectPtr& display) {
    if (auto bar = std::dynamic_pointer_cast<Toolbar>(display)) return bar;
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(display);
    for (int i = 0; container && i < container->numChildren(); ++i)
        if (auto found = toolbarOn(container->getChildAt(i))) return found;
    return nullptr;
}

// Calls the events window once its context is there (it is loaded on first use).
void withEvents(WorldClient& client, std::function<void(IEvents::Stub)> f) {
    client.in([&] {
        // The callback may run after this function has returned, which is why f is captured by
        // value and why callers wait with settle() for the effect. If no proxy comes back, f is
        // never called, and the caller notices only through that wait.
        Contexts::resolve({Text(SmallWorld::kEventsContext)}, [f](const std::vector<Value>& proxies) {
            if (auto events = proxies.empty() ? nullptr : proxies.front().as<CallProxy>()) f(events->as<IEvents>());
        });
    });
}

// Two clients of the small world: Smalla (level 30, owner of "0-1001-0") and Bobba.
class EventsEndToEndTest : public ::testing::Test {
protected:
    EventsEndToEndTest() {
        small.profileService().setProgress(SmallWorld::kUserId, 30, 14650);
        // The room and the age are added to the profile before it is wrapped in the reply. The
        // room is the one that the created event is later expected to be held in; Bobba's profile
        // below gets neither member.
        Value smalla = testing::SignOnService::profile(SmallWorld::kUserId, SmallWorld::kUserName);
        smalla.asObject()->members().append(Text("isrn"), Value(Text(SmallWorld::kUserRoom)));
        smalla.asObject()->members().append(Text("age"), Value(30.0));
        small.signOnService().setReply(SmallWorld::kSignOnToken, WorldReply::ok(smalla));
        small.signOnService().setReply(kBobbaToken,
                                       WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    }
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // Null until the events context has been loaded, which happens on first use. Code that
    // dereferences the result must therefore come after a step that opened the window.
    static std::shared_ptr<EventMediator> mediator() {
        auto events = Contexts::available(SmallWorld::kEventsContext);
        if (!events) return nullptr;
        return std::dynamic_pointer_cast<EventMediator>(events->facade()->retrieveMediator(Text(EventMediator::NAME)));
    }
    // Closing the window does not make this null: the window object stays and only leaves the
    // stage. Tests for open or closed therefore look at parent() or stage().
    static std::shared_ptr<EventPanel> window() {
        auto m = mediator();
        return m ? m->window() : nullptr;
    }
    // A pointer press on the toolbar's events entry; it joins the toolbar once its module is up,
    // which may be after the room.
    static void clickToolbar(WorldClient& client) {
        // The finder returns null while the entry is missing, and it starts from the stage each
        // time, so it also picks up a toolbar that was built later.
        pressMiddle(
            client, [&client] { return entryOn(client.stage()); }, "the events entry");
    }
    static std::shared_ptr<ToolbarItem> entryOn(const platform::DisplayObjectPtr& stage) {
        // Without a toolbar the loop runs over an empty vector. The conditional yields a vector of
        // its own, which the loop keeps alive.
        auto bar = toolbarOn(stage);
        // An item can be in the toolbar's list without being displayed, and then there is nothing
        // to press, so the stage is checked as well as the slot.
        for (const auto& item : bar ? bar->items() : std::vector<std::shared_ptr<ToolbarItem>>{})
            if (item->slot == ToolbarSlotPosition::EVENTS && item->stage()) return item;
        return nullptr;
    }
    // A pointer press on the window's tab of that index.
    static void pressTab(WorldClient& client, int index) {
        pressMiddle(
            client,
            [index]() -> platform::DisplayObjectPtr {
                auto w = window();
                // Index 2, for example, needs at least three buttons. Until the bar has them the
                // finder gives null instead of reading past the end.
                if (!w || w->toggleButtonBar()->buttons().size() <= std::size_t(index)) return nullptr;
                return w->toggleButtonBar()->buttons()[index];
            },
            "tab " + std::to_string(index));
    }
    // The title typed into the form reached by the create tab, then save pressed.
    static void createByForm(WorldClient& client, const std::string& title) {
        pressTab(client, EventPanel::NEW_EVENT_VIEW);
        // The tab's state changes before the form is usable: the rooms come separately, and the
        // form's controls are built later still. Saving without the rooms would leave the event
        // without the room that the test expects.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto form = window()->newEventCanvas();
                return window()->currentState() == "newEvent" && window()->rooms() != nullptr && form && form->form() &&
                       form->titleInput()->stage();
            });
        }));
        // The control is fetched once and kept, so that the press, the typing and the check of the
        // text all concern the same input.
        auto titleInput = client.in([] { return window()->newEventCanvas()->titleInput(); });
        pressMiddle(
            client, [&] { return titleInput; }, "the title");
        client.typeLine(client.in([&] { return titleInput->textField(); }), title, false);
        // Stops here if the typing went elsewhere, for instance because the press did not give the
        // input the focus; otherwise the test would fail much later on a wrong event name.
        ASSERT_EQ(client.in([&] { return titleInput->text().str(); }), title);
        pressMiddle(
            client, [] { return window()->newEventCanvas()->saveButton(); }, "the save button");
    }
    // The toolbar's events entry once it is on the stage, for a pointer press.
    static std::shared_ptr<ToolbarItem> toolbarEntry(WorldClient& client) {
        // Filled from inside the settle() condition and returned afterwards. The wait uses EXPECT
        // because the ASSERT macros return without a value and so cannot be used in a function
        // that returns one.
        std::shared_ptr<ToolbarItem> entry;
        EXPECT_TRUE(client.settle([&] {
            return client.in([&] {
                auto bar = toolbarOn(client.stage());
                for (const auto& item : bar ? bar->items() : std::vector<std::shared_ptr<ToolbarItem>>{})
                    if (item->slot == ToolbarSlotPosition::EVENTS && item->stage()) entry = item;
                return entry != nullptr;
            });
        }));
        return entry;
    }
    // Opens the details of Smalla's own event and waits until the window shows them.
    void openOwnEventDetails(WorldClient& smalla) {
        // The wait compares the id, not just the presence of a selected event, because the window
        // may still hold an event chosen earlier.
        withEvents(smalla, [](IEvents::Stub events) { events.openEventDetails(SmallWorld::kUserEvent); });
        ASSERT_TRUE(smalla.settle([&] {
            return smalla.in([] {
                return window() && window()->selectedEvent() &&
                       window()->selectedEvent()->id() == SmallWorld::kUserEvent;
            });
        }));
    }
    static std::vector<int32_t> listed(WorldClient& client) {
        // Returns the ids in the order the window holds them. An empty result can also mean that
        // the window or its data is not there yet, so callers settle on a size or on an id that
        // they expect.
        return client.in([] {
            std::vector<int32_t> ids;
            auto w = window();
            if (!w || !w->pageableAllEventsData()) return ids;
            for (const auto& v : w->pageableAllEventsData()->data()->items())
                if (auto e = v.as<EventInfo>()) ids.push_back(e->id());
            return ids;
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(EventsEndToEndTest, TheToolbarOpensTheWindowAndTheDetailsOfAGoneEventSayItWasCanceled) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    clickToolbar(smalla);
    // The window object may exist before it is displayed; only a parent shows that it has been
    // opened.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return window() && window()->parent() != nullptr; }); }));
    smalla.in([] {
        EXPECT_DOUBLE_EQ(window()->width(), 740);
        EXPECT_DOUBLE_EQ(window()->height(), 400);
    });
    // All events: the three coming ones, by start time.
    ASSERT_TRUE(smalla.settle([&] { return listed(smalla).size() == 3; }));
    EXPECT_EQ(listed(smalla),
              (std::vector<int32_t>{SmallWorld::kTopEvent, SmallWorld::kUserEvent, SmallWorld::kUserEvent + 1}));
    // A second press on the entry must leave an open window open, not toggle it shut.
    clickToolbar(smalla);
    smalla.in([] { EXPECT_NE(window()->parent(), nullptr); });

    // The details of an event that is gone.
    withEvents(smalla, [](IEvents::Stub events) { events.openEventDetails(99); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return mediator()->overlay() != nullptr; }); }));
    smalla.in([] {
        EXPECT_EQ(mediator()->overlay()->copyText()->staticText, "This event was just canceled.");
        // The empty name is the window's base state with the lists. The failed request must not
        // have moved it on to the empty details page.
        EXPECT_EQ(window()->currentState(), "");
    });

    // The details of the top event she said yes to, with its guests.
    withEvents(smalla, [](IEvents::Stub events) { events.openEventDetails(SmallWorld::kTopEvent); });
    // The selected event and its list of confirmed guests arrive separately, so the wait covers
    // the list as well before the counts are compared.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            return window()->selectedEvent() && window()->selectedEvent()->attendedInvitees &&
                   window()->selectedEvent()->attendedInvitees->data()->length() == 1;
        });
    }));
    smalla.in([] {
        EXPECT_EQ(window()->currentState(), "eventDescription");
        EXPECT_EQ(window()->selectedEvent()->acceptCount(), 1);
        // The cancellation notice of the previous step must be gone once another event's details
        // are shown.
        EXPECT_EQ(mediator()->overlay(), nullptr);
    });
}

// Smalla creates an event in her room through the form; Bobba's list of all events holds it.
TEST_F(EventsEndToEndTest, AnEventCreatedByOneClientIsListedByTheOther) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    clickToolbar(smalla);
    // A failed ASSERT in a helper leaves only the helper. This wrapper ends the test too, so it
    // does not go on waiting for an event that was never saved.
    ASSERT_NO_FATAL_FAILURE(createByForm(smalla, "Garden party"));
    // The small world starts with three events, so a fourth means that the creation has reached
    // the service.
    ASSERT_TRUE(smalla.settle([&] { return small.eventService().events().size() == 4; }));
    // New events are appended, so the last one is the one just created. It is a copy and stays
    // usable while the clients go on running.
    const auto created = small.eventService().events().back();
    EXPECT_EQ(created.name, "Garden party");
    EXPECT_EQ(created.isrn, SmallWorld::kUserRoom) << "the own room comes first in the form's rooms";
    EXPECT_EQ(created.ownerProfileId, SmallWorld::kUserId);
    // The commit manager lives as long as the creation is in progress. Waiting for it to go shows
    // that Smalla's client has handled the answer, not merely that the server has stored the
    // event.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return mediator()->commitManager() == nullptr; }); }));

    // The store counts the clients' time: the new event starts in the next quarter hour of it.
    small.eventService().setNow(smalla.in([] { return platform::EventLoop::current().wallTimeMs(); }));
    WorldClient bobba(small, "bobba", kBobbaToken);
    enter(bobba);
    withEvents(bobba, [](IEvents::Stub events) { events.openEvents(); });
    // The list is read again on each try, as Bobba's window is still loading. The id is compared
    // instead of the title, since a title need not be unique.
    ASSERT_TRUE(bobba.settle([&] {
        const auto ids = listed(bobba);
        return std::find(ids.begin(), ids.end(), created.id) != ids.end();
    }));
}

// A creation that the server ran but whose answer was lost is not sent again: one event, and
// Smalla sees the error. The toolbar entry and the new-event tab are pressed by pointer.
TEST_F(EventsEndToEndTest, ACreationRunByTheServerWhoseAnswerFailedMakesOneEventAndShowsTheError) {
    // The service carries out the first creation in the usual way, and only then does the client
    // get a failure. From the client's side this looks like a call that did nothing, which is the
    // case where a repeat would make a second event.
    world.script(testing::EventService::destination, "createEvent", 1,
                 WorldReply::asUsualThenFailure("Call.Failed", "The answer to the creation was lost"));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Read before the form is used, so that the check below counts only what this test adds.
    const std::size_t before = small.eventService().events().size();
    clickToolbar(smalla);
    ASSERT_NO_FATAL_FAILURE(createByForm(smalla, "Garden party"));
    ASSERT_TRUE(smalla.settle([&] { return !smalla.in(errorTexts).empty(); }));
    // Well past any delay after which a call would be sent again.
    smalla.advance(10000);
    // The two checks differ: the call count shows that nothing was sent again, and the number of
    // events shows that the one call did run.
    EXPECT_EQ(world.callCount(testing::EventService::destination, "createEvent"), 1);
    const auto events = small.eventService().events();
    ASSERT_EQ(events.size(), before + 1) << "the server made the event once";
    EXPECT_EQ(events.back().name, "Garden party");
    smalla.in([] {
        EXPECT_EQ(errorTexts(), std::vector<std::string>{"The answer to the creation was lost"});
        // A failed creation has to end the commit as well, or the client would still count it as
        // in progress.
        EXPECT_EQ(mediator()->commitManager(), nullptr);
    });
}

// The events window closed by its close button on the invitation page, with "Invite all friends"
// ticked, and reopened from the toolbar: the page is empty again, so no press sends the old
// invitations.
TEST_F(EventsEndToEndTest, AWindowClosedOnItsInvitationPageReopensWithTheLatterEmpty) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    ASSERT_NO_FATAL_FAILURE(openOwnEventDetails(smalla));
    // The details can be selected before their page is displayed, and the click below needs the
    // button's place on the stage.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in(
            [] { return window()->stage() && window()->eventDescriptionCanvas()->inviteButton()->stage(); });
    }));
    clickMiddle(smalla, *smalla.in([] { return window()->eventDescriptionCanvas()->inviteButton(); }));
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return window()->currentState() == "eventInvitation"; }); }));
    // The check box is kept across closing and reopening, so that the last check looks at the very
    // box that was ticked.
    const auto box = smalla.in([] { return window()->eventInvitationCanvas()->inviteAllFriends(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return box->stage() != nullptr; }); }));
    // The click reports the object it hit. If something lay over the box, this would differ and
    // name the cause before the check of the tick fails.
    EXPECT_EQ(clickMiddle(smalla, *box).get(), box.get());
    ASSERT_TRUE(smalla.in([&] { return box->selected(); })) << "the press ticks the box";

    auto* close = smalla.in([] { return window()->closeButton(); });
    ASSERT_NE(close, nullptr);
    clickMiddle(smalla, *close);
    // The window has to be off the stage before the toolbar is pressed; otherwise the wait for the
    // reopened window would be met by the old one still showing.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return window()->stage() == nullptr; }); }));
    clickMiddle(smalla, *toolbarEntry(smalla));
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return window()->stage() != nullptr; }); }));
    smalla.in([&] {
        EXPECT_FALSE(box->selected()) << "a reopened page sends nobody the old invitations";
        // An index of -1 means that no member is chosen in the search, so both ways of picking
        // guests, the box and the search, are back to empty.
        EXPECT_EQ(window()->eventInvitationCanvas()->kalvoUserName()->selectedIndex(), -1);
    });
}

// Smalla finds Bobba by his profile id on the invitation page of her event and invites him;
// Bobba opens the event's link and says yes; Smalla's details then list him as confirmed.
TEST_F(EventsEndToEndTest, AGuestInvitedBySearchAnswersAndTheOrganiserSeesHimConfirmed) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    ASSERT_NO_FATAL_FAILURE(openOwnEventDetails(smalla));
    // The counterpart of the check in Bobba's client further down: the same event is Smalla's own,
    // and only its owner gets the invite button.
    EXPECT_TRUE(smalla.in([] { return window()->eventDescriptionCanvas()->isOwnEvent(); }));
    pressMiddle(
        smalla, [] { return window()->eventDescriptionCanvas()->inviteButton(); }, "the invite button");
    EXPECT_EQ(smalla.in([] { return window()->currentState().str(); }), "eventInvitation");
    auto search = smalla.in([] { return window()->eventInvitationCanvas()->kalvoUserName(); });
    pressMiddle(
        smalla, [&] { return search->textInput(); }, "the member search");
    // The search is given the number as text, and the result is then recognised by profile id, so
    // the match does not depend on how a name is spelled.
    smalla.typeLine(smalla.in([&] { return search->textInput()->textField(); }), std::to_string(SmallWorld::kBobbaId),
                    false);
    // Gives Bobba's position in the search result, or -1 while there is no result or he is not in
    // it. Position 0 is a valid hit, hence the wait for a value of at least 0.
    auto bobbaFound = [&] {
        return smalla.in([] {
            auto found = window()->eventInvitationCanvas()->userSearchResult();
            if (!found) return -1;
            for (std::size_t i = 0; i < found->length(); ++i)
                if (auto p = found->getItemAt(i).as<IBaseProfileInfo>(); p && p->profileId() == SmallWorld::kBobbaId)
                    return static_cast<int>(i);
            return -1;
        });
    };
    ASSERT_TRUE(smalla.settle([&] { return bobbaFound() >= 0; }));
    // Bobba's entry in the search's drop-down, then add and invite.
    const int at = bobbaFound();
    pressMiddle(
        smalla,
        [&]() -> platform::DisplayObjectPtr {
            // The row is looked up by the position in the result, as the drop-down lists the same
            // entries in the same order. While the list is closed there is no row on the stage to
            // press.
            auto list = search->dropdown();
            return list && list->stage() ? list->indexToItemRenderer(at) : nullptr;
        },
        "Bobba in the search's drop-down");
    pressMiddle(
        smalla, [] { return window()->eventInvitationCanvas()->addMemberButton(); }, "the add button");
    pressMiddle(
        smalla, [] { return window()->eventInvitationCanvas()->inviteButton(); }, "the invite button");
    // Reads the answer from the event service, not from a client. An empty string means that the
    // person is not a guest at all, while UNKNOWN means invited but not yet answered.
    auto guestStatus = [&](int32_t profileId) {
        for (const auto& g : small.eventService().guests(SmallWorld::kUserEvent))
            if (g.profileId == profileId) return g.status;
        return std::string();
    };
    // Bobba's client starts only after the invitation is stored, so he opens the event as an
    // invited guest.
    ASSERT_TRUE(smalla.settle([&] { return guestStatus(SmallWorld::kBobbaId) == "UNKNOWN"; }));
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return window()->currentState().empty(); }); }))
        << "after the invitations the own events show";

    WorldClient bobba(small, "bobba", kBobbaToken);
    enter(bobba);
    // Takes the way of a clicked link, through the action text, where the other tests call the
    // events interface directly.
    bobba.in([] { ActionUtil::execute(Text("action://event/" + std::to_string(SmallWorld::kUserEvent))); });
    ASSERT_TRUE(bobba.settle([&] {
        return bobba.in([] {
            return window() && window()->selectedEvent() && window()->selectedEvent()->id() == SmallWorld::kUserEvent;
        });
    }));
    bobba.in([] {
        auto details = window()->eventDescriptionCanvas();
        EXPECT_FALSE(details->isOwnEvent());
        EXPECT_FALSE(details->inviteButton()->visible());
        // No choice may be preselected, or an invited guest could send an answer that he never
        // picked.
        EXPECT_TRUE(details->participation()->selectedValue().isNull()) << "not answered yet";
    });
    // The first radio button is the yes; choosing it sends nothing until the answer button is
    // pressed.
    pressMiddle(
        bobba, [] { return window()->eventDescriptionCanvas()->participation()->radioButtons().at(0); }, "yes");
    pressMiddle(
        bobba,
        [] {
            return testing::named<platform::Button>(*window()->eventDescriptionCanvas()->participation(),
                                                    "answerButton");
        },
        "the send button");
    // Smalla's details are requested only after the server holds the yes, since an earlier request
    // could bring the old guest list.
    ASSERT_TRUE(bobba.settle([&] { return guestStatus(SmallWorld::kBobbaId) == "YES"; }));

    // Smalla may still have this event selected from before, so a wait for its id could be met by
    // the old data. The wait below therefore looks at the confirmed guests.
    withEvents(smalla, [](IEvents::Stub events) { events.openEventDetails(SmallWorld::kUserEvent); });
    auto confirmed = [&] {
        return smalla.in([] {
            std::vector<int32_t> ids;
            auto e = window()->selectedEvent();
            // The list counts only when it is also the one the window displays. Otherwise the data
            // could be right while another group of guests is on show.
            if (!e || !e->attendedInvitees || e->inviteesListDataProvider() != e->attendedInvitees) return ids;
            for (const auto& v : e->attendedInvitees->data()->items())
                if (auto g = v.as<EventInvitation>()) ids.push_back(g->profileId());
            return ids;
        });
    };
    ASSERT_TRUE(smalla.settle([&] { return confirmed() == std::vector<int32_t>{SmallWorld::kBobbaId}; }));
}

// A cancellation that the server ran but whose answer failed is not sent again: the organiser
// sees the error and may press again, and the guests hear of one cancellation.
TEST_F(EventsEndToEndTest, ACancellationRunByTheServerWhoseAnswerFailedIsNotSentAgain) {
    // As with the lost creation, the service removes the event first and the client is told of a
    // failure afterwards.
    world.script(testing::EventService::destination, "cancelEvent", 1,
                 WorldReply::asUsualThenFailure("Call.Failed", "The answer to the cancellation was lost"));
    // A failed cancellation's text shows at the debug level, to users who see debug texts.
    small.roomManagementService().grant(SmallWorld::kStartRoom, SmallWorld::kUserId, {"SHOW_DEBUG_INFO"});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    ASSERT_NO_FATAL_FAILURE(openOwnEventDetails(smalla));
    pressMiddle(
        smalla, [] { return window()->eventDescriptionCanvas()->cancelEventButton(); }, "the cancel-event button");
    // Pressing the button only opens the confirmation page; the cancellation is sent by the yes on
    // that page.
    ASSERT_EQ(smalla.in([] { return window()->currentState().str(); }), "cancelEvent");
    pressMiddle(
        smalla, [] { return window()->eventCancelCanvas()->cancelButton(); }, "the cancellation's yes");
    ASSERT_TRUE(smalla.settle([&] { return !smalla.in(errorTexts).empty(); }));
    // Well past any delay after which a call would be sent again.
    smalla.advance(10000);
    EXPECT_EQ(world.callCount(testing::EventService::destination, "cancelEvent"), 1);
    const auto events = small.eventService().events();
    // The event is gone from the service although the client saw an error, which proves that the
    // failure concerned the answer and not the work.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const testing::EventService::Event& e) {
        return e.id == SmallWorld::kUserEvent;
    })) << "the server ran the cancellation";
    smalla.in([] {
        EXPECT_EQ(errorTexts(), std::vector<std::string>{"The answer to the cancellation was lost"});
        // After the failure the window stays on the confirmation page with the button enabled. A
        // repeat is left to the user and is never made by the client itself.
        EXPECT_EQ(window()->currentState(), "cancelEvent");
        EXPECT_TRUE(window()->eventCancelCanvas()->cancelButton()->enabled()) << "the user may press again";
    });
}

}  // namespace
}  // namespace kalvo::app
