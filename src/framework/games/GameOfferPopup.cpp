#include "framework/games/GameOfferPopup.h"

#include <string>
#include <utility>

#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

namespace {

// A text of the "world" bundle, or the given one when the bundle has none.
Text worldText(const char* key, const char* fallback, Args parameters = {}) {
    const Text text = texts::resources().getString(Text(texts::world::BUNDLE), Text(key), parameters);
    if (!text.isNull() && !text.empty()) return text;
    std::string out = fallback;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        const std::string value = parameters[i].isText() ? parameters[i].asText().str() : std::string();
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    }
    return Text(out);
}

}  // namespace

GameOfferPopup::GameOfferPopup(int32_t requesterId, Text gameType, Text requesterName)
    : requesterId(requesterId), gameType(std::move(gameType)), requesterName_(std::move(requesterName)) {
    setTitle(worldText("game_invitationTitle", "Game invitation"));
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
    accept_ = makeButton("game_accept", "Play", ACCEPT, 14);
    decline_ = makeButton("game_decline", "No, thanks", DECLINE, 110);
    pause_ = makeButton("game_declineAndPause", "Not now", DECLINE_AND_PAUSE, 206);
}

std::shared_ptr<uikit::Button> GameOfferPopup::makeButton(const char* key, const char* fallback, const char* answer,
                                                          double left) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(answer));
    button->setLabel(worldText(key, fallback));
    button->setWidth(90);
    button->setStyle(Text("left"), Value(left));
    button->setStyle(Text("bottom"), Value(12));
    const char* chosen = answer;
    listeners_.push_back(button->addEventListener(
        Text(platform::MouseEvent::CLICK), [weak = weak_from_this(), chosen](platform::Event&) {
            if (auto self = std::static_pointer_cast<GameOfferPopup>(weak.lock())) self->answer(chosen);
        }));
    addChild(button);
    return button;
}

Text GameOfferPopup::invitationText() const {
    const Text name =
        requesterName_.isNull() || requesterName_.empty() ? Text(std::to_string(requesterId)) : requesterName_;
    const Text game = worldText(("game_" + gameType.str()).c_str(), gameType.str().c_str());
    const Value args[] = {Value(name), Value(game)};
    return worldText("game_invitation", "{0} invites you to {1}.", Args(args, 2));
}

Text GameOfferPopup::secondsText() const {
    const Value args[] = {Value(Text(std::to_string(timerTimeLeft_)))};
    return worldText("game_invitationSeconds", "{0} seconds left", Args(args, 1));
}

void GameOfferPopup::setTimerTimeLeft(int32_t seconds) {
    timerTimeLeft_ = seconds;
    if (seconds_) seconds_->setText(secondsText());
}

void GameOfferPopup::answer(const char* answer) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ACCEPTANCE_ANSWER), Value(Text(answer))));
}

void GameOfferPopup::disposeAcceptButton() {
    if (!accept_) return;
    if (accept_->parent()) removeChild(accept_);
    accept_.reset();
}

}  // namespace kalvo
