/*
 * Lays out one button for each test control in a single row and raises a click as an event of that
 * button's type. types() is the one list behind the strip's width, the order of the buttons and
 * the listeners the window adds, so a new entry there reaches all three.
 */
#include "module/dualPlayerNextGen/view/DummyControls.h"

#include "module/dualPlayerNextGen/events/DualPlayerDummyControlEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::dualPlayerNextGen {

using E = DualPlayerDummyControlEvent;

DummyControls::DummyControls() {
    setStyle(Text("borderStyle"), Value(Text("solid")));
    setStyle(Text("backgroundColor"), Value(static_cast<double>(0xFFFFFF)));
    const double count = static_cast<double>(types().size());
    // Gaps lie between the buttons and at both ends: six buttons need 6 * 96 + 7 * 4 = 604 in
    // width, and the height is 22 + 2 * 4 = 30.
    setWidth(count * BUTTON_WIDTH + (count + 1) * GAP);
    setHeight(BUTTON_HEIGHT + 2 * GAP);
}

DummyControls::~DummyControls() = default;

const std::vector<const char*>& DummyControls::types() {
    static const std::vector<const char*> order{
        E::WIN, E::LOSE, E::DRAW, E::START_MASTER_ROUND, E::START_SLAVE_ROUND, E::START_DOUBLE_ROUND};
    return order;
}

void DummyControls::createChildren() {
    platform::Canvas::createChildren();
    double x = GAP;
    for (const char* type : types()) {
        auto button = std::make_shared<uikit::Button>();
        button->setName(Text(type));
        button->setLabel(Text(type));
        button->move(x, GAP);
        button->setWidth(BUTTON_WIDTH);
        button->setHeight(BUTTON_HEIGHT);
        x += BUTTON_WIDTH + GAP;
        // The captured type points to a static string, so it stays valid after the loop.
        clicks_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK),
            platform::weakly(platform::weakOf(this), [type](DummyControls* self, platform::Event&) {
                // A fresh event for each dispatch: weakly would bind one event
                // object.
                self->dispatchEvent(std::make_shared<E>(Text(type)));
            })));
        buttons_.push_back(button);
        addChild(button);
    }
}

}  // namespace kalvo::dualPlayerNextGen
