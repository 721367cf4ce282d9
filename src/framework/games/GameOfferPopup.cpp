/*
 * Builds a small invitation window with a text, a countdown label and three buttons, and reports
 * the user's choice as one event type whose data is the answer string. Labels and buttons exist
 * only once createChildren has run; the seconds may be set earlier, because the value is kept and
 * read when the label is built. Nothing here counts down or closes the window on an answer: the
 * seconds come in through setTimerTimeLeft, the choice goes out through dispatchEvent.
 */
#include "framework/games/GameOfferPopup.h"

#include <string>
#include <utility>

#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

namespace {

// The found text, or the English one with the parameters filled in when the bundles have none.
Text orEnglish(const Text& text, const char* fallback, Args parameters = {}) {
    if (!text.isNull() && !text.empty()) return text;
    std::string out = fallback;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        const std::string value = parameters[i].isText() ? parameters[i].asText().str() : std::string();
        // The search resumes behind the inserted value, so a value that contains its own mark
        // cannot loop forever. With "Ann" and "Chess", "{0} invites you to {1}." becomes "Ann
        // invites you to Chess."; a parameter that is not text is filled in as nothing.
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    }
    return Text(out);
}

}  // namespace

GameOfferPopup::GameOfferPopup(int32_t requesterId, Text gameType, Text requesterName)
    : requesterId(requesterId), gameType(std::move(gameType)), requesterName_(std::move(requesterName)) {
    setTitle(orEnglish(texts::world::game_invitationTitle(), "Game invitation"));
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
    // Each button is 90 wide, so they span 14 to 104, 110 to 200 and 206 to 296 of the window's
    // 320.
    accept_ = makeButton(orEnglish(texts::world::game_accept(), "Play"), ACCEPT, 14);
    decline_ = makeButton(orEnglish(texts::world::game_decline(), "No, thanks"), DECLINE, 110);
    pause_ = makeButton(orEnglish(texts::world::game_declineAndPause(), "Not now"), DECLINE_AND_PAUSE, 206);
}

std::shared_ptr<uikit::Button> GameOfferPopup::makeButton(const Text& label, const char* answer, double left) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(answer));
    button->setLabel(label);
    button->setWidth(90);
    button->setStyle(Text("left"), Value(left));
    button->setStyle(Text("bottom"), Value(12));
    const char* chosen = answer;
    // The handler holds the popup weakly: the popup owns the button, and a strong capture would
    // keep both alive in a circle. Only the answer's pointer is captured, so its characters must
    // outlive the button.
    listeners_.push_back(button->addEventListener(
        Text(platform::MouseEvent::CLICK), [weak = weak_from_this(), chosen](platform::Event&) {
            if (auto self = std::static_pointer_cast<GameOfferPopup>(weak.lock())) self->answer(chosen);
        }));
    addChild(button);
    return button;
}

Text GameOfferPopup::invitationText() const {
    // Without a name the requester's id stands in, so requester 42 is shown as "42"; a game type
    // without a text is shown as the type itself.
    const Text name =
        requesterName_.isNull() || requesterName_.empty() ? Text(std::to_string(requesterId)) : requesterName_;
    const std::string gameKey = "game_" + gameType.str();
    const Text game =
        orEnglish(texts::resources().getString(Text(texts::world::BUNDLE), Text(gameKey)), gameType.str().c_str());
    const Value args[] = {Value(name), Value(game)};
    return orEnglish(texts::world::game_invitation(args[0], args[1]), "{0} invites you to {1}.", Args(args, 2));
}

Text GameOfferPopup::secondsText() const {
    const Value args[] = {Value(Text(std::to_string(timerTimeLeft_)))};
    return orEnglish(texts::world::game_invitationSeconds(args[0]), "{0} seconds left", Args(args, 1));
}

void GameOfferPopup::setTimerTimeLeft(int32_t seconds) {
    timerTimeLeft_ = seconds;
    if (seconds_) seconds_->setText(secondsText());
}

void GameOfferPopup::answer(const char* answer) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ACCEPTANCE_ANSWER), Value(Text(answer))));
}

// The two declining buttons keep their places. A second call finds no button and does nothing.
void GameOfferPopup::disposeAcceptButton() {
    if (!accept_) return;
    if (accept_->parent()) removeChild(accept_);
    accept_.reset();
}

}  // namespace kalvo
