/*
 * Runs a display stage on a manually clocked loop: each loop frame ticks the stage, input goes
 * straight to the stage, and a pixel read draws the stage afresh. With the test sheet, the
 * constructor rewrites the style declarations of this object's own runtime in place. Input calls
 * run no frames themselves, so whatever waits for a frame needs runFrames afterwards, or validate
 * if it waits for layout alone.
 */
#include "support/ui/UITestStage.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/value/Object.h"

namespace kalvo::testing {

using namespace kalvo::platform;

namespace {

bool has(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

bool isColorStyle(std::string_view name) {
    // Case counts: "color" matches only as the whole name, while "Color" matches anywhere, as in
    // "borderColor" or "fillColors".
    return name == "color" || has(name, "Color");
}

// The same length of list, or a single value, holding v.
Value like(const Value& original, Value v) {
    auto array = original.as<Array>();
    if (!array) return v;
    ValueList items(array->length(), v);
    return Value(makeArray(std::move(items)));
}

void flatten(StyleManager& styles) {
    for (const Text& selector : styles.selectors()) {
        CSSStyleDeclaration& d = styles.declaration(selector);
        // Changes are gathered first and applied after the loop, since setting a style while
        // walking the declaration's styles could disturb the iteration.
        std::vector<std::pair<Text, Value>> changes;
        for (const auto& [name, value] : d.styles()) {
            std::string_view n = name.view();
            if (isColorStyle(n))
                changes.emplace_back(name, like(value, Value::fromUint(UITestStage::testColorFor(n))));
            else if (has(n, "Alpha"))
                changes.emplace_back(name, like(value, 1));
            else if (n == "cornerRadius")
                changes.emplace_back(name, 0);
            else if (n == "fontFamily")
                changes.emplace_back(name, Text("DejaVu Sans"));
        }
        for (auto& [name, value] : changes) d.setStyle(name, std::move(value));
    }
    // None of these three names contains "Color" or "Alpha", so the loop above leaves them as they
    // were and they are set here by hand.
    CSSStyleDeclaration& global = styles.declaration(Text(StyleManager::GLOBAL));
    global.setStyle(Text("modalTransparency"), UITestStage::kModalTransparency);
    global.setStyle(Text("modalTransparencyBlur"), 0);
    global.setStyle(Text("dropShadowEnabled"), false);
}

}  // namespace

uint32_t UITestStage::testColorFor(std::string_view n) {
    // The first match wins and case counts. "disabledBackgroundColor" gets the text colour,
    // because "Background" does not match "background" but "disabled" matches; "fillColors"
    // matches nothing and falls through to the fill colour.
    if (has(n, "modal")) return kModalColor;
    if (has(n, "border") || has(n, "stroke") || has(n, "Stroke")) return kBorderColor;
    if (has(n, "background") || has(n, "body")) return kBackgroundColor;
    if (has(n, "header")) return kHeaderColor;
    if (n == "color" || has(n, "disabled") || has(n, "text") || has(n, "tick")) return kTextColor;
    if (has(n, "selection")) return kSelectionColor;
    if (has(n, "rollOver")) return kRollOverColor;
    return kFillColor;
}

// Members are initialised in the order the class declares them: the loop needs the runtime and
// clock, and the frame callback uses the stage. On destruction the reverse order drops the tick
// subscription before the stage.
UITestStage::UITestStage(int width, int height, bool withTestSheet)
    : clock_(std::make_shared<ManualClock>()),
      loop_(&EventLoop::install(runtime_, std::make_shared<EventLoop>(clock_, 1))),
      stage_(std::make_shared<Stage>(width, height)),
      ticks_(loop_->onFrame([this] { stage_->tick(); })),
      layout_(&LayoutManager::of(runtime_)),
      styles_(&StyleManager::of(runtime_)) {
    stage_->setColor(kStageColor);
    if (withTestSheet) flatten(*styles_);
}

UITestStage::~UITestStage() {
    // Components go before the runtime that holds their managers.
    stage_->removeChildren();
}

// n must not be negative: the cast to unsigned would turn -1 into an enormous frame count.
void UITestStage::runFrames(int n) {
    loop_->runFrames(static_cast<uint64_t>(n));
}

void UITestStage::moveTo(double x, double y, InputModifiers m) {
    stage_->mouseMove(x, y, m);
}

void UITestStage::press(double x, double y, InputModifiers m) {
    // The pointer moves first, so the stage has it at this point before the button goes down. The
    // time stamp changes only when the manual clock does, so clicks with no frames between them
    // carry the same time.
    stage_->mouseMove(x, y, m);
    stage_->mouseDown(x, y, static_cast<double>(clock_->nowMs()), m);
}

void UITestStage::release(double x, double y, InputModifiers m) {
    stage_->mouseMove(x, y, m);
    stage_->mouseUp(x, y, static_cast<double>(clock_->nowMs()), m);
}

void UITestStage::click(double x, double y, InputModifiers m) {
    press(x, y, m);
    release(x, y, m);
}

void UITestStage::drag(double x0, double y0, double x1, double y1, int steps, InputModifiers m) {
    press(x0, y0, m);
    // At least one step keeps the division below from dividing by zero. From x 0 to 100 in 4 steps
    // the moves go to 25, 50, 75 and 100, and the release repeats the end point.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        stage_->mouseMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, m);
    }
    release(x1, y1, m);
}

void UITestStage::key(uint32_t keyCode, uint32_t charCode, InputModifiers m) {
    stage_->keyDown(keyCode, charCode, m);
    stage_->keyUp(keyCode, charCode, m);
}

void UITestStage::typeOn(Stage& stage, std::string_view utf8) {
    std::u16string units = Text(utf8).toUtf16();
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A character beyond the 16-bit range takes two units and is sent as one key press. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        std::size_t n = (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()) ? 2 : 1;
        std::u16string_view one(units.data() + i, n);
        uint32_t code = n == 2 ? 0x10000 + ((units[i] - 0xD800u) << 10) + (units[i + 1] - 0xDC00u) : units[i];
        // Letters report the upper-case key, as a keyboard does. Other ASCII characters but
        // digits and space report none: their codes are those of keys that move the caret
        // ('!' is page up, '%' the left arrow, '.' delete).
        uint32_t keyCode = (code >= 'a' && code <= 'z') ? code - 32 : code;
        if (code < 128 && !std::isalnum(static_cast<int>(code)) && code != ' ') keyCode = 0;
        InputModifiers m;
        // 'a' and 'A' both report key code 65; the char code and this shift flag tell them apart.
        m.shift = code >= 'A' && code <= 'Z';
        stage.keyDown(keyCode, code, m);
        stage.textInput(Text::fromUtf16(one));
        stage.keyUp(keyCode, code, m);
        // Steps over the second unit of a pair, which was already sent with the first.
        i += n - 1;
    }
}

std::shared_ptr<BitmapData> UITestStage::render() {
    return renderer_.snapshot(*stage_);
}

uint32_t UITestStage::pixel(int x, int y) {
    // Every read draws the whole stage again, so to compare many pixels of one picture, call
    // render once and read from its bitmap.
    return render()->getPixel(x, y);
}

uint32_t UITestStage::pixel32(int x, int y) {
    return render()->getPixel32(x, y);
}

}  // namespace kalvo::testing
