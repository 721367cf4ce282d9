/*
 * Shows at most one of three notes above the room list, two of them with a button, and turns
 * clicks on those buttons into events for its owner. The parts all exist from the start;
 * setTeaserState() shows those of the given state and hides the rest. It then asks for a new size,
 * and measure() and updateDisplayList() walk the same parts with the same gaps, so the measured
 * height fits what is drawn.
 */
#include "module/friends/view/FriendsTeaser.h"

#include <algorithm>

#include "module/friends/Friends.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo {

namespace {

// Declared texts, looked up again when the texts change: the window is made before the
// friends bundle may have arrived.
std::shared_ptr<platform::Label> note(texts::TextRef<0> text) {
    auto label = std::make_shared<platform::Label>();
    label->setText(text);
    label->setVisible(false);
    return label;
}

std::shared_ptr<platform::Button> button(texts::TextRef<0> text) {
    auto b = std::make_shared<platform::Button>();
    b->setLabel(text);
    b->setVisible(false);
    return b;
}

constexpr double GAP = 4;

}  // namespace

FriendsTeaser::FriendsTeaser() {
    setPercentWidth(100);
    // Every name that setTeaserState() hands to setCurrentState() has to be registered here, apart
    // from the empty one.
    for (const auto state : {NO_ONLINE_USERS, NO_FRIENDS, NO_ONLINE_FRIENDS})
        addState(platform::State{Text(state), Text(), {}});
    noRoomUserText_ = note(texts::friends::noRoomUserText);
    buttonRoomChange_ = button(texts::friends::noRoomUserButton);
    buttonRoomChange_->setName(Text("buttonRoomChange"));
    noFriendsText_ = note(texts::friends::noFriendsText);
    buttonInvite_ = button(texts::friends::noFriendsButton);
    buttonInvite_->setName(Text("buttonInvite"));
    noOnlineFriendsText_ = note(texts::friends::noOnlineFriendsText);
    // Listeners on its own buttons, ended with it.
    clicks_.push_back(buttonRoomChange_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                          [this](platform::Event&) { roomChangeClicked(); }));
    clicks_.push_back(buttonInvite_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<platform::Event>(Text(INVITE_FRIEND), true));
    }));
}

FriendsTeaser::~FriendsTeaser() = default;

void FriendsTeaser::createChildren() {
    platform::Canvas::createChildren();
    // The parts are made in the constructor; the first one's parent tells whether they are
    // attached already.
    if (noRoomUserText_->parent()) return;
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{
             noRoomUserText_, buttonRoomChange_, noFriendsText_, buttonInvite_, noOnlineFriendsText_})
        addChild(child);
}

// The text is kept as given, even if it is null or unknown, while the display treats both like
// "none": no part is shown.
void FriendsTeaser::setTeaserState(const Text& state) {
    teaserState_ = state;
    const std::string_view s = state.isNull() ? std::string_view() : state.view();
    noRoomUserText_->setVisible(s == NO_ONLINE_USERS);
    buttonRoomChange_->setVisible(s == NO_ONLINE_USERS);
    noFriendsText_->setVisible(s == NO_FRIENDS);
    buttonInvite_->setVisible(s == NO_FRIENDS);
    noOnlineFriendsText_->setVisible(s == NO_ONLINE_FRIENDS);
    const bool known = s == NO_ONLINE_USERS || s == NO_FRIENDS || s == NO_ONLINE_FRIENDS;
    // "none" is not a registered state, so it and unknown names fall back to the empty base state.
    setCurrentState(known ? state : Text(""));
    // A part hidden until now was never measured: it is, before the teaser measures itself.
    for (const auto& child : parts()) child->invalidateSize();
    invalidateSize();
    invalidateDisplayList();
}

// Measuring, layout and remeasuring all use this list. A new part must be added here and in
// createChildren(), or it would be shown without room of its own.
std::array<std::shared_ptr<platform::UIComponent>, 5> FriendsTeaser::parts() const {
    return {noRoomUserText_, buttonRoomChange_, noFriendsText_, buttonInvite_, noOnlineFriendsText_};
}

// The shown parts stacked, as updateDisplayList places them, so that what follows the teaser
// starts below its button; nothing shown takes no room.
void FriendsTeaser::measure() {
    double width = 0;
    double height = 0;
    for (const auto& child : parts()) {
        if (!child->visible()) continue;
        width = std::max(width, child->measuredWidth() + GAP * 2);
        height += child->measuredHeight() + GAP;
    }
    setMeasuredWidth(width);
    // Each shown part counts the gap below it; the last GAP is the one above the first. A note 20
    // high and a button 22 high give 24 + 26 + 4 = 54.
    setMeasuredHeight(height > 0 ? height + GAP : 0);
}

void FriendsTeaser::roomChangeClicked() {
    dispatchEvent(std::make_shared<platform::Event>(Text(SHOW_ROOM_CHOOSER), true));
}

void FriendsTeaser::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    double y = GAP;
    for (const auto& child : parts()) {
        if (!child->visible()) continue;
        // Parts keep their measured width unless the teaser is too narrow: at w = 213, one of 240
        // is cut to 205 and one of 100 stays 100.
        child->setActualSize(std::min(w - GAP * 2, std::max(child->measuredWidth(), 0.0)), child->measuredHeight());
        child->move(GAP, y);
        y += child->measuredHeight() + GAP;
    }
}

}  // namespace kalvo
