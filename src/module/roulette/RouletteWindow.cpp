/*
 * Hosts the betting field in a wrapper and keeps the inner area's proportions while the user
 * resizes. A new field is only noted at first; commitProperties builds its wrapper, and
 * updateDisplayList fits that to the space inside the chrome. The drag handlers let the base class
 * change one side and then derive the other.
 */
#include "module/roulette/RouletteWindow.h"

#include <algorithm>
#include <cmath>

#include "module/roulette/RouletteGameFieldWrapper.h"

namespace kalvo {

RouletteWindow::RouletteWindow() {
    setAutomationName(Text("RouletteWindow"));
    setShowMinimizeButton(true);
    setResizable(true);
    setWidth(MIN_WIDTH);
    setHeight(MIN_HEIGHT);
}

RouletteWindow::~RouletteWindow() = default;

// Several changes before the next commit lead to one rebuild, with the last field given.
void RouletteWindow::setRouletteGameField(std::shared_ptr<platform::DisplayObject> field) {
    if (field == field_) return;
    field_ = std::move(field);
    fieldChanged_ = true;
    invalidateProperties();
}

void RouletteWindow::commitProperties() {
    KalvoWindow::commitProperties();
    if (!fieldChanged_) return;
    fieldChanged_ = false;
    if (wrapper_) {
        removeChild(wrapper_);
        wrapper_ = nullptr;
    }
    // With a null field the old wrapper is already gone, and the window stays empty.
    if (!field_) return;
    wrapper_ = std::make_shared<RouletteGameFieldWrapper>(field_, true);
    addChild(wrapper_);
    setMinWidth(MIN_WIDTH);
    setMinHeight(MIN_HEIGHT);
    setMaxWidth(MAX_WIDTH);
    setMaxHeight(MAX_HEIGHT);
}

double RouletteWindow::chromeWidth() const {
    const auto m = viewMetricsAndPadding();
    return m.left + m.right;
}

double RouletteWindow::chromeHeight() const {
    const auto m = viewMetricsAndPadding();
    return m.top + m.bottom;
}

double RouletteWindow::innerWidth() const {
    return getExplicitOrMeasuredWidth() - chromeWidth();
}

double RouletteWindow::innerHeight() const {
    return getExplicitOrMeasuredHeight() - chromeHeight();
}

void RouletteWindow::updateDisplayList(double w, double h) {
    KalvoWindow::updateDisplayList(w, h);
    if (!wrapper_) return;
    // Rounded down to whole pixels, and never below 0 when the window is smaller than its chrome.
    wrapper_->setWidth(std::max(0.0, std::floor(w - chromeWidth())));
    wrapper_->setHeight(std::max(0.0, std::floor(h - chromeHeight())));
}

int RouletteWindow::getCursorStyle(platform::MouseEvent& e) {
    const int cursor = KalvoWindow::getCursorStyle(e);
    if (cursor == cursorSizeE || cursor == cursorSizeS || cursor == cursorSizeSE || cursor == cursorSizeAll ||
        cursor == cursorSizeNone)
        return cursor;
    // The left and top edges and their corners do not resize this window.
    clearCursor();
    return cursorSizeNone;
}

// With a chrome of 20 x 40, a 400 x 300 window has an inner area of 380 x 260. Widened to 780, the
// inner width doubles to 760, so the height becomes 520 + 40 = 560. An old width of 0 or less
// gives no ratio, and the height stays.
void RouletteWindow::followWidth(double oldInnerWidth, double oldInnerHeight) {
    if (oldInnerWidth <= 0) return;
    setHeight(std::round(oldInnerHeight * (innerWidth() / oldInnerWidth) + chromeHeight()));
}

void RouletteWindow::followHeight(double oldInnerWidth, double oldInnerHeight) {
    if (oldInnerHeight <= 0) return;
    setWidth(std::round(oldInnerWidth * (innerHeight() / oldInnerHeight) + chromeWidth()));
}

void RouletteWindow::sizeWidth(platform::MouseEvent& e) {
    // Both inner sizes must be read before the base call changes the width, or the old ratio is
    // lost.
    const double w = innerWidth(), h = innerHeight();
    KalvoWindow::sizeWidth(e);
    followWidth(w, h);
}

void RouletteWindow::sizeHeight(platform::MouseEvent& e) {
    const double w = innerWidth(), h = innerHeight();
    KalvoWindow::sizeHeight(e);
    followHeight(w, h);
}

int RouletteWindow::sizeTop(platform::MouseEvent&) {
    return 0;
}

int RouletteWindow::sizeLeft(platform::MouseEvent&) {
    return 0;
}

}  // namespace kalvo
