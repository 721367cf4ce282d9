/*
 * Runs the house view end to end: opening, naming, moving, building, accepting and deleting rooms,
 * and visiting another user's house. Calls to the room management service are real and
 * asynchronous, so the tests wait on the loop before checking; room builds are answered by hand
 * through the callbacks kept by the world recorder. Checks look at the window state, the house
 * data, the service's records and the recorded lines. Most tests reuse one house over several
 * cases, so the resets between passes matter as much as the checks. The last test presses real
 * buttons on a stage.
 */
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/IllegalOperationError.h"
#include "domain/forms/Forms.gen.h"
#include "module/stageView2/StageViewEvents.h"
#include "module/stageView2/StageViewFixture.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/context/ContextManager.h"
#include "runtime/mvc/ContextFacade.h"
#include "support/ui/Named.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::stageviewtest {
namespace {

using House = RoomManagementService::House;

std::string stateOf(const StageViewWindow& w) {
    return w.currentWindowState().str();
}

// Build callbacks take the answer wrapped in an event, as a remote call would deliver it;
// faultEvent is the counterpart for a refusal.
Value resultEvent(Value result) {
    return Value(std::make_shared<ResultEvent>(std::move(result), nullptr, nullptr));
}

// Tests vary the code only; the text is fixed. For a fault without details pass a null Value
// instead of calling this with null.
Value faultEvent(const char* code) {
    return Value(
        std::make_shared<FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text("refused")), nullptr, nullptr));
}

// The fresh layout lets the room be placed once it joins the house.
std::shared_ptr<LayoutedPlainRoomDescription> newRoom(const char* isrn, const char* name) {
    auto room = std::make_shared<LayoutedPlainRoomDescription>();
    room->setIsrn(Text(isrn));
    room->setName(Text(name));
    room->setLayout(std::make_shared<StageViewLayout>());
    return room;
}

// The title is set as a dynamic member of the attributes; a waiting room made from this item takes
// its name from there.
std::shared_ptr<LineItem> roomTemplate(const char* sku, const char* title) {
    auto product = std::make_shared<Product>();
    product->setSku(Text(sku));
    auto attributes = std::make_shared<Object>();
    attributes->members().set(Text("title"), Value(Text(title)));
    product->setAttributes(attributes);
    auto item = std::make_shared<LineItem>();
    item->setProduct(product);
    return item;
}

// What a caller of the build hears.
struct Heard {
    int results = 0, faults = 0;
    std::string lastFault;
    // The responder keeps a pointer to this object, so Heard must stay in place until the last
    // answer has come.
    std::shared_ptr<IResponder> responder() {
        return makeResponder([this](const Value&) { ++results; },
                             [this](const Value& v) {
                                 // An answer that is no FaultEvent, such as a null value, still
                                 // counts as a fault and is noted as "none".
                                 ++faults;
                                 auto event = v.as<FaultEvent>();
                                 lastFault = event ? event->fault->faultCode.str() : std::string("none");
                             });
    }
};

class StageViewEndToEndTest : public StageViewTest {
protected:
    // The member of a context, by its name.
    template <class T>
    std::shared_ptr<T> memberOf(const Text& context, const char* name) {
        // Finds only a context that is alive and does not make one, so it suits checks on closed
        // houses. The result is null if the context, the member or the expected type is missing.
        // Controllers are found the same way as mediators.
        auto c = Contexts::getInstance().manager().findLive(context.view());
        return c ? std::dynamic_pointer_cast<T>(c->facade()->retrieveMediator(Text(name))) : nullptr;
    }
    void answerBuild(std::size_t index, bool ok, Value answer) {
        ASSERT_LT(index, world_->builds.size());
        // A refusal can start the next build while its callback is still running, which appends to
        // this list and may move its elements. The reference is therefore not used after that last
        // call.
        const auto& build = world_->builds[index];
        if (build.started) build.started->call({});
        // The second argument is a fixed id that differs from the rooms in the answers, so a room
        // found in the house afterwards comes from the event.
        const Value args[] = {answer, Value(Text("0-7-9"))};
        (ok ? build.result : build.fault)->call(Args(args));
    }
};

// Goes through two full loads, a reopening from kept data, a second opening while shown, and a
// load after an invalidation. The call counts add up over these steps: two loads in the loop, none
// for the reopenings, one more at the end.
TEST_F(StageViewEndToEndTest, OpeningTheOwnHouseShowsInitLoadsItAndThenShowsItOrAsksForItsName) {
    struct Case {
        const char* name;
        const char* state;
    };
    for (const Case& c : {Case{"Sunny Villa", "stageViewBase"}, Case{"", "houseNaming"}}) {
        SCOPED_TRACE(c.state);
        // Without these resets the second case would find a loaded house and send nothing.
        ownData->setRooms(nullptr);
        ownData->setRoomsLoaded(false);
        ownData->setName(Text());
        lines.clear();
        // The counter runs on over both cases, so the check below compares against this start
        // value.
        const int loads = world.callCount("RoomManagementService", "getStageView");
        service.setHouse(kOwnId, House{c.name, {room(kOwnId, 0, "Hall", 0), room(kOwnId, 1, "Loft", 1)}});
        service.setUpcomingRooms({"Tower"});
        stageView().openStageView(0);
        EXPECT_EQ(lines, std::vector<std::string>{"addModalDialog"});
        EXPECT_EQ(stateOf(window()), "init");
        EXPECT_TRUE(ownData->roomsLoaded()) << "set as soon as the load is sent";
        // Rooms and upcoming rooms come from separate calls and may arrive in either order.
        ASSERT_TRUE(wait([&] { return ownData->rooms() && ownData->upcomingRooms(); }));
        EXPECT_EQ(stateOf(window()), c.state);
        EXPECT_EQ(roomNames(), (std::vector<std::string>{"Hall", "Loft"}));
        EXPECT_EQ(world.callCount("RoomManagementService", "getStageView"), loads + 1);
        auto upcoming = ownData->upcomingRooms()->getItemAt(0).as<UpcomingRoomDescription>();
        EXPECT_EQ(upcoming->layout()->z(), RoomSortConsts::Z_UPCOMING_ROOM);
        window().dispatchEvent(std::make_shared<Event>(Text("close")));
        EXPECT_EQ(lines.back(), "removeModalDialog");
        EXPECT_TRUE(client.facade().contextExists(Text(kOwnContext))) << "the own house stays for the session";
    }

    // Opened again without an invalidation: shown at once, and the icon states of the rooms on
    // display are asked for.
    lines.clear();
    // Id 0 means the own house. The other arguments put the dialog below the others and disable
    // its close button. The state is still houseNaming because the loop ended with the unnamed
    // house.
    stageView().openStageView(0, true, false);
    EXPECT_EQ(lines, std::vector<std::string>{"addModalDialog below"});
    EXPECT_EQ(stateOf(window()), "houseNaming");
    EXPECT_TRUE(window().isCloseButtonDisabled());
    ASSERT_TRUE(answered("getPrivateRoomIcons", 1));
    EXPECT_EQ(service.iconRequests().back(), (std::vector<std::string>{"0-7-0", "0-7-1"}));
    EXPECT_EQ(world.callCount("RoomManagementService", "getStageView"), 2);

    // While shown, a second opening only changes the close button and asks for the icons again.
    stageView().openStageView(0, false, true);
    EXPECT_EQ(lines, std::vector<std::string>{"addModalDialog below"});
    EXPECT_FALSE(window().isCloseButtonDisabled());
    ASSERT_TRUE(answered("getPrivateRoomIcons", 2));

    // After an invalidation the next opening loads the house and its upcoming rooms again.
    window().dispatchEvent(std::make_shared<Event>(Text("close")));
    stageView().invalidateStageView();
    EXPECT_FALSE(ownData->roomsLoaded());
    stageView().openStageView(0);
    // The third call: two loads in the loop asked for upcoming rooms before this one.
    ASSERT_TRUE(answered("listUpcomingRooms", 3));
    EXPECT_EQ(world.callCount("RoomManagementService", "getStageView"), 3);
}

// An unnamed house opens in the naming state. The name goes to the service trimmed, and while that
// call is open the form counts as committing, which blocks a second name.
TEST_F(StageViewEndToEndTest, AHouseNameIsStoredTrimmedAndTheHouseIsShown) {
    openOwnHouse(House{"", {room(kOwnId, 0, "Hall", 0)}});
    ASSERT_EQ(stateOf(window()), "houseNaming");
    window().confirmHouseName(Text("  Sunny Villa \t"));
    EXPECT_TRUE(ownMediator->isFormCommitting());
    // No loop runs between the two calls, so the first is certainly still open here.
    window().confirmHouseName(Text("Second"));  // while the first is stored: ignored
    ASSERT_TRUE(wait([&] { return !ownMediator->isFormCommitting(); })) << "no answer to the naming";
    // Exactly one call, which shows that "Second" was dropped and not just stored later.
    EXPECT_EQ(world.callCount("RoomManagementService", "updateStageViewName"), 1);
    EXPECT_EQ(service.houseName(kOwnId), "Sunny Villa");
    EXPECT_EQ(ownData->name().str(), "Sunny Villa");
    EXPECT_EQ(stateOf(window()), "stageViewBase");
    EXPECT_EQ(window().stageViewNameUpdateForm()->name().str(), "Sunny Villa") << "a new form for the new name";
}

TEST_F(StageViewEndToEndTest, MovedRoomsAreSavedOnceWhenTheWindowCloses) {
    openOwnHouse(House{"Villa", {room(kOwnId, 0, "Hall", 0), room(kOwnId, 1, "Loft", 1), room(kOwnId, 2, "Den", 2)}});
    struct Case {
        int moves;
        std::size_t updates;
    };
    // The expected updates are running totals. No move saves nothing, two moves save once, and the
    // last pass without a move stays at 1, which shows that closing cleared the mark of a moved
    // room.
    for (const Case& c : {Case{0, 0}, Case{2, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.moves);
        stageView().openStageView();
        // The list keeps its order while the x values change, so item 2 is "Den" on both passes.
        // Den goes from x 2 to 1 and then 0; Loft ends at 2 and Hall at 1.
        for (int i = 0; i < c.moves; ++i)
            window().moveRoomLeft(ownData->rooms()->getItemAt(2));  // "Den" to the front, in two steps
        window().dispatchEvent(std::make_shared<Event>(Text("close")));
        // Comes before the comparison so that an unwanted save has time to arrive; otherwise the
        // cases that expect no new update would pass too early.
        settle();
        ASSERT_TRUE(wait([&] { return service.layoutUpdates().size() == c.updates; }));
        EXPECT_FALSE(ownMediator->hasRoomMoved());
    }
    using Layout = std::vector<int32_t>;
    EXPECT_EQ(service.layoutUpdates().at(0),
              (std::map<std::string, Layout>{{"0-7-0", {1, 0, 0}}, {"0-7-1", {2, 0, 0}}, {"0-7-2", {0, 0, 0}}}));
}

TEST_F(StageViewEndToEndTest, AnotherUsersHouseIsAContextOfItsOwnMadeOnceAndDeletedOnClose) {
    service.setHouse(kOtherId, House{"", {room(kOtherId, 0, "Barn", 0)}});
    // The context name is derived from the owner's id, and the test asks the controller for it
    // instead of spelling it out.
    const Text name = ownController->otherStageViewName(kOtherId);
    stageView().openStageView(kOtherId);
    stageView().openStageView(kOtherId);  // open already: nothing happens
    ASSERT_TRUE(client.facade().contextExists(name));
    auto mediator = memberOf<OtherStageViewMeditor>(name, "StageViewMediator");
    ASSERT_TRUE(mediator);
    ASSERT_TRUE(wait([&] { return mediator->stageViewData()->rooms() != nullptr; }));
    EXPECT_EQ(world.callCount("RoomManagementService", "getStageView"), 1);
    // The service holds an empty name, so the title is made from the owner's cached profile name,
    // "Bo".
    EXPECT_EQ(mediator->stageViewData()->name().str(), "Bo's 3D Home");
    EXPECT_EQ(stateOf(*mediator->window()), "stageViewBase");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "addModalDialog"), 1);

    auto controller = memberOf<OtherStageViewController>(name, "StageViewController");
    ASSERT_TRUE(controller);
    // Caught by hand and not with EXPECT_THROW, because the message is checked too. The failure
    // line is reached only if nothing was thrown.
    try {
        controller->saveStageView();
        ADD_FAILURE() << "another user's house was saved";
    } catch (const IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "stage view of other user can not be changed");
    }

    // The room chooser takes the house's close button setting; the house closes and goes.
    mediator->window()->raise(StageViewEvent::OPEN_ROOM_CHOOSER);
    EXPECT_TRUE(has("showRoomChooser closeable"));
    EXPECT_FALSE(client.facade().contextExists(name));

    // Opened again: a new context, loaded anew.
    stageView().openStageView(kOtherId, false, false);
    ASSERT_TRUE(client.facade().contextExists(name));
    // The total of two is the first opening's load plus this one. Waiting for it also means that
    // no load is open when the house is closed below.
    ASSERT_TRUE(answered("getStageView", 2));
    auto again = memberOf<OtherStageViewMeditor>(name, "StageViewMediator");
    ASSERT_TRUE(again);
    // The old mediator is still held by this test, so its address cannot have been reused and
    // differing pointers really mean a new object.
    EXPECT_NE(again, mediator);
    again->window()->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_FALSE(client.facade().contextExists(name));
}

// Each pass ends with the house's context gone, through the room change or through the dialog's
// button, so the next pass starts with a new one.
TEST_F(StageViewEndToEndTest, OpeningARoomOfADeletedOwnersHouseNeedsTheAdminPrivilege) {
    struct Case {
        bool deleted;
        bool admin;
        bool entered;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::string(c.deleted ? "deleted" : "active") + (c.admin ? " admin" : ""));
        lines.clear();
        // Changes the profile object in the cache recorder itself, so the house meets the new
        // state at its next lookup.
        neighbours->profiles[kOtherId]->setIsDeleted(c.deleted);
        user->privileges.clear();
        if (c.admin) user->privileges.insert("ADMIN_TOOL_ACCESS");
        service.setHouse(kOtherId, House{"Farm", {room(kOtherId, 3, "Barn", 0)}});
        const Text name = ownController->otherStageViewName(kOtherId);
        stageView().openStageView(kOtherId);
        auto mediator = memberOf<OtherStageViewMeditor>(name, "StageViewMediator");
        ASSERT_TRUE(mediator);
        ASSERT_TRUE(wait([&] { return mediator->stageViewData()->rooms() != nullptr; }));
        // Owner 8 and slot 3 give the id "0-8-3" that the service was given above.
        mediator->window()->openRoom(Text("0-8-3"));
        EXPECT_EQ(has("requestRoomChange 0-8-3 true"), c.entered);
        if (c.entered) {
            EXPECT_FALSE(client.facade().contextExists(name)) << "the house closed";
            continue;
        }
        auto dialog = mediator->deletedOwnerDialog();
        ASSERT_TRUE(dialog);
        EXPECT_GE(mediator->window()->getChildIndex(dialog), 0) << "the dialog covers the window";
        EXPECT_TRUE(client.facade().contextExists(name)) << "the house stays under the dialog";
        dialog->dispatchEvent(std::make_shared<Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
        EXPECT_FALSE(client.facade().contextExists(name)) << "its button closes the house";
        // Checked after the button as well: closing the dialog must not let the user in late.
        EXPECT_FALSE(has("requestRoomChange 0-8-3 true"));
    }
}

// Only an invalid line item tag is retried, and only once. A second one or a room tag fault drops
// the waiting room and is announced, while other faults keep the waiting room and stay quiet. The
// caller hears just the final outcome, so a retry that succeeds counts one result and no fault.
TEST_F(StageViewEndToEndTest, ABoughtRoomIsRetriedOnceOnAnInvalidTagAndAnnouncedOnTheSecond) {
    struct Case {
        const char* what;
        // Answer i goes to build i, so a second entry needs the retry to have been sent already. A
        // null entry stands for a fault without details.
        std::vector<const char*> faults;  // the answers before the last; "" is a success
        std::size_t builds;
        bool announced;
        bool waitingKept;
        int results, faultsHeard;
    };
    const Case cases[] = {
        {"retried, then built", {"IllegalState.LineItemInvalidTag", ""}, 2, false, false, 1, 0},
        {"retried, then refused again",
         {"IllegalState.LineItemInvalidTag", "IllegalState.LineItemInvalidTag"},
         2,
         true,
         false,
         0,
         1},
        {"a room tag fault", {"IllegalState.LineItemInvalidRoomTag"}, 1, true, false, 0, 1},
        {"any other fault", {"Server.Busy"}, 1, false, true, 0, 1},
        {"a fault without details", {nullptr}, 1, false, true, 0, 1},
    };
    openOwnHouse(House{"Villa", {room(kOwnId, 0, "Hall", 0), room(kOwnId, 1, "Loft", 1), room(kOwnId, 3, "Den", 2)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that the indexes of this case start at 0 again.
        world_->builds.clear();
        lines.clear();
        errors->texts.clear();
        // Sets a new waiting room in each case, also after one that kept the old.
        ownController->setWaitingRoomLineItem(roomTemplate("tpl_castle", "Castle"));
        ASSERT_TRUE(ownData->waitingRoomDescription());
        EXPECT_EQ(ownData->waitingRoomDescription()->name().str(), "Castle");
        EXPECT_EQ(ownData->waitingRoomDescription()->layout()->z(), RoomSortConsts::Z_WAITING_ROOM);
        Heard heard;
        const std::size_t rooms = ownData->rooms()->length();
        ownController->acceptStartHandler(heard.responder());
        // No loop runs between the answers: the retry has to be sent from within the fault
        // callback, or answerBuild fails on its index.
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            const char* answer = c.faults[i];
            if (answer && *answer == 0)
                answerBuild(i, true, resultEvent(Value(newRoom("0-7-2", "Castle"))));
            else
                answerBuild(i, false, answer ? faultEvent(answer) : Value::null());
        }
        ASSERT_EQ(world_->builds.size(), c.builds);
        // Slot 2 is the least one free, x follows the largest.
        EXPECT_EQ(lines.at(0), "createAndJoinUserRoom item slot 2 x 3 y 0 last");
        EXPECT_EQ(errors->texts.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            EXPECT_EQ(errors->texts[0].first, 10) << "at level WARNING";
        }
        EXPECT_EQ(ownData->waitingRoomDescription() != nullptr, c.waitingKept);
        EXPECT_FALSE(ownData->isAcceptInProgress());
        EXPECT_EQ(heard.results, c.results);
        EXPECT_EQ(heard.faults, c.faultsHeard);
        // A refused build must leave the list of rooms as it was.
        EXPECT_EQ(ownData->rooms()->length(), rooms + (c.results ? 1 : 0));
        if (c.results) {
            EXPECT_TRUE(stageView().getAndDeleteCreatedUserRoom(Text("0-7-2")));
            EXPECT_FALSE(stageView().getAndDeleteCreatedUserRoom(Text("0-7-2"))) << "answered true once";
            // Takes the built room, the last in the list, out again so that slot 2 is free and x 3
            // comes next for the following case.
            ownData->rooms()->removeItemAt(ownData->rooms()->length() - 1);
        }
    }
}

// The level is noted when the room is accepted and compared with the notice when the answer comes.
// At 7 both agree and the notice goes; at 8 the notice now stands for a newer level and has to
// stay.
TEST_F(StageViewEndToEndTest, AcceptingALevelRoomRemovesItsNoticeOnlyAtTheSameLevelAndTheFirstUpcomingRoomOfItsName) {
    service.setUpcomingRooms({"Tower", "Attic", "Tower"});
    for (const int32_t levelAtAnswer : {7, 8}) {
        SCOPED_TRACE(levelAtAnswer);
        auto notice = std::make_shared<WaitingRoomMessage>();
        notice->setName(Text("Tower"));
        notice->setAchievedAtLevel(7);
        auto envelope = std::make_shared<NotificationEnvelope>();
        envelope->setContent(Value(notice));
        alert->notices["WR_7"] = envelope;
        // These resets make openOwnHouse wait for a real load and keep the waiting room of the
        // first pass from satisfying the check below.
        ownData->setRooms(nullptr);
        ownData->setRoomsLoaded(false);
        ownData->setWaitingRoomDescription(nullptr);
        openOwnHouse(House{"Villa", {room(kOwnId, 0, "Hall", 0)}});
        ASSERT_TRUE(wait([&] { return ownData->upcomingRooms() != nullptr; }));
        // The named house shows the waiting room of the pending level notice.
        ASSERT_TRUE(ownData->waitingRoomDescription());
        EXPECT_EQ(ownData->waitingRoomDescription()->achievedLevelAt(), 7);
        world_->builds.clear();
        // Cleared after the opening, so the accept request is the first line.
        lines.clear();
        window().raise(StageViewEvent::ACCEPT_WAITING_ROOM);
        EXPECT_TRUE(window().isAddButtonDisabled());
        ASSERT_EQ(lines.at(0), "acceptUserRoom slot 1 x 1 y 0 last");
        EXPECT_TRUE(has("track onRoomCreated"));
        EXPECT_EQ(ownController->currentAcceptingRoomLevel(), 7);
        // Changes the level between request and answer; in the first pass it stays 7.
        notice->setAchievedAtLevel(levelAtAnswer);
        auto accepted = std::make_shared<AcceptRoomResult>();
        accepted->setRoomDescription(newRoom("0-7-1", "Tower"));
        // Called by hand and not through answerBuild, to look at the state between the start and
        // the result.
        world_->builds[0].started->call({});
        EXPECT_TRUE(ownData->isAcceptInProgress());
        EXPECT_TRUE(window().waitingRoomAnimationRunning());
        const Value args[] = {resultEvent(Value(accepted)), Value(Text("0-7-1"))};
        world_->builds[0].result->call(Args(args));
        EXPECT_FALSE(ownData->isAcceptInProgress());
        EXPECT_EQ(has("removeNotificationEnvelope WR_7"), levelAtAnswer == 7);
        std::vector<std::string> upcoming;
        for (const Value& v : ownData->upcomingRooms()->items())
            upcoming.push_back(v.as<UpcomingRoomDescription>()->name().str());
        // The service listed Tower, Attic, Tower. Only the first match by name goes, so the second
        // Tower remains.
        EXPECT_EQ(upcoming, (std::vector<std::string>{"Attic", "Tower"}));
        EXPECT_EQ(roomNames(), (std::vector<std::string>{"Hall", "Tower"}));
        // The build animation ends with the next frame: the new room is marked fresh and the next
        // waiting room shown; the add button comes back one frame after that.
        EXPECT_TRUE(window().waitingRoomAnimationEnding());
        EXPECT_FALSE(ownData->acceptingRoomDescription()->freshCreated());
        client.loop().runFrames(1);
        EXPECT_FALSE(window().waitingRoomAnimationRunning());
        EXPECT_TRUE(ownData->acceptingRoomDescription()->freshCreated());
        EXPECT_EQ(ownData->waitingRoomDescription() != nullptr, levelAtAnswer != 7)
            << "a notice still there names the next waiting room";
        EXPECT_TRUE(window().isAddButtonDisabled());
        client.loop().runFrames(1);
        EXPECT_FALSE(window().isAddButtonDisabled());
        // Closes the window so that the second pass opens the house afresh.
        window().dispatchEvent(std::make_shared<Event>(Text("close")));
    }
}

// The repository's names, as the room's thumbnail is forgotten.
class RecordingResolver : public IReferenceResolver {
public:
    // Resolves nothing and never calls the responder; only the invalidations matter here.
    bool resolve(const Text&, std::shared_ptr<IResponder>) override { return false; }
    void invalidate(const Text& uri) override { invalidated.push_back(uri.str()); }
    std::vector<std::string> invalidated;
};

TEST_F(StageViewEndToEndTest, OnlyARoomOfTheHouseIsDeletedWithItsSlot) {
    auto resolver = std::make_shared<RecordingResolver>();
    // The resolver is set for the class and not for one reference, so the end of the test puts
    // null back and later tests do not reach this recorder.
    ResourceRefImpl::setResolver(resolver);
    // Slot 4 at list index 1: the two numbers differ, so the check on deletedSlots shows that the
    // slot was sent and not the index.
    auto loft = room(kOwnId, 4, "Loft", 1);
    loft.roomBasePath = "/u/7/rooms/4";
    openOwnHouse(House{"Villa", {room(kOwnId, 0, "Hall", 0), loft}});
    ownController->setWaitingRoomLineItem(roomTemplate("tpl_castle", "Castle"));
    // The waiting room is not in the list of rooms, so nothing may be sent for it. Had it been,
    // deletedSlots would hold a second entry.
    window().deleteRoom(Value(ownData->waitingRoomDescription()));  // not a room of the house
    window().deleteRoom(ownData->rooms()->getItemAt(1));
    ASSERT_TRUE(wait([&] { return ownData->rooms()->length() == 1; }));
    EXPECT_EQ(service.deletedSlots(), std::vector<int32_t>{4});
    EXPECT_EQ(roomNames(), std::vector<std::string>{"Hall"});
    // The profile starts with four slots and one deletion takes one away.
    EXPECT_EQ(user->own->roomSlotCount(), 3);
    // The thumbnail's name is the room's base path between "resource:" and "/Thumb".
    EXPECT_EQ(resolver->invalidated, std::vector<std::string>{"resource:/u/7/rooms/4/Thumb"});
    ResourceRefImpl::setResolver(nullptr);
}

TEST_F(StageViewEndToEndTest, IconStatesFollowTheAnswerAndARequestBeforeTheLoadWaitsForTheData) {
    service.setPrivateRoomIcons({{"0-7-0", {"friendsOnly"}}, {"0-7-1", {}}});
    auto ids = std::make_shared<ArrayCollection>(ValueList{Value(Text("0-7-0")), Value(Text("0-7-1"))});
    // Before the house is there the request is kept; the house's data given to the controller sends it.
    auto data = std::make_shared<OtherStageViewProxy>();
    data->setOwnerProfileId(kOwnId);
    // This controller has not been given any house data, so its request must not reach the
    // service.
    OtherStageViewController early;
    early.retrieveRoomIconStates(ids);
    EXPECT_EQ(world.callCount("RoomManagementService", "getPrivateRoomIcons"), 0);

    openOwnHouse(House{"Villa", {room(kOwnId, 0, "Hall", 0), room(kOwnId, 1, "Loft", 1)}});
    // Opening a house may itself ask for icons, so the checks count from here.
    const int before = world.callCount("RoomManagementService", "getPrivateRoomIcons");
    ownController->retrieveRoomIconStates(ids);
    ASSERT_TRUE(answered("getPrivateRoomIcons", before + 1));
    // The call count tells that the service was asked; this waits until the answer has been
    // written into the room.
    ASSERT_TRUE(wait(
        [&] { return ownData->rooms()->getItemAt(0).as<PlainRoomDescription>()->privateRoomIconTypes() != nullptr; }));
    auto first = ownData->rooms()->getItemAt(0).as<PlainRoomDescription>();
    auto second = ownData->rooms()->getItemAt(1).as<PlainRoomDescription>();
    EXPECT_EQ(first->privateRoomIconTypes()->length(), 1u);
    EXPECT_FALSE(second->privateRoomIconTypes()) << "an empty list leaves the room cleared";

    // An empty request clears every room and sends nothing.
    ownController->retrieveRoomIconStates(std::make_shared<ArrayCollection>());
    EXPECT_FALSE(first->privateRoomIconTypes());
    // Gives a wrongly sent request the time to show up before the count is compared.
    settle();
    EXPECT_EQ(world.callCount("RoomManagementService", "getPrivateRoomIcons"), before + 1);
}

// The loaded mark is set as soon as the load is sent, so a fault has to take it back; otherwise
// the second opening would show an empty house and send nothing. The context stays, because the
// own house is kept for the session.
TEST_F(StageViewEndToEndTest, AFailedLoadOfTheOwnHouseClosesItsWindowAndTheNextOpeningLoadsAgain) {
    // No house for user 7: the world answers with a fault.
    stageView().openStageView();
    ASSERT_TRUE(wait([&] { return has("removeModalDialog"); }));
    EXPECT_TRUE(client.facade().contextExists(Text(kOwnContext)));
    EXPECT_FALSE(ownData->roomsLoaded());
    service.setHouse(kOwnId, House{"Villa", {room(kOwnId, 0, "Hall", 0)}});
    stageView().openStageView();
    ASSERT_TRUE(wait([&] { return ownData->rooms() != nullptr; }));
    // The failed load and the one after it.
    EXPECT_EQ(world.callCount("RoomManagementService", "getStageView"), 2);
}

// Loading an empty house is enough to start the build; no button is pressed.
TEST_F(StageViewEndToEndTest, AnOwnHouseWithoutRoomsBuildsTheFirstRoomAtSlotZero) {
    openOwnHouse(House{"", {}});
    ASSERT_EQ(world_->builds.size(), 1u);
    // No item, and neither check nor last is set. The room goes to x 0, although
    // StageViewRules::nextFreeX answers 1 for an empty list.
    EXPECT_TRUE(has("createAndJoinUserRoom none slot 0 x 0 y 0"));
    answerBuild(0, true, resultEvent(Value(newRoom("0-7-0", "Start"))));
    EXPECT_EQ(roomNames(), std::vector<std::string>{"Start"});
}

// The own house on a screen, its buttons pressed with the pointer.
class StageViewOnScreenTest : public StageViewTest {
protected:
    StageViewOnScreenTest() : StageViewTest(testing::ClientUnderTest::OnStage{1000, 700}) {}
    // Finds the button by name and clicks the stage point at its centre, so the click has to hit
    // it as a real one would. An unscaled button of 80 by 20 at stage position 100, 50 is clicked
    // at 140, 60.
    void press(const char* button) {
        // The frames let the window reach its current layout before the position is read.
        client.ui().runFrames(2);
        auto target = testing::named<platform::Button>(ownMediator->window(), button);
        ASSERT_TRUE(target && target->enabled());
        const auto centre = target->localToGlobal({target->width() / 2, target->height() / 2});
        client.ui().click(centre.x, centre.y);
    }
};

// A shop opener that cannot be loaded brings the house back, and a later press asks for it again.
TEST_F(StageViewOnScreenTest, AShopOpenerThatFailsToLoadBringsTheHouseBackAndTheNextPressTriesAgain) {
    openOwnHouse(House{"Villa", {room(kOwnId, 0, "Hall", 0)}});
    std::vector<ContextLoader*> loads;
    // Takes the place of real loading: loaders are only collected, and nothing finishes until the
    // test calls fail. The pointers do not own the loaders.
    client.facade().getContextManager().setDefinitionSource([&](ContextLoader& loader) { loads.push_back(&loader); });
    lines.clear();
    press("addRoomButton");
    ASSERT_EQ(loads.size(), 1u) << "the shop opener is loaded";
    EXPECT_TRUE(shell_->shown.empty()) << "the house makes way for the shop";
    loads[0]->fail();
    // The order shows that the house first left the screen and came back only after the failure.
    EXPECT_EQ(lines, (Lines{"removeModalDialog", "addModalDialog"}));
    ASSERT_EQ(shell_->shown.size(), 1u);
    EXPECT_EQ(shell_->shown[0], std::static_pointer_cast<platform::IFlexDisplayObject>(ownMediator->window()));

    // A different button that needs the same opener. The second loader shows that the failed one
    // was not kept as the answer for later presses.
    press("inventoryButton");
    ASSERT_EQ(loads.size(), 2u) << "the next press asks for the shop opener again";
    EXPECT_TRUE(shell_->shown.empty());
    loads[1]->fail();
    EXPECT_EQ(shell_->shown.size(), 1u);
}

}  // namespace
}  // namespace kalvo::stageviewtest
