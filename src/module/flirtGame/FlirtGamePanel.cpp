/*
 * Builds the game window and shows what the mediator and the proxy tell it. Setters store their
 * value and work before the children exist; createChildren builds the parts, and commitProperties
 * then writes the stored values and the proxy's numbers into them. What belongs to which screen is
 * switched at once in showState. Two question canvases alternate: the one given a question slides
 * in from the right while the emptied one slides out to the left and is reset for reuse.
 */
#include "module/flirtGame/FlirtGamePanel.h"

#include <string>
#include <utility>

#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "framework/games/view/GameWindowParts.h"
#include "module/flirtGame/FlirtGame.texts.h"
#include "platform/display/BitmapData.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/AdvertisementComponent.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::flirtGame {

namespace {

constexpr uint32_t kHeartOn = 0xFFE63973;
constexpr uint32_t kHeartOff = 0xFF5A5A5A;

// A missing text shows as empty.
Text shown(const Text& t) {
    return t.isNull() ? Text("") : t;
}

// Only creates and places the label; the caller must add it to a container.
std::shared_ptr<platform::Label> label(const char* name, double x, double y, double width) {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text(name));
    l->move(x, y);
    l->setWidth(width);
    return l;
}

}  // namespace

FlirtGamePanel::FlirtGamePanel() {
    setUpGameWindow(*this, "flirtGameWindow", WIDTH, HEIGHT);
    // The start screen has no entry here: it is the empty state name, which showState reads as the
    // start.
    addState(platform::State{Text(QUESTION_STATE), Text(), {}});
    addState(platform::State{Text(RESULT_STATE), Text(), {}});
}

FlirtGamePanel::~FlirtGamePanel() = default;

void FlirtGamePanel::createChildren() {
    KalvoWindow::createChildren();
    setTitle(shown(texts::flirtGame::windowTitle()));
    container_ = addGameContainer(*this, true);

    // The top bar: the seconds left, the question's number and the matches, and one heart per
    // question that lights up for a match.
    timeLeft_ = label("selfTimeLeftText", 15, 5, 60);
    round_ = label("roundText", 80, 5, 120);
    matchCount_ = label("matchesText", 205, 5, 150);
    for (auto* part : {&timeLeft_, &round_, &matchCount_}) container_->addChild(*part);
    // Each heart has its own bitmap so that it can be coloured alone. They stand 24 apart: the
    // first at x 380, the second at 404.
    for (std::size_t i = 0; i < roundPictures_.size(); ++i) {
        auto heart = std::make_shared<Bitmap>(std::make_shared<BitmapData>(20, 20, true, kHeartOff));
        heart->setName(Text("roundPicture" + std::to_string(i + 1)));
        heart->setX(380 + 24.0 * static_cast<double>(i));
        heart->setY(5);
        container_->addChild(heart);
        roundPictures_[i] = heart;
    }
    player1_ = std::make_shared<PlayerImage>();
    player1_->setName(Text("playerimage1"));
    player1_->setImageOffset(8);
    player1_->move(15, 45);
    container_->addChild(player1_);
    player2_ = std::make_shared<PlayerImage>();
    player2_->setName(Text("playerimage2"));
    player2_->setImageOffset(22);
    player2_->move(407, 45);
    container_->addChild(player2_);
    title_ = label("titleText", 100, 45, 300);
    title_->setText(shown(texts::flirtGame::titleText()));
    container_->addChild(title_);
    welcomeText_ = label("welcomeText", 100, 150, 300);
    welcomeText_->setStyle(Text("textAlign"), Value(Text("center")));
    container_->addChild(welcomeText_);
    questionText_ = label("questionText", 100, 100, 300);
    questionText_->setStyle(Text("textAlign"), Value(Text("center")));
    container_->addChild(questionText_);
    canvas1_ = std::make_shared<QuestionCanvas>();
    canvas1_->setName(Text("questionCanvas1"));
    canvas2_ = std::make_shared<QuestionCanvas>();
    canvas2_->setName(Text("questionCanvas2"));
    // Both canvases share one place and stay hidden until setCanvasQuestion gives one of them a
    // question.
    for (const auto& canvas : {canvas1_, canvas2_}) {
        canvas->move(CANVAS_X, CANVAS_Y);
        canvas->setVisible(false);
        container_->addChild(canvas);
    }
    // Takes the same place as the result body below; commitProperties keeps it hidden.
    theAnswerIs_ = label("theAnswerIs", 15, 290, 470);
    theAnswerIs_->setText(shown(texts::flirtGame::theAnswerIs()));
    container_->addChild(theAnswerIs_);
    resultHead_ = label("resultTextHead", 15, 272, 470);
    resultHead_->setStyle(Text("textAlign"), Value(Text("center")));
    container_->addChild(resultHead_);
    resultBody_ = label("resultTextBody", 15, 290, 470);
    resultBody_->setStyle(Text("textAlign"), Value(Text("center")));
    container_->addChild(resultBody_);
    waitForOpponent_ = std::make_shared<WaitForOpponentPreLoader>();
    waitForOpponent_->move(150, 285);
    waitForOpponent_->setWidth(250);
    waitForOpponent_->setHeight(24);
    container_->addChild(waitForOpponent_);
    matchOverlay_ = std::make_shared<GameMatchOverlay>();
    matchOverlay_->move(20, 110);
    container_->addChild(matchOverlay_);
    advert_ = std::make_shared<AdvertisementComponent>();
    advert_->setName(Text("advert"));
    advert_->move(16, 300);
    advert_->setWidth(468);
    advert_->setHeight(60);
    advert_->setRefreshInterval(0);
    advert_->setToolboxUrl(shown(texts::flirtGame::adUrl()));
    container_->addChild(advert_);
    // Comes last because showState uses the parts without checking each one. It also applies a
    // view state that was set before the children were built.
    showState();
    invalidateProperties();
}

void FlirtGamePanel::setProxy(std::shared_ptr<FlirtGameProxy> proxy) {
    // The old subscription is dropped first, so a replaced proxy no longer triggers updates here.
    // Passing null just detaches the panel.
    proxyChanges_.reset();
    proxy_ = std::move(proxy);
    if (!proxy_) return;
    // Every property change of the proxy leads to a full commitProperties pass; the listener does
    // not look at which property changed.
    proxyChanges_ = proxy_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                             weakly(this, &FlirtGamePanel::invalidateProperties));
    invalidateProperties();
}

void FlirtGamePanel::setCanvas1Question(const Text& n) {
    setCanvasQuestion(1, n);
}

void FlirtGamePanel::setCanvas2Question(const Text& n) {
    setCanvasQuestion(2, n);
}

void FlirtGamePanel::setCanvasQuestion(int index, const Text& n) {
    // Null and empty both mean that the canvas has no question. Storing one form keeps the empty()
    // checks here and in the mediator simple.
    const Text value = n.isNull() ? Text("") : n;
    (index == 1 ? canvas1Question_ : canvas2Question_) = value;
    const auto& canvas = index == 1 ? canvas1_ : canvas2_;
    // Before the children are built only the number is stored; nothing is shown or moved.
    if (!canvas) return;
    // The question text is left alone here, since both canvases share one label. When canvas 1 is
    // filled and canvas 2 emptied right after, clearing the label would wipe the new question.
    if (value.empty()) {
        moveOut(canvas);
        return;
    }
    canvas->setCurrentQuestion(value);
    canvas->setVisible(true);
    moveIn(canvas);
    // The bundle holds the questions by number; a number it has none for shows nothing.
    const Text question = findText(texts::flirtGame::BUNDLE, "question_" + value.str());
    questionText_->setText(question.isNull() ? Text("") : question);
}

void FlirtGamePanel::moveIn(const std::shared_ptr<QuestionCanvas>& canvas) {
    // Starts at the right edge of the window, whatever place the last slide out left the canvas
    // in.
    canvas->setX(WIDTH);
    questionCanvasMoveIn_ = platform::Tweens::current().to(canvas, MOVE_SECONDS, {{Text("x"), CANVAS_X}});
}

void FlirtGamePanel::moveOut(const std::shared_ptr<QuestionCanvas>& canvas) {
    // A hidden canvas has nothing to slide, so the clean-up runs at once.
    if (!canvas->visible()) {
        moveOutEnded();
        return;
    }
    // The target of minus the window width lies beyond the left edge. The tween is kept so that
    // dispose can stop it.
    questionCanvasMoveOut_ = platform::Tweens::current().to(
        canvas, MOVE_SECONDS, {{Text("x"), -WIDTH}}, {.onComplete = weakly(this, &FlirtGamePanel::moveOutEnded)});
}

void FlirtGamePanel::moveOutEnded() {
    // The emptied canvas is made ready for the question after next.
    const auto& empty = canvas1Question_.empty() ? canvas1_ : canvas2_;
    if (!empty) return;
    empty->setVisible(false);
    empty->reset();
    empty->setCurrentQuestion(Text(""));
}

// Null or empty means no reveal. "matching" selects the texts for a match, and any other text
// those for no match.
void FlirtGamePanel::setLastResult(const Text& v) {
    lastResult_ = v;
    invalidateProperties();
}

void FlirtGamePanel::setSelfTimeLeft(const Text& v) {
    selfTimeLeft_ = v;
    invalidateProperties();
}

void FlirtGamePanel::setWelcomeText(const Text& v) {
    welcome_ = v.isNull() ? Text("") : v;
    // Written at once when the label exists; otherwise the stored text is applied by
    // commitProperties.
    if (welcomeText_) welcomeText_->setText(welcome_);
}

void FlirtGamePanel::setIsKissing(bool v) {
    isKissing_ = v;
    if (matchOverlay_) matchOverlay_->setIsKissing(v);
}

void FlirtGamePanel::setViewState(const Text& state) {
    viewState_ = state.isNull() ? Text("") : state;
    setCurrentState(viewState_);
    // Visibility changes right away, while texts and hearts follow in the next commitProperties
    // pass.
    showState();
    invalidateProperties();
}

void FlirtGamePanel::showState() {
    // The container stands for all parts here: createChildren makes it first and calls this method
    // only after the rest exist.
    if (!container_) return;
    const std::string_view state = viewState_.view();
    const bool start = state.empty(), question = state == QUESTION_STATE, result = state == RESULT_STATE;
    welcomeText_->setVisible(start);
    title_->setVisible(start || result);
    questionText_->setVisible(question);
    timeLeft_->setVisible(question);
    matchOverlay_->setVisible(result);
    // In the question state the canvases are left as they are, because setCanvasQuestion and
    // moveOutEnded decide which one shows.
    if (!question)
        for (const auto& canvas : {canvas1_, canvas2_}) canvas->setVisible(false);
    // The number of matches is read when the result screen opens, so the last match must be
    // counted before the state changes.
    if (result && proxy_) matchOverlay_->setGameResult(proxy_->matches());
}

void FlirtGamePanel::commitProperties() {
    KalvoWindow::commitProperties();
    if (!container_) return;
    welcomeText_->setText(welcome_);
    timeLeft_->setText(selfTimeLeft_);
    const bool question = viewState_.view() == QUESTION_STATE;
    // startNextRound passes a null result, which hides both result labels until the next reveal.
    const bool revealed = !lastResult_.isNull() && !lastResult_.empty();
    resultHead_->setVisible(question && revealed);
    resultBody_->setVisible(question && revealed);
    theAnswerIs_->setVisible(false);
    // Without a result the labels keep their old texts, which does no harm because they are
    // hidden.
    if (revealed) {
        const bool matching = lastResult_.view() == "matching";
        resultHead_->setText(shown(matching ? texts::flirtGame::matchingHead() : texts::flirtGame::notMatchingHead()));
        resultBody_->setText(shown(matching ? texts::flirtGame::matchingBody() : texts::flirtGame::notMatchingBody()));
    }
    // Everything below reads the proxy; setProxy asks for another pass once there is one.
    if (!proxy_) return;
    round_->setText(texts::flirtGame::roundText(Value(static_cast<double>(proxy_->currentRound())),
                                                Value(static_cast<double>(proxy_->roundsToPlay))));
    matchCount_->setText(texts::flirtGame::matchesText(Value(static_cast<double>(proxy_->matches()))));
    // The hearts fill from the left by number of matches, not by question: two matches light the
    // first two hearts, whichever rounds they came from. All are repainted on each pass.
    for (std::size_t i = 0; i < roundPictures_.size(); ++i)
        roundPictures_[i]->bitmapData()->fillRect(Rectangle{0, 0, 20, 20},
                                                  i < proxy_->matches() ? kHeartOn : kHeartOff);
    // The wait shows from the own pick until the other player has answered.
    waitForOpponent_->setVisible(question && !revealed && proxy_->currentSelection() != -1 && !proxy_->opponentReady());
    // A profile may arrive after the window opens, so each pass sets the ids again, on the top
    // picture and on the one in the result overlay.
    if (auto own = proxy_->ownProfileInfo()) {
        player1_->setProfileId(own->profileId());
        matchOverlay_->ownImage()->setProfileId(own->profileId());
    }
    if (auto other = proxy_->opponentProfileInfo()) {
        player2_->setProfileId(other->profileId());
        matchOverlay_->opponentImage()->setProfileId(other->profileId());
    }
}

void FlirtGamePanel::dispose() {
    proxyChanges_.reset();
    // Running slides are stopped before the canvases are disposed, so that none goes on moving a
    // canvas that is being taken down. The null checks here allow dispose before a first slide or
    // before createChildren.
    for (const auto& tween : {questionCanvasMoveIn_, questionCanvasMoveOut_})
        if (tween) tween->kill();
    for (const auto& canvas : {canvas1_, canvas2_})
        if (canvas) canvas->dispose();
    proxy_.reset();
    if (container_) container_->discard();
    removeChildren();
}

}  // namespace kalvo::flirtGame
