/*
 * Builds the surroundings that the views of the events window ask for and gives tests the means to
 * act on them and watch. The constructor registers types and classes, loads labels, sets the clock
 * and signs on a user, then creates the contexts through which the services are reached. Tests act
 * with grant() and clickOn(), reply with answerProfiles(), and observe with calls() and listen().
 * The recorders are not emptied during a test, so counts and positions run from its start.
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
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/events/EventsClientClasses.gen.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RecordingServiceRpc.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo::eventstest {

// A source of launch parameters for the facade that knows none: each name gets a default-made
// text.
class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// The views of the events window on a stage of their own, beside the signed-on user (kOwnId),
// the profile cache (its calls recorded and answered by the test), the world bus and the shell
// (their calls recorded), and the search service (recorded).
class EventViewsTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4711;

    // The order matters: type bridges and classes are registered first, so they are known before
    // any context or view uses them, and the user's record is filled before the user is handed to
    // its host.
    EventViewsTest() {
        registerCoreTypeBridges(TypeBridges::of(ui.runtime()));
        registerDomainTypeBridges(TypeBridges::of(ui.runtime()));
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerKitArt(ui.runtime().classes());
        EventsClientClasses::registerClientClasses(ui.runtime().classes());
        // The left side is the key, the right side the text that tests compare with: a button
        // labelled through "markNoTop" reads "No Top Event".
        texts("events", {{"timeColumnHeader", "Time"},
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
                         {"goToEventRoomButton", "Go to Event Room"}});
        // Month keys count from 0, so May, the month of the test clock, is Month4. The first and
        // last month are there too; the others have no entry.
        texts("toolbar", {{"Month0", "January"}, {"Month4", "May"}, {"Month11", "December"}});
        // 5 May 2027, noon UTC.
        ui.clock().setWallTime(1809518400000.0);
        // The id is unsigned in the profile and signed in the record, hence the cast here and none
        // below. Both have to carry the same number.
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setName(Text("Owna"));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host});
        // The profile cache is the real one and just its transport is recorded, so requests and
        // answers pass through its own code.
        profiles = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(profileRpc), ui.stagePtr());
        facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {profiles});
        facade->createContext(Text(contexts::WorldBus), Text(), {},
                              {std::make_shared<testing::RecordingMember<IWorldController>>("WorldController", log),
                               std::make_shared<testing::RecordingMember<IProfile2Controller>>("Profiles", log)});
        facade->createContext(Text("com.kalvo::GuiManager"), Text(), {},
                              {std::make_shared<testing::RecordingMember<IGuiManager>>("GuiManager", log)});
        facade->createContext(Text("com.kalvo::RPCManager"), Text(), {},
                              {std::make_shared<testing::RecordingServiceRpc<SearchService>>(searchRpc)});
    }

    // The resource manager is one shared instance, so a bundle added here is not tied to the life
    // of the fixture.
    static void texts(const char* bundle, const std::map<std::string, std::string>& entries) {
        auto b = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text(bundle));
        for (const auto& [key, text] : entries) b->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(b);
    }
    // The user holds these rights (and no others) from now on.
    void grant(const std::vector<const char*>& names) {
        auto rights = std::make_shared<ArrayCollection>();
        for (const char* n : names) rights->addItem(Value(std::make_shared<Privilege>(Text(n))));
        // The user object was made from this record, so changing the record changes the rights of
        // the signed-on user without a new sign-on.
        record->setPrivileges(rights);
    }
    // The default owner 1002 is not kOwnId, so the event belongs to somebody else unless a test
    // says otherwise. Times are in milliseconds, and the end is one hour after the start.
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
        // NaN equals no number, not even itself, so a comparison with == cannot find this version;
        // std::isnan can.
        r->setPictureVersion(std::nan(""));
        return r;
    }
    // Answers the n-th batched profile request of the cache.
    void answerProfiles(std::size_t n, const std::vector<std::shared_ptr<BaseProfileInfo>>& records) {
        std::size_t seen = 0;
        for (const auto& call : profileRpc->calls) {
            // Only profile requests move the counter, as seen++ is not reached for other
            // operations. With n = 1 the first request compares 0 with 1 and is skipped, the
            // second compares 1 with 1 and is answered.
            if (call.operation != "getBaseProfileInfos" || seen++ != n) continue;
            ValueList items;
            for (const auto& r : records) items.push_back(Value(std::static_pointer_cast<Object>(r)));
            call.responder->result(Value(makeArray(items)));
            return;
        }
        // FAIL() returns from the function it stands in, which must therefore return void. The
        // calling test is marked as failed but goes on running.
        FAIL() << "no profile request " << n;
    }
    // Counts sent requests whether answered or not; a request for several profiles counts once.
    std::size_t profileRequests() const {
        std::size_t n = 0;
        for (const auto& call : profileRpc->calls) n += call.operation == "getBaseProfileInfos";
        return n;
    }
    // The first display object of that name below root.
    static platform::DisplayObject* find(platform::DisplayObject& root, std::string_view name) {
        // The root itself is looked at first, then each child with everything below it before the
        // next child. With equal names the earlier branch wins.
        if (root.name() == name) return &root;
        auto* c = dynamic_cast<platform::DisplayObjectContainer*>(&root);
        if (!c) return nullptr;
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto* hit = find(*c->getChildAt(i), name)) return hit;
        return nullptr;
    }
    // Clicks the middle of a display object on the stage.
    void clickOn(const platform::DisplayObject& o, platform::InputModifiers m = {}) {
        // The bounds are taken in stage coordinates, so the object must have been laid out before.
        // Bounds at x 100 with width 40 are clicked at x 120. What lies on top at that point gets
        // the click, as with a real mouse.
        const auto b = o.getBounds(&ui.stage());
        ui.click(b.x + b.width / 2, b.y + b.height / 2, m);
    }
    // Moves the pointer without a click, for what depends on hovering.
    void moveOnto(const platform::DisplayObject& o) {
        const auto b = o.getBounds(&ui.stage());
        ui.moveTo(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::vector<std::string> calls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : log->entries())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // Copies of what a source dispatches of that type, from now on.
    template <class E = platform::Event>
    std::shared_ptr<std::vector<std::shared_ptr<E>>> listen(platform::EventDispatcher& source, const char* type) {
        // The list is shared by the listener and the caller, so either may let go of it first.
        auto heard = std::make_shared<std::vector<std::shared_ptr<E>>>();
        listening_.push_back(source.addEventListener(Text(type), [heard](platform::Event& e) {
            // An event of this type but another class is left out without a word. Clones are kept
            // because the dispatched event is only lent to the listener; an event class whose
            // clone() gives a less derived type would leave a null entry.
            if (auto* typed = dynamic_cast<E*>(&e)) heard->push_back(std::dynamic_pointer_cast<E>(typed->clone()));
        }));
        return heard;
    }

    // Members are built in the order they stand and destroyed in reverse, so the stage is there
    // first and goes last.
    testing::UITestStage ui{800, 600};
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    // Declared after the repository, so the proxies' repository exists before the facade and
    // outlives it.
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    // Takes the record, which therefore has to be declared above it.
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<testing::RecordingRPCManager> profileRpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<testing::RecordingRPCManager> searchRpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ProfileHost> profiles;
    // Declared last and so destroyed first: the subscriptions end while the stage and the services
    // are still there.
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::eventstest
