/*
 * Draws a loading bar from shapes and text fields. The constructor places the parts by the size
 * fields, create() attaches them as children, and initialize() refits the bubble once the waiting
 * text is known. setProgress() then redraws the whole fill on each call, so no earlier percentage
 * is kept.
 */
#include "core/preloading/PreloaderProgressBar.h"

#include <cmath>

#include "core/preloading/WaitingTexts.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/TimeLog.h"

namespace kalvo {

PreloaderProgressBar::PreloaderProgressBar()
    : progressBar(std::make_shared<Sprite>()),
      progressField(std::make_shared<TextField>()),
      bubble(std::make_shared<Sprite>()),
      bubbleText(std::make_shared<TextField>()) {
    // With the default sizes the bar starts at y = 50 and the label at 40 + 10 + 12 + 4 = 66.
    // These positions are fixed here, which is why initialize() must keep the bubble's bottom edge
    // in place.
    progressBar->setY(bubbleHeight + 10);
    progressField->setY(bubbleHeight + 10 + areaHeight + 4);
    progressField->setWidth(areaWidth);
    progressField->setHeight(18);
    bubbleText->setX(10);
    bubbleText->setY(8);
    bubbleText->setWidth(bubbleWidth - 20);
    bubbleText->setHeight(bubbleHeight - 16);
    // The frame of the bar area: its fill is drawn over this outline's extent.
    graphics().lineStyle(1, 0xFFFFFF);
    graphics().drawRect(0, bubbleHeight + 10, areaWidth, areaHeight);
    drawBubble();
}

std::shared_ptr<PreloaderProgressBar> PreloaderProgressBar::create() {
    auto bar = std::make_shared<PreloaderProgressBar>();
    // Child order is drawing order: bubbleText has to come after bubble, or the white fill would
    // cover it.
    bar->addChild(bar->progressBar);
    bar->addChild(bar->progressField);
    bar->addChild(bar->bubble);
    bar->addChild(bar->bubbleText);
    return bar;
}

void PreloaderProgressBar::setProgress(double percent) {
    // A missing bar, a non-finite size or a NaN percentage draws nothing and ends in the log line
    // below.
    if (progressBar && std::isfinite(areaWidth) && std::isfinite(areaHeight) && !std::isnan(percent)) {
        auto& g = progressBar->graphics();
        g.clear();
        g.beginFill(0xFFFFFF, 1);
        // Adding 0.5 before floor rounds to the nearest whole pixel: 33.3 percent of 200 is 66.6,
        // drawn 67 wide.
        g.drawRect(0, 0, std::floor(areaWidth / 100 * percent + 0.5), areaHeight);
        g.endFill();
        return;
    }
    std::string line = "set progress '" + numberToString(percent) + "' to progressbar, ";
    line += progressBar ? "with dimensions: " + numberToString(areaWidth) + "|" + numberToString(areaHeight)
                        : std::string("which is null");
    TimeLog::log(line, classInfoStatic());
}

void PreloaderProgressBar::setProgressLabel(std::string_view text) {
    if (progressField) progressField->setText(Text(text));
}

void PreloaderProgressBar::initialize() {
    if (!bubble || !bubbleText) return;
    // Measured before auto-sizing changes the field: 180 - 160 = 20 and 40 - 24 = 16 by default.
    const double paddingWidth = bubbleWidth - bubbleText->width();
    const double paddingHeight = bubbleHeight - bubbleText->height();
    const double oldHeight = bubbleHeight;
    bubbleText->setWordWrap(false);
    bubbleText->setAutoSize(TextFieldAutoSize::Left);
    locale_ = WaitingTexts::localeOrDefault(localeParameter_);
    bubbleText->setText(Text(WaitingTexts::forLocale(locale_)));
    bubbleWidth = paddingWidth + bubbleText->width();
    bubbleHeight = paddingHeight + bubbleText->height();
    drawBubble();
    // The bubble's bottom edge stays where it was: it grows upwards.
    const double shift = oldHeight - bubbleHeight;
    // A bubble growing from 40 to 56 gives a shift of -16, applied to background and text alike.
    bubble->setY(bubble->y() + shift);
    bubbleText->setY(bubbleText->y() + shift);
}

void PreloaderProgressBar::drawBubble() {
    auto& g = bubble->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 1);
    g.drawRoundRect(0, 0, bubbleWidth, bubbleHeight, 12, 12);
    g.endFill();
}

}  // namespace kalvo
