/*
 * Shows a game invitation with its remaining seconds and three answer buttons. The texts are built
 * from the stored fields, so a name or time set before the labels exist is picked up by
 * createChildren, and a later one rewrites its label at once. A click on a button ends in answer,
 * which sends the button's answer string out as an event. The popup neither counts down nor closes
 * itself here; that is left to the code that drives it.
 */
#include "framework/games/view/GameOfferPopup.h"

#include <string>
#include <utility>

#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// The game's name ("game_" + its type), or the type itself when no bundle names it.
Text gameName(const Text& type) {
    // A type "Memory" looks up the key "game_Memory".
    const std::string key = "game_" + type.str();
    const Text name = findText(texts::world::BUNDLE, key);
    return name.empty() ? type : name;
}

}  // namespace

GameOfferPopup::GameOfferPopup(int32_t requesterId, Text gameType, Text requesterName)
    : requesterId(requesterId), gameType(std::move(gameType)), requesterName_(std::move(requesterName)) {
    setTitle(texts::world::game_invitationTitle);
    setWidth(320);
    setHeight(170);
}

GameOfferPopup::~GameOfferPopup() = default;

void GameOfferPopup::createChildren() {
    KalvoWindow::createChildren();
    invitation_ = std::make_shared<platform::Label>();
    invitation_->setName(Text("invitation"));
    invitation_->setStyle(Text("left"), Value(14));
    invitation_->setStyle(Text("top"), Value(10));
    invitation_->setText(invitationText());
    addChild(invitation_);
    seconds_ = std::make_shared<platform::Label>();
    seconds_->setName(Text("secondsLeft"));
    seconds_->setStyle(Text("left"), Value(14));
    seconds_->setStyle(Text("top"), Value(34));
    seconds_->setText(secondsText());
    addChild(seconds_);
    // Each button is 90 wide, so lefts of 14, 110 and 206 leave gaps of 6, and the last ends at
    // 296 of the window's 320.
    accept_ = makeButton(texts::world::game_accept(), ACCEPT, 14);
    decline_ = makeButton(texts::world::game_decline(), DECLINE, 110);
    pause_ = makeButton(texts::world::game_declineAndPause(), DECLINE_AND_PAUSE, 206);
}

// The answer string serves both as the button's name and as the value sent on a click. Only the
// pointer is passed on, so the caller's string must outlive the listener.
std::shared_ptr<uikit::Button> GameOfferPopup::makeButton(const Text& label, const char* answer, double left) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(answer));
    button->setLabel(label);
    button->setWidth(90);
    button->setStyle(Text("left"), Value(left));
    button->setStyle(Text("bottom"), Value(12));
    const char* chosen = answer;
    listeners_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                                  platform::weakly(this, &GameOfferPopup::answer, chosen)));
    addChild(button);
    return button;
}

Text GameOfferPopup::invitationText() const {
    // Until a name is known the id stands in: requester 42 appears as "42". Setting a null or
    // empty name later brings the id back.
    const Text name =
        requesterName_.isNull() || requesterName_.empty() ? Text(std::to_string(requesterId)) : requesterName_;
    return texts::world::game_invitation(name, gameName(gameType));
}

Text GameOfferPopup::secondsText() const {
    return texts::world::game_invitationSeconds(Text(std::to_string(timerTimeLeft_)));
}

void GameOfferPopup::setTimerTimeLeft(int32_t seconds) {
    timerTimeLeft_ = seconds;
    // The label is null until createChildren runs; the stored number is then used for its first
    // text.
    if (seconds_) seconds_->setText(secondsText());
}

void GameOfferPopup::setRequesterName(Text name) {
    requesterName_ = std::move(name);
    if (invitation_) invitation_->setText(invitationText());
}

void GameOfferPopup::answer(const char* answer) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ACCEPTANCE_ANSWER), Value(Text(answer))));
}

// Takes away the accept choice and leaves both decline buttons. Clearing the pointer makes a
// second call do nothing. It only has an effect after createChildren, which makes the button
// regardless of earlier calls.
void GameOfferPopup::disposeAcceptButton() {
    if (!accept_) return;
    if (accept_->parent()) removeChild(accept_);
    accept_.reset();
}

}  // namespace kalvo
