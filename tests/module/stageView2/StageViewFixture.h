/*
 * Puts a signed-in client and its own house view in front of a simulated server, with recorders
 * standing where the GUI manager, world, room chooser, notification centre, tracker and profile
 * cache would be. Recorders append text lines to one list owned by the fixture, so a test can
 * check the order of calls across contexts. House data really travels to the test world's service,
 * so a test has to run the client's loop through wait, answered or settle before it looks at the
 * outcome. Room builds do not reach the service: their callbacks are kept and the test answers
 * them by hand. On teardown open calls are drained first, then the client ends, and only then do
 * the shared lists go.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "domain/DomainTypeBridges.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/stageView2/StageViewControllers.h"
#include "module/stageView2/StageViewMediators.h"
#include "module/stageView2/StageViewWindow.h"
#include "platform/display/Sprite.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::stageviewtest {

using rpctest::FakeUserData;
using testing::RoomManagementService;
using testing::TestWorld;

using Lines = std::vector<std::string>;

// The signed-in user with an own profile and the privileges the test grants.
class StageViewUser : public FakeUserData {
public:
    // The default initializer of own has already run here, although own is declared further down.
    // The four room slots are a start value for tests that count: after one deletion the profile
    // says 3.
    StageViewUser(int32_t id, Text name) : FakeUserData(id, std::move(name)) {
        own->setProfileId(static_cast<uint32_t>(id));
        own->setSessionCount(3);
        own->setRoomSlotCount(4);
    }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    // Privileges match by exact text. The set starts empty, so a test must insert a privilege to
    // grant it.
    bool hasPrivilege(Text privilege) override { return privileges.contains(privilege.str()); }
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    std::set<std::string> privileges;
};

// The neighbours of a house, recording what they are asked into one list of lines.
class Neighbours : public ControllerMediator,
                   public Recording<IGuiManager>,
                   public Recording<IWorldController>,
                   public Recording<IRoomChooser>,
                   public Recording<IMessagingPostOffice>,
                   public IFenloTracker,
                   public Recording<IProfileHost> {
public:
    // Keeps the caller's list by reference and the name as a bare pointer, so both must outlive
    // the recorder; a literal does for the name. The descriptions in answers are handed back by
    // listNotificationInterests, which lets this one class stand in several contexts and answer
    // for different interfaces in each.
    Neighbours(Lines& lines, const char* name, std::vector<const InterfaceDesc*> answers)
        : lines_(lines), name_(name), answers_(std::move(answers)) {}
    Text getMediatorName() const override { return Text(name_); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return answers_; }
    void initialize() override {}
    void dispose() override {}

    // GUI manager: the modal stack.
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool below, bool, bool, bool) override {
        // The dialog gets its parent before it is initialized, so its children are made while it
        // already hangs in the layer. An object that is no DisplayObject is recorded but not
        // placed.
        shown.push_back(dialog);
        if (auto view = std::dynamic_pointer_cast<platform::DisplayObject>(dialog)) layer->addChild(view);
        // As on the screen: the window makes its children.
        if (auto component = std::dynamic_pointer_cast<platform::UIComponent>(dialog)) component->initialize();
        lines_.push_back(std::string("addModalDialog") + (below ? " below" : ""));
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        std::erase(shown, dialog);
        // The layer is touched only if it really holds the view, while the line below is written
        // even for a dialog that was not shown.
        if (auto view = std::dynamic_pointer_cast<platform::DisplayObject>(dialog); view && layer->contains(view))
            layer->removeChild(view);
        lines_.push_back("removeModalDialog");
    }
    // 1000 by 700 is also the size StageViewOnScreenTest gives its stage; the two should change
    // together.
    double stageWidth() override { return 1000; }
    double stageHeight() override { return 700; }
    // World bus and world controller.
    void requestRoomChange(Text roomId, bool ignoreWalkLock, bool, bool, bool, bool) override {
        // The line ends with the value of ignoreWalkLock, as in "requestRoomChange 0-8-3 true";
        // the other flags leave no trace in it.
        lines_.push_back("requestRoomChange " + roomId.str() + (ignoreWalkLock ? " true" : " false"));
    }
    void showRoomChooser(Text, Text, std::shared_ptr<Array>, bool closeButtonEnabled) override {
        lines_.push_back(std::string("showRoomChooser ") + (closeButtonEnabled ? "closeable" : "fixed"));
    }
    // The callbacks of one build request. Nothing here calls them: the test plays the server by
    // calling started and then either result or fault.
    struct Build {
        std::shared_ptr<Function> started, result, fault;
    };
    void createAndJoinUserRoom(std::shared_ptr<ILineItem> item, std::shared_ptr<Array>, uint32_t slot, int32_t x,
                               int32_t y, bool check, std::shared_ptr<Function> started,
                               std::shared_ptr<Function> result, std::shared_ptr<Function> fault, bool last) override {
        // An item for slot 2 at x 3 and y 0 with last set gives "createAndJoinUserRoom item slot 2
        // x 3 y 0 last". A false flag adds no word, so an exact match also proves that check was
        // false.
        lines_.push_back("createAndJoinUserRoom " + std::string(item ? "item" : "none") + " slot " +
                         std::to_string(slot) + " x " + std::to_string(x) + " y " + std::to_string(y) +
                         (check ? " check" : "") + (last ? " last" : ""));
        builds.push_back({started, result, fault});
    }
    void acceptUserRoom(uint32_t slot, int32_t x, int32_t y, bool check, std::shared_ptr<Function> started,
                        std::shared_ptr<Function> result, std::shared_ptr<Function> fault, bool last) override {
        lines_.push_back("acceptUserRoom slot " + std::to_string(slot) + " x " + std::to_string(x) + " y " +
                         std::to_string(y) + (check ? " check" : "") + (last ? " last" : ""));
        // Goes into the same list as createAndJoinUserRoom, so an index into builds counts both
        // kinds of request in the order they came.
        builds.push_back({started, result, fault});
    }
    // Notification centre.
    std::shared_ptr<NotificationEnvelope> retrieveNotificationEnvelope(Text key) override {
        // Null means that no notice is stored under this key.
        auto it = notices.find(key.str());
        return it == notices.end() ? nullptr : it->second;
    }
    void removeNotificationEnvelope(Text key) override {
        // Erasing an unknown key does nothing, yet the line is still written: it proves the
        // request, not that a notice was there.
        notices.erase(key.str());
        lines_.push_back("removeNotificationEnvelope " + key.str());
    }
    // Partner tracker.
    void track(Text name, Args) override { lines_.push_back("track " + name.str()); }
    // Profile cache: what the test put in it; the ids in `pending` are still being fetched.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        // A pending id wins over a stored profile. The error carries the state to the caller, and
        // the same state is kept in waits so that the test can reach it too.
        if (pending.contains(id)) {
            auto state = std::make_shared<platform::PendingState>();
            waits.push_back(state);
            throw ItemPendingError(state);
        }
        auto it = profiles.find(id);
        return it == profiles.end() ? nullptr : it->second;
    }

    // In the order of adding, also for a dialog that was added below the others.
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> shown;
    // Where shown dialogs are, so they have a parent while shown.
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
    std::vector<Build> builds;
    std::map<std::string, std::shared_ptr<NotificationEnvelope>> notices;
    std::map<int32_t, std::shared_ptr<BaseProfileInfo>> profiles;
    std::set<int32_t> pending;
    std::vector<std::shared_ptr<platform::PendingState>> waits;

private:
    Lines& lines_;
    const char* name_;
    std::vector<const InterfaceDesc*> answers_;
};

// A client signed on as user 7 ("Al"), over the remote-call manager to the test world's room
// management service, with its own house in "com.kalvo.stageView::StageView" made as its
// declaration makes it. User 8 ("Bo") is another user with a house.
class StageViewTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 7;
    static constexpr int32_t kOtherId = 8;
    static constexpr const char* kOwnContext = contexts::StageView.data();

    // Runs build in the body, when the default member initializers have already made the user, the
    // recorders and the parts of the house that build hands out.
    StageViewTest() : service(world) { build(); }
    // A client on a UI test stage, where the shown windows stand and take the pointer.
    explicit StageViewTest(testing::ClientUnderTest::OnStage screen) : client(screen), service(world) {
        build();
        // Must follow build, which makes shell_. The layer is where addModalDialog puts the
        // windows, so from here on they belong to the real stage.
        client.ui().stage().addChild(shell_->layer);
    }
    void build() {
        registerServiceTypeBridges(TypeBridges::of(client.runtime()));
        client.context(contexts::ErrorManager, errors).worldRPCManager(world, user);
        client.rpcManager()->setCredentials(Text(std::to_string(kOwnId)), Text("secret"));
        // Both users need a cached profile, since getBaseProfileInfo answers null without one. The
        // name of user 8 also shows up in the title of an unnamed house, "Bo's 3D Home".
        for (const auto& [id, name] : {std::pair{kOwnId, "Al"}, std::pair{kOtherId, "Bo"}}) {
            auto profile = std::make_shared<BaseProfileInfo>();
            profile->setProfileId(static_cast<uint32_t>(id));
            profile->setName(Text(name));
            neighbours->profiles[id] = profile;
        }
        // The bus and the world get separate recorders: world_ is the one whose builds the tests
        // answer, while the one on the bus also answers for the room chooser.
        client.user(user)
            .context(contexts::ProfileManager, neighbours)
            .shell(shell_ = part("GuiManager", &IGuiManager::desc))
            .context(contexts::WorldBus, part("Bus", &IWorldController::desc, &IRoomChooser::desc))
            .context(contexts::World, world_ = part("World", &IWorldController::desc))
            .context(contexts::Alert, alert)
            .context(contexts::FenloTracker, part("FenloTracker", &IFenloTracker::desc));
        // The house comes last, when the contexts of its neighbours have been set up.
        client.context(kOwnContext, ownData, ownController, ownMediator);
    }
    ~StageViewTest() override {
        // Answers still on their way reach their callers first.
        EXPECT_TRUE(settle()) << "a call was still waiting for its answer";
        // Closing the own house leaves its context alive, so it is deleted here unless it is gone
        // already.
        if (client.facade().contextExists(Text(kOwnContext))) client.facade().deleteContext(Text(kOwnContext));
        // Before the recorders' lists go.
        client.end();
    }
    // One recorder per context; they share the fixture's lists.
    std::shared_ptr<Neighbours> part(const char* name, const InterfaceDesc* a, const InterfaceDesc* b = nullptr) {
        // The second interface is for a context that must answer for two, such as the bus.
        std::vector<const InterfaceDesc*> answers{a};
        if (b) answers.push_back(b);
        return std::make_shared<Neighbours>(lines, name, answers);
    }
    // Looks the house up by its context name and speaks to it through the interface, not through
    // ownController directly.
    IStageView::Stub stageView() { return Contexts::get(kOwnContext)->as<IStageView>(); }
    // Precondition: the mediator has its window.
    StageViewWindow& window() { return *ownMediator->window(); }
    // Runs the loop until the test world has answered count calls of the operation.
    bool answered(const char* operation, int count) {
        // The count is the total since the test began, not the number of new calls: after one
        // earlier call, waiting for the next takes 2. More calls than count pass as well, so an
        // exact number needs its own look at callCount. If the wait runs out, settle is skipped.
        return wait([&] { return world.callCount("RoomManagementService", operation) >= count; }) && settle();
    }
    // Lets answers that are on their way arrive: true once no call is waiting for one. An answer
    // left in flight when the fixture goes keeps its remote object alive.
    bool settle() {
        // Both conditions are needed, because a finished transfer can leave work queued in the
        // loop.
        return wait([&] {
            return platform::HttpClient::of(client.runtime()).activeTransfers() == 0 &&
                   client.loop().pendingLaterTasks() == 0;
        });
    }
    static RoomManagementService::HouseRoom room(int32_t owner, int slot, const char* name, int32_t x, int32_t y = 0) {
        // The id is built from owner and slot: room(7, 4, "Loft", 1) becomes "0-7-4" at x 1.
        return {"0-" + std::to_string(owner) + "-" + std::to_string(slot), name, x, y, 0, ""};
    }
    // The own house opened and loaded.
    void openOwnHouse(RoomManagementService::House house) {
        service.setHouse(kOwnId, std::move(house));
        stageView().openStageView();
        // Rooms left from an earlier load meet this condition at once, so a test that loads again
        // sets them to null first. A failed ASSERT_TRUE leaves only this helper; the calling test
        // goes on.
        ASSERT_TRUE(wait([&] { return ownData->rooms() != nullptr; })) << "the house did not load";
        settle();
    }
    std::vector<std::string> roomNames() const {
        // Names come in list order, not sorted by x, and the result is empty while no rooms are
        // set.
        std::vector<std::string> out;
        if (ownData->rooms())
            for (const Value& v : ownData->rooms()->items()) out.push_back(v.as<BaseRoomDescription>()->name().str());
        return out;
    }
    // Compares whole lines, so "addModalDialog" does not find "addModalDialog below".
    bool has(const std::string& line) const { return std::count(lines.begin(), lines.end(), line) > 0; }
    // False if the time limit passes before the condition holds, so callers check the result.
    bool wait(const std::function<bool()>& until) { return client.loop().runUntil(until, rpctest::kWait); }

    TestWorld world;  // outlives the client's runtime
    testing::ClientUnderTest client{5};
    RoomManagementService service;
    std::shared_ptr<StageViewUser> user = std::make_shared<StageViewUser>(kOwnId, Text("Al"));
    // Declared before the recorders that refer to it, so it is destroyed after the members that
    // hold them.
    Lines lines;
    // The profile cache and the notification centre.
    std::shared_ptr<Neighbours> neighbours =
        std::make_shared<Neighbours>(lines, "ProfileHost", std::vector<const InterfaceDesc*>{&IProfileHost::desc});
    std::shared_ptr<Neighbours> alert = std::make_shared<Neighbours>(
        lines, "MessagingMediator", std::vector<const InterfaceDesc*>{&IMessagingPostOffice::desc});
    // This one and shell_ are null until build makes them.
    std::shared_ptr<Neighbours> world_;
    std::shared_ptr<Neighbours> shell_;
    std::shared_ptr<rpctest::RecordingErrorManager> errors = std::make_shared<rpctest::RecordingErrorManager>();
    std::shared_ptr<OwnStageViewProxy> ownData = std::make_shared<OwnStageViewProxy>();
    std::shared_ptr<OwnStageViewController> ownController = std::make_shared<OwnStageViewController>();
    std::shared_ptr<OwnStageViewMediator> ownMediator = std::make_shared<OwnStageViewMediator>();
};

}  // namespace kalvo::stageviewtest
