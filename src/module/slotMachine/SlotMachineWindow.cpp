/*
 * Runs a three-reel slot machine on screen and leaves the game itself to whoever listens to its
 * events. A press of the spin button sends the bet and greys the controls; startSpinning and
 * setResult are for the listener to call, and the third reel at rest sends the commit event. After
 * a win, showWinningAnimation must come before setIsSpinning(false), since the buttons then wait
 * for the effects to end. Setters may run before createChildren: they store the value, and
 * createChildren hands it to the new children.
 */
#include "module/slotMachine/SlotMachineWindow.h"

#include <cmath>

#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/slotMachine/SlotMachineButton.h"
#include "module/slotMachine/SlotMachineCoinsDisplay.h"
#include "module/slotMachine/SlotMachineRow.h"
#include "module/slotMachine/SlotWinningEffect.h"
#include "module/slotMachine/SymbolComponent.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/images/FadeableButtonImage.h"

namespace kalvo {

namespace {

constexpr double kReelTop = 70;
constexpr double kReelLeft = 44;
constexpr double kReelGap = 10;
// One entry for each reel from the left. The number says how often a reel passes the strip's end
// before it runs to its target, so each reel goes round once more than the one to its left.
constexpr uint32_t kTurns[] = {3, 4, 5};
// Strip indices of BAR, SEVEN and BELL, where the reels stand before a first spin and after a
// reset.
constexpr uint32_t kStartIndices[] = {0, 4, 5};

template <class Self>
platform::EventHandler on(Self* self, void (Self::*method)()) {
    return platform::weakly(platform::weakOf(self), method);
}

uint32_t spinColourOf(std::string_view picture) {
    if (picture == "SpinButtonLila") return 0xA05AD8;
    if (picture == "SpinButtonBlue") return 0x2F6FD8;
    return 0xD8261F;
}

}  // namespace

SlotMachineWindow::SlotMachineWindow() {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    listening_.push_back(
        addEventListener(Text(platform::Event::ADDED_TO_STAGE), on(this, &SlotMachineWindow::onAddedToStage)));
}

SlotMachineWindow::~SlotMachineWindow() = default;

std::string_view SlotMachineWindow::spinButtonPictureFor(std::string_view colour) {
    // Red and Green share one picture, so the default colour Green starts with a red button.
    if (colour == "Red" || colour == "Green") return "SpinButtonRed";
    if (colour == "Yellow") return "SpinButtonLila";
    if (colour == "Blue") return "SpinButtonBlue";
    return {};
}

// Children added later lie above earlier ones, so the machine's back comes first and the pay table
// last. The subscriptions go into listening_, which holds them for the life of the window.
void SlotMachineWindow::createChildren() {
    CanvasSurroundedByAdverts::createChildren();
    backpic_ = std::make_shared<platform::Shape>();
    backpic_->setName(Text("backpic"));
    addChild(backpic_);
    drawMachine();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto row = std::make_shared<SlotMachineRow>();
        row->setName(Text("row" + std::to_string(i + 1)));
        // Turns and start index are set before the row is added; the row keeps the position and
        // gives it to its strip when that is made.
        row->numTurns = static_cast<int32_t>(kTurns[i]);
        row->setStartIndex(kStartIndices[i]);
        row->setX(kReelLeft + static_cast<double>(i) * (SlotMachineRow::WIDTH + kReelGap));
        row->setY(kReelTop);
        listening_.push_back(
            row->addEventListener(Text(SlotMachineRow::SPIN_COMPLETE), on(this, &SlotMachineWindow::onReelAtRest)));
        addChild(row);
        rows_[i] = std::move(row);
    }
    spinButtonImage_ = std::make_shared<FadeableButtonImage>();
    spinButtonImage_->setName(Text("spinButtonImage"));
    spinButtonImage_->setX(MACHINE_WIDTH - 60);
    spinButtonImage_->setY(kReelTop + 20);
    spinButtonImage_->setWidth(48);
    spinButtonImage_->setHeight(48);
    spinFace_ = std::make_shared<platform::Shape>();
    spinButtonImage_->addChild(spinFace_);
    listening_.push_back(
        spinButtonImage_->addEventListener(Text(platform::MouseEvent::CLICK), on(this, &SlotMachineWindow::pressSpin)));
    listening_.push_back(
        spinButtonImage_->addEventListener(Text("creationComplete"), on(this, &SlotMachineWindow::choosePicture)));
    addChild(spinButtonImage_);
    choosePicture();

    userCoinsDisplay_ = std::make_shared<SlotMachineCoinsDisplay>(6);
    betCoinsDisplay_ = std::make_shared<SlotMachineCoinsDisplay>(2);
    lastWonCoinsDisplay_ = std::make_shared<SlotMachineCoinsDisplay>(4);
    userCoinsDisplay_->setName(Text("userCoinsDisplay"));
    betCoinsDisplay_->setName(Text("betCoinsDisplay"));
    const double displaysTop = kReelTop + SlotMachineRow::HEIGHT + 16;
    userCoinsDisplay_->setX(kReelLeft);
    betCoinsDisplay_->setX(kReelLeft + 120);
    lastWonCoinsDisplay_->setX(kReelLeft + 180);
    for (const auto& display : {userCoinsDisplay_, betCoinsDisplay_, lastWonCoinsDisplay_}) {
        display->setY(displaysTop);
        addChild(display);
    }
    userCoinsDisplay_->setCurrentAmount(currentBalance_);
    betCoinsDisplay_->setCurrentAmount(static_cast<int32_t>(bet_));
    lastWonCoinsDisplay_->setCurrentAmount(static_cast<int32_t>(lastWin_));

    exitButton_ = std::make_shared<SlotMachineButton>(Text("EXIT"));
    payTableButton_ = std::make_shared<SlotMachineButton>(Text("PAY<br />TABLE"));
    betOneButton_ = std::make_shared<SlotMachineButton>(Text("BET<br />ONE"));
    betMaxButton_ = std::make_shared<SlotMachineButton>(Text("BET<br />MAX"));
    exitButton_->setName(Text("exitButton"));
    payTableButton_->setName(Text("payTableButton"));
    betOneButton_->setName(Text("betOneButton"));
    betMaxButton_->setName(Text("betMaxButton"));
    const std::pair<std::shared_ptr<SlotMachineButton>, void (SlotMachineWindow::*)()> buttons[] = {
        {exitButton_, &SlotMachineWindow::pressExit},
        {payTableButton_, &SlotMachineWindow::pressPayTable},
        {betOneButton_, &SlotMachineWindow::pressBetOne},
        {betMaxButton_, &SlotMachineWindow::pressBetMax}};
    double x = kReelLeft;
    for (const auto& [button, press] : buttons) {
        button->setX(x);
        button->setY(displaysTop + 40);
        listening_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK), on(this, press)));
        addChild(button);
        x += SlotMachineButton::SIZE + 12;
    }

    // The pay table, over the machine while its view state is on.
    payTable_ = std::make_shared<platform::Sprite>();
    auto backpicPT = std::make_shared<platform::Shape>();
    backpicPT->setName(Text("backpicPT"));
    backpicPT->graphics().beginFill(0x000000, 0.5);
    backpicPT->graphics().drawRect(0, 0, MACHINE_WIDTH, MACHINE_HEIGHT);
    backpicPT->graphics().endFill();
    payTable_->addChild(backpicPT);
    drawPayTable();
    payTable_->setVisible(false);
    // The sheet covers the whole machine, including the PAY TABLE button that takes it away again,
    // so it must let clicks through.
    payTable_->setMouseEnabled(false);
    payTable_->setMouseChildren(false);
    addChild(payTable_);
    // A balance of 0 or less given before the buttons existed greys them now.
    onCreationComplete();
}

void SlotMachineWindow::drawPayTable() {
    constexpr double kLeft = 24, kTop = 10, kWidth = MACHINE_WIDTH - 48, kRow = 24, kSymbol = 20;
    constexpr double kHeight = 44 + kRow * PAY_TABLE.size();
    auto board = std::make_shared<platform::Shape>();
    board->setName(Text("payTableBoard"));
    auto& g = board->graphics();
    g.lineStyle(3, 0xE8C21A);
    g.beginFill(0x1A0505, 0.95);
    g.drawRoundRect(kLeft, kTop, kWidth, kHeight, 16);
    g.endFill();
    payTable_->addChild(board);
    auto text = [&](const std::string& t, double x, double y, double w, double size, const char* name = nullptr) {
        auto field = std::make_shared<platform::TextField>();
        if (name) field->setName(Text(name));
        field->setSelectable(false);
        platform::TextFormat format;
        format.font = Text("DejaVu Sans");
        format.size = size;
        format.bold = true;
        format.color = 0xFFE9A0;
        format.align = platform::TextFormatAlign::Center;
        field->setDefaultTextFormat(format);
        field->setFieldSize(w, size + 8);
        field->setText(Text(t));
        field->setX(x);
        field->setY(y);
        payTable_->addChild(field);
    };
    text("PAY TABLE", kLeft, kTop + 4, 150, 13);
    const double columns = kLeft + 170;
    const char* heads[] = {"1 COIN", "2 COINS", "3 COINS"};
    for (int c = 0; c < 3; ++c) text(heads[c], columns + c * 56, kTop + 6, 56, 10);
    for (std::size_t r = 0; r < PAY_TABLE.size(); ++r) {
        const auto& line = PAY_TABLE[r];
        const double y = kTop + 34 + kRow * static_cast<double>(r);
        const std::string_view symbols[] = {line.left, line.middle, line.right};
        for (int k = 0; k < 3; ++k) {
            if (symbols[k].empty()) {
                // This field is 36 wide and starts 8 pixels left of where a picture would, so the
                // word and the 20-pixel pictures share one centre line.
                text("any", kLeft + 16 + k * 46, y + 2, kSymbol + 16, 9);
                continue;
            }
            auto picture = std::make_shared<platform::Shape>();
            SymbolComponent::drawSymbol(picture->graphics(), symbols[k]);
            picture->setScaleX(kSymbol / SymbolComponent::PICTURE_SIZE);
            picture->setScaleY(kSymbol / SymbolComponent::PICTURE_SIZE);
            picture->setX(kLeft + 24 + k * 46);
            picture->setY(y);
            payTable_->addChild(picture);
        }
        // The columns are for bets of 1, 2 and 3 coins: the SEVEN line reads 100, 200, 300. Only
        // the first column's field gets a name; the temporary string behind c_str lives until the
        // call has returned.
        for (int c = 0; c < 3; ++c)
            text(std::to_string(line.perCoin * (c + 1)), columns + c * 56, y + 2, 56, 11,
                 c == 0 ? ("payout" + std::to_string(r)).c_str() : nullptr);
    }
}

void SlotMachineWindow::measure() {
    CanvasSurroundedByAdverts::measure();
    // The banner stands beside the machine or below it, never over its buttons: the size is the
    // machine's and the banner's, not the machine's alone.
    const bool banner = this->banner() && !hideBanners();
    setMeasuredWidth(std::max(measuredWidth(), MACHINE_WIDTH + (banner && bannerBeside() ? BANNER_WIDTH : 0)));
    setMeasuredHeight(std::max(measuredHeight(), MACHINE_HEIGHT + (banner && !bannerBeside() ? BANNER_HEIGHT : 0)));
}

void SlotMachineWindow::drawMachine() {
    auto& g = backpic_->graphics();
    g.clear();
    g.beginFill(0x5A0E0E);
    g.drawRoundRect(0, 0, MACHINE_WIDTH, MACHINE_HEIGHT, 24);
    g.endFill();
    g.beginFill(0xC9A227);
    g.drawRoundRect(20, 50, MACHINE_WIDTH - 100, SlotMachineRow::HEIGHT + 40, 12);
    g.endFill();
}

void SlotMachineWindow::choosePicture() {
    const std::string_view picture = spinButtonPictureFor(slotMachineColor_.view());
    // An unknown colour gives an empty name and leaves the last picture in place.
    if (!picture.empty()) spinButtonPicture_ = Text(picture);
    if (!spinFace_ || spinButtonPicture_.isNull()) return;
    auto& g = spinFace_->graphics();
    g.clear();
    g.beginFill(spinColourOf(spinButtonPicture_.view()));
    g.drawCircle(24, 24, 22);
    g.endFill();
}

void SlotMachineWindow::setSlotMachineColor(Text colour) {
    slotMachineColor_ = std::move(colour);
    choosePicture();
}

void SlotMachineWindow::setBet(double bet) {
    bet_ = bet;
    if (betCoinsDisplay_) betCoinsDisplay_->setCurrentAmount(static_cast<int32_t>(bet_));
}

void SlotMachineWindow::setLastWin(double win) {
    lastWin_ = win;
    if (lastWonCoinsDisplay_) lastWonCoinsDisplay_->setCurrentAmount(static_cast<int32_t>(win));
}

void SlotMachineWindow::greyBetAndSpin() {
    if (betOneButton_) betOneButton_->doFadeToGrey();
    if (betMaxButton_) betMaxButton_->doFadeToGrey();
    if (spinButtonImage_) spinButtonImage_->doFadeToGrey();
}

void SlotMachineWindow::fadeBackBetAndSpin() {
    if (betOneButton_) betOneButton_->doFadeFromGrey();
    if (betMaxButton_) betMaxButton_->doFadeFromGrey();
    if (spinButtonImage_) spinButtonImage_->doFadeFromGrey();
}

// Crossing zero switches the controls: 0 or less greys them and sets the bet to 0, and the first
// positive balance after that brings them back with a bet of 1. Between two positive balances the
// bet can only go down.
void SlotMachineWindow::setCurrentBalance(int32_t balance) {
    if (balance <= 0) {
        noMoney_ = true;
        // Before the buttons exist only the flag is kept; onCreationComplete acts on it.
        if (betOneButton_) {
            greyBetAndSpin();
            setBet(0);
        }
    } else if (noMoney_) {
        noMoney_ = false;
        fadeBackBetAndSpin();
        setBet(1);
    }
    currentBalance_ = balance;
    if (userCoinsDisplay_) userCoinsDisplay_->setCurrentAmount(balance);
    // Keeps the bet within the balance: a bet of 3 with 2 coins left becomes 2, and a negative
    // balance counts as 0.
    if (bet_ > balance) setBet(balance < 0 ? 0 : balance);
}

void SlotMachineWindow::onCreationComplete() {
    if (noMoney_) {
        greyBetAndSpin();
        setBet(0);
    }
}

// Each time the window comes on stage the bet starts again at 1, or at 0 without money. The
// balance begins at -1, so a window shown before its balance arrives counts as having none until
// setCurrentBalance gives a positive one.
void SlotMachineWindow::onAddedToStage() {
    if (currentBalance_ <= 0) {
        noMoney_ = true;
        if (betOneButton_) {
            greyBetAndSpin();
            setBet(0);
        }
        return;
    }
    setBet(1);
}

void SlotMachineWindow::pressBetOne() {
    double bet = bet_ + 1;
    // Past the limit the bet starts again at 1: with a balance of 2 the presses give 2, 1, 2. The
    // next line covers a balance below 1, where even 1 is too much and the bet becomes 0.
    if (bet > MAX_BET || bet > currentBalance_) bet = 1;
    if (bet > currentBalance_) bet = currentBalance_ < 0 ? 0 : currentBalance_;
    setBet(bet);
    ++betSounds_;
}

// Bets the most the balance allows: 5 coins give 3, 2 give 2, 0 or less give 0. resetNoMoney calls
// it too, so betSounds_ also goes up without a press.
void SlotMachineWindow::betByMax() {
    setBet(currentBalance_ >= MAX_BET ? MAX_BET : (currentBalance_ >= 1 ? currentBalance_ : 0));
    ++betSounds_;
}

void SlotMachineWindow::pressBetMax() {
    betByMax();
}

// Sends the bet and greys the controls, but starts no reel and takes nothing from the balance
// itself.
void SlotMachineWindow::pressSpin() {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SPIN_REQUEST), Value(bet_)));
    if (payTableButton_) payTableButton_->doFadeToGrey();
    greyBetAndSpin();
    setIsSpinning(true);
}

void SlotMachineWindow::pressPayTable() {
    // A null state and an empty one both mean the plain machine, so each press turns the table on
    // or off.
    viewState_ = viewState_.isNull() || viewState_.empty() ? Text(PAY_TABLE_STATE) : Text();
    if (payTable_) payTable_->setVisible(!viewState_.isNull() && !viewState_.empty());
}

void SlotMachineWindow::pressExit() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

void SlotMachineWindow::startSpinning() {
    for (const auto& row : rows_)
        if (row) row->rollNow();
}

void SlotMachineWindow::setResult(const std::shared_ptr<CherryRedResult>& result) {
    // createChildren fills all three rows, so testing the first is enough. A null result sets no
    // target, and a reel that has none goes on turning.
    if (!result || !rows_[0]) return;
    rows_[0]->setResult(result->leftSymbol());
    rows_[1]->setResult(result->middleSymbol());
    rows_[2]->setResult(result->rightSymbol());
}

void SlotMachineWindow::onReelAtRest() {
    // Each reel reports once per spin. The count is cleared before the dispatch so that a listener
    // may start the next spin at once.
    if (++reelsAtRest_ < 3) return;
    reelsAtRest_ = 0;
    dispatchEvent(std::make_shared<platform::Event>(Text(COMMIT_TRANSIENT_BALANCE)));
}

void SlotMachineWindow::dropEffects() {
    effectListeners_.clear();
    effects_.clear();
}

void SlotMachineWindow::buttonsAfterSpin() {
    if (payTableButton_) payTableButton_->doFadeFromGrey();
    // Without money only the pay table button comes back. Setting noMoney_ lets the next positive
    // setCurrentBalance bring back the rest.
    if (currentBalance_ > 0) {
        if (betOneButton_) betOneButton_->doFadeFromGrey();
        if (betMaxButton_) betMaxButton_->doFadeFromGrey();
        if (spinButtonImage_) spinButtonImage_->doFadeFromGrey();
    } else {
        noMoney_ = true;
    }
}

void SlotMachineWindow::setIsSpinning(bool spinning) {
    isSpinning_ = spinning;
    if (spinning) {
        if (payTableButton_) payTableButton_->doFadeToGrey();
        greyBetAndSpin();
        return;
    }
    // While the winning effect runs the buttons stay grey; onEffectFinished brings them back after
    // the third effect.
    if (!winningEffect_) buttonsAfterSpin();
}

void SlotMachineWindow::showWinningAnimation() {
    winningEffect_ = true;
    const bool mobile = features::on(features::mobile);
    for (const auto& row : rows_) {
        auto effect = std::make_shared<SlotWinningEffect>(mobile);
        effect->setX(row ? row->x() + SlotMachineRow::WIDTH / 2 : 0);
        effect->setY(row ? row->y() + SlotMachineRow::HEIGHT / 2 : 0);
        // The handler hangs on the effect itself, so it holds the effect weakly; a shared pointer
        // there would form a cycle.
        effectListeners_.push_back(
            effect->addEventListener(Text(SlotWinningEffect::FINISHED),
                                     platform::weakly(
                                         platform::weakOf(this),
                                         [](SlotMachineWindow* self, const std::weak_ptr<SlotWinningEffect>& finished) {
                                             if (auto e = finished.lock()) self->onEffectFinished(e);
                                         },
                                         std::weak_ptr<SlotWinningEffect>(effect))));
        addChild(effect);
        effects_.push_back(effect);
        effect->start();
    }
}

void SlotMachineWindow::onEffectFinished(const std::shared_ptr<SlotWinningEffect>& effect) {
    if (effect->parent()) removeChild(effect);
    if (++effectsFinished_ < 3) return;
    // Count, flag and buttons are put right before the event goes out, so a listener finds the
    // winning effect already over.
    effectsFinished_ = 0;
    winningEffect_ = false;
    buttonsAfterSpin();
    // The effects go after this dispatch has left them.
    platform::EventLoop::current().later(weakly(this, &SlotMachineWindow::dropEffects));
    dispatchEvent(std::make_shared<platform::Event>(Text(WINNING_ANIMATION_FINISHED)));
}

// Stops the reels and sets the bet afresh: the highest the balance allows, or 0 with the controls
// greyed when it is below 1. The count is cleared because reset reels send no spinComplete, and a
// half-counted spin would otherwise make the next commit come too early.
void SlotMachineWindow::resetNoMoney() {
    for (const auto& row : rows_)
        if (row) row->reset();
    reelsAtRest_ = 0;
    if (payTableButton_) payTableButton_->reset();
    if (currentBalance_ < 1) {
        greyBetAndSpin();
        setBet(0);
        noMoney_ = true;
        return;
    }
    betByMax();
}

void SlotMachineWindow::reset() {
    viewState_ = Text();
    if (payTable_) payTable_->setVisible(false);
    for (const auto& button : {payTableButton_, betOneButton_, betMaxButton_})
        if (button) button->reset();
    if (spinButtonImage_) spinButtonImage_->reset();
    for (const auto& row : rows_)
        if (row) row->reset();
    reelsAtRest_ = 0;
    // Finished effects are no longer children, so only those still shown are removed. Dropping
    // them here sends no finished event, which is why the count and the flag are cleared by hand
    // below.
    for (const auto& effect : effects_)
        if (effect->parent()) removeChild(effect);
    effects_.clear();
    effectListeners_.clear();
    effectsFinished_ = 0;
    winningEffect_ = false;
    // Cleared although the balance stays; onAddedToStage works it out again when the window next
    // comes on stage.
    noMoney_ = false;
    setHideBanners(true);
}

}  // namespace kalvo
