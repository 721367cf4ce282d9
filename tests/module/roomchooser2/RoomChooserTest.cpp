/*
 * Drives a room chooser through the world bus and checks what it does to its neighbours. Calls go
 * in as showRoomChooser or closeRoomChooser on a bus stub, or as choices made on the chooser's
 * window, and come out as calls to the modal stack, the world controller and the stage view.
 * Recorder stands in for those three and appends a text line per call to a list shared with the
 * fixture, so a test compares the calls and their order together. The neighbours' contexts are set
 * up before the chooser's own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "core/user/UserHost.h"
#include "module/builtin/BusMediator.h"
#include "module/roomchooser2/RoomChooser.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"

namespace kalvo {
namespace {

// The id comes back in the expected texts: "0-4711-0" for the user's own room and "openStageView
// 4711" for the own house.
constexpr int32_t kOwnId = 4711;

class ChooserUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return kOwnId; }
};

// The modal stack, the world controller behind the world bus and the own stage view, as lines.
class Recorder : public ControllerMediator,
                 public IGuiManager::Unbuilt,
                 public IWorldController::Unbuilt,
                 public IStageView::Unbuilt {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the recorder. The
    // fixture's recorders write to one list, so lines from different neighbours stand in call
    // order.
    Recorder(std::vector<std::string>& lines, const char* name, const InterfaceDesc* answers)
        : lines_(lines), name_(name), answers_(answers) {}
    Text getMediatorName() const override { return Text(name_); }
    // The class implements three interfaces, but an instance answers to just the one it was given.
    // That lets the same class serve in three contexts without one recorder picking up calls meant
    // for another.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {answers_}; }
    void initialize() override {}
    void dispose() override {}
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject>, bool, bool, bool, bool) override {
        lines_.push_back("addModalDialog");
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject>) override {
        lines_.push_back("removeModalDialog");
    }
    // Toolbar items go to a list of their own; the entry that comes with the chooser's context
    // would otherwise head the first expected sequence of lines.
    void addToolbarItem(std::shared_ptr<ToolbarItem> item, Text) override { toolbar.push_back(item); }
    // Erases by pointer identity, so the chooser has to hand back the very item it added.
    void removeToolbarItem(std::shared_ptr<ToolbarItem> item) override { std::erase(toolbar, item); }
    void requestRoomChange(Text roomId, bool ignoreWalkLock, bool, bool, bool, bool) override {
        lines_.push_back("requestRoomChange " + roomId.str() + (ignoreWalkLock ? " true" : " false"));
    }
    // An addingBelow call would add " below", so an expected "openStageView 4711 fixed" also
    // asserts that this flag was false.
    void openStageView(int32_t profileId, bool addingBelow, bool closeButtonEnabled) override {
        lines_.push_back("openStageView " + std::to_string(profileId) + (addingBelow ? " below" : "") +
                         (closeButtonEnabled ? " closeable" : " fixed"));
    }

    std::vector<std::shared_ptr<ToolbarItem>> toolbar;

private:
    std::vector<std::string>& lines_;
    const char* name_;
    const InterfaceDesc* answers_;
};

// The chooser in "com.kalvo.world::RoomChooser" beside the real world bus, signed on as 4711;
// the world controller listens on the bus for room changes.
class RoomChooserTest : public testing::CoreTest {
protected:
    // The order matters: the chooser puts its entry into the toolbar without any call from a test,
    // so the GUI manager's context has to exist before the chooser's, which is created last.
    RoomChooserTest() {
        // The feature switches are reached through features::host(), outside the fixture, so the
        // state is set here and not assumed. The orientation test depends on it.
        features::disable(features::mobile);
        registerRoomChooserTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::WorldBus, Text(), {}, {bus});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<ChooserUser>());
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        facade->createContext(contexts::World, Text(), {},
                              {std::make_shared<Recorder>(lines, "WorldController", &IWorldController::desc)});
        facade->createContext(contexts::StageView, Text(), {},
                              {std::make_shared<Recorder>(lines, "StageViewController", &IStageView::desc)});
        // The bus passes a room change on to the contexts registered for that name; without this
        // registration no "requestRoomChange" line would appear.
        busStub().registerInterest(Text("requestRoomChange"), contexts::World);
        chooserContext = facade->createContext(Text(RoomChooserMediator::CONTEXT), Text(), {}, {chooser});
    }
    IBus::Stub busStub() { return Contexts::get(contexts::WorldBus)->as<IBus>(); }
    // The chooser reached as every module reaches it: through the world bus.
    IRoomChooser::Stub viaBus() { return Contexts::get(contexts::WorldBus)->as<IRoomChooser>(); }
    static std::shared_ptr<Array> params(std::vector<Value> values) {
        auto a = std::make_shared<Array>();
        for (auto& v : values) a->push(v);
        return a;
    }

    std::shared_ptr<BusMediator> bus = std::make_shared<BusMediator>();
    // Must be declared above gui, whose initializer binds a reference to it; members are
    // initialized in declaration order.
    std::vector<std::string> lines;
    std::shared_ptr<Recorder> gui = std::make_shared<Recorder>(lines, "GuiManager", &IGuiManager::desc);
    std::shared_ptr<RoomChooserMediator> chooser = std::make_shared<RoomChooserMediator>();
    // Kept so that a test can delete the chooser's context by itself.
    std::shared_ptr<IContextFacade> chooserContext;
};

TEST_F(RoomChooserTest, TheBusShowsTheChooserOnceAndEachCallSetsTheCloseButtonAndAnOverlayOnlyWithBundleAndKey) {
    // The chooser's context is already a target for both names, although the fixture registers
    // nothing but requestRoomChange by hand.
    EXPECT_EQ(bus->targetCount("showRoomChooser"), 1u);
    EXPECT_EQ(bus->targetCount("closeRoomChooser"), 1u);
    struct Call {
        const char* bundle;
        const char* key;
        std::vector<Value> params;
        bool closeable;
        // After the call:
        bool closeButton;
        // An empty string here also stands for a null overlay text, because the check below maps
        // null to an empty string.
        const char* overlay;
    };
    // The rows run on one chooser that stays open, so their order matters. The fourth puts 12 into
    // the text, the fifth has a key but no bundle and must leave that text standing, and the sixth
    // replaces it.
    const Call calls[] = {
        {nullptr, nullptr, {}, false, false, ""},
        {nullptr, nullptr, {}, true, true, ""},
        {"world", nullptr, {}, true, true, ""},  // a bundle without a key asks for no overlay
        {"world", "levelTooLow", {Value(12)}, false, false, "You need to reach level 12 to enter this room."},
        {nullptr, "toYoung", {}, true, true, "You need to reach level 12 to enter this room."},  // kept
        {"world", "RoomRestrictionVIP", {}, true, true, "Only VIP members may enter this room."},
    };
    for (const Call& c : calls) {
        viaBus().showRoomChooser(c.bundle ? Text(c.bundle) : Text(), c.key ? Text(c.key) : Text(),
                                 c.params.empty() ? nullptr : params(c.params), c.closeable);
        EXPECT_EQ(chooser->window()->closeButtonEnabled(), c.closeButton) << (c.key ? c.key : "-");
        EXPECT_EQ(chooser->window()->overlayText().isNull() ? std::string() : chooser->window()->overlayText().str(),
                  c.overlay)
            << (c.key ? c.key : "-");
    }
    EXPECT_EQ(lines, std::vector<std::string>{"addModalDialog"}) << "shown once, however often it is asked";
    EXPECT_TRUE(chooser->roomChooserAdded());

    viaBus().closeRoomChooser();
    viaBus().closeRoomChooser();  // hidden: the modal stack is not touched
    EXPECT_EQ(lines, (std::vector<std::string>{"addModalDialog", "removeModalDialog"}));
    EXPECT_FALSE(chooser->roomChooserAdded());
}

TEST_F(RoomChooserTest, AChosenRoomClosesTheChooserAndChangesRoomWithoutTheWalkLock) {
    struct Case {
        const char* chosen;
        const char* entered;
    };
    // "createUserRoom" is turned into the user's own room, built from the profile id: 4711 gives
    // "0-4711-0". The id "1-22-0" goes through unchanged.
    for (const Case& c : {Case{"createUserRoom", "0-4711-0"}, Case{"1-22-0", "1-22-0"}}) {
        lines.clear();
        viaBus().showRoomChooser();
        chooser->window()->chooseRoom(Text(c.chosen));
        // The dialog leaves the modal stack before the room change is requested. The final "true"
        // is the flag that ignores the walk lock.
        EXPECT_EQ(lines, (std::vector<std::string>{"addModalDialog", "removeModalDialog",
                                                   std::string("requestRoomChange ") + c.entered + " true"}))
            << c.chosen;
    }
    // The window's close button closes it the same way.
    lines.clear();
    viaBus().showRoomChooser();
    chooser->window()->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_EQ(lines, (std::vector<std::string>{"addModalDialog", "removeModalDialog"}));
}

TEST_F(RoomChooserTest, TheOwnHouseOpensWithTheChoosersCloseButtonSetting) {
    for (const bool closeable : {true, false}) {
        lines.clear();
        viaBus().showRoomChooser(Text(), Text(), nullptr, closeable);
        chooser->window()->chooseStageView();
        // The order is the reverse of a room change: the stage view opens first, then the dialog
        // goes.
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"addModalDialog",
                                            std::string("openStageView 4711") + (closeable ? " closeable" : " fixed"),
                                            "removeModalDialog"}));
    }
}

// The chooser's toolbar entry stands in the room chooser's slot, shows the chooser on a click and
// leaves the toolbar with the chooser's context.
TEST_F(RoomChooserTest, TheToolbarEntryShowsTheChooserAndLeavesWithItsContext) {
    // The entry is there although nothing has shown the chooser yet. The check must stop the test
    // on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(gui->toolbar.size(), 1u);
    const auto entry = gui->toolbar.front();
    EXPECT_EQ(entry, chooser->toolbarItem());
    EXPECT_EQ(entry->slot, ToolbarSlotPosition::ROOM_CHOOSER);
    EXPECT_TRUE(entry->toolbarIcon().isObject()) << "the entry has its picture";
    entry->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(lines, std::vector<std::string>{"addModalDialog"});
    EXPECT_TRUE(chooser->roomChooserAdded());
    // Deleting the context is what takes the entry out of the toolbar; the chooser object itself
    // stays alive in the fixture.
    chooserContext->deleteContext();
    EXPECT_TRUE(gui->toolbar.empty());
}

TEST_F(RoomChooserTest, OrientationChangesAreIgnoredWithoutTheMobileFeature) {
    // The window exists without having been shown, so its width can be read before and after the
    // event.
    const double width = chooser->window()->width();
    features::host().dispatchEvent(std::make_shared<Event>(Text("landscapeChanged")));
    EXPECT_EQ(chooser->window()->width(), width);
}

TEST_F(RoomChooserTest, TheIconBoxFactoryMakesANewBoxOnEveryCall) {
    auto context = facade->createContext(Text("com.kalvo.world::PrivateRoomIcons"), Text(), {},
                                         {std::make_shared<PrivateRoomIconBoxFactory>()});
    auto factory = Contexts::get("com.kalvo.world::PrivateRoomIcons")->as<IPrivateRoomIconBoxFactory>();
    auto first = factory.createPrivateRoomIconBox();
    auto second = factory.createPrivateRoomIconBox();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // Icon types are set on the first box alone; a list shared between the boxes would show up in
    // the second.
    first->setIconTypes(std::make_shared<ArrayCollection>(ValueList{Value(Text("friendsOnly"))}));
    EXPECT_FALSE(second->iconTypes()) << "nothing is shared between boxes";
}

}  // namespace
}  // namespace kalvo
