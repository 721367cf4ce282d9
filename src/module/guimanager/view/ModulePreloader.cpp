/*
 * Draws a translucent panel with a wheel at the top and one text line per entry of revs below it.
 * A REVS_CHANGE event makes showRevs() rebuild the line fields and request a new measure and
 * layout, so editing revs alone leaves the screen as it was.
 */
#include "module/guimanager/view/ModulePreloader.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

namespace {
constexpr uint32_t kPanelColor = 0x333333;
constexpr uint32_t kLineColor = 0xFFFFFF;
}  // namespace

ModulePreloader::ModulePreloader() {
    setName(Text("modulePreloader"));
    addEventListener(Text(REVS_CHANGE), [this](platform::Event&) { showRevs(); }).detach();
}

void ModulePreloader::createChildren() {
    wheel_ = std::make_shared<Preloader>();
    addChild(wheel_);
    showRevs();
}

void ModulePreloader::showRevs() {
    for (const auto& line : lines_) removeChild(line);
    lines_.clear();
    for (const Text& text : revs) {
        auto line = std::make_shared<platform::TextField>();
        line->setTextColor(kLineColor);
        line->setText(text);
        line->setMouseEnabled(false);
        addChild(line);
        lines_.push_back(line);
    }
    invalidateSize();
    invalidateDisplayList();
}

void ModulePreloader::measure() {
    setMeasuredWidth(WIDTH);
    // Three lines, for example, add 3 * 16 = 48 to the wheel's size and the gap of 8.
    setMeasuredHeight(Preloader::SIZE + 8 + LINE_HEIGHT * static_cast<double>(lines_.size()));
}

void ModulePreloader::updateDisplayList(double w, double h) {
    graphics().clear();
    graphics().beginFill(kPanelColor, 0.8);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
    if (wheel_) wheel_->move((w - Preloader::SIZE) / 2, 4);
    // Must match the space that measure() reserves above the lines, or the last line leaves the
    // panel.
    double y = Preloader::SIZE + 8;
    for (const auto& line : lines_) {
        line->setX(4);
        line->setY(y);
        line->setFieldSize(w - 8, LINE_HEIGHT);
        y += LINE_HEIGHT;
    }
}

}  // namespace kalvo
