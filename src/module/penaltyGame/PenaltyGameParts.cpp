/*
 * Builds the smaller parts of the game window: the panel with the explanation and the countdown,
 * the result window, and the rows of direction buttons for keeper and shooter. The message parts
 * keep their values in fields and write them to their labels in commitProperties, so a value may
 * be set before the labels exist. A row gets its button specs in the constructor and makes the
 * buttons in createChildren. A click passes the row's takesClicks_ flag, then the subclass raises
 * the move event and restyles the buttons, and resetButtons opens the row for another pick.
 */
#include "module/penaltyGame/PenaltyGameParts.h"

#include <string>

#include "framework/games/events/MoveChoosenEvent.h"
#include "module/penaltyGame/PenaltyGameClips.h"
#include "module/penaltyGame/PenaltyGameMove.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::penaltyGame {

// --- the message panel

MessageDisplayContainer::MessageDisplayContainer() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setName(Text("messagePanel"));
}

void MessageDisplayContainer::createChildren() {
    platform::Canvas::createChildren();
    // Added first so that the background lies behind both texts.
    addChild(penaltyPicture("PenaltyGameMessageDisplayPanel"));
    // Wrapped: the explanations are wider than the 350 pixels at this size, and one line would
    // cut them short.
    messageText_ = std::make_shared<platform::TextControl>();
    messageText_->setName(Text("message"));
    messageText_->setWidth(350);
    messageText_->setStyle(Text("left"), Value(0));
    messageText_->setStyle(Text("verticalCenter"), Value(0));
    messageText_->setStyle(Text("textAlign"), Value(Text("center")));
    messageText_->setStyle(Text("color"), Value(static_cast<double>(WHITE)));
    messageText_->setStyle(Text("fontWeight"), Value(Text("bold")));
    messageText_->setStyle(Text("fontSize"), Value(18));
    addChild(messageText_);
    counter_ = std::make_shared<platform::Label>();
    counter_->setName(Text("timeLeft"));
    counter_->setWidth(60);
    counter_->setStyle(Text("right"), Value(0));
    counter_->setStyle(Text("verticalCenter"), Value(0));
    counter_->setStyle(Text("textAlign"), Value(Text("center")));
    counter_->setStyle(Text("fontSize"), Value(42));
    counter_->setFilters({platform::DropShadowFilter{.distance = 2, .color = 0, .alpha = 1}});
    addChild(counter_);
}

void MessageDisplayContainer::setMessage(const Text& v) {
    message_ = v;
    // A declared text takes precedence in message() and commitProperties, so it has to be cleared
    // for the plain text to show.
    messageRef_.reset();
    invalidateProperties();
}

void MessageDisplayContainer::setMessage(texts::TextRef<0> v) {
    // message_ keeps its old value, which stays hidden as long as messageRef_ is set.
    messageRef_ = v;
    invalidateProperties();
}

void MessageDisplayContainer::setTimeLeft(int32_t v) {
    // Counting down from 10, the number is white through 4 and red at 3. A 7 set straight after a
    // 2 would still be red.
    timeLeft_ = v;
    // Red from 3 on; a new round's 10 is white again; other values keep the colour.
    if (v < 4)
        timeLeftColor_ = RED;
    else if (v == 10)
        timeLeftColor_ = WHITE;
    invalidateProperties();
}

void MessageDisplayContainer::commitProperties() {
    platform::Canvas::commitProperties();
    // Both labels are made in the same createChildren, so this one check also covers counter_.
    if (!messageText_) return;
    // The declared text is handed over as a reference, not as a looked-up string, so that the
    // label can follow a change of the texts.
    if (messageRef_)
        messageText_->setText(*messageRef_);
    else
        messageText_->setText(message_);
    counter_->setText(Text(std::to_string(timeLeft_)));
    counter_->setStyle(Text("color"), Value(static_cast<double>(timeLeftColor_)));
}

// --- the message window

MessageWindow::MessageWindow() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setName(Text("messageWindow"));
}

void MessageWindow::createChildren() {
    platform::Canvas::createChildren();
    addChild(penaltyPicture("PenaltyGameMessageWindow"));
    messageText_ = std::make_shared<platform::Label>();
    messageText_->setName(Text("message"));
    messageText_->setStyle(Text("horizontalCenter"), Value(0));
    messageText_->setStyle(Text("verticalCenter"), Value(0));
    messageText_->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    messageText_->setStyle(Text("fontWeight"), Value(Text("bold")));
    messageText_->setStyle(Text("fontSize"), Value(22));
    addChild(messageText_);
}

void MessageWindow::setMessage(const Text& v) {
    message_ = v;
    invalidateProperties();
}

void MessageWindow::commitProperties() {
    platform::Canvas::commitProperties();
    // The message is read as HTML, so tags in it format the text and a literal "<" has to be
    // escaped by whoever sets it.
    if (messageText_) messageText_->setHtmlText(message_);
}

// --- the buttons

PenaltyGameButton::PenaltyGameButton(Text move, const char* normal, const char* over, const char* inactive)
    : move_(std::move(move)), normal_(normal), over_(over), inactive_(inactive) {
    // The button is named after its move, for instance "ShootLeft".
    setName(move_);
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

void PenaltyGameButton::createChildren() {
    uikit::Button::createChildren();
    // Each call makes a new bitmap, so the six highlighted states below do not share one display
    // object.
    const auto picture = [](const Text& name) {
        return Value(std::static_pointer_cast<Object>(penaltyPicture(name.view())));
    };
    setStyle(Text("upSkin"), picture(normal_));
    // selectedDisabledSkin is among these, so a selected button keeps its highlight even when it
    // is disabled.
    for (const char* state :
         {"overSkin", "downSkin", "selectedUpSkin", "selectedOverSkin", "selectedDownSkin", "selectedDisabledSkin"})
        setStyle(Text(state), picture(over_));
    setStyle(Text("disabledSkin"), picture(inactive_));
}

const char* PenaltyGameButton::shownPicture() const {
    const Text state = skinState();
    if (state == "up") return "normal";
    // Shot buttons are built with the same picture name for normal and inactive, so a disabled one
    // reports "normal". Pressed and selected states fall through to "over".
    if (state == "disabled") return inactive_ == normal_ ? "normal" : "inactive";
    return "over";
}

void PenaltyGameButton::setEnabled(bool v) {
    // The base setter runs first, so the full alpha set afterwards is what remains.
    uikit::Button::setEnabled(v);
    // The pictures show the state: no extra fading.
    setAlpha(1);
}

PenaltyButtonsRow::PenaltyButtonsRow() = default;
PenaltyButtonsRow::~PenaltyButtonsRow() = default;

void PenaltyButtonsRow::build(const std::array<Spec, 3>& specs) {
    // The specs are only stored here. They must be set before createChildren runs, which is why
    // both subclasses call build in their constructors.
    specs_ = specs;
    // Three buttons and two gaps of 10: 3 x 148.3 + 20 = 464.9.
    setWidth(3 * PenaltyGameButton::WIDTH + 20);
    setHeight(PenaltyGameButton::HEIGHT);
}

void PenaltyButtonsRow::createChildren() {
    platform::Canvas::createChildren();
    const auto& specs = specs_;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        auto button =
            std::make_shared<PenaltyGameButton>(Text(specs[i].move), specs[i].normal, specs[i].over, specs[i].inactive);
        // The buttons start at x 0, 158.3 and 316.6, and the last one ends at the row's full
        // width.
        button->setX(static_cast<double>(i) * (PenaltyGameButton::WIDTH + 10));
        // The button is held weakly, so its own handler does not keep it alive. The row is
        // captured as a plain pointer, so the subscriptions must not outlive it, and clicks_ ties
        // them to the row.
        clicks_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK),
            weakly(std::weak_ptr<PenaltyGameButton>(button), [row = this](PenaltyGameButton* clicked) {
                // One pick per round.
                if (row->takesClicks_) row->onClicked(*clicked);
            })));
        buttons_[i] = button;
        addChild(button);
    }
}

// Gives null for a move of the other role, such as "CatchLeft" on the shot row, and for every move
// before the buttons are made.
std::shared_ptr<PenaltyGameButton> PenaltyButtonsRow::button(std::string_view move) const {
    for (const auto& b : buttons_)
        if (b && b->move().view() == move) return b;
    return nullptr;
}

void PenaltyButtonsRow::resetButtons() {
    for (const auto& b : buttons_) {
        // The slots are empty until createChildren has run, yet the row is still opened for
        // clicks.
        if (!b) continue;
        b->setEnabled(true);
        b->setSelected(false);
    }
    takesClicks_ = true;
}

// The event carries the move's text and bubbles, so a parent can listen without knowing which row
// was clicked.
void PenaltyButtonsRow::raise(const PenaltyGameButton& clicked) {
    dispatchEvent(
        std::make_shared<MoveChoosenEvent>(Text(MoveChoosenEvent::MOVE_CHOOSEN), Value(clicked.move()), true, true));
}

void PenaltyButtonsRow::dispose() {
    // Ends the click handling only; the buttons stay in the row.
    clicks_.clear();
}

KeeperButtonsUI::KeeperButtonsUI() {
    setName(Text("keeperButtons"));
    // The specs run from left to right. penaltyPicture derives side, colour and state from these
    // names, so "Keep", the side and the ending must stay in them.
    build({Spec{PenaltyGameMove::CATCH_LEFT, "PenaltyGameButtonKeepLeft", "PenaltyGameButtonKeepLeftOver",
                "PenaltyGameButtonKeepLeftInactive"},
           Spec{PenaltyGameMove::CATCH_MIDDLE, "PenaltyGameButtonKeepMiddle", "PenaltyGameButtonKeepMiddleOver",
                "PenaltyGameButtonKeepMiddleInactive"},
           Spec{PenaltyGameMove::CATCH_RIGHT, "PenaltyGameButtonKeepRight", "PenaltyGameButtonKeepRightOver",
                "PenaltyGameButtonKeepRightInactive"}});
}

void KeeperButtonsUI::onClicked(PenaltyGameButton& clicked) {
    // Closed before the event goes out, so a click that arrives while listeners run is ignored.
    setTakesClicks(false);
    raise(clicked);
    clicked.setSelected(true);
    for (const auto& b : buttons())
        if (b && b.get() != &clicked) b->setEnabled(false);
}

ShooterButtonsUI::ShooterButtonsUI() {
    setName(Text("shooterButtons"));
    // The last name repeats the normal picture, so the shot buttons look the same when disabled.
    build({Spec{PenaltyGameMove::SHOOT_LEFT, "PenaltyGameButtonShootLeft", "PenaltyGameButtonShootLeftOver",
                "PenaltyGameButtonShootLeft"},
           Spec{PenaltyGameMove::SHOOT_MIDDLE, "PenaltyGameButtonShootMiddle", "PenaltyGameButtonShootMiddleOver",
                "PenaltyGameButtonShootMiddle"},
           Spec{PenaltyGameMove::SHOOT_RIGHT, "PenaltyGameButtonShootRight", "PenaltyGameButtonShootRightOver",
                "PenaltyGameButtonShootRight"}});
}

void ShooterButtonsUI::onClicked(PenaltyGameButton& clicked) {
    raise(clicked);
    // After a click on "ShootLeft" the middle and right buttons are disabled. The clicked one
    // stays enabled, and only the takesClicks_ flag keeps it from picking again.
    for (const auto& b : buttons())
        if (b && b.get() != &clicked) b->setEnabled(false);
    setTakesClicks(false);
}

}  // namespace kalvo::penaltyGame
