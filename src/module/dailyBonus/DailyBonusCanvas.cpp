/*
 * Draws the daily bonus window with its prize wheels and runs their spin animation. It makes no
 * decision about prizes: button presses go out as events, and the owner answers through
 * startSpin(), setReward() or abort(). A spin turns freely from startSpin() until setReward()
 * names the prize, then slows onto that segment and ends in finishSpin(), which raises COMPLETE.
 * The spinning wheel is the one named by rewardFor_, which must hold a valid slot before
 * startSpin(). Setters store their value and call refresh(), which works out labels and button
 * states from the fields, so they may be called before the children exist.
 */
#include "module/dailyBonus/DailyBonusCanvas.h"

#include <algorithm>
#include <cmath>

#include "module/dailyBonus/DailyBonus.texts.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextFormat.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

namespace {

// Indexed by slot, so there must be a colour for each wheel.
constexpr std::array<uint32_t, 4> kWheelColours = {0x3CB371, 0x1E90FF, 0x9932CC, 0xFFB000};
constexpr double kWheelTop = 56;
constexpr double kButtonWidth = 150;
constexpr double kButtonHeight = 28;

std::string text(const Value& v) {
    return v.isText() ? v.asText().str() : std::string();
}

// The horizontal centre of a wheel: 85, 255, 425 and so on, 170 apart.
double wheelX(int slot) {
    return 85 + 170.0 * slot;
}

double wheelY() {
    return kWheelTop + DailyBonusCanvas::WHEEL_RADIUS;
}

// A segment's colour: the wheel's own, lighter and darker by turns.
uint32_t shade(uint32_t colour, std::size_t n) {
    // Even segments keep the colour, odd ones get 72 percent of each channel, rounded down:
    // 0x3CB371 becomes 0x2B8051. Working channel by channel keeps one colour from spilling into
    // the next.
    const double f = n % 2 == 0 ? 1.0 : 0.72;
    auto channel = [&](int shift) { return static_cast<uint32_t>(((colour >> shift) & 0xFF) * f) << shift; };
    return channel(16) | channel(8) | channel(0);
}

// Hours are neither padded nor wrapped into days: 3725 seconds give "1:02:05" and 90000 give
// "25:00:00".
std::string clock(uint32_t seconds) {
    auto two = [](uint32_t n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
    return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

// A line of text that shows a change at once, without waiting for a validation pass.
std::shared_ptr<platform::TextField> line(double size, bool bold, double x, double y, double w) {
    auto field = std::make_shared<platform::TextField>();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    platform::TextFormat format;
    format.font = Text("DejaVu Sans");
    format.size = size;
    format.bold = bold;
    format.color = 0xFFFFFF;
    format.align = platform::TextFormatAlign::Center;
    field->setDefaultTextFormat(format);
    field->setX(x);
    field->setY(y);
    field->setFieldSize(w, size + 10);
    return field;
}

std::shared_ptr<platform::Label> label(double size, bool bold, const char* align) {
    auto l = std::make_shared<platform::Label>();
    l->setStyle(Text("color"), Value(0xFFFFFF));
    l->setStyle(Text("fontFamily"), Value(Text("DejaVu Sans")));
    l->setStyle(Text("fontSize"), Value(size));
    if (bold) l->setStyle(Text("fontWeight"), Value(Text("bold")));
    l->setStyle(Text("textAlign"), Value(Text(align)));
    return l;
}

}  // namespace

DailyBonusCanvas::DailyBonusCanvas() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

DailyBonusCanvas::~DailyBonusCanvas() = default;

// Accepts "slot" plus exactly one digit below SLOT_COUNT: "slot2" gives 2, while "slot", "slot10"
// and "slotX" give -1. Callers test for -1 before they index an array with the result.
int DailyBonusCanvas::slotIndex(std::string_view slot) {
    if (slot.size() != 5 || !slot.starts_with("slot")) return -1;
    const int i = slot[4] - '0';
    return i >= 0 && i < SLOT_COUNT ? i : -1;
}

// Joins the first and third of the colon-separated parts: "100:a:Gold" gives "100 Gold". With
// fewer than three parts, or an empty third one, the first stands alone, so "100:a" gives "100".
// Parts after the third are ignored.
std::string DailyBonusCanvas::rewardLabel(std::string_view reward) {
    const std::size_t first = reward.find(':');
    if (first == std::string_view::npos) return std::string(reward);
    const std::size_t second = reward.find(':', first + 1);
    if (second == std::string_view::npos) return std::string(reward.substr(0, first));
    const std::size_t third = reward.find(':', second + 1);
    const std::string_view currency =
        reward.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
    return std::string(reward.substr(0, first)) + (currency.empty() ? "" : " " + std::string(currency));
}

double DailyBonusCanvas::price(std::string_view slot) const {
    const int i = slotIndex(slot);
    return i < 0 ? 0 : prices_[static_cast<std::size_t>(i)];
}

void DailyBonusCanvas::setPrice(std::string_view slot, double price) {
    if (const int i = slotIndex(slot); i >= 0) prices_[static_cast<std::size_t>(i)] = price;
    refresh();
}

const std::shared_ptr<Array>& DailyBonusCanvas::rewards(std::string_view slot) const {
    // The method returns a reference, so the null answer for an unknown slot needs an object that
    // outlives the call.
    static const std::shared_ptr<Array> none;
    const int i = slotIndex(slot);
    return i < 0 ? none : rewards_[static_cast<std::size_t>(i)];
}

void DailyBonusCanvas::setRewards(std::string_view slot, std::shared_ptr<Array> rewards) {
    const int i = slotIndex(slot);
    if (i < 0) return;
    // Shares the caller's array rather than copying its elements. Changing that array later does
    // not redraw the wheel; setRewards() has to be called again. A null array leaves the wheel
    // without segments and its button disabled.
    rewards_[static_cast<std::size_t>(i)] = rewards;
    drawWheel(i);
    refresh();
    if (!rewards) return;
    // Each reward element reports once it is drawn: in a later turn, as a picture would.
    for (std::size_t n = 0; n < rewards->length(); ++n)
        // A fresh event for each dispatch: a bound event would be one object dispatched again.
        platform::EventLoop::current().later(platform::weakly(this, [](DailyBonusCanvas* self) {
            self->dispatchEvent(std::make_shared<platform::Event>(Text(REWARD_UI_DONE)));
        }));
}

void DailyBonusCanvas::setViewState(Text state) {
    viewState_ = std::move(state);
    refresh();
}

void DailyBonusCanvas::setSeconds(uint32_t seconds) {
    seconds_ = seconds;
    refresh();
}

void DailyBonusCanvas::setUserLevel(int32_t level) {
    userLevel_ = level;
    refresh();
}

// Puts the wheels back to their first segments and hides the prize. It does not end a spin in
// progress; abort() does that.
void DailyBonusCanvas::resetPositions() {
    angles_ = {};
    prizeShown_ = false;
    turnWheels();
    refresh();
}

int DailyBonusCanvas::spinningSlot() const {
    return slotIndex(rewardFor_.isNull() ? std::string_view() : rewardFor_.view());
}

// Starts the free turning, which has no end of its own: it goes on until setReward() begins the
// slowdown or abort() stops it. Any earlier slowdown timer is dropped so that it cannot finish the
// new spin, and the frame listener is added only if none is active, or the wheel would move twice
// per frame.
void DailyBonusCanvas::startSpin() {
    if (spinningSlot() < 0) return;
    spinning_ = true;
    prizeShown_ = false;
    reward_ = Text();
    runOut_.reset();
    if (!frames_.active()) frames_ = platform::EventLoop::current().onFrame(weakly(this, &DailyBonusCanvas::frame));
    refresh();
}

void DailyBonusCanvas::frame() {
    const int i = spinningSlot();
    // Drops its own frame listener once there is nothing to turn, for example when rewardFor_ no
    // longer names a slot.
    if (!spinning_ || i < 0) {
        frames_.reset();
        return;
    }
    auto& angle = angles_[static_cast<std::size_t>(i)];
    if (runOut_.pending()) {
        // Slowing down onto the reward.
        const double t = std::clamp(
            static_cast<double>(platform::EventLoop::current().getTimer() - runOutStart_) / RUN_OUT_MS, 0.0, 1.0);
        // The cubic curve starts fast and eases to a stop: at half the time, t = 0.5, the wheel
        // has covered 1 - 0.125 = 87.5 percent of the way.
        angle = std::fmod(runOutFrom_ + (runOutTo_ - runOutFrom_) * (1 - std::pow(1 - t, 3)), 360);
    } else {
        // Until the reward is known the wheel moves a fixed 15 degrees per frame, so a full turn
        // takes 24 frames whatever the frame rate.
        angle = std::fmod(angle + 15, 360);
    }
    turnWheels();
}

// The angle of the segment's centre, matching the layout in drawWheel(): with 8 rewards the third
// one lies at 360 * 2 / 8 = 90. Of equal rewards the first is taken. A null or unlisted reward
// gives 0, the same as the first segment.
double DailyBonusCanvas::rewardAngle(int slot, const Text& reward) const {
    const auto& list = rewards_[static_cast<std::size_t>(slot)];
    if (!list || reward.isNull()) return 0;
    const auto& items = list->items();
    for (std::size_t n = 0; n < items.size(); ++n)
        if (text(items[n]) == reward.str()) return 360.0 * static_cast<double>(n) / static_cast<double>(items.size());
    return 0;
}

void DailyBonusCanvas::setReward(Text reward) {
    reward_ = std::move(reward);
    if (!spinning_) return;
    const int i = spinningSlot();
    if (i < 0) return;
    // Two more turns, then onto the reward's segment.
    runOutFrom_ = angles_[static_cast<std::size_t>(i)];
    // Adding 720 inside fmod keeps its argument positive, since fmod keeps the sign of its first
    // operand and a negative rest would shorten the run. From 350 to a reward at 90: the rest is
    // fmod(460, 360) = 100, the target 350 + 720 + 100 = 1170, which is 90 after three full turns.
    runOutTo_ = runOutFrom_ + 720 + std::fmod(rewardAngle(i, reward_) - runOutFrom_ + 720, 360);
    runOutStart_ = platform::EventLoop::current().getTimer();
    runOut_ = platform::EventLoop::current().setTimeout(RUN_OUT_MS, weakly(this, &DailyBonusCanvas::finishSpin));
}

// Sets the exact end angle, because the last frame may have run shortly before the timer. The
// fields and the view are settled before COMPLETE goes out, so a listener already sees the
// finished state. A null reward ends the spin without showing a prize.
void DailyBonusCanvas::finishSpin() {
    runOut_.reset();
    frames_.reset();
    spinning_ = false;
    // The wheel stands on the won reward's segment.
    if (const int i = spinningSlot(); i >= 0) angles_[static_cast<std::size_t>(i)] = rewardAngle(i, reward_);
    prizeShown_ = !reward_.isNull();
    turnWheels();
    refresh();
    dispatchEvent(std::make_shared<platform::Event>(Text(COMPLETE)));
}

// Stops at the present angle and raises no COMPLETE, so whoever calls this must not wait for that
// event.
void DailyBonusCanvas::abort() {
    runOut_.reset();
    frames_.reset();
    spinning_ = false;
    refresh();
}

// Only reports the press. The wheel stays still until startSpin() is called.
void DailyBonusCanvas::pressStart(std::string_view slot) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(START), Value(Text(slot))));
}

void DailyBonusCanvas::pressClose() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

void DailyBonusCanvas::pressChange() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CHANGE)));
}

void DailyBonusCanvas::pressSkipByVideo() {
    dispatchEvent(std::make_shared<platform::Event>(Text(SKIP_BY_VIDEO)));
}

// Children added later lie on top, so the order here matters: wheels, then pointers, then the
// prize panel over both. refresh() takes status_ as the sign that the children exist, and its call
// comes last, when the buttons and the prize panel are there too.
void DailyBonusCanvas::createChildren() {
    UIComponent::createChildren();
    auto button = [this](const char* name, double x, double y, double w, auto press) {
        auto b = std::make_shared<platform::Button>();
        b->setName(Text(name));
        b->setX(x);
        b->setY(y);
        b->setWidth(w);
        b->setHeight(kButtonHeight);
        b->setStyle(Text("fontFamily"), Value(Text("DejaVu Sans")));
        b->setStyle(Text("fontWeight"), Value(Text("bold")));
        // Keeps the click subscription with the canvas; placing the button in a parent is left to
        // the caller.
        controls_.push_back(b->addEventListener(Text(platform::MouseEvent::CLICK), press));
        return b;
    };

    title_ = label(18, true, "center");
    title_->setText(texts::dailyBonus::title);
    title_->setX(120);
    title_->setY(12);
    title_->setWidth(WIDTH - 240);
    title_->setHeight(28);
    addChild(title_);
    closeButton_ = button("closeButton", WIDTH - 100, 12, 88, weakly(this, &DailyBonusCanvas::pressClose));
    closeButton_->setLabel(texts::dailyBonus::close);
    addChild(closeButton_);

    const texts::TextRef<0> names[] = {texts::dailyBonus::wheelFree, texts::dailyBonus::wheelSuper,
                                       texts::dailyBonus::wheelMega, texts::dailyBonus::wheelUltra};
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto n = static_cast<std::size_t>(i);
        auto wheel = std::make_shared<platform::Sprite>();
        wheel->setName(Text("wheel" + std::to_string(i)));
        wheel->setX(wheelX(i));
        wheel->setY(wheelY());
        wheel->setMouseEnabled(false);
        wheel->setMouseChildren(false);
        addChild(wheel);
        wheels_[n] = wheel;
        // Draws rewards that were set before the children existed, when setRewards() found no
        // wheel to draw on.
        drawWheel(i);

        names_[n] = label(13, true, "center");
        names_[n]->setText(names[n]);
        names_[n]->setX(wheelX(i) - 80);
        names_[n]->setY(wheelY() + WHEEL_RADIUS + 8);
        names_[n]->setWidth(160);
        names_[n]->setHeight(20);
        addChild(names_[n]);

        const std::string slot = "slot" + std::to_string(i);
        startButtons_[n] =
            button(("start" + std::to_string(i)).c_str(), wheelX(i) - kButtonWidth / 2, wheelY() + WHEEL_RADIUS + 32,
                   kButtonWidth, weakly(this, &DailyBonusCanvas::pressStart, slot));
        addChild(startButtons_[n]);
    }
    // The pointers stand over the wheels' top edges, the wheels turn under them.
    pointers_ = std::make_shared<platform::Shape>();
    auto& g = pointers_->graphics();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        // The tip is at y = 66, ten below the top of the wheel's radius, so the pointer reaches
        // into the segment it marks.
        const double x = wheelX(i), y = kWheelTop + 10;
        g.lineStyle(2, 0x1B1140);
        g.beginFill(0xFFFFFF);
        g.moveTo(x - 10, y - 18);
        g.lineTo(x + 10, y - 18);
        g.lineTo(x, y);
        g.lineTo(x - 10, y - 18);
        g.endFill();
    }
    addChild(pointers_);

    skipButton_ = button("skipByVideoButton", wheelX(0) - kButtonWidth / 2, wheelY() + WHEEL_RADIUS + 66, kButtonWidth,
                         weakly(this, &DailyBonusCanvas::pressSkipByVideo));
    skipButton_->setLabel(texts::dailyBonus::skipByVideo);
    addChild(skipButton_);

    status_ = line(12, false, wheelX(1) - 60, HEIGHT - 30, WIDTH - wheelX(1) - 20);
    status_->setName(Text("status"));
    addChild(status_);

    // The prize of the last spin, over the wheels until its button leads back to them.
    // A component, so that its label is laid out again when its text changes.
    prize_ = std::make_shared<platform::UIComponent>();
    prize_->setName(Text("prize"));
    auto& p = prize_->graphics();
    p.lineStyle(3, 0xFFD700);
    p.beginFill(0x2A1B5E, 0.97);
    p.drawRoundRect(WIDTH / 2 - 170, 90, 340, 150, 20);
    p.endFill();
    prizeText_ = line(20, true, WIDTH / 2 - 160, 120, 320);
    prizeText_->setName(Text("prizeText"));
    prize_->addChild(prizeText_);
    changeButton_ = button("changeButton", WIDTH / 2 - 60, 190, 120, weakly(this, &DailyBonusCanvas::pressChange));
    changeButton_->setLabel(texts::dailyBonus::collect);
    prize_->addChild(changeButton_);
    addChild(prize_);
    refresh();
}

// Draws around the point (0, 0), the wheel's hub, so that setting the rotation turns the wheel
// about its centre. Old labels and shapes are removed first, as this runs again for each new
// reward list.
void DailyBonusCanvas::drawWheel(int slot) {
    const auto n = static_cast<std::size_t>(slot);
    const auto& wheel = wheels_[n];
    if (!wheel) return;
    while (wheel->numChildren() > 0) wheel->removeChildAt(0);
    auto& g = wheel->graphics();
    g.clear();
    const double r = WHEEL_RADIUS;
    g.lineStyle(4, 0xFFD700);
    g.beginFill(0x1B1140);
    g.drawCircle(0, 0, r + 2);
    g.endFill();
    g.lineStyle();
    const auto& list = rewards_[n];
    const std::size_t count = list ? list->length() : 0;
    // Segment k is centred on the direction 360 * k / count, clockwise from the top.
    for (std::size_t k = 0; k < count; ++k) {
        const double step = 2 * M_PI / static_cast<double>(count);
        // Goes back half a segment so that segment 0 is centred on the top. With 4 rewards it runs
        // from -135 to -45 degrees, where -90 points up.
        const double from = -M_PI / 2 + step * (static_cast<double>(k) - 0.5);
        g.beginFill(shade(kWheelColours[n], k));
        g.moveTo(0, 0);
        constexpr int kArcSteps = 24;
        // Approximates the arc with 24 straight pieces; counting to 24 inclusive closes the edge
        // up to the next segment.
        for (int a = 0; a <= kArcSteps; ++a) {
            const double t = from + step * a / kArcSteps;
            g.lineTo(std::cos(t) * r, std::sin(t) * r);
        }
        g.lineTo(0, 0);
        g.endFill();

        auto field = std::make_shared<platform::TextField>();
        field->setSelectable(false);
        field->setMouseEnabled(false);
        platform::TextFormat format;
        format.font = Text("DejaVu Sans");
        format.size = 9;
        format.bold = true;
        format.color = 0xFFFFFF;
        format.align = platform::TextFormatAlign::Center;
        field->setDefaultTextFormat(format);
        field->setFieldSize(r - 12, 14);
        field->setText(Text(rewardLabel(text(list->items()[k]))));
        // Read from the hub outwards along the segment's middle.
        const double mid = -90 + 360.0 * static_cast<double>(k) / static_cast<double>(count);
        const double rad = mid * M_PI / 180;
        field->setRotation(mid);
        // Starts the label 11 from the centre, just clear of the hub's radius of 10, and shifts it
        // sideways by 7, half the field's height of 14, so the text is centred on the segment's
        // middle line. For a segment pointing right this gives (11, -7).
        field->setX(std::cos(rad) * 11 + std::sin(rad) * 7);
        field->setY(std::sin(rad) * 11 - std::cos(rad) * 7);
        wheel->addChild(field);
    }
    if (count == 0) {
        g.beginFill(kWheelColours[n], 0.4);
        g.drawCircle(0, 0, r);
        g.endFill();
    }
    g.beginFill(0xFFD700);
    g.drawCircle(0, 0, 10);
    g.endFill();
    turnWheels();
}

// The sign is negative because segments are laid out clockwise: the one centred at 90 degrees
// comes under the pointer when the wheel turns 90 degrees the other way.
void DailyBonusCanvas::turnWheels() {
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        if (wheels_[i]) wheels_[i]->setRotation(-angles_[i]);
}

void DailyBonusCanvas::refresh() {
    invalidateDisplayList();
    if (!status_) return;
    // A view state that was not set yet counts as loading, which keeps the start buttons disabled.
    const bool loading = viewState_ == Text(LOAD) || viewState_.isNull();
    const bool cooling = seconds_ > 0;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto n = static_cast<std::size_t>(i);
        auto& b = startButtons_[n];
        const double price = prices_[n];
        // The first wheel reads as free whatever its price. Other prices are capped at 2e9 before
        // the cast, as a double beyond the int32_t range cannot be converted validly; the fraction
        // is cut off.
        b->setLabel(i == 0 || price <= 0 ? texts::dailyBonus::spinFree()
                                         : texts::dailyBonus::spinFor(static_cast<int32_t>(std::min(price, 2e9))));
        const bool filled = rewards_[n] && rewards_[n]->length() > 0;
        // The free wheel only once it has cooled down; no wheel while one turns or its prize shows.
        b->setEnabled(!loading && filled && !spinning_ && !prizeShown_ &&
                      (i != 0 || (!cooling && viewState_ == Text(FREE))));
    }
    // The way to skip the wait shows only while there is a wait, and is disabled during a spin or
    // while a prize is up.
    skipButton_->setVisible(cooling && !loading);
    skipButton_->setEnabled(!spinning_ && !prizeShown_);
    std::string line = texts::dailyBonus::level(userLevel_).str() + "   ";
    if (loading)
        line += texts::dailyBonus::loading().str();
    else
        line += cooling ? texts::dailyBonus::freeIn(Text(clock(seconds_))).str() : texts::dailyBonus::freeReady().str();
    status_->setText(Text(line));
    prize_->setVisible(prizeShown_);
    if (prizeShown_)
        prizeText_->setText(texts::dailyBonus::won(Text(rewardLabel(reward_.isNull() ? "" : reward_.view()))));
}

void DailyBonusCanvas::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    // Drawing commands add up, so the old background is cleared before each repaint. The frame
    // uses the fixed WIDTH and HEIGHT, as the children's positions do, not the size passed in.
    g.clear();
    g.lineStyle(3, 0xFFD700);
    g.beginFill(0x1B1140, 0.97);
    g.drawRoundRect(0, 0, WIDTH, HEIGHT, 16);
    g.endFill();
}

}  // namespace kalvo
