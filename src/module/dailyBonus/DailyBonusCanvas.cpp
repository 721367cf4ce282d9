#include "module/dailyBonus/DailyBonusCanvas.h"

#include <cmath>

#include "platform/display/Graphics.h"
#include "platform/display/TextFormat.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

namespace {

constexpr std::array<uint32_t, 4> kWheelColours = {0x3CB371, 0x1E90FF, 0x9932CC, 0xFFB000};

std::string text(const Value& v) {
    return v.isText() ? v.asText().str() : std::string();
}

}  // namespace

DailyBonusCanvas::DailyBonusCanvas() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

DailyBonusCanvas::~DailyBonusCanvas() = default;

int DailyBonusCanvas::slotIndex(std::string_view slot) {
    if (slot.size() != 5 || !slot.starts_with("slot")) return -1;
    const int i = slot[4] - '0';
    return i >= 0 && i < SLOT_COUNT ? i : -1;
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
    static const std::shared_ptr<Array> none;
    const int i = slotIndex(slot);
    return i < 0 ? none : rewards_[static_cast<std::size_t>(i)];
}

void DailyBonusCanvas::setRewards(std::string_view slot, std::shared_ptr<Array> rewards) {
    const int i = slotIndex(slot);
    if (i < 0) return;
    rewards_[static_cast<std::size_t>(i)] = rewards;
    refresh();
    if (!rewards) return;
    // Each reward element reports once it is drawn: in a later turn, as a picture would.
    for (std::size_t n = 0; n < rewards->length(); ++n)
        platform::EventLoop::current().later([weak = platform::weakOf(this)] {
            // A fresh event for each dispatch: weakly would bind one event object.
            if (auto self = weak.lock()) self->dispatchEvent(std::make_shared<platform::Event>(Text(REWARD_UI_DONE)));
        });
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

void DailyBonusCanvas::resetPositions() {
    angles_ = {};
    invalidateDisplayList();
}

void DailyBonusCanvas::startSpin() {
    if (slotIndex(rewardFor_.isNull() ? std::string_view() : rewardFor_.view()) < 0) return;
    spinning_ = true;
    reward_ = Text();
    runOut_.reset();
    if (!frames_.active()) frames_ = platform::EventLoop::current().onFrame(weakly(this, &DailyBonusCanvas::frame));
}

void DailyBonusCanvas::frame() {
    const int i = slotIndex(rewardFor_.isNull() ? std::string_view() : rewardFor_.view());
    if (!spinning_ || i < 0) {
        frames_.reset();
        return;
    }
    angles_[static_cast<std::size_t>(i)] = std::fmod(angles_[static_cast<std::size_t>(i)] + 15, 360);
    invalidateDisplayList();
}

void DailyBonusCanvas::setReward(Text reward) {
    reward_ = std::move(reward);
    if (!spinning_) return;
    runOut_ = platform::EventLoop::current().setTimeout(RUN_OUT_MS, weakly(this, &DailyBonusCanvas::finishSpin));
}

void DailyBonusCanvas::finishSpin() {
    runOut_.reset();
    frames_.reset();
    spinning_ = false;
    // The wheel stands on the won reward's segment.
    const int i = slotIndex(rewardFor_.isNull() ? std::string_view() : rewardFor_.view());
    if (i >= 0 && rewards_[static_cast<std::size_t>(i)]) {
        const auto& items = rewards_[static_cast<std::size_t>(i)]->items();
        for (std::size_t n = 0; n < items.size(); ++n)
            if (text(items[n]) == (reward_.isNull() ? std::string() : reward_.str()))
                angles_[static_cast<std::size_t>(i)] =
                    360.0 * static_cast<double>(n) / static_cast<double>(items.size());
    }
    invalidateDisplayList();
    refresh();
    dispatchEvent(std::make_shared<platform::Event>(Text(COMPLETE)));
}

void DailyBonusCanvas::abort() {
    runOut_.reset();
    frames_.reset();
    spinning_ = false;
    refresh();
}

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

void DailyBonusCanvas::createChildren() {
    UIComponent::createChildren();
    text_ = std::make_shared<platform::TextField>();
    text_->setSelectable(false);
    text_->setMouseEnabled(false);
    platform::TextFormat format;
    format.size = 12;
    format.color = 0xFFFFFF;
    text_->setDefaultTextFormat(format);
    // The box of the level, the countdown and the prices, one line each (a text field's width and
    // height would scale its text).
    text_->setMultiline(true);
    text_->setX(10);
    text_->setY(200);
    text_->setFieldSize(WIDTH - 20, 90);
    addChild(text_);
    refresh();
}

void DailyBonusCanvas::refresh() {
    invalidateDisplayList();
    if (!text_) return;
    std::string line = "Level " + std::to_string(userLevel_) + "   ";
    if (seconds_ > 0)
        line += "free wheel in " + std::to_string(seconds_ / 3600) + ":" + std::to_string(seconds_ / 60 % 60 / 10) +
                std::to_string(seconds_ / 60 % 10) + ":" + std::to_string(seconds_ % 60 / 10) +
                std::to_string(seconds_ % 10);
    else
        line += "free wheel ready";
    line += "\n";
    for (int i = 0; i < SLOT_COUNT; ++i)
        line += "slot" + std::to_string(i) + ": " +
                std::to_string(static_cast<int64_t>(prices_[static_cast<std::size_t>(i)])) + "  ";
    if (!reward_.isNull() && !spinning_) line += "\n" + reward_.str();
    text_->setText(Text(line));
}

void DailyBonusCanvas::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x1B1140, 0.95);
    g.drawRoundRect(0, 0, WIDTH, HEIGHT, 16);
    g.endFill();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const double cx = 80 + i * 160.0, cy = 100, r = 64;
        g.beginFill(kWheelColours[static_cast<std::size_t>(i)]);
        g.drawCircle(cx, cy, r);
        g.endFill();
        // The pointer of the wheel's angle.
        const double a = (angles_[static_cast<std::size_t>(i)] - 90) * M_PI / 180;
        g.lineStyle(4, 0xFFFFFF);
        g.moveTo(cx, cy);
        g.lineTo(cx + std::cos(a) * r, cy + std::sin(a) * r);
        g.lineStyle();
    }
}

}  // namespace kalvo
