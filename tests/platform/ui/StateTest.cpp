/*
 * Switches a component between named states and checks that the overrides of a state are applied,
 * undone on leaving and reported by one event per switch. The fixture defines two states, the
 * second based on the first, and records the changes as "old>new", with nothing on a side that
 * means the base state. The tests then go through the states in turn, or ask for one too early or
 * under a name that cannot be resolved.
 */
#include <gtest/gtest.h>

#include "platform/ui/Probe.h"
#include "platform/value/Error.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

class StateTest : public ::testing::Test {
protected:
    testing::UITestStage ui;
    std::shared_ptr<Probe::Log> log = std::make_shared<Probe::Log>();
    std::shared_ptr<Probe> owner = Probe::make("owner", log);
    std::shared_ptr<Probe> label = Probe::make("label", log);
    std::shared_ptr<Probe> extra = Probe::make("extra", log);
    std::vector<std::string> changes;

    void SetUp() override {
        owner->addChild(label);
        // Overrides with a null target act on the owner itself. Entering "pressed" applies those
        // of "hover" first and then its own, so the label is half transparent and also removed.
        owner->setStates({
            {Text("hover"),
             Text(),
             {std::make_shared<SetProperty>(label, Text("alpha"), 0.5),
              std::make_shared<SetStyle>(nullptr, Text("color"), 0xFF0000)}},
            {Text("pressed"),
             Text("hover"),
             {std::make_shared<SetProperty>(nullptr, Text("width"), 80.0), std::make_shared<AddChild>(nullptr, extra),
              std::make_shared<RemoveChild>(label)}},
        });
        owner
            ->addEventListener(Text(StateChangeEvent::CURRENT_STATE_CHANGE),
                               [this](Event& e) {
                                   auto& s = static_cast<StateChangeEvent&>(e);
                                   changes.push_back(s.oldState().str() + ">" + s.newState().str());
                               })
            .detach();
    }
};

TEST_F(StateTest, StatesApplyTheirChainAndLeavingRestoresTheBase) {
    ui.add(owner);
    // Set before any state is entered, so this is the value that leaving "hover" has to bring
    // back.
    owner->setStyle(Text("color"), 0x00FF00);
    owner->setCurrentState(Text("pressed"));
    EXPECT_EQ(label->alpha(), 0.5) << "the state it is based on applies first";
    EXPECT_EQ(owner->getStyle("color").asNumber(), 0xFF0000);
    EXPECT_EQ(owner->explicitWidth(), 80);
    EXPECT_EQ(extra->parent(), owner);
    EXPECT_EQ(label->parent(), nullptr);

    owner->setCurrentState(Text("hover"));
    EXPECT_EQ(extra->parent(), nullptr);
    EXPECT_EQ(label->parent(), owner);
    // The label returns to its old place among the children, not just to its parent.
    EXPECT_EQ(owner->getChildIndex(label), 0);
    EXPECT_TRUE(std::isnan(owner->explicitWidth()));
    EXPECT_EQ(label->alpha(), 0.5);

    owner->setCurrentState(Text(""));
    EXPECT_EQ(label->alpha(), 1);
    EXPECT_EQ(owner->getStyle("color").asNumber(), 0x00FF00) << "the inline style it replaced is back";
    // Entering "pressed" reports one change, without a step through "hover".
    EXPECT_EQ(changes, (std::vector<std::string>{">pressed", "pressed>hover", "hover>"}));

    owner->setCurrentState(Text(""));
    EXPECT_EQ(changes.size(), 3u) << "the same state again changes nothing";
}

TEST_F(StateTest, AnUnknownStateFailsWithoutChangingAnything) {
    ui.add(owner);
    owner->setCurrentState(Text("hover"));
    // The name is resolved before the current state is left, so a failure keeps "hover" and its
    // overrides in force.
    EXPECT_THROW(owner->setCurrentState(Text("nowhere")), Error);
    EXPECT_EQ(owner->currentState(), Text("hover"));
    EXPECT_EQ(label->alpha(), 0.5);
    // A state based on itself has a chain without end and must fail rather than loop.
    owner->setStates({{Text("loop"), Text("loop"), {}}});
    EXPECT_THROW(owner->setCurrentState(Text("loop")), Error);
}

TEST_F(StateTest, AStateSetBeforeInitializationAppliesWhenTheChildrenExist) {
    owner->setCurrentState(Text("hover"));
    EXPECT_EQ(label->alpha(), 1);
    // Until the owner is on the stage, the request has no effect and sends no event.
    EXPECT_TRUE(changes.empty());
    ui.add(owner);
    EXPECT_EQ(label->alpha(), 0.5);
    EXPECT_EQ(changes, (std::vector<std::string>{">hover"}));
}

}  // namespace
}  // namespace kalvo::platform
