/*
 * Draws a thin bar of stacked strips that follows the player. create() stacks background, track,
 * loaded and played strips in that order, so the played part covers the loaded one.
 * setVideoController() starts a frame subscription that reads both fractions from the screen and
 * redraws the two moving strips, until dispose() drops it.
 */
#include "framework/sharedVideo/view/VideoProgressStatus.h"

#include <algorithm>

#include "framework/sharedVideo/view/IVideoScreen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kTrack = 0x333333;
constexpr uint32_t kLoaded = 0x777777;
constexpr uint32_t kPlayed = 0xE0E0E0;

}  // namespace

std::shared_ptr<VideoProgressStatus> VideoProgressStatus::create() {
    auto bar = std::make_shared<VideoProgressStatus>();
    bar->setName(Text("videoProgressStatus"));
    drawStrip(*bar->background_, kBackground, WIDTH, HEIGHT);
    drawStrip(*bar->track_, kTrack, WIDTH, HEIGHT - 2);
    bar->track_->setY(1);
    bar->loaded_->setY(1);
    bar->played_->setY(1);
    bar->loaded_->setVisible(false);
    bar->played_->setVisible(false);
    for (const auto& layer : {bar->background_, bar->track_, bar->loaded_, bar->played_}) bar->addChild(layer);
    return bar;
}

VideoProgressStatus::~VideoProgressStatus() = default;

// Clears first, because the moving strips are redrawn at every frame and old rectangles would
// otherwise pile up.
void VideoProgressStatus::drawStrip(platform::Sprite& strip, uint32_t color, double width, double height) {
    strip.graphics().clear();
    strip.graphics().beginFill(color);
    strip.graphics().drawRect(0, 0, width, height);
    strip.graphics().endFill();
}

void VideoProgressStatus::setVideoController(const std::shared_ptr<IVideoScreen>& screen) {
    screen_ = screen;
    frames_ = platform::EventLoop::current().onFrame(weakly(weakOf(this), &VideoProgressStatus::onEnterFrameLoop));
}

void VideoProgressStatus::updateSize() {
    auto screen = screen_.lock();
    if (!screen) return;
    drawStrip(*background_, kBackground, screen->width(), HEIGHT);
    drawStrip(*track_, kTrack, screen->width(), HEIGHT - 2);
}

// The fraction is a share of WIDTH: 0.25 draws 110 of 440, and anything above 1 is cut to the full
// 440.
void VideoProgressStatus::showFraction(platform::Sprite& strip, uint32_t color, double fraction) {
    // -1 (and a fraction that is not yet a number) hides the strip.
    if (fraction == -1 || !(fraction >= 0)) {
        strip.setVisible(false);
        return;
    }
    strip.setVisible(true);
    drawStrip(strip, color, std::min(fraction * WIDTH, WIDTH), HEIGHT - 2);
}

// The screen is locked anew at each frame; once it is gone, the strips simply keep their last
// drawing.
void VideoProgressStatus::onEnterFrameLoop() {
    auto screen = screen_.lock();
    if (!screen) return;
    showFraction(*loaded_, kLoaded, screen->getPercentLoaded());
    showFraction(*played_, kPlayed, screen->getPercentPlayed());
}

void VideoProgressStatus::dispose() {
    frames_.reset();
    screen_.reset();
}

}  // namespace kalvo
