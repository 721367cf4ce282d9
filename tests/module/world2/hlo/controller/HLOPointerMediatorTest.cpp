/*
 * Checks which manager operation a pointer over a functional item asks for when it is hovered or
 * clicked. A recording manager sits in the manager's context, and each pointer is registered in a
 * fresh item context whose object carries the state and, through its container, the room. The test
 * then calls the pointer and compares the names the manager logged since the previous look. The
 * manager and its log are shared by all cases, so the log has to be emptied between steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/world/World.rec.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/hlo/controller/HLOPointerMediator.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::worldservices {
namespace {

// Stands in for "com.kalvo.world2::HLOManager" and logs the operations the pointer asks for.
class RecordingManager : public ControllerMediator, public Recording<IHLOManager> {
public:
    Text getMediatorName() const override { return Text("HLOManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHLOManager::desc}; }
    void initialize() override {}
    void dispose() override {}
};

class HLOPointerMediatorTest : public WorldServicesTest {
protected:
    HLOPointerMediatorTest() {
        // The manager is in its context before a test creates a pointer, so the pointer's calls
        // have a receiver from the start.
        client.facade().createContext(Text(HLOPointerMediator::MANAGER_CONTEXT), Text(), {}, {manager});
    }

    // A functional item with the state in a room the user owns or not, and the pointer in its context.
    std::shared_ptr<HLOPointerMediator> pointerAt(const char* state, bool own) {
        auto room = std::make_shared<World2Room>();
        // The room id and the owner flag are set to agree: the user's own room carries 4711, the
        // other one 99.
        room->setIsrn(Text(own ? "0-4711-0" : "0-99-0"));
        room->setUserIsOwner(own);
        auto container = std::make_shared<World2ObjectContainerImpl>();
        container->setParent(room);
        auto object = std::make_shared<World2PersistableObjectImpl>();
        object->setPtype(Text(HLOPointerMediator::TYPE));
        object->setParent(container);
        auto status = std::make_shared<HLObjectStatus>();
        status->setState(std::make_shared<HLOState>(Text(state)));
        // The state reaches the pointer through the object's transients under the key "status", so
        // it must be in place before the pointer is registered.
        auto transients = makeObject();
        transients->set(Text("status"), Value(std::static_pointer_cast<Object>(status)));
        object->setTransients(transients);
        // held grows by one with each call, so the contexts are named Item0, Item1 and so on and
        // do not collide within a test.
        const std::string name = "com.kalvo.world2::Item" + std::to_string(held.size());
        auto context = client.facade().createContext(Text(name), Text(), {object}, {});
        object->setFacade(context);
        auto pointer = std::make_shared<HLOPointerMediator>();
        context->registerMediator(pointer);
        // Keeps the room, the container and the object alive after this helper returns, for as
        // long as the fixture lives.
        held.push_back({room, container, object});
        return pointer;
    }
    // The operations the manager heard since the last call, by name.
    std::vector<std::string> heard() {
        // An entry is the operation's name, then a space and its arguments; the cut at the first
        // space leaves the name, and an entry without a space stays whole. Calls for the default
        // icon are dropped, as they are not answers to a gesture. Clearing the log at the end
        // makes the next call report new entries alone.
        std::vector<std::string> names;
        for (const auto& entry : manager->recorded().entries()) {
            std::string name = entry.substr(0, entry.find(' '));
            if (name != "displayDefaultStateIcon") names.push_back(name);
        }
        manager->recorded().clear();
        return names;
    }

    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
    std::vector<std::vector<std::shared_ptr<Object>>> held;
};

// Hover and click go to the manager's operation for the item's state; a help item in someone
// else's room asks to help its owner, and a state without gestures asks for nothing.
TEST_F(HLOPointerMediatorTest, HoverAndClickReachTheOperationOfTheItemsState) {
    struct Case {
        const char* state;
        bool own;
        std::vector<std::string> hover, click;
    };
    // HELP is listed for both kinds of room because there the owner changes the operation. In the
    // user's own room it shares its operations with DISABLED.
    const Case cases[] = {
        {"HELP", true, {"mouseOverDisabledOrHelp"}, {"clickDisabledOrHelp"}},
        {"HELP", false, {"mouseOverHelpOther"}, {"clickHelpOther"}},
        {"DISABLED", false, {"mouseOverDisabledOrHelp"}, {"clickDisabledOrHelp"}},
        {"FLOOR", true, {"mouseOverFloorOrIntermediate"}, {"clickFloorOrIntermediate"}},
        {"INTERMEDIATE", false, {"mouseOverFloorOrIntermediate"}, {"clickFloorOrIntermediate"}},
        {"CEILING", true, {"mouseOverCeiling"}, {"clickCeiling"}},
        {"REWARD_ACTIVE", true, {"mouseOverRewardActive"}, {"clickRewardActive"}},
        {"REWARD_EXPIRED", true, {"mouseOverRewardExpired"}, {"clickRewardExpired"}},
        {"NONE", true, {}, {}},
    };
    for (const Case& c : cases) {
        auto pointer = pointerAt(c.state, c.own);
        // Throws away whatever creating the pointer logged, so the hover is compared with its own
        // calls.
        heard();
        pointer->hovered();
        EXPECT_EQ(heard(), c.hover) << c.state << (c.own ? " own" : " other");
        pointer->clicked();
        EXPECT_EQ(heard(), c.click) << c.state << (c.own ? " own" : " other");
    }
}

}  // namespace
}  // namespace kalvo::worldservices
