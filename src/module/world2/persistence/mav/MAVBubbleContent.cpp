/*
 * Builds the bubble's label and four buttons and redraws them from the model's properties.
 * createChildren makes the controls and listens for state changes; the setters that affect the
 * display store their value and call refresh, which picks the text and the visible buttons.
 * refresh does nothing until the controls exist, so values may be set before or after they are
 * built. A button's click is stopped and raised again as an event of the content itself, which is
 * what MAVManager listens to.
 */
#include "module/world2/persistence/mav/MAVBubbleContent.h"

#include <cmath>
#include <string>

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/persistence/mav/MAVManager.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// "{0}" in a text of the object's properties replaced by a value.
std::string fill(std::string text, const std::string& value) {
    // The search goes on behind the inserted value, so a value that itself contains {0} is not
    // replaced again and the loop ends. "Still {0} to go" with 7 becomes "Still 7 to go".
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

}  // namespace

MAVBubbleContent::MAVBubbleContent() {
    // Added in the constructor and not in createChildren, so the states exist before the controls
    // do.
    for (const char* state : {MAVManager::CHOOSE_ACTION_STATE, MAVManager::ACTION_COMPLETE_STATE,
                              MAVManager::OBJECT_COMPLETE_STATE, MAVManager::VIRALITY_STATE})
        addState(platform::State{Text(state), Text(), {}});
    setName(Text("MAVBubbleContent"));
}

MAVBubbleContent::~MAVBubbleContent() = default;

void MAVBubbleContent::setModel(std::shared_ptr<World2PersistableObject> model) {
    model_ = std::move(model);
    refresh();
}

void MAVBubbleContent::setAllowAccelerationDisplay(bool v) {
    allowAccelerationDisplay_ = v;
    refresh();
}

void MAVBubbleContent::setIsObjectBuyable(bool v) {
    isObjectBuyable_ = v;
    refresh();
}

void MAVBubbleContent::setMavObjectOwner(Text name) {
    mavObjectOwner_ = std::move(name);
    refresh();
}

void MAVBubbleContent::setNextTimeToDevelop(Text hours, Text minutes) {
    nextHours_ = std::move(hours);
    nextMinutes_ = std::move(minutes);
    refresh();
}

// A missing model, a missing property and a null value all read as an empty text, so refresh needs
// no checks of its own.
Text MAVBubbleContent::property(std::string_view name) const {
    auto properties = model_ ? model_->properties() : nullptr;
    if (!properties || !properties->has(name)) return Text("");
    const Value v = properties->get(name);
    return v.isNullish() ? Text("") : platform::toDisplayText(v);
}

std::shared_ptr<platform::Button> MAVBubbleContent::makeButton(const char* name, const char* event) {
    auto button = std::make_shared<platform::Button>();
    button->setName(Text(name));
    clicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                               weakly(this, &MAVBubbleContent::relayClick, std::string(event))));
    addChild(button);
    return button;
}

void MAVBubbleContent::createChildren() {
    VBox::createChildren();
    text_ = std::make_shared<platform::Label>();
    text_->setName(Text("mavText"));
    addChild(text_);
    action_ = makeButton("mavActionButton", DO_STANDARD_ACTION);
    accelerate_ = makeButton("mavAccelerateButton", ACCELERATE);
    virality_ = makeButton("mavViralityButton", VIRALITY);
    rebuy_ = makeButton("mavRebuyButton", REBUY_OBJECT);
    stateChange_ = addEventListener(Text(platform::StateChangeEvent::CURRENT_STATE_CHANGE),
                                    weakly(this, &MAVBubbleContent::refresh));
    // Setters called before this point returned early from refresh, so the values they stored are
    // drawn now.
    refresh();
}

void MAVBubbleContent::relayClick(const std::string& type, Event& click) {
    click.stopPropagation();
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void MAVBubbleContent::refresh() {
    // The label stands for all the controls, since createChildren makes them in one go.
    if (!text_) return;
    // In the base state none of the three flags below holds, so the text is empty and all four
    // buttons are hidden.
    const std::string state = currentState().isNull() ? std::string() : currentState().str();
    const bool choose = state == MAVManager::CHOOSE_ACTION_STATE;
    const bool actionDone = state == MAVManager::ACTION_COMPLETE_STATE;
    const bool complete = state == MAVManager::OBJECT_COMPLETE_STATE;
    std::string text;
    if (choose) {
        // How far the goal is: the clicks still missing.
        auto transients = model_ ? model_->transients() : nullptr;
        const double counter = transients ? platform::toNumber(transients->get("counter")) : 0;
        const double goal = platform::toNumber(Value(property("mavCounterMaxVal")));
        // A goal of 10 and a counter of 3 leave 7. When either is not a number the text shows 0.
        const double left = std::isnan(goal - counter) ? 0 : goal - counter;
        text = fill(property("mavChooseActText").str(), platform::toDisplayText(Value(left)).str());
    } else if (actionDone) {
        text = property("mavActCompleteText").str() + " " + nextHours_.str() + ":" + nextMinutes_.str();
    } else if (complete) {
        text = fill(property("mavObjectCompleteText").str(), mavObjectOwner_.isNull() ? "" : mavObjectOwner_.str());
    }
    text_->setText(Text(text));
    auto show = [](const std::shared_ptr<platform::Button>& button, bool shown, const Text& label) {
        button->setVisible(shown);
        // Leaving the button out of the layout as well keeps a hidden one from taking up space in
        // the box.
        button->setIncludeInLayout(shown);
        button->setLabel(label);
    };
    show(action_, choose, property("mavActName"));
    // Acceleration needs a name on the object as well as the permission that the manager sets from
    // the user's level.
    const bool accelerable = !property("mavAccelName").empty();
    show(accelerate_, choose && accelerable && allowAccelerationDisplay_, property("mavAccelName"));
    const bool viral = property("mavAllowVirality") == Text("true");
    // Inviting stays possible while the lock runs, and MAVManager's listenToActions attaches its
    // virality handler in both states to match.
    show(virality_, (choose || actionDone) && viral, Text("+"));
    show(rebuy_, complete && isObjectBuyable_, Text("$"));
}

}  // namespace kalvo
