#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/events/EventsClientClasses.gen.h"
#include "module/events/controller/EventMediator.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/view/EventPanel.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/RecordingPageHost.h"
#include "support/RecordingPostOffice.h"
#include "support/client/CoreTest.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RecordingServiceRpc.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::eventstest {

using testing::RecordingMember;

// The shell: windows go on a screen of its own and off it; every call is recorded.
class Shell : public RecordingMember<IGuiManager> {
public:
    explicit Shell(std::shared_ptr<CallLog> log) : RecordingMember<IGuiManager>("GuiManager", std::move(log)) {
        stage->addChild(screen);
    }
    void addWindow(std::shared_ptr<KalvoWindow> window, bool animate) override {
        Recording<IGuiManager>::addWindow(window, animate);
        screen->addChild(window);
    }
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool animate) override {
        Recording<IGuiManager>::removeWindow(window, animate);
        if (window && window->parent()) screen->removeChild(window);
    }
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>();
    std::shared_ptr<platform::Sprite> screen = std::make_shared<platform::Sprite>();
};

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

// The events context with its mediator, beside the signed-on user (id kOwnId, "Owna", 30 years,
// own room kOwnRoom unless a test clears it), a shell, the error manager, the notification centre
// and a remote side whose calls the test answers.
class EventsTest : public testing::CoreTest {
protected:
    static constexpr int32_t kOwnId = 4711;
    static constexpr const char* kOwnRoom = "0-4711-0";

    EventsTest() {
        EventLoop::install(runtime, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        registerEvents(runtime);
        app = std::make_shared<Application>(std::make_shared<platform::Stage>(), std::map<std::string, std::string>{},
                                            page);
        globals = KalvoVMGlobals::create(app, app->systemManager(), user);
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("events"));
        for (const auto& [key, text] : eventTexts()) texts->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setAge(30);
        profile->setIsrn(Text(kOwnRoom));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        profile->setName(Text("Owna"));
        // The event and room stubs, whose calls and form commits land in one recording manager.
        facade->createContext(
            Text("com.kalvo::RPCManager"), Text(), {},
            {std::make_shared<testing::RecordingServiceRpc<EventService, RoomManagementService>>(rpc)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host});
        // The profile cache the views' organiser and guest rows read; its calls are recorded.
        profiles = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(profileRpc), shell->stage);
        facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {profiles});
        facade->createContext(Text("com.kalvo::GuiManager"), Text(), {}, {shell});
        facade->createContext(Text("com.kalvo::ErrorManager"), Text(), {},
                              {std::make_shared<RecordingMember<IErrorManager>>("ErrorManagerMediator", log)});
        facade->createContext(Text("com.kalvo::Alert"), Text(), {}, {postOffice});
    }
    ~EventsTest() override {
        if (Contexts::has("com.kalvo::Events")) facade->deleteContext(Text("com.kalvo::Events"));
        globals.reset();
    }

    void start() { facade->createContext(Text("com.kalvo::Events"), Text(), {}, {mediator}); }
    IEvents::Stub events() { return Contexts::get("com.kalvo::Events")->as<IEvents>(); }
    EventPanel& window() { return *mediator->window(); }

    // The calls sent so far as "operation argument..." lines.
    std::vector<std::string> sent(const std::string& destination = "EventService") const {
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) {
            if (call.destination != destination) continue;
            std::string line = call.operation;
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
    testing::RecordingRPCManager::Call& call(const std::string& operation, std::size_t n = 0) {
        for (auto& c : rpc->calls)
            if (c.operation == operation && n-- == 0) return c;
        throw std::runtime_error("no call " + operation);
    }
    std::size_t calls(const std::string& operation) const {
        std::size_t n = 0;
        for (const auto& c : rpc->calls) n += c.operation == operation;
        return n;
    }
    static Value fault(const char* code) {
        return Value(std::make_shared<platform::FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(code)),
                                                            nullptr, nullptr));
    }
    static std::shared_ptr<FormatedDetailedEventInfo> detailed(int32_t id, int32_t yes = 0, int32_t maybe = 0) {
        auto e = std::make_shared<FormatedDetailedEventInfo>();
        e->setId(id);
        e->setName(Text("Party"));
        e->setAcceptCount(yes);
        e->setMaybeCount(maybe);
        return e;
    }
    static std::shared_ptr<EventInvitation> guest(int32_t eventId, int32_t profileId, const char* status) {
        auto g = std::make_shared<EventInvitation>();
        g->setEventId(eventId);
        g->setProfileId(profileId);
        g->setName(Text("guest"));
        g->setStatus(std::make_shared<EventGuestStatus>(Text(status)));
        return g;
    }
    static Value list(const std::vector<std::shared_ptr<Object>>& items) {
        auto c = std::make_shared<ArrayCollection>();
        for (const auto& i : items) c->addItem(Value(i));
        return Value(c);
    }
    // The user holds these rights (and no others) from now on.
    void grant(const std::vector<const char*>& names) {
        auto rights = std::make_shared<ArrayCollection>();
        for (const char* n : names) rights->addItem(Value(std::make_shared<Privilege>(Text(n))));
        record->setPrivileges(rights);
    }
    // The error texts shown, as "level text".
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& e : log->of("showErrorText")) out.push_back(e.substr(std::string("showErrorText ").size()));
        return out;
    }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 7);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<testing::RecordingRPCManager> profileRpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ProfileHost> profiles;
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<Shell> shell = std::make_shared<Shell>(log);
    std::shared_ptr<testing::RecordingPostOffice> postOffice = std::make_shared<testing::RecordingPostOffice>();
    std::shared_ptr<testing::RecordingPageHost> page = std::make_shared<testing::RecordingPageHost>();
    std::shared_ptr<Application> app;
    std::shared_ptr<KalvoVMGlobals> globals;
    std::shared_ptr<EventMediator> mediator = std::make_shared<EventMediator>();
};

}  // namespace kalvo::eventstest
