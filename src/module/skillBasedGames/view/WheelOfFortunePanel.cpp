/*
 * Draws the prize wheel and runs its spin. startSpin subscribes to the frame loop and raises
 * START_WHEEL; from then on onFrame turns the wheel step by step until setResult has supplied a
 * prize and the angle is right, and then hands the wheel to a tween whose end raises STOP_WHEEL.
 * The frame subscription doubles as the sign that a spin is running, so setState reads it to keep
 * the spin controls hidden. The result must arrive after startSpin, which clears the earlier one.
 * One symbol table feeds both the drawing and the target angles, which keeps picture and stop in
 * step.
 */
#include "module/skillBasedGames/view/WheelOfFortunePanel.h"

#include <cmath>
#include <string>

#include "domain/Shared.gen.h"
#include "module/skillBasedGames/SkillBasedGames.texts.h"
#include "module/skillBasedGames/events/WheelOfFortuneEvent.h"
#include "module/skillBasedGames/view/WheelOfFortuneBubble.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/tweens/Easing.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<platform::Button> button(const char* name, const Text& label) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    b->setLabel(label);
    return b;
}

// A point at a screen angle (degrees, clockwise) and a radius from the origin.
std::pair<double, double> polar(double degrees, double radius) {
    const double a = degrees * kPi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

}  // namespace

const std::array<const char*, WheelOfFortunePanel::POSITIONS>& WheelOfFortunePanel::SYMBOLS() {
    // The index is the position on the wheel, so reordering entries moves the drawn segments and
    // the stopping angles together. Ten of the fourteen symbols appear twice.
    static const std::array<const char*, POSITIONS> symbols{
        "BOOST_100", "DIMES_500",     "FAMEPOINTS_25", "DIMES_100", "COINS_25",   "BOOST_25",
        "COINS_1",   "FAMEPOINTS_50", "BOOST_1000",    "COINS_50",  "DIMES_2500", "FAMEPOINTS_100",
        "BOOST_100", "DIMES_500",     "FAMEPOINTS_25", "COINS_25",  "BOOST_25",   "DIMES_10000",
        "COINS_100", "FAMEPOINTS_50", "BOOST_1000",    "COINS_50",  "DIMES_2500", "FAMEPOINTS_100"};
    return symbols;
}

uint32_t WheelOfFortunePanel::segmentColor(std::string_view symbol) {
    // One colour per prize: the kind gives the hue, the amount the shade.
    static constexpr std::pair<std::string_view, uint32_t> colors[] = {
        {"BOOST_25", 0xE8743B},      {"BOOST_100", 0xD9531E},     {"BOOST_1000", 0xA83A10},
        {"COINS_1", 0xF7E26B},       {"COINS_25", 0xF2C94C},      {"COINS_50", 0xE0AE1F},
        {"COINS_100", 0xC08A00},     {"DIMES_100", 0x9AD0F5},     {"DIMES_500", 0x5DADE2},
        {"DIMES_2500", 0x2E86C1},    {"DIMES_10000", 0x1B4F72},   {"FAMEPOINTS_25", 0x82E0AA},
        {"FAMEPOINTS_50", 0x2ECC71}, {"FAMEPOINTS_100", 0x1E8449}};
    for (const auto& [name, color] : colors)
        if (name == symbol) return color;
    // A symbol missing from the table is drawn grey; every symbol on the wheel now has an entry.
    return 0x808080;
}

double WheelOfFortunePanel::normalized(double degrees) {
    // fmod keeps the sign, so the remainder lies between -360 and 360 and a single correction is
    // enough: 187.5 becomes -172.5, 405 becomes 45, and -180 becomes 180.
    double a = std::fmod(degrees, 360.0);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

double WheelOfFortunePanel::targetAngleOf(std::string_view symbol) {
    const auto& symbols = SYMBOLS();
    for (int i = 0; i < POSITIONS; ++i) {
        if (symbols[static_cast<std::size_t>(i)] != symbol) continue;
        // DIMES_100 at position 3 gives 45, while DIMES_10000 at position 17 gives 255 and so
        // -105. For a symbol that appears twice the loop ends at the first, so the wheel does not
        // stop on the second.
        const double angle = i * SEGMENT;
        return angle > 180 ? angle - 360 : angle;
    }
    return 0;
}

WheelOfFortunePanel::WheelOfFortunePanel()
    : viewport_(std::make_shared<platform::Sprite>()),
      background_(std::make_shared<platform::Shape>()),
      wheel_(std::make_shared<platform::Sprite>()),
      hub_(std::make_shared<platform::Shape>()),
      pointer_(std::make_shared<platform::Shape>()),
      startButton_(std::make_shared<platform::Sprite>()),
      spinNowButton_(button("spinNowButton", texts::skillBasedGames::spinNow())),
      buyButton_(button("buyButton", texts::skillBasedGames::buyWofSpinsButton())),
      closeButton_(std::make_shared<uikit::CloseButton>()),
      bubbleTopSpinNow_(std::make_shared<WheelOfFortuneBubbleBlue>()),
      bubbleBottomSpinNow_(std::make_shared<WheelOfFortuneBubbleBlueNoTail>()) {
    setName(Text("WheelOfFortunePanel"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setScrollRect(platform::Rectangle{0, 0, WIDTH, HEIGHT});
    for (const char* state : {STATE_SPIN_NOW, STATE_RESTRICED, STATE_POINTS_FAIL, STATE_WIN})
        addState({Text(state), Text(), {}});
    closeButton_->setName(Text("closeButton"));
    for (std::size_t i = 0; i < playAgain_.size(); ++i) {
        playAgain_[i] = button("playAgainButton", texts::skillBasedGames::wofPlayAgain());
        red_[i] = std::make_shared<WheelOfFortuneBubbleRed>();
        plain_[i] = std::make_shared<WheelOfFortuneBubbleBlueNoTail>();
    }
    // This text, like the bubbles and buttons made above, must exist before the setState below,
    // which dereferences the parts and fills in their texts.
    triesText_ = AmountText::amount("tries", TRIES);
    startButton_->setName(Text("startButton"));
    startButton_->setButtonMode(true);
    startButton_->setUseHandCursor(true);
    setState(Text(STATE_SPIN_NOW));
}

WheelOfFortunePanel::~WheelOfFortunePanel() {
    // Both tweens are null until a spin has created them. The fade works on the start button
    // rather than on the panel, so it is ended here explicitly.
    if (brake_) brake_->kill();
    if (hideAnimation_) hideAnimation_->kill();
}

void WheelOfFortunePanel::raise(const char* type) {
    dispatchEvent(std::make_shared<WheelOfFortuneEvent>(Text(type)));
}

void WheelOfFortunePanel::setState(const Text& state) {
    setCurrentState(state);
    const std::string_view s = state.view();
    const bool spinNow = s == STATE_SPIN_NOW, restricted = s == STATE_RESTRICED, fail = s == STATE_POINTS_FAIL,
               win = s == STATE_WIN;
    // A running spin keeps its controls hidden.
    const bool spinControls = spinNow && !spinning();
    bubbleTopSpinNow_->setVisible(spinControls);
    bubbleBottomSpinNow_->setVisible(spinControls);
    spinNowButton_->setVisible(spinControls);
    // The order restricted, fail, win is the index order of red_, plain_ and playAgain_. The fail
    // state has no lower bubble, which is why plain_[1] stays hidden and gets no text in
    // updateTexts.
    const bool states[3] = {restricted, fail, win};
    for (std::size_t i = 0; i < 3; ++i) {
        red_[i]->setVisible(states[i]);
        plain_[i]->setVisible(states[i] && i != 1);
        playAgain_[i]->setVisible(states[i]);
    }
    buyButton_->setVisible(restricted);
    updateTexts();
}

void WheelOfFortunePanel::updateTexts() {
    // Every setter comes through here and all texts are built anew, whatever the state; that costs
    // little, since a bubble touches its label only when the text differs.
    bubbleTopSpinNow_->setText(texts::skillBasedGames::wofSpin1());
    bubbleBottomSpinNow_->setText(texts::skillBasedGames::wofSpin2(Value(static_cast<double>(gamesLeft_))));
    red_[0]->setText(texts::skillBasedGames::wofRestricted1());
    plain_[0]->setText(texts::skillBasedGames::wofRestricted2(Value(triesText_)));
    red_[1]->setText(texts::skillBasedGames::wofRestricted4(Value(pointsRequired_), Value(pointsGained_)));
    red_[2]->setText(texts::skillBasedGames::wofWin(Value(winText_)));
    plain_[2]->setText(texts::skillBasedGames::wofRestricted3(Value(static_cast<double>(gamesLeft_))));
}

void WheelOfFortunePanel::setPointsGained(const Text& text) {
    pointsGained_ = text;
    updateTexts();
}

void WheelOfFortunePanel::setPointsRequired(const Text& text) {
    pointsRequired_ = text;
    updateTexts();
}

void WheelOfFortunePanel::setGamesLeft(uint32_t n) {
    gamesLeft_ = n;
    updateTexts();
}

void WheelOfFortunePanel::setWinText(const Text& text) {
    winText_ = text;
    updateTexts();
}

void WheelOfFortunePanel::setResult(std::shared_ptr<SkillBasedGameResult> result) {
    result_ = std::move(result);
    // Without a result or a symbol the target is 0. Once the brake has started, a new result
    // changes targetAngle_ but not the stop, because the tween was given its end value at the
    // start.
    const auto& symbol = result_ ? result_->symbol() : nullptr;
    targetAngle_ = symbol ? targetAngleOf(symbol->val().view()) : 0;
}

void WheelOfFortunePanel::setWheelAngle(double degrees) {
    // The stored angle is kept in the same range as the target angles, which onFrame relies on
    // when it compares the two.
    wheelAngle_ = normalized(degrees);
    wheel_->setRotation(wheelAngle_);
}

double WheelOfFortunePanel::pointerAngle() const {
    return pointer_->rotation();
}

void WheelOfFortunePanel::startSpin() {
    if (spinning() || currentState().view() != STATE_SPIN_NOW) return;
    // The old result has to go first, or the wheel would brake for the previous prize as soon as
    // it passed the half turn.
    result_ = nullptr;
    braking_ = false;
    halfTurn_ = false;
    targetAngle_ = 0;
    brakingTicks_.clear();
    // From this assignment on spinning() is true, so a second click is ignored and a setState call
    // leaves the spin controls hidden.
    frames_ = platform::EventLoop::current().onFrame(weakly(this, &WheelOfFortunePanel::onFrame));
    startButton_->setButtonMode(false);
    startButton_->setUseHandCursor(false);
    startButton_->setMouseEnabled(false);
    bubbleTopSpinNow_->setVisible(false);
    bubbleBottomSpinNow_->setVisible(false);
    spinNowButton_->setVisible(false);
    // The start picture fades while the wheel turns.
    hideAnimation_ = platform::Tweens::current().to(startButton_, 0.3, {platform::TweenValue{Text("alpha"), 0.3}});
    // Raised last, so that a listener may answer at once with setResult or stopSpin and find the
    // spin fully set up.
    raise(WheelOfFortuneEvent::START_WHEEL);
}

void WheelOfFortunePanel::stopSpin() {
    if (!spinning()) return;
    // The wheel keeps the angle it has and no event is raised from here. The controls hidden by
    // startSpin come back with the next setState, which must follow this call to see the spin as
    // ended.
    frames_ = {};
    if (brake_) brake_->kill();
    brake_ = nullptr;
    braking_ = false;
    pointer_->setRotation(0);
}

void WheelOfFortunePanel::tick() {
    // Counted even when no sound is set. A turning frame always ticks, a braking frame only now
    // and then.
    ++ticks_;
    if (tickSound_) tickSound_();
}

void WheelOfFortunePanel::onFrame() {
    // The pointer trembles against the pins: −37°, −38° or −39°.
    const double r = platform::EventLoop::current().random().next();
    // For a random value r from 0 up to 1, r below 0.25 gives 37, r from 0.75 gives 39 and the
    // rest 38, so the middle angle comes up twice as often as either other.
    pointer_->setRotation(-std::floor(37 + 2 * r + 0.5));
    ++frameCounter_;
    if (braking_) {
        // Raised before the division below, so the divisor is at least 1. Both counters now grow
        // together, so a tick falls where the braking count divides their fixed difference: after
        // 20 turning frames of a first spin these are braking frames 1, 2, 4, 5, 10 and 20, which
        // lets the ticks thin out as the wheel slows.
        ++brakingFrameCounter_;
        if (frameCounter_ % brakingFrameCounter_ == 0) {
            brakingTicks_.push_back(brakingFrameCounter_);
            tick();
        }
        // While braking the tween alone moves the wheel; going on would add steps to it and start
        // another brake.
        return;
    }
    const double next = wheelAngle() + STEP;
    // Tested before the angle is wrapped. From 0 the 15th step reaches 187.5, which sets the flag
    // and is stored as -172.5.
    if (next > 180) halfTurn_ = true;
    setWheelAngle(next);
    // Without the flag a target of 0 would be met on the very first frame. While the result is
    // still out the wheel just goes on turning. The largest target, 165, is met in each lap, since
    // with steps of 12.5 the last angle before the wrap is above 167.5.
    if (halfTurn_ && result_ && wheelAngle() >= targetAngle_) {
        braking_ = true;
        const auto weak = platform::weakOf(this);
        // The extra 360 keeps the wheel turning forwards: for a target of 45 reached at 52.5 it
        // runs on to 405, and setWheelAngle wraps that back to 45.
        platform::TweenValue angle{Text("wheelAngle"), targetAngle_ + 360,
                                   [](Object& o) { return static_cast<WheelOfFortunePanel&>(o).wheelAngle(); },
                                   [](Object& o, double v) { static_cast<WheelOfFortunePanel&>(o).setWheelAngle(v); }};
        platform::TweenOptions options;
        options.ease = platform::Easing::sineOut;
        options.onComplete = weakly(weak, &WheelOfFortunePanel::endOfSpin);
        // shared_from_this needs the panel to be owned by a shared_ptr when it spins.
        brake_ = platform::Tweens::current().to(std::static_pointer_cast<Object>(shared_from_this()), BRAKE_SECONDS,
                                                {angle}, std::move(options));
    }
    tick();
}

void WheelOfFortunePanel::endOfSpin() {
    // The subscription is dropped before the event goes out, so a listener that sets "spinNow"
    // again finds no spin running and gets the controls back.
    frames_ = {};
    brake_ = nullptr;
    pointer_->setRotation(0);
    raise(WheelOfFortuneEvent::STOP_WHEEL);
}

void WheelOfFortunePanel::listen() {
    // createChildren may run more than once; this keeps each click from being handled twice.
    if (!listening_.empty()) return;
    // The handlers take a weak pointer because the panel itself stores their subscriptions; a
    // strong one would keep it alive for good.
    const auto weak = platform::weakOf(this);
    auto on = [&](const std::shared_ptr<platform::DisplayObject>& target, auto action) {
        listening_.push_back(target->addEventListener(
            Text(platform::MouseEvent::CLICK), weakly(weak, [action](WheelOfFortunePanel* self) { action(*self); })));
    };
    on(spinNowButton_, [](WheelOfFortunePanel& self) { self.startSpin(); });
    on(startButton_, [](WheelOfFortunePanel& self) { self.startSpin(); });
    on(buyButton_, [](WheelOfFortunePanel& self) { self.raise(WheelOfFortuneEvent::BUY_CLICKED); });
    on(closeButton_, [](WheelOfFortunePanel& self) { self.raise(WheelOfFortuneEvent::CLOSE_CLICKED); });
    for (const auto& again : playAgain_)
        on(again, [](WheelOfFortunePanel& self) { self.raise(WheelOfFortuneEvent::RESTART_GAME_CLICKED); });
}

void WheelOfFortunePanel::createChildren() {
    UIComponent::createChildren();
    listen();
    if (viewport_->parent()) return;
    // The scroll rectangle crops what lies outside the view, and with the hub at x = 0 that
    // includes the left half of the wheel.
    viewport_->setScrollRect(platform::Rectangle{0, 0, VIEW_WIDTH, VIEW_HEIGHT});
    viewport_->setX((WIDTH - VIEW_WIDTH) / 2);
    viewport_->setY(VIEW_TOP);
    addChild(viewport_);
    // The background: a dark stage with a light ring level with the hub.
    auto& bg = background_->graphics();
    bg.beginFill(0x2A1446);
    bg.drawRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    bg.endFill();
    viewport_->addChild(background_);
    // The wheel: position i's segment lies i × 15° counter-clockwise of the pointer's direction.
    const double radius = POINTER_X - 8;
    auto& g = wheel_->graphics();
    for (int i = 0; i < POSITIONS; ++i) {
        // Turning the wheel by i × 15° brings this segment to 0°: position 3 is drawn at -45°, and
        // its target angle of 45 puts it under the pointer.
        const double middle = -i * SEGMENT;
        g.beginFill(segmentColor(SYMBOLS()[static_cast<std::size_t>(i)]));
        g.moveTo(0, 0);
        // Nine points, 1.875° apart, stand in for the 15° arc of the rim.
        for (int step = 0; step <= 8; ++step) {
            const auto [x, y] = polar(middle - SEGMENT / 2 + step * SEGMENT / 8, radius);
            g.lineTo(x, y);
        }
        g.lineTo(0, 0);
        g.endFill();
    }
    // The pins between the segments, at the rim.
    g.beginFill(0xFFF3B0);
    // Half a segment off the middle is the border between two prizes. The pins are drawn into the
    // wheel's own graphics, so they turn with it.
    for (int i = 0; i < POSITIONS; ++i) {
        const auto [x, y] = polar(-i * SEGMENT - SEGMENT / 2, radius - 6);
        g.drawCircle(x, y, 4);
    }
    g.endFill();
    wheel_->setX(HUB_X);
    wheel_->setY(HUB_Y);
    viewport_->addChild(wheel_);
    auto& hub = hub_->graphics();
    hub.beginFill(0xB8B8C8);
    hub.drawCircle(0, 0, 46);
    hub.endFill();
    hub.beginFill(0x6E6E80);
    hub.drawCircle(0, 0, 30);
    hub.endFill();
    hub_->setX(HUB_X);
    hub_->setY(HUB_Y);
    viewport_->addChild(hub_);
    // The metallic hand: its tip on the rim, level with the hub.
    auto& hand = pointer_->graphics();
    hand.beginFill(0xD0D4DC);
    // This first point is the tip: in the view it lies at 480 - 10 = 470 and 143 + 5 = 148, level
    // with the hub and 2 inside the rim at 472.
    hand.moveTo(-10, 5);
    hand.lineTo(14, -6);
    hand.lineTo(14, 16);
    hand.lineTo(-10, 5);
    hand.endFill();
    pointer_->setX(POINTER_X);
    pointer_->setY(POINTER_Y);
    viewport_->addChild(pointer_);
    auto& start = startButton_->graphics();
    start.beginFill(0xFFD200);
    start.drawCircle(0, 0, 28);
    start.endFill();
    start.beginFill(0xE23A1E);
    start.drawCircle(0, 0, 22);
    start.endFill();
    // The button is a child of the panel, not of the view, so the view's offset of 5 and 28 is
    // added; its centre ends up at 25, 176, which is 20 to the right of the hub.
    startButton_->setX(HUB_X + 5 + 20);
    startButton_->setY(VIEW_TOP + HUB_Y);
    addChild(startButton_);
    for (const auto& part : std::vector<std::shared_ptr<platform::UIComponent>>{
             bubbleTopSpinNow_, bubbleBottomSpinNow_, red_[0], red_[1], red_[2], plain_[0], plain_[1], plain_[2],
             spinNowButton_, buyButton_, playAgain_[0], playAgain_[1], playAgain_[2], closeButton_})
        addChild(part);
    // Applies the current state once more, now that all parts are in place.
    setState(currentState());
}

void WheelOfFortunePanel::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x140A24);
    g.drawRoundRect(0, 0, w, h, 12, 12);
    g.endFill();
    auto place = [](const std::shared_ptr<platform::UIComponent>& part, double x, double y) {
        part->setActualSize(part->getExplicitOrMeasuredWidth(), part->getExplicitOrMeasuredHeight());
        part->move(x, y);
    };
    constexpr double column = 150;
    // The bubbles of all states share two spots, one above the other; they do not cover each other
    // because setState shows those of one state at a time.
    place(bubbleTopSpinNow_, column, 34);
    place(bubbleBottomSpinNow_, column, 150);
    for (std::size_t i = 0; i < 3; ++i) {
        place(red_[i], column, 34);
        place(plain_[i], column, 150);
    }
    place(spinNowButton_, column + 60, 210);
    place(buyButton_, column + 10, 250);
    for (const auto& again : playAgain_) place(again, column + 120, 250);
    // Measured from the right edge: in a panel 500 wide, a button 20 wide goes to x = 476.
    place(closeButton_, w - closeButton_->getExplicitOrMeasuredWidth() - 4, 4);
}

}  // namespace kalvo
