/*
 * Sets up the two fixtures the events tests run on, each with a client under test, the signed-on
 * user and recorders in place of the remote side. EventsTest builds an application around an
 * EventMediator: start() registers it as the events context, events() and window() then reach it,
 * and the destructor unregisters it. EventViewsTest registers no mediator and offers helpers that
 * find, click and listen to views on a stage. In both, a remote call is merely recorded, and its
 * answer comes when the test uses the recorded responder. Member order matters, since later
 * members are initialised from earlier ones.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/events/EventsClientClasses.gen.h"
#include "module/events/controller/EventMediator.h"
#include "module/events/controller/EventsViewHost.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/view/EventPanel.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/RecordingPageHost.h"
#include "support/RecordingPostOffice.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/view/images/KitArt.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::eventstest {

using testing::ClientUnderTest;
using testing::RecordingMember;

// Tests compare some of these texts literally with what the overlay or the error list shows, so a
// wording changed here has to change there too. The map is a function-local static, built on first
// use and handed out by const reference.
inline const std::map<std::string, std::string>& eventTexts() {
    static const std::map<std::string, std::string> texts{
        {"eventAlreadyCanceled", "This event was just canceled."},
        {"participateResponseHeader", "Event participation"},
        {"participateResponseBody", "Your answer was sent!"},
        {"errorFromServer", "Something went wrong."},
        {"createInInvalidRoom", "The selected room is currently not available."},
        {"eventLimitExceeded",
         "You can only have 5 events at the same time. Wait for an older event to finish before creating a new one."},
        {"mustBeginInFuture", "The event must take place in the future!"},
        {"selectDurationPrompt", "Please select"},
        {"minutes", "Minutes"},
        {"hours", "Hours"},
        {"missingTitle", "Please enter a title."},
        {"titleTooLong", "At most 50 characters."}};
    return texts;
}

// The signed-on user kOwnId ("Owna") as both clients have it, with the rights a test grants.
struct OwnUser {
    static constexpr int32_t kOwnId = 4711;

    // The member initialisers below have run before this body starts, so record, user and profile
    // exist and just need linking. The id goes into the profile and into the record.
    OwnUser() {
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setName(Text("Owna"));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
    }
    // The user holds these rights (and no others) from now on.
    void grant(const std::vector<const char*>& names) {
        // A new collection replaces the previous one instead of being extended, so an empty list
        // of names withdraws whatever an earlier call granted.
        auto rights = std::make_shared<ArrayCollection>();
        for (const char* n : names) rights->addItem(Value(std::make_shared<Privilege>(Text(n))));
        record->setPrivileges(rights);
    }

    // Has to stay above user: members are initialised in declaration order, and user is built from
    // this record.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
};

// The events context with its mediator, beside the signed-on user (30 years, own room kOwnRoom
// unless a test clears it), a shell, the error manager, the notification centre and a remote side
// whose calls the test answers.
class EventsTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = OwnUser::kOwnId;
    static constexpr const char* kOwnRoom = "0-4711-0";

    // Runs after the members below are built, so it can hand out client, own, page and postOffice.
    // The mediator exists by then but is not registered here, which lets a test change the rights
    // or the own room first and call start() afterwards.
    EventsTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        registerEvents(client.runtime());
        app = std::make_shared<Application>(std::make_shared<platform::Stage>(), std::map<std::string, std::string>{},
                                            page);
        // Takes app and its system manager, so app has to be created first.
        globals = KalvoVMGlobals::create(app, app->systemManager(), own.user);
        own.profile->setAge(30);
        own.profile->setIsrn(Text(kOwnRoom));
        // The event and room stubs, whose calls and form commits land in one recording manager.
        client.texts("events", eventTexts()).rpc<EventService, RoomManagementService>().user(own.user).shell();
        // The profile cache the views' organiser and guest rows read; its calls are recorded.
        profiles = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(profileRpc), client.gui().stage);
        // What the client reports to the error manager lands in log through the recording member,
        // which is where errors() reads it back. Notifications go to postOffice, whose log and
        // envelopes the tests inspect.
        client.context(contexts::ProfileManager, profiles)
            .context(contexts::ErrorManager,
                     std::make_shared<RecordingMember<IErrorManager>>("ErrorManagerMediator", log))
            .context(contexts::Alert, postOffice);
    }
    // The body runs while the members still exist, so the events context is taken down before the
    // client, the log and the mediator are destroyed. The check covers a test that has no events
    // context registered at its end.
    ~EventsTest() override {
        if (Contexts::has(contexts::Events)) client.facade().deleteContext(Text(contexts::Events));
        globals.reset();
    }

    // Registers the mediator held at this moment. A test that wants a fresh window deletes the old
    // context, assigns a new mediator and then calls this again.
    void start() { client.context(contexts::Events, mediator); }
    IEvents::Stub events() { return Contexts::get(contexts::Events)->as<IEvents>(); }
    // Dereferences the mediator's window unchecked, so it is for use after start().
    EventPanel& window() { return *mediator->window(); }
    void grant(const std::vector<const char*>& names) { own.grant(names); }

    // The calls sent so far as "operation argument..." lines.
    std::vector<std::string> sent(const std::string& destination = "EventService") const {
        std::vector<std::string> out;
        for (const auto& call : client.rpcCalls().calls) {
            // Calls to other destinations are skipped, so room requests don't disturb a test that
            // looks at the last event call.
            if (call.destination != destination) continue;
            std::string line = call.operation;
            // Each argument adds a blank and its display text, and a collection adds its items
            // joined by commas: event 42 with the ids 100 and 101 becomes "inviteUserIds 42
            // 100,101". An argument without display text still adds its blank, so a line can end
            // in one.
            for (const auto& a : call.args) {
                std::string shown;
                if (auto items = a.as<ArrayCollection>())
                    for (const auto& i : items->items())
                        shown += (shown.empty() ? "" : ",") + platform::toDisplayText(i).str();
                else
                    shown = platform::toDisplayText(a).str();
                line += " " + shown;
            }
            out.push_back(line);
        }
        return out;
    }
    // Finds the n-th recorded call of an operation, counted from 0. The && evaluates n-- just for
    // calls whose operation matches, so others in between don't shift the index. Destinations are
    // not compared. The reference points into the recorder's list and must not be used once the
    // test has cleared that list.
    testing::RecordingRPCManager::Call& call(const std::string& operation, std::size_t n = 0) {
        for (auto& c : client.rpcCalls().calls)
            if (c.operation == operation && n-- == 0) return c;
        // There is no element to return a reference to, so the test ends here with the operation's
        // name in the message.
        throw std::runtime_error("no call " + operation);
    }
    std::size_t calls(const std::string& operation) const {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise; calls already answered still count
        // until the list is cleared.
        for (const auto& c : client.rpcCalls().calls) n += c.operation == operation;
        return n;
    }
    // The code fills both texts of the fault, so a code without a text of its own can be
    // recognised in what the client shows, as in "10 IllegalArgument.Closed".
    static Value fault(const char* code) {
        return Value(std::make_shared<platform::FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(code)),
                                                            nullptr, nullptr));
    }
    // The two counts decide how many pages the guest lists have, at 8 a page: yes = 20 makes
    // three. The guests themselves are not set here and come with the answers to getInvitations.
    static std::shared_ptr<FormatedDetailedEventInfo> detailed(int32_t id, int32_t yes = 0, int32_t maybe = 0) {
        auto e = std::make_shared<FormatedDetailedEventInfo>();
        e->setId(id);
        e->setName(Text("Party"));
        e->setAcceptCount(yes);
        e->setMaybeCount(maybe);
        return e;
    }
    // The status is the same word a getInvitations request carries for its list, such as YES or
    // MAYBE.
    static std::shared_ptr<EventInvitation> guest(int32_t eventId, int32_t profileId, const char* status) {
        auto g = std::make_shared<EventInvitation>();
        g->setEventId(eventId);
        g->setProfileId(profileId);
        g->setName(Text("guest"));
        g->setStatus(std::make_shared<EventGuestStatus>(Text(status)));
        return g;
    }
    // Takes pointers to the base class, so events, guests and rooms can all be packed as an answer
    // by the same helper.
    static Value list(const std::vector<std::shared_ptr<Object>>& items) {
        auto c = std::make_shared<ArrayCollection>();
        for (const auto& i : items) c->addItem(Value(i));
        return Value(c);
    }
    // The error texts shown, as "level text".
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        // An entry starts with the method name and a blank; cutting these 14 characters leaves the
        // level and the text, such as "10 This event was just canceled."
        for (const auto& e : log->of("showErrorText")) out.push_back(e.substr(std::string("showErrorText ").size()));
        return out;
    }

    // Declared first because log below is taken from it; it is therefore also the last of these
    // members to be destroyed.
    ClientUnderTest client{7};
    OwnUser own;
    // This and profile below share the objects own holds, so a change made through them is a
    // change to the signed-on user.
    std::shared_ptr<ProtectedUserData> record = own.record;
    std::shared_ptr<MyProfileInfoImpl> profile = own.profile;
    std::shared_ptr<CallLog> log = client.log();
    // A separate recorder keeps the profile cache's requests out of client.rpcCalls(), and so out
    // of sent(), call() and calls().
    std::shared_ptr<testing::RecordingRPCManager> profileRpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ProfileHost> profiles;
    std::shared_ptr<testing::RecordingPostOffice> postOffice = std::make_shared<testing::RecordingPostOffice>();
    std::shared_ptr<testing::RecordingPageHost> page = std::make_shared<testing::RecordingPageHost>();
    std::shared_ptr<Application> app;
    std::shared_ptr<KalvoVMGlobals> globals;
    std::shared_ptr<EventMediator> mediator = std::make_shared<EventMediator>();
    // What the mediator hands its window, for the forms tested on their own.
    std::shared_ptr<EventsViewHost> host = std::make_shared<EventsViewHost>();
};

// The views of the events window on a stage of their own, beside the signed-on user, the profile
// cache (its calls recorded and answered by the test), the world bus and the shell (their calls
// recorded), and the search service (recorded).
class EventViewsTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = OwnUser::kOwnId;

    EventViewsTest() {
        registerKitArt(ui.runtime().classes());
        EventsClientClasses::registerClientClasses(ui.runtime().classes());
        // Month keys count from 0 and exist for three months: Month4 is May, the month the clock
        // is set to below.
        client
            .texts("events", {{"timeColumnHeader", "Time"},
                              {"dateColumnHeader", "Date"},
                              {"nameColumnHeader", "Name"},
                              {"appointmentsColumnHeader", "Confirmations"},
                              {"roomColumnHeader", "Room"},
                              {"organisatorColumnHeader", "Organizer"},
                              {"markTop", "Make Top Event"},
                              {"markNoTop", "No Top Event"},
                              {"participateQuestion", "Do you want to take part?"},
                              {"sendParticipateAnswerButton", "Send"},
                              {"eventAttended", "Confirmed"},
                              {"eventUndecided", "Undecided"},
                              {"reallyCancelQuestion", "Do you really want to cancel the event?"},
                              {"cancelDeleteEvent", "Cancel"},
                              {"deleteEvent", "Cancel event"},
                              {"invite_externName", "Name"},
                              {"invite_externEmail", "Email"},
                              {"eventDescriptionOrganisator", "Organizer"},
                              {"participateYes", "Yes"},
                              {"participateMaybe", "Undecided"},
                              {"participateNo", "No"},
                              {"backButton", "Overview"},
                              {"inviteButton", "Invite"},
                              {"modifyEvent", "Edit event"},
                              {"cancelEventButton", "Cancel Event"},
                              {"Event_page_C", "Where?"},
                              {"goToEventRoomButton", "Go to Event Room"}})
            .texts("toolbar", {{"Month0", "January"}, {"Month4", "May"}, {"Month11", "December"}});
        // 5 May 2027, noon UTC.
        ui.clock().setWallTime(1809518400000.0);
        // The cache sends its requests through profileRpc, where they wait until a test calls
        // answerProfiles().
        profiles = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(profileRpc), ui.stagePtr());
        client.user(own.user)
            .context(contexts::ProfileManager, profiles)
            .context(contexts::WorldBus, std::make_shared<RecordingMember<IWorldController>>("WorldController", log),
                     std::make_shared<RecordingMember<IProfile2Controller>>("Profiles", log))
            .shell()
            .rpc<SearchService>();
    }

    void grant(const std::vector<const char*>& names) { own.grant(names); }
    // The default owner is 1002, somebody other than the signed-on user 4711; pass kOwnId to get
    // the user's own event. Times are in milliseconds, so the end set below lies one hour after
    // the start.
    static std::shared_ptr<EventInfo> event(int32_t id, const char* name, double start, bool top = false,
                                            int32_t owner = 1002) {
        auto e = std::make_shared<EventInfo>();
        e->setId(id);
        e->setName(Text(name));
        e->setStartTime(start);
        e->setEndTime(start + 3600000);
        e->setIsrn(Text("1-3100-0"));
        e->setOwnerProfileId(owner);
        e->setAcceptCount(3);
        e->setTopEvent(top);
        e->setPictureVersion(0);
        return e;
    }
    static std::shared_ptr<BaseProfileInfo> person(uint32_t id, const char* name) {
        auto r = std::make_shared<BaseProfileInfo>();
        r->setProfileId(id);
        r->setName(Text(name));
        // NaN compares unequal to every number, itself included, so no comparison of picture
        // versions finds this one equal to another.
        r->setPictureVersion(std::nan(""));
        return r;
    }
    // Answers the n-th batched profile request of the cache.
    void answerProfiles(std::size_t n, const std::vector<std::shared_ptr<BaseProfileInfo>>& records) {
        std::size_t seen = 0;
        for (const auto& call : profileRpc->calls) {
            // The order of the two conditions matters: seen grows just for batched profile
            // requests, so n counts those from 0 and ignores other operations.
            if (call.operation != "getBaseProfileInfos" || seen++ != n) continue;
            ValueList items;
            for (const auto& r : records) items.push_back(Value(std::static_pointer_cast<Object>(r)));
            call.responder->result(Value(makeArray(items)));
            // Leaves right after the answer, because the answer may cause another request and so
            // change the list being walked.
            return;
        }
        // FAIL() records the failure and returns, which gtest allows only in a function that
        // returns void.
        FAIL() << "no profile request " << n;
    }
    std::size_t profileRequests() const {
        // Answered requests stay in the list and are counted too, so after at least one request
        // the result minus one is the index of the latest for answerProfiles().
        std::size_t n = 0;
        for (const auto& call : profileRpc->calls) n += call.operation == "getBaseProfileInfos";
        return n;
    }
    // The first display object of that name below root.
    static platform::DisplayObject* find(platform::DisplayObject& root, std::string_view name) {
        // Searches depth first and tests root itself before its children, so a parent wins over a
        // descendant of the same name, and an earlier child's subtree over a later child. The
        // result is null when nothing matches, and the caller doesn't own it.
        if (root.name() == name) return &root;
        auto* c = dynamic_cast<platform::DisplayObjectContainer*>(&root);
        if (!c) return nullptr;
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto* hit = find(*c->getChildAt(i), name)) return hit;
        return nullptr;
    }
    // Clicks the middle of a display object on the stage.
    void clickOn(const platform::DisplayObject& o, platform::InputModifiers m = {}) {
        // The bounds are taken in stage coordinates because the click is a point on the stage: an
        // object at x 100 with width 40 is clicked at x 120.
        const auto b = o.getBounds(&ui.stage());
        ui.click(b.x + b.width / 2, b.y + b.height / 2, m);
    }
    void moveOnto(const platform::DisplayObject& o) {
        // Picks the same middle point as clickOn(), but moves the pointer there without pressing.
        const auto b = o.getBounds(&ui.stage());
        ui.moveTo(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::vector<std::string> calls(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the start of the entry alone, so a prefix that turns
        // up further in doesn't count.
        for (const auto& e : log->entries())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // Copies of what a source dispatches of that type, from now on.
    template <class E = platform::Event>
    std::shared_ptr<std::vector<std::shared_ptr<E>>> listen(platform::EventDispatcher& source, const char* type) {
        // Shared between the test and the handler, which captures the pointer by value and can
        // therefore still write after the test has dropped its own.
        auto heard = std::make_shared<std::vector<std::shared_ptr<E>>>();
        // The handler gets the event by reference, so it keeps a clone that stays valid after the
        // dispatch. An event that is not an E is dropped without notice, so a wrongly chosen E
        // shows up as an empty list.
        listening_.push_back(source.addEventListener(Text(type), [heard](platform::Event& e) {
            if (auto* typed = dynamic_cast<E*>(&e)) heard->push_back(std::dynamic_pointer_cast<E>(typed->clone()));
        }));
        return heard;
    }

    ClientUnderTest client{ClientUnderTest::OnStage{800, 600}};
    // Refers into client, which therefore has to be declared above it.
    testing::UITestStage& ui = client.ui();
    OwnUser own;
    std::shared_ptr<ProtectedUserData> record = own.record;
    std::shared_ptr<CallLog> log = client.log();
    std::shared_ptr<testing::RecordingRPCManager> profileRpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ProfileHost> profiles;
    // What the events window's mediator hands its views.
    std::shared_ptr<EventsViewHost> host = std::make_shared<EventsViewHost>();
    // Declared last and so destroyed first, while client and its stage still exist.
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::eventstest
