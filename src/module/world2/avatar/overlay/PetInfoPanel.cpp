/*
 * Lays out a name above a row of buttons built from the trick list, and turns a button click into
 * an action event dispatched by the panel itself. The name may arrive before or after the children
 * exist, since setText keeps it in the base and createChildren reads it back. The button list
 * serves both the lookup by trick and the layout, so its order is the order on screen.
 */
#include "module/world2/avatar/overlay/PetInfoPanel.h"

#include <algorithm>

#include "module/world2/avatar/events/World2PetActionEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

const std::vector<std::string>& PetInfoPanel::tricks() {
    static const std::vector<std::string> names{"SIT", "SLEEP", "BEG", "DANCE", "EAT", "JUMP", "PLAYDEAD"};
    return names;
}

PetInfoPanel::PetInfoPanel() {
    setName(Text("petInfoPanel"));
    setHeight(HEIGHT);
    setStyle(Text("backgroundAlpha"), Value(0));
    setStyle(Text("borderStyle"), Value(Text("none")));
}

void PetInfoPanel::createChildren() {
    BasicOverlayContainer::createChildren();
    // A second call would double the buttons and their click subscriptions.
    if (label_) return;
    label_ = std::make_shared<platform::Label>();
    label_->setText(getInfoText());
    addChild(label_);
    for (const auto& trick : tricks()) {
        auto button = std::make_shared<platform::Button>();
        button->setName(Text("trick_" + trick));
        // The button has room for two letters only, so SIT reads SI; the tooltip gives the full
        // name.
        button->setLabel(Text(trick.substr(0, 2)));
        button->setToolTip(Text(trick));
        // The trick is bound to the handler, so one method serves all the buttons.
        subscriptions_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                          platform::weakly(this, &PetInfoPanel::trickClicked, trick)));
        buttons_.emplace_back(trick, button);
        addChild(button);
    }
}

void PetInfoPanel::trickClicked(const std::string& trick, Event& e) {
    e.stopPropagation();
    dispatchEvent(std::make_shared<World2PetActionEvent>(Text(World2PetActionEvent::DO_ACTION), Text(trick)));
}

void PetInfoPanel::setText(const Text& text) {
    BasicOverlayContainer::setText(text);
    if (label_) label_->setText(text);
    // A new name can change the width, so the panel is measured again as well as laid out again.
    invalidateSize();
    invalidateDisplayList();
}

std::shared_ptr<platform::Button> PetInfoPanel::trickButton(const std::string& trick) const {
    for (const auto& [name, button] : buttons_)
        if (name == trick) return button;
    // Reached for an unknown trick, and for any trick before the children exist or after dispose.
    return nullptr;
}

void PetInfoPanel::measure() {
    // Counted from the trick list, not the buttons, so the width holds before they exist: 7 * 22 =
    // 154.
    const double row = static_cast<double>(tricks().size()) * BUTTON_WIDTH;
    const double name = label_ ? label_->getExplicitOrMeasuredWidth() : 0;
    setMeasuredWidth(std::max(row, name));
    setMeasuredHeight(HEIGHT);
}

void PetInfoPanel::updateDisplayList(double w, double h) {
    BasicOverlayContainer::updateDisplayList(w, h);
    // The name over the buttons, both centred; the panel stands centred on the overlay's
    // origin with its bottom edge there.
    const double row = static_cast<double>(buttons_.size()) * BUTTON_WIDTH;
    if (label_) {
        // A name wider than the panel is cut to the panel's width, which keeps its x from going
        // negative.
        const double lw = std::min(w, label_->getExplicitOrMeasuredWidth());
        label_->setActualSize(lw, label_->getExplicitOrMeasuredHeight());
        label_->move((w - lw) / 2, 0);
    }
    // With w 200 the row of 154 starts at 23, and the next button stands at 45.
    double x = (w - row) / 2;
    for (const auto& [name, button] : buttons_) {
        button->setActualSize(BUTTON_WIDTH, BUTTON_HEIGHT);
        button->move(x, h - BUTTON_HEIGHT);
        x += BUTTON_WIDTH;
    }
    move(-w / 2, -h);
}

void PetInfoPanel::dispose() {
    subscriptions_.clear();
    buttons_.clear();
    label_.reset();
    removeAllChildren();
}

}  // namespace kalvo
