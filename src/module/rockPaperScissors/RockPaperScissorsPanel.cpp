/*
 * Builds the game window's controls and keeps them in step with the proxy. createChildren makes
 * the controls; setProxy subscribes to the proxy's property changes, and each change marks the
 * properties invalid so that commitProperties copies the whole state into the controls. That copy
 * does nothing until both the proxy and the controls exist. The hands and the star or cloud
 * animation are the exception: their clips are set from outside through the getters. dispose cuts
 * the link to the proxy before it takes the controls down.
 */
#include "module/rockPaperScissors/RockPaperScissorsPanel.h"

#include <string>

#include "framework/games/view/GameWindowParts.h"
#include "module/rockPaperScissors/HandAnimation.h"
#include "module/rockPaperScissors/MoveButton.h"
#include "module/rockPaperScissors/RockPaperScissors.texts.h"
#include "module/rockPaperScissors/RockPaperScissorsMove.h"
#include "module/rockPaperScissors/RockPaperScissorsProxy.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/Coerce.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"

namespace kalvo::rockPaperScissors {

namespace {

constexpr double kPlayLeft = 10;
// The marks above end at 46 + 14 = 60, which leaves 10 pixels before the play area.
constexpr double kPlayTop = 70;
// The shake lifts a hand by up to 20, to y 30, which is still inside the clipped play area.
constexpr double kHandTop = 50;
// A mirrored hand extends to the left of its x, so a picture 90 wide covers 350 to 440 here.
constexpr double kOpponentHandRight = 440;

}  // namespace

RockPaperScissorsPanel::RockPaperScissorsPanel() {
    setUpGameWindow(*this, "rockPaperScissorsWindow", WIDTH, HEIGHT);
}

RockPaperScissorsPanel::~RockPaperScissorsPanel() = default;

// Only creates and styles the label; the caller must position it and add it to a parent.
std::shared_ptr<platform::Label> RockPaperScissorsPanel::label(const char* name, double size, bool bold) const {
    auto text = std::make_shared<platform::Label>();
    text->setName(Text(name));
    text->setStyle(Text("fontSize"), Value(size));
    if (bold) text->setStyle(Text("fontWeight"), Value(Text("bold")));
    return text;
}

std::shared_ptr<platform::Canvas> RockPaperScissorsPanel::mark() const {
    auto box = std::make_shared<platform::Canvas>();
    box->setWidth(14);
    box->setHeight(14);
    box->setStyle(Text("backgroundColor"), Value(static_cast<double>(MARK_OFF)));
    return box;
}

void RockPaperScissorsPanel::createChildren() {
    KalvoWindow::createChildren();
    container_ = addGameContainer(*this, false);
    // One advert for the whole game: it does not rotate.
    if (const auto& banner = container_->banner()) banner->setRefreshInterval(0);

    // The name plates and the won rounds of each side under them.
    ownName_ = label("ownName", 14, true);
    ownName_->setStyle(Text("left"), Value(10));
    ownName_->setStyle(Text("top"), Value(6));
    container_->addChild(ownName_);
    ownSecondText_ = label("ownSecondText");
    ownSecondText_->setStyle(Text("left"), Value(10));
    ownSecondText_->setStyle(Text("top"), Value(26));
    container_->addChild(ownSecondText_);
    opponentName_ = label("opponentName", 14, true);
    opponentName_->setStyle(Text("right"), Value(10));
    opponentName_->setStyle(Text("top"), Value(6));
    container_->addChild(opponentName_);
    // Marks are 14 wide and 18 apart: the own ones stand at 10, 28 and 46 from the left, the
    // opponent's at the same distances from the right, so each side fills from its outer edge
    // inwards.
    for (int i = 0; i < MARKS; ++i) {
        ownMarks_[static_cast<std::size_t>(i)] = mark();
        ownMarks_[static_cast<std::size_t>(i)]->setStyle(Text("left"), Value(10.0 + i * 18));
        ownMarks_[static_cast<std::size_t>(i)]->setStyle(Text("top"), Value(46));
        container_->addChild(ownMarks_[static_cast<std::size_t>(i)]);
        opponentMarks_[static_cast<std::size_t>(i)] = mark();
        opponentMarks_[static_cast<std::size_t>(i)]->setStyle(Text("right"), Value(10.0 + i * 18));
        opponentMarks_[static_cast<std::size_t>(i)]->setStyle(Text("top"), Value(46));
        container_->addChild(opponentMarks_[static_cast<std::size_t>(i)]);
    }

    // The play area between the plates and the advert.
    playArea_ = std::make_shared<platform::Canvas>();
    playArea_->setName(Text("playArea"));
    playArea_->setClipContent(true);
    playArea_->setStyle(Text("left"), Value(kPlayLeft));
    playArea_->setStyle(Text("right"), Value(kPlayLeft));
    playArea_->setStyle(Text("top"), Value(kPlayTop));
    playArea_->setStyle(Text("bottom"), Value(4));
    playArea_->setStyle(Text("backgroundColor"), Value(static_cast<double>(0x2B5F8A)));
    container_->addChild(playArea_);
    roundText_ = label("roundCanvas", 14, true);
    roundText_->setStyle(Text("horizontalCenter"), Value(0));
    roundText_->setStyle(Text("top"), Value(4));
    playArea_->addChild(roundText_);
    promptText_ = label("promptText");
    promptText_->setStyle(Text("left"), Value(8));
    promptText_->setStyle(Text("top"), Value(4));
    promptText_->setText(texts::rockPaperScissors::chooseYourMove);
    playArea_->addChild(promptText_);
    myHand_ = std::make_shared<HandAnimation>();
    myHand_->setName(Text("myHand"));
    myHand_->move(40, kHandTop);
    playArea_->addChild(myHand_);
    // Mirrored, so that the hands face each other.
    opponentHand_ = std::make_shared<HandAnimation>();
    opponentHand_->setName(Text("opponentHand"));
    opponentHand_->move(kOpponentHandRight, kHandTop);
    opponentHand_->setScaleX(-1);
    playArea_->addChild(opponentHand_);
    cloudStarAnimation_ = std::make_shared<CloudStarsAnimation>();
    cloudStarAnimation_->setName(Text("cloudStarAnimation"));
    // Added after the hands, so it is drawn over them: a result clip of 300 by 80 placed here
    // spans x 90 to 390 and y 20 to 100, which crosses the inner part of both hands.
    cloudStarAnimation_->move(90, 20);
    playArea_->addChild(cloudStarAnimation_);
    decisionCanvas_ = std::make_shared<platform::HBox>();
    decisionCanvas_->setName(Text("decisionCanvas"));
    decisionCanvas_->setStyle(Text("horizontalCenter"), Value(0));
    decisionCanvas_->setStyle(Text("bottom"), Value(6));
    playArea_->addChild(decisionCanvas_);
    rock_ = std::make_shared<MoveButton>(RockPaperScissorsMove::ROCK, Text("decisionButton_Rock"));
    rock_->setName(Text("rock"));
    paper_ = std::make_shared<MoveButton>(RockPaperScissorsMove::PAPER, Text("decisionButton_Paper"));
    paper_->setName(Text("paper"));
    scissor_ = std::make_shared<MoveButton>(RockPaperScissorsMove::SCISSORS, Text("decisionButton_Scissors"));
    scissor_->setName(Text("scissor"));
    for (const auto& button : {rock_, paper_, scissor_}) decisionCanvas_->addChild(button);
    countdownText_ = label("countdownText", 60, true);
    countdownText_->setStyle(Text("right"), Value(8));
    countdownText_->setStyle(Text("bottom"), Value(0));
    playArea_->addChild(countdownText_);
    resultOverlay_ = std::make_shared<platform::Canvas>();
    resultOverlay_->setName(Text("resultOverlay"));
    resultOverlay_->setStyleName(Text("blackBackgroundWithRoundedBorder"));
    resultOverlay_->setStyle(Text("horizontalCenter"), Value(0));
    resultOverlay_->setStyle(Text("bottom"), Value(30));
    // Hidden until commitProperties finds showingResult() set. As the last child of the play area,
    // the overlay lies above the hands and buttons.
    resultOverlay_->setVisible(false);
    playArea_->addChild(resultOverlay_);
    resultText_ = label("resultText", 16, true);
    resultText_->setStyle(Text("horizontalCenter"), Value(0));
    resultText_->setStyle(Text("verticalCenter"), Value(0));
    resultOverlay_->addChild(resultText_);
}

void RockPaperScissorsPanel::setProxy(std::shared_ptr<RockPaperScissorsProxy> proxy) {
    // Drops the subscription to the former proxy first, so its changes no longer reach this
    // window. The new listener holds the panel weakly and needs it to be owned by a shared_ptr, so
    // a proxy must not be set from the constructor. Null is accepted and leaves the controls with
    // their last values.
    proxyChanges_.reset();
    proxy_ = std::move(proxy);
    if (proxy_)
        proxyChanges_ = proxy_->addEventListener(
            Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
            weakly(std::weak_ptr(std::static_pointer_cast<RockPaperScissorsPanel>(shared_from_this())),
                   &RockPaperScissorsPanel::invalidateProperties));
    // Asks for a commit at once, since the proxy's present state has to appear even if no property
    // changes afterwards.
    invalidateProperties();
}

// Paints every mark on each call, so a falling count also switches marks off. A count of 2 lights
// the first two; a count above MARKS lights them all.
void RockPaperScissorsPanel::showMarks(const std::array<std::shared_ptr<platform::Canvas>, MARKS>& marks,
                                       uint32_t count) {
    for (std::size_t i = 0; i < marks.size(); ++i)
        marks[i]->setStyle(Text("backgroundColor"), Value(static_cast<double>(i < count ? MARK_ON : MARK_OFF)));
}

void RockPaperScissorsPanel::commitProperties() {
    KalvoWindow::commitProperties();
    // container_ is set near the start of createChildren and serves as the sign that the controls
    // exist.
    if (!proxy_ || !container_) return;
    ownName_->setText(proxy_->getOwnName());
    ownSecondText_->setText(texts::rockPaperScissors::you);
    opponentName_->setText(proxy_->opponentName());
    showMarks(ownMarks_, proxy_->won());
    showMarks(opponentMarks_, proxy_->lost());
    roundText_->setText(Text(std::to_string(proxy_->currentRound())));
    decisionCanvas_->setVisible(proxy_->showPossibleMoves());
    promptText_->setVisible(proxy_->showPossibleMoves());
    countdownText_->setText(Text(std::to_string(proxy_->selfTimeLeft())));
    // ROCK is 0, so the number alone could not tell rock from a missing choice that converts to 0;
    // hasSelection() is asked first.
    const bool chosen = proxy_->hasSelection();
    for (const auto& button : {rock_, paper_, scissor_}) {
        button->setIsSelected(chosen && platform::toInt32(proxy_->currentSelection()) ==
                                            static_cast<int32_t>(button->moveType()));
        button->setSomethingSelected(chosen);
    }
    resultOverlay_->setVisible(proxy_->showingResult());
    resultText_->setText(proxy_->lastResultText());
}

// Reads the colour back from the box's style, or gives 0 while the boxes are not created. The
// index must lie between 0 and MARKS - 1, as it is not checked.
uint32_t RockPaperScissorsPanel::markColor(bool own, int index) const {
    const auto& marks = own ? ownMarks_ : opponentMarks_;
    const auto& box = marks[static_cast<std::size_t>(index)];
    return box ? static_cast<uint32_t>(platform::toInt32(box->getStyle("backgroundColor"))) : 0;
}

void RockPaperScissorsPanel::dispose() {
    // With the subscription and the proxy gone, a commit that is still due returns early. The null
    // tests below allow disposing a panel whose children were never created.
    proxyChanges_.reset();
    proxy_.reset();
    if (myHand_) myHand_->dispose();
    if (opponentHand_) opponentHand_->dispose();
    if (cloudStarAnimation_) cloudStarAnimation_->dispose();
    for (const auto& button : {rock_, paper_, scissor_})
        if (button) button->dispose();
    if (container_) container_->discard();
    removeChildren();
}

}  // namespace kalvo::rockPaperScissors
