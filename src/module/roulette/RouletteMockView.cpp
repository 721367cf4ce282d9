/*
 * Draws a plain test panel: values handed to the setters go into caption rows, and the forms turn
 * typed text into bet, removal and clear requests. A press copies the controls into members,
 * stores the bet it builds and then dispatches an event that carries only its type, so a listener
 * fetches the request through lastAdd or lastDelete and asks useLastRoundId. The members hold the
 * state and the controls only mirror it, so setters and presses also work before createChildren
 * has run, which then shows what was stored. A result, or an initAll of true, restarts the single
 * countdown.
 */
#include "module/roulette/RouletteMockView.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "module/roulette/Bet.h"
#include "module/roulette/Roulette.texts.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/CheckBox.h"

namespace kalvo {

namespace {

// These strings are the keys that show and shown compare, so a setter must spell its caption
// exactly, colon and trailing space included. Their order is the order on screen, and refresh
// relies on "result: " being at index 8.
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

// The rows must exist before any setter runs, because show fills in existing rows and never adds
// one.
RouletteMockView::RouletteMockView() {
    for (const char* caption : kCaptions) rows_.emplace_back(caption, "");
    setWidth(400);
    setHeight(300);
}

RouletteMockView::~RouletteMockView() = default;

// Accepts what strtod reads, as long as it uses up the whole trimmed text: "12.7" gives 12 and
// "-3.9" gives -3, while "12abc", an empty text and infinity give 0. Values beyond the int32_t
// range are clamped before the cast, which would be undefined for them: "3000000000" gives
// 2147483647.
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

// Empty pieces are kept as 0, so the list has one entry more than the text has commas: "1, 2,,x"
// gives 1, 2, 0, 0, "5," gives 5, 0, and an empty text gives a single 0.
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

// An unknown caption changes no row. Moving the value inside the loop relies on captions being
// unique, since a second match would receive a moved-from string.
void RouletteMockView::show(const std::string& caption, std::string value) {
    for (auto& [c, v] : rows_)
        if (c == caption) v = std::move(value);
    refresh();
}

std::string RouletteMockView::shown(const std::string& caption) const {
    // The countdown is not kept in rows_, so its caption is answered from secondsLeft_.
    if (caption == texts::roulette::mockSecondsTillNextRound().str()) return std::to_string(secondsLeft_);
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
// A null result empties the row but still starts the next round's countdown. That uses the
// roundSeconds_ stored at this moment, so a later setRoundSeconds does not alter a countdown
// already running.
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
    // setFirstRoundSeconds has to come before this call, or the countdown starts from the older
    // value, which is 0 at first.
    if (all) startCountdown(firstRoundSeconds_);
}

// Dropping the old timer first keeps two intervals from both lowering secondsLeft_ after a quick
// second start. With zero or fewer seconds no timer is set.
void RouletteMockView::startCountdown(int32_t seconds) {
    countdown_.reset();
    secondsLeft_ = seconds;
    if (seconds > 0)
        countdown_ = platform::EventLoop::current().setInterval(1000, weakly(this, &RouletteMockView::tick));
    refresh();
}

// Runs once a second. From 3 the display goes 2, 1, 0, and the tick that reaches 0 also ends the
// interval, so the count stays there until startCountdown runs again.
void RouletteMockView::tick() {
    if (--secondsLeft_ <= 0) {
        secondsLeft_ = 0;
        countdown_.reset();
    }
    refresh();
}

// The enum values 0 to 2 index useLast_ and useLastBoxes_, so a further action needs both arrays
// enlarged.
bool RouletteMockView::useLastRoundId(Action action) const {
    return useLast_[static_cast<std::size_t>(action)];
}

void RouletteMockView::setUseLastRoundId(Action action, bool on) {
    useLast_[static_cast<std::size_t>(action)] = on;
    showInputs();
}

void RouletteMockView::setBetInput(const std::string& amount, const std::string& fields) {
    betAmount_ = amount;
    betFields_ = fields;
    showInputs();
}

void RouletteMockView::setRemoveInput(const std::string& amount, const std::string& fields) {
    removeAmount_ = amount;
    removeFields_ = fields;
    showInputs();
}

void RouletteMockView::useLastChanged(Action action) {
    const auto& box = useLastBoxes_[static_cast<std::size_t>(action)];
    if (box) useLast_[static_cast<std::size_t>(action)] = box->selected();
}

// Controls that do not exist yet are skipped, which leaves the member as setBetInput,
// setRemoveInput or setUseLastRoundId stored it.
void RouletteMockView::readInputs() {
    auto read = [](const std::shared_ptr<platform::TextInput>& input, std::string& into) {
        if (input) into = input->text().isNull() ? std::string() : input->text().str();
    };
    read(betAmountInput_, betAmount_);
    read(betFieldsInput_, betFields_);
    read(removeAmountInput_, removeAmount_);
    read(removeFieldsInput_, removeFields_);
    for (std::size_t i = 0; i < useLastBoxes_.size(); ++i)
        if (useLastBoxes_[i]) useLast_[i] = useLastBoxes_[i]->selected();
}

void RouletteMockView::showInputs() {
    auto show = [](const std::shared_ptr<platform::TextInput>& input, const std::string& text) {
        // Text is written only when it differs, so an input that already shows the right text is
        // left untouched.
        if (input && input->text().str() != text) input->setText(Text(text));
    };
    show(betAmountInput_, betAmount_);
    show(betFieldsInput_, betFields_);
    show(removeAmountInput_, removeAmount_);
    show(removeFieldsInput_, removeFields_);
    for (std::size_t i = 0; i < useLastBoxes_.size(); ++i)
        if (useLastBoxes_[i]) useLastBoxes_[i]->setSelected(useLast_[i]);
}

// The order matters: the bet is stored and the check box read before the event goes out, because
// the listener looks both up. The inputs are emptied for the next entry, and the bet keeps its own
// parsed copy of the values.
void RouletteMockView::pressSet() {
    readInputs();
    // A negative amount becomes 0 here; cast directly to uint32_t, -5 would turn into 4294967291.
    // The id is used up by every press, even one with empty inputs: the first press sends 1000 and
    // leaves 1001 for the next.
    lastAdd_ = std::make_shared<roulette::Bet>(nextBetId_++, static_cast<uint32_t>(std::max(0, integerOf(betAmount_))),
                                               fieldList(betFields_));
    betAmount_.clear();
    betFields_.clear();
    showInputs();
    dispatchEvent(std::make_shared<platform::Event>(Text(BET_ADD)));
    // The choice holds for one request only. It is cleared after the dispatch, since a listener
    // asking during the event would otherwise get false.
    setUseLastRoundId(Action::Add, false);
    refresh();
}

// Works like pressSet, but with its own id sequence and its own stored bet, so a removal never
// replaces what lastAdd returns.
void RouletteMockView::pressRemove() {
    readInputs();
    lastDelete_ = std::make_shared<roulette::Bet>(
        nextRemovalId_++, static_cast<uint32_t>(std::max(0, integerOf(removeAmount_))), fieldList(removeFields_));
    removeAmount_.clear();
    removeFields_.clear();
    showInputs();
    dispatchEvent(std::make_shared<platform::Event>(Text(BET_DELETE)));
    setUseLastRoundId(Action::Remove, false);
    refresh();
}

// A clear has no id, amount or fields, so nothing is stored for it; the check box state is all a
// listener can look up.
void RouletteMockView::pressClearAll() {
    readInputs();
    dispatchEvent(std::make_shared<platform::Event>(Text(CLEAR)));
    setUseLastRoundId(Action::Clear, false);
}

namespace {

constexpr double kFormLeft = 196;

// Labels are neither selectable nor open to the mouse, so they do not take clicks meant for the
// controls around them.
std::shared_ptr<platform::TextField> textAt(double x, double y, double w, double h, bool bold = false) {
    auto field = std::make_shared<platform::TextField>();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    platform::TextFormat format;
    format.font = Text("DejaVu Sans");
    format.size = 10;
    format.bold = bold;
    format.color = 0xFFFFFF;
    field->setDefaultTextFormat(format);
    field->setMultiline(true);
    field->setX(x);
    field->setY(y);
    field->setFieldSize(w, h);
    return field;
}

}  // namespace

// Lays the panel out at fixed positions inside 400 x 300. The closing showInputs and refresh bring
// in everything that was set while there were no controls.
void RouletteMockView::createChildren() {
    UIComponent::createChildren();
    // The values, left; the forms, right.
    text_ = textAt(6, 4, kFormLeft - 10, 292);
    addChild(text_);
    auto caption = [this](const Text& t, double x, double y, double w, bool bold = false) {
        auto field = textAt(x, y, w, 16, bold);
        field->setText(t);
        addChild(field);
        return field;
    };
    auto input = [this](const char* name, double x, double y, double w) {
        auto in = std::make_shared<platform::TextInput>();
        in->setName(Text(name));
        in->setX(x);
        in->setY(y);
        in->setWidth(w);
        in->setHeight(18);
        // What the user types is read when a button is pressed.
        addChild(in);
        return in;
    };
    // The action is bound into the handler, so one useLastChanged serves all three boxes and
    // copies the state of the box that changed.
    auto check = [this](const char* name, double x, double y, Action action) {
        auto box = std::make_shared<CheckBox>();
        box->setName(Text(name));
        box->setX(x);
        box->setY(y);
        listening_.push_back(box->addEventListener(Text(platform::Event::CHANGE),
                                                   weakly(this, &RouletteMockView::useLastChanged, action)));
        addChild(box);
        useLastBoxes_[static_cast<std::size_t>(action)] = box;
        return box;
    };
    auto button = [this](const char* name, const Text& label, double x, double y, void (RouletteMockView::*press)()) {
        auto b = std::make_shared<platform::Button>();
        b->setName(Text(name));
        b->setLabel(label);
        b->setX(x);
        b->setY(y);
        b->setWidth(60);
        b->setHeight(20);
        b->setStyle(Text("fontFamily"), Value(Text("DejaVu Sans")));
        b->setStyle(Text("fontSize"), Value(10));
        listening_.push_back(b->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, press)));
        addChild(b);
        buttons_.push_back(b);
    };
    // Inputs and buttons end at the right edge of 392: an amount input starts at 256 and is 136
    // wide, a button starts at 332 and is 60 wide.
    const double x = kFormLeft, right = 392;
    caption(texts::roulette::mockSetChips(), x, 2, 120, true);
    betId_ = caption(texts::roulette::mockId(Text(std::to_string(nextBetId_))), x, 18, 120);
    caption(texts::roulette::mockAmount(), x, 36, 60);
    betAmountInput_ = input("betAmountInput", x + 60, 34, right - x - 60);
    caption(texts::roulette::mockFields(), x, 54, right - x);
    betFieldsInput_ = input("betFieldsInput", x, 70, right - x);
    caption(texts::roulette::mockUseLastRoundId(), x, 92, 120);
    check("useLastRoundIdCheckBox", x + 120, 94, Action::Add);
    button("set", texts::roulette::mockSet(), right - 60, 110, &RouletteMockView::pressSet);

    caption(texts::roulette::mockRemoveChips(), x, 134, 120, true);
    removalId_ = caption(texts::roulette::mockId(Text(std::to_string(nextRemovalId_))), x, 150, 120);
    caption(texts::roulette::mockAmount(), x, 168, 60);
    removeAmountInput_ = input("removeAmountInput", x + 60, 166, right - x - 60);
    caption(texts::roulette::mockFields(), x, 186, right - x);
    removeFieldsInput_ = input("removeFieldsInput", x, 202, right - x);
    caption(texts::roulette::mockUseLastRoundId(), x, 224, 120);
    check("useLastRoundIdRemoveCheckBox", x + 120, 226, Action::Remove);
    button("remove", texts::roulette::mockRemove(), right - 60, 244, &RouletteMockView::pressRemove);
    caption(texts::roulette::mockUseLastRoundId(), x, 270, 120);
    check("useLastRoundIdClearCheckBox", x + 120, 272, Action::Clear);
    button("clearAll", texts::roulette::mockClearAll(), right - 60, 272, &RouletteMockView::pressClearAll);
    showInputs();
    refresh();
}

// text_ is the sign that the children exist; betId_ and removalId_ are used unchecked, so
// createChildren must have set them before its first call here.
void RouletteMockView::refresh() {
    if (!text_) return;
    std::string text = texts::roulette::mockSecondsTillNextRound().str() + std::to_string(secondsLeft_) + "\n";
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The blank line sets the table's settings apart from the results and replies, which start
        // at index 8.
        if (i == 8) text += "\n";
        text += rows_[i].first + rows_[i].second + "\n";
    }
    text_->setText(Text(text));
    betId_->setText(texts::roulette::mockId(Text(std::to_string(nextBetId_))));
    removalId_->setText(texts::roulette::mockId(Text(std::to_string(nextRemovalId_))));
}

void RouletteMockView::measure() {
    setMeasuredWidth(400);
    setMeasuredHeight(300);
}

// The background keeps the measured size whatever w and h are. Clearing first stops the fills from
// piling up with each pass.
void RouletteMockView::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x0B5D1E);
    g.drawRect(0, 0, 400, 300);
    g.endFill();
}

}  // namespace kalvo
