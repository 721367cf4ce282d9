/*
 * Checks data binding over chains of properties such as "child.value". A small event-sending
 * source exposes its properties through reflection and announces changes in two ways, with a
 * property change event or with an event of its own. A binding delivers the current value at once,
 * then again on each announced change along its chain, until it is unwatched or its target is
 * gone. The fixture records the delivered values so that tests can compare the whole sequence.
 */
#include <gtest/gtest.h>

#include "platform/events/EventDispatcher.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/binding/ChangeWatcher.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

// A source with an object property "child" (announced by "propertyChange") and a number
// "value" (announced by "valueChanged"), both declared for reflection.
class Node : public EventDispatcher {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<Node> child;
    double value = 0;

    void setChild(std::shared_ptr<Node> c) {
        // Taken before the member is overwritten, because the event carries both the old and the
        // new child.
        Value old(child);
        child = std::move(c);
        dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text("child"), old, Value(child)));
    }
    void setValue(double v) {
        value = v;
        dispatchEvent(std::make_shared<Event>(Text("valueChanged")));
    }
};

// The setters go through setChild and setValue, so a write by reflection announces itself just
// like a direct call.
const PropertyInfo kNodeProperties[] = {
    {"child", "Node", false, [](const Object& o) { return Value(static_cast<const Node&>(o).child); },
     [](Object& o, const Value& v) { static_cast<Node&>(o).setChild(v.as<Node>()); }},
    {"value", "Number", false, [](const Object& o) { return Value(static_cast<const Node&>(o).value); },
     [](Object& o, const Value& v) { static_cast<Node&>(o).setValue(v.asNumber()); }},
};

const ClassInfo& Node::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "Node", .base = &EventDispatcher::classInfoStatic(), .properties = kNodeProperties});
    return info;
}

std::shared_ptr<Node> node(double value) {
    auto n = std::make_shared<Node>();
    // Writes the field directly, so building a node sends no event.
    n->value = value;
    return n;
}

class BindingTest : public ::testing::Test {
protected:
    testing::UITestStage ui;
    std::shared_ptr<Node> host = node(0);
    std::vector<double> seen;  // NaN stands for null

    ChangeWatcher::Setter record() {
        return [this](const Value& v) { seen.push_back(v.isNumber() ? v.asNumber() : NAN); };
    }
};

TEST_F(BindingTest, ASetterFollowsEveryLinkOfTheChain) {
    auto first = node(1);
    host->setChild(first);
    auto watcher = BindingUtils::bindSetter(record(), host, "child.value");
    first->setValue(2);
    auto second = node(5);
    host->setChild(second);
    first->setValue(3);  // no longer in the chain
    second->setValue(6);
    host->setChild(nullptr);
    ASSERT_EQ(seen.size(), 5u);
    // Binding delivers 1 at once and the first node's change gives 2. Swapping in the second node
    // delivers its 5, the first node's 3 is no longer heard, and the second node then gives 6.
    EXPECT_EQ(std::vector<double>(seen.begin(), seen.begin() + 4), (std::vector<double>{1, 2, 5, 6}));
    EXPECT_TRUE(std::isnan(seen[4])) << "a broken chain gives null";
    watcher->unwatch();
    host->setChild(first);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(BindingTest, BindPropertySetsTheTargetAndHoldsItWeakly) {
    auto target = std::make_shared<UIComponent>();
    host->setValue(4);
    // Nothing returned here is kept, yet the later 0.5 still arrives: the binding lives on without
    // a handle, for as long as its target does.
    BindingUtils::bindProperty(target, Text("alpha"), host, "value");
    EXPECT_EQ(target->alpha(), 4);
    host->setValue(0.5);
    EXPECT_EQ(target->alpha(), 0.5);

    std::weak_ptr<UIComponent> gone = target;
    target.reset();
    EXPECT_TRUE(gone.expired()) << "the binding does not keep its target";
    host->setValue(0.25);  // nothing to set, and no crash
    EXPECT_FALSE(host->hasEventListener("valueChanged")) << "the listener went with its target";
}

TEST_F(BindingTest, ComponentPositionsAndPropertyChangesDriveBindings) {
    auto c = ui.add(std::make_shared<UIComponent>());
    auto watcher = BindingUtils::bindSetter(record(), c, "x");
    c->move(7, 0);
    c->dispatchPropertyChange(Text("x"), 7, 7);
    c->dispatchPropertyChange(Text("y"), 0, 1);  // another property: ignored
    // 0 comes from the binding itself and the first 7 from move(). The second 7 comes from the
    // dispatched event, which is delivered although its old and new values are equal.
    EXPECT_EQ(seen, (std::vector<double>{0, 7, 7}));
}

}  // namespace
}  // namespace kalvo::platform
