#include "module/roulette/RouletteMockView.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "module/roulette/Bet.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

constexpr const char* kCaptions[] = {
    "balance: ",           "currency: ", "minStake: ", "maxStake: ",     "winDelay: ",   "roundSeconds: ",
    "firstRoundSeconds: ", "initAll: ",  "result: ",   "bet accepted: ", "bet denied: ", "clear accepted: "};

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

RouletteMockView::RouletteMockView() {
    for (const char* caption : kCaptions) rows_.emplace_back(caption, "");
    setWidth(400);
    setHeight(300);
}

RouletteMockView::~RouletteMockView() = default;

int32_t RouletteMockView::integerOf(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::trunc(d));
}

std::vector<int32_t> RouletteMockView::fieldList(const std::string& text) {
    std::vector<int32_t> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        out.push_back(integerOf(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void RouletteMockView::show(const std::string& caption, std::string value) {
    for (auto& [c, v] : rows_)
        if (c == caption) v = std::move(value);
    refresh();
}

std::string RouletteMockView::shown(const std::string& caption) const {
    if (caption == "Seconds till next round: ") return std::to_string(secondsLeft_);
    for (const auto& [c, v] : rows_)
        if (c == caption) return v;
    return {};
}

void RouletteMockView::setBalance(int32_t balance) {
    show("balance: ", std::to_string(balance));
}
void RouletteMockView::setCurrency(Text currency) {
    show("currency: ", currency.isNull() ? std::string() : currency.str());
}
void RouletteMockView::setMinStake(int32_t stake) {
    show("minStake: ", std::to_string(stake));
}
void RouletteMockView::setMaxStake(int32_t stake) {
    show("maxStake: ", std::to_string(stake));
}
void RouletteMockView::setWinDelay(int32_t seconds) {
    show("winDelay: ", std::to_string(seconds));
}
void RouletteMockView::setRoundSeconds(int32_t seconds) {
    roundSeconds_ = seconds;
    show("roundSeconds: ", std::to_string(seconds));
}
void RouletteMockView::setFirstRoundSeconds(int32_t seconds) {
    firstRoundSeconds_ = seconds;
    show("firstRoundSeconds: ", std::to_string(seconds));
}
void RouletteMockView::setResult(std::shared_ptr<IRouletteResult> result) {
    show("result: ", result ? std::to_string(result->field()) + " / " + std::to_string(result->amount()) : "");
    startCountdown(roundSeconds_);
}
void RouletteMockView::setAcceptBet(uint32_t id) {
    show("bet accepted: ", std::to_string(id));
}
void RouletteMockView::setUndoBet(uint32_t id) {
    show("bet denied: ", std::to_string(id));
}
void RouletteMockView::setAcceptClear(bool accepted) {
    show("clear accepted: ", accepted ? "true" : "false");
}
void RouletteMockView::setInitAll(bool all) {
    show("initAll: ", all ? "true" : "false");
    if (all) startCountdown(firstRoundSeconds_);
}

void RouletteMockView::startCountdown(int32_t seconds) {
    countdown_.reset();
    secondsLeft_ = seconds;
    if (seconds > 0)
        countdown_ = platform::EventLoop::current().setInterval(1000, weakly(this, &RouletteMockView::tick));
    refresh();
}

void RouletteMockView::tick() {
    if (--secondsLeft_ <= 0) {
        secondsLeft_ = 0;
        countdown_.reset();
    }
    refresh();
}

bool RouletteMockView::useLastRoundId(Action action) const {
    return useLast_[static_cast<std::size_t>(action)];
}

void RouletteMockView::setUseLastRoundId(Action action, bool on) {
    useLast_[static_cast<std::size_t>(action)] = on;
}

void RouletteMockView::setBetInput(const std::string& amount, const std::string& fields) {
    betAmount_ = amount;
    betFields_ = fields;
}

void RouletteMockView::setRemoveInput(const std::string& amount, const std::string& fields) {
    removeAmount_ = amount;
    removeFields_ = fields;
}

void RouletteMockView::pressSet() {
    lastAdd_ = std::make_shared<roulette::Bet>(nextBetId_++, static_cast<uint32_t>(std::max(0, integerOf(betAmount_))),
                                               fieldList(betFields_));
    betAmount_.clear();
    betFields_.clear();
    dispatchEvent(std::make_shared<platform::Event>(Text(BET_ADD)));
    setUseLastRoundId(Action::Add, false);
    refresh();
}

void RouletteMockView::pressRemove() {
    lastDelete_ = std::make_shared<roulette::Bet>(
        nextRemovalId_++, static_cast<uint32_t>(std::max(0, integerOf(removeAmount_))), fieldList(removeFields_));
    removeAmount_.clear();
    removeFields_.clear();
    dispatchEvent(std::make_shared<platform::Event>(Text(BET_DELETE)));
    setUseLastRoundId(Action::Remove, false);
    refresh();
}

void RouletteMockView::pressClearAll() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLEAR)));
    setUseLastRoundId(Action::Clear, false);
}

void RouletteMockView::createChildren() {
    UIComponent::createChildren();
    text_ = std::make_shared<platform::Label>();
    text_->setX(8);
    text_->setY(6);
    text_->setWidth(384);
    text_->setHeight(250);
    addChild(text_);
    const std::pair<const char*, void (RouletteMockView::*)()> buttons[] = {
        {"set", &RouletteMockView::pressSet},
        {"remove", &RouletteMockView::pressRemove},
        {"clearAll", &RouletteMockView::pressClearAll}};
    double x = 8;
    for (const auto& [label, press] : buttons) {
        auto button = std::make_shared<platform::Button>();
        button->setLabel(Text(label));
        button->setX(x);
        button->setY(264);
        button->setWidth(80);
        button->setHeight(24);
        listening_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, press)));
        addChild(button);
        buttons_.push_back(std::move(button));
        x += 92;
    }
    refresh();
}

void RouletteMockView::refresh() {
    if (!text_) return;
    std::string text = "Seconds till next round: " + std::to_string(secondsLeft_) + "\n";
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i == 8) text += "\n";
        text += rows_[i].first + rows_[i].second + "\n";
    }
    text += "Set chips ID: " + std::to_string(nextBetId_) + "   Remove chips ID: " + std::to_string(nextRemovalId_);
    text_->setText(Text(text));
}

void RouletteMockView::measure() {
    setMeasuredWidth(400);
    setMeasuredHeight(300);
}

void RouletteMockView::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x0B5D1E);
    g.drawRect(0, 0, 400, 300);
    g.endFill();
}

}  // namespace kalvo
