/*
 * Follows the target button of the user door form through its whole exchange. A click puts a
 * chooser into the door's context, the chooser asks the room service for the owner's house, and
 * the answer opens a dialog whose buttons write the door's destination. The fixture installs
 * recording versions of the window manager, the remote-call manager and the user host before it
 * creates the door's context. Nothing answers by itself: a test passes a result or a fault to the
 * recorded responder, which lets it check the state before and after the answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/objects/editors/UserDoorEditor.h"
#include "module/world2/objects/editors/World2UserDoorEditorMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/KalvoWindowFixture.h"

namespace kalvo {
namespace {

using platform::MouseEvent;

// The same number stands in the room ids below and is the argument expected in the getStageView
// call.
constexpr int32_t kOwner = 1234567;

// The windows layer of the GUI manager.
class Windows : public testing::LambdaMediator, public Recording<IGuiManager> {
public:
    explicit Windows(std::shared_ptr<platform::DisplayObjectContainer> layer)
        : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}), layer_(std::move(layer)) {}
    // Besides recording the call, this really puts the window on the layer, so a test can tell
    // from dialog->parent() whether the window is open.
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("add");
        layer_->addChild(window);
    }
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("remove");
        // The call is recorded in either case, but the layer is only asked to remove a window that
        // it holds.
        if (window->parent() == layer_) layer_->removeChild(window);
    }
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow>) override { calls.push_back("move"); }
    // Kept in call order, since the tests compare the sequence as well as the names.
    std::vector<std::string> calls;

private:
    std::shared_ptr<platform::DisplayObjectContainer> layer_;
};

// The remote-call manager with the client's own room service, whose calls are recorded.
class Rpc : public testing::LambdaMediator, public Recording<IRPCManager> {
public:
    Rpc() : LambdaMediator(Text("RPCManager"), {&IRPCManager::desc}) {
        // The service gets only a weak reference, so the recorder lives through the shared member
        // below. Both members are already built here, because their initializers run before the
        // constructor body.
        rooms->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls));
    }
    // Only the room service is known by name; a request for another service gets null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        return name.view() == rooms->serviceName() ? rooms : nullptr;
    }
    std::shared_ptr<testing::RecordingRPCManager> calls = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<RoomManagementService> rooms = std::make_shared<RoomManagementService>();
};

// Supplies the profile id of the signed-on user, which the chooser has to send when it asks for
// the house.
class SignedOn : public Recording<IUserData> {
public:
    int32_t profileId() override { return kOwner; }
};

class Users : public testing::LambdaMediator, public Recording<IUserHost> {
public:
    Users() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<SignedOn> user = std::make_shared<SignedOn>();
};

// Searches depth first and returns the first match, or null. The starting node's own name is not
// compared, only those of its descendants.
std::shared_ptr<platform::DisplayObject> named(const platform::DisplayObject& node, std::string_view name) {
    auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&node);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto& child = container->getChildAt(i);
        if (child->name().view() == name) return child;
        if (auto found = named(*child, name)) return found;
    }
    return nullptr;
}

void click(const std::shared_ptr<platform::DisplayObject>& target) {
    // A failed assertion here leaves only this helper; the calling test goes on to its next
    // statement.
    ASSERT_TRUE(target);
    // The event goes straight to the target, so neither its position nor what lies over it
    // matters.
    target->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
}

// The owner's room 0-1234567-0 with a user door U1 in its context, and the door's form on the
// stage.
class UserDoorTargetTest : public testing::WindowTest {
protected:
    UserDoorTargetTest() {
        // The three services have to be in place before a form is clicked, because the click leads
        // to a remote call for the signed-on user.
        client.context(contexts::GuiManager, windows);
        client.context(contexts::RPCManager, rpc);
        client.context(contexts::User, users);
        room = std::make_shared<World2RoomImpl>();
        room->setIsrn(Text("0-1234567-0"));
        container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C1"));
        container->setPosition(std::make_shared<P2D>());
        // The parents link door, container and room, and through this chain the door belongs to
        // room 0-1234567-0, the one the dialog later leaves out.
        container->setParent(room);
        door = std::make_shared<World2UserDoorObjectImpl>();
        door->initDefaults();
        door->setUid(Text("U1"));
        door->setParent(container);
        // The context name joins the uids of the container and the door, and the door itself goes
        // in as a proxy. The chooser is looked up in this context.
        doorContext = client.facade().createContext(Text("com.kalvo.world.room::C1_U1"), Text(),
                                                    {std::dynamic_pointer_cast<IProxy>(door)});
    }
    // Each call adds another form for the same door and leaves the earlier ones on the stage.
    std::shared_ptr<UserDoorEditor> openForm() {
        auto form = ui.add(std::make_shared<UserDoorEditor>());
        form->setData(door);
        ui.runFrames(1);
        return form;
    }
    // Looks the chooser up anew on each call, so null means that it is not registered at that
    // moment. A test that needs the object beyond its removal has to keep the pointer.
    std::shared_ptr<World2UserDoorEditorMediator> chooser() {
        return std::dynamic_pointer_cast<World2UserDoorEditorMediator>(
            doorContext->retrieveMediator(Text(World2UserDoorEditorMediator::NAME)));
    }
    // The house of the owner: its own room and two more.
    static Value house() {
        auto rooms = std::make_shared<ArrayCollection>();
        // The first entry is the room the door stands in, so three rooms sent make two buttons.
        for (auto [isrn, name] :
             {std::pair{"0-1234567-0", "Hall"}, {"0-1234567-1", "Loft"}, {"0-1234567-2", "Garden"}}) {
            auto entry = std::make_shared<LayoutedPlainRoomDescription>();
            entry->setIsrn(Text(isrn));
            entry->setName(Text(name));
            rooms->addItem(Value(std::static_pointer_cast<Object>(entry)));
        }
        auto description = std::make_shared<StageViewDescription>();
        description->setRooms(rooms);
        // The description is wrapped in a result event, the form in which the responder is handed
        // its answer.
        return Value(std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(description)),
                                                             nullptr, nullptr));
    }
    std::vector<std::string> labels(const UserDoorTargetDialog& dialog) {
        std::vector<std::string> out;
        for (const auto& button : dialog.buttons()) out.push_back(button->label().str());
        return out;
    }

    // The layer is inherited from the base fixture, which is constructed before this initializer
    // runs.
    std::shared_ptr<Windows> windows = std::make_shared<Windows>(layer);
    std::shared_ptr<Rpc> rpc = std::make_shared<Rpc>();
    std::shared_ptr<Users> users = std::make_shared<Users>();
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2ObjectContainerImpl> container;
    std::shared_ptr<World2UserDoorObjectImpl> door;
    std::shared_ptr<IContextFacade> doorContext;
};

TEST_F(UserDoorTargetTest, TheFormsRightButtonOffersTheOwnersOtherRoomsAndWritesTheChoice) {
    auto form = openForm();
    // The click only starts the exchange. The chooser registers and sends its request at once, and
    // no window appears until the answer is given.
    click(named(*form, "targetButton"));
    auto member = chooser();
    ASSERT_TRUE(member) << "no chooser in the door's context";
    EXPECT_EQ(member->data(), door);
    // The owner's house is asked for.
    ASSERT_EQ(rpc->calls->calls.size(), 1u);
    const auto& call = rpc->calls->calls[0];
    EXPECT_EQ(call.operation, "getStageView");
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(call.args[0].asInt(), kOwner);
    EXPECT_TRUE(windows->calls.empty());

    call.responder->result(house());
    auto dialog = member->dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parent(), layer);
    // The window has to be added before it is moved, so the order of the two entries counts.
    EXPECT_EQ(windows->calls, (std::vector<std::string>{"add", "move"}));
    ui.runFrames(1);
    // The door's own room is left out.
    EXPECT_EQ(labels(*dialog), (std::vector<std::string>{"Loft", "Garden"}));

    // With the door's own room left out, the button at index 1 is "Garden", hence the destination
    // 0-1234567-2.
    click(dialog->buttons().at(1));
    EXPECT_EQ(door->destroom(), "0-1234567-2");
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(windows->calls.back(), "remove");
    // After a choice the chooser takes itself out of the context. The earlier pointer in member
    // still keeps the object alive.
    EXPECT_FALSE(chooser()) << "the chooser stays in the door's context";
}

TEST_F(UserDoorTargetTest, ClosingTheChoiceOrAFailedFetchLeavesTheDoorAsItWas) {
    door->setDestroom(Text("0-1234567-1"));
    auto form = openForm();
    click(named(*form, "targetButton"));
    ASSERT_EQ(rpc->calls->calls.size(), 1u);
    // The fault comes instead of a house, so there is nothing to choose from and no window may be
    // added.
    rpc->calls->calls[0].responder->fault(Value(std::make_shared<FaultEvent>(
        std::make_shared<platform::Fault>(Text("IllegalArgument.UnknownUser"), Text("x")), nullptr, nullptr)));
    // Accepts a chooser that is gone as well as one that stays without a dialog.
    EXPECT_FALSE(chooser() && chooser()->dialog());
    EXPECT_TRUE(windows->calls.empty());

    // A second try, from a new form, reuses the member and asks again.
    auto again = openForm();
    click(named(*again, "targetButton"));
    ASSERT_EQ(rpc->calls->calls.size(), 2u);
    rpc->calls->calls[1].responder->result(house());
    auto dialog = chooser()->dialog();
    ASSERT_TRUE(dialog);
    ui.runFrames(1);
    // Closing without a choice takes both the window and the chooser away, and the destination set
    // at the start survives.
    dialog->close();
    EXPECT_EQ(door->destroom(), "0-1234567-1");
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_FALSE(chooser());

    // A door leaving its room while the choice is open takes the window with it.
    auto third = openForm();
    click(named(*third, "targetButton"));
    // The newest recorded call is the one to answer here; the first two have had their answers.
    rpc->calls->calls.back().responder->result(house());
    dialog = chooser()->dialog();
    ASSERT_TRUE(dialog && dialog->parent());
    // Deleting the context has to remove the window although nobody chose or closed anything.
    doorContext->deleteContext();
    EXPECT_EQ(dialog->parent(), nullptr);
}

}  // namespace
}  // namespace kalvo
