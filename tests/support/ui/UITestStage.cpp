#include "support/ui/UITestStage.h"

#include <algorithm>
#include <string>

#include "platform/value/Error.h"

namespace kalvo::testing {

using namespace kalvo::platform;

const char* UITestStage::testStyleSheet() {
    return R"css(
/* Flat colours, no gradients, no corners: every pixel names the part that drew it. */
global {
    fontFamily: "DejaVu Sans";
    fontSize: 12;
    color: #000000;
    disabledColor: #808080;
    backgroundColor: #EEEEEE;
    borderColor: #0000FF;
    borderThickness: 1;
    cornerRadius: 0;
    fillColors: #C0C0C0, #C0C0C0;
    fillAlphas: 1, 1;
    highlightAlphas: 0, 0;
    rollOverColor: #FFFF00;
    selectionColor: #FF0000;
    themeColor: #FF0000;
    headerColors: #00FF00, #00FF00;
    modalTransparencyColor: #000000;
    modalTransparency: 0.5;
    modalTransparencyBlur: 0;
    dropShadowEnabled: false;
}
)css";
}

UITestStage::UITestStage(int width, int height, bool withTestSheet)
    : clock_(std::make_shared<ManualClock>()),
      loop_(&EventLoop::install(runtime_, std::make_shared<EventLoop>(clock_, 1))),
      stage_(std::make_shared<Stage>(width, height)),
      ticks_(loop_->onFrame([this] { stage_->tick(); })),
      layout_(&LayoutManager::of(runtime_)),
      styles_(&StyleManager::of(runtime_)) {
    stage_->setColor(kStageColor);
    if (withTestSheet) {
        auto errors = styles_->loadStyleSheet(testStyleSheet());
        if (!errors.empty())
            throw Error(
                Text("test style sheet, line " + std::to_string(errors.front().line) + ": " + errors.front().message));
    }
}

UITestStage::~UITestStage() {
    // Components go before the runtime that holds their managers.
    stage_->removeChildren();
}

void UITestStage::runFrames(int n) {
    loop_->runFrames(static_cast<uint64_t>(n));
}

void UITestStage::moveTo(double x, double y, InputModifiers m) {
    stage_->mouseMove(x, y, m);
}

void UITestStage::press(double x, double y, InputModifiers m) {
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

void UITestStage::type(std::string_view utf8) {
    std::u16string units = Text(utf8).toUtf16();
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::size_t n = (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()) ? 2 : 1;
        std::u16string_view one(units.data() + i, n);
        uint32_t code = n == 2 ? 0x10000 + ((units[i] - 0xD800u) << 10) + (units[i + 1] - 0xDC00u) : units[i];
        // Letters report the upper-case key, as a keyboard does.
        uint32_t keyCode = (code >= 'a' && code <= 'z') ? code - 32 : code;
        InputModifiers m;
        m.shift = code >= 'A' && code <= 'Z';
        stage_->keyDown(keyCode, code, m);
        stage_->textInput(Text::fromUtf16(one));
        stage_->keyUp(keyCode, code, m);
        i += n - 1;
    }
}

std::shared_ptr<BitmapData> UITestStage::render() {
    return renderer_.snapshot(*stage_);
}

uint32_t UITestStage::pixel(int x, int y) {
    return render()->getPixel(x, y);
}

uint32_t UITestStage::pixel32(int x, int y) {
    return render()->getPixel32(x, y);
}

}  // namespace kalvo::testing
