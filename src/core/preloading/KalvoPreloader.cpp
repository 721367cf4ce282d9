/*
 * Decides when the start-up display appears, where its bar stands and when it may go. Events of
 * the framework's preloader drive it: download progress and then initialization steps each set a
 * value and maximum pair, which percentage() and barPosition() turn into a place on the bar. Until
 * the display shows, events mostly just count or are dropped. The bar itself is optional, so
 * showing_ and not bar_ tells whether the display is up.
 */
#include "core/preloading/KalvoPreloader.h"

#include <cmath>

#include "core/preloading/Preloader.texts.h"
#include "platform/events/ProgressEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

}  // namespace

KalvoPreloader::KalvoPreloader(EventLoop& loop, BarFactory makeBar) : loop_(loop), makeBar_(std::move(makeBar)) {}

KalvoPreloader::~KalvoPreloader() = default;

void KalvoPreloader::setPreloader(const std::shared_ptr<FrameworkPreloader>& preloader) {
    // Dropping the old subscriptions first keeps two preloaders from driving the display at once.
    // The new ones hold the display weakly, and shared_from_this() below requires it to be owned
    // by a shared_ptr.
    preloaderEvents_.clear();
    if (!preloader) return;
    auto self = weakOf(this);
    auto follow = [&](const char* type, void (*handle)(KalvoPreloader&, Event&)) {
        preloaderEvents_.push_back(preloader->addEventListener(
            Text(type), weakly(self, [handle](KalvoPreloader* me, Event& e) { handle(*me, e); }), self));
    };
    follow(FrameworkPreloader::PROGRESS, [](KalvoPreloader& p, Event& e) {
        if (auto* progress = dynamic_cast<ProgressEvent*>(&e))
            p.downloadProgress(static_cast<double>(progress->bytesLoaded), static_cast<double>(progress->bytesTotal));
    });
    follow(FrameworkPreloader::COMPLETE, [](KalvoPreloader& p, Event&) { p.downloadComplete(); });
    follow(FrameworkPreloader::RSL_PROGRESS, [](KalvoPreloader& p, Event&) { p.libraryProgress(); });
    follow(FrameworkPreloader::RSL_COMPLETE, [](KalvoPreloader& p, Event&) { p.libraryComplete(); });
    follow(FrameworkPreloader::RSL_ERROR, [](KalvoPreloader& p, Event&) { p.libraryError(); });
    follow(FrameworkPreloader::INIT_PROGRESS, [](KalvoPreloader& p, Event&) { p.initProgress(); });
    follow(FrameworkPreloader::INIT_COMPLETE, [](KalvoPreloader& p, Event&) { p.initComplete(); });
    preloader->setDisplay(std::static_pointer_cast<EventDispatcher>(shared_from_this()));
}

void KalvoPreloader::initialize(double stageWidth, double stageHeight) {
    startTime_ = now();
    stageWidth_ = stageWidth;
    stageHeight_ = stageHeight;
    drawBackground();
}

void KalvoPreloader::downloadProgress(double bytesLoaded, double bytesTotal) {
    if (!following_) return;
    // At 800 on the timer, 400 of 1000 bytes brings the display up, while 600 of 1000 does not.
    // Once it shows, every later event moves the bar.
    const bool slow = now() - startTime_ > 700 && bytesLoaded < bytesTotal / 2;
    if (!showing_ && !slow) return;
    if (!startedLoading_) {
        if (!showing_) show();
        setLabel(texts::toolbar::preloader_loading().str());
        startedLoading_ = true;
    }
    setProgressPair(bytesLoaded, bytesTotal);
}

void KalvoPreloader::initProgress() {
    if (!following_) return;
    ++initProgressCount_;
    if (!showing_) {
        // Only the second step can bring the display up; if it comes within 300, later steps leave
        // it hidden.
        if (initProgressCount_ == 2 && now() - startTime_ > 300) {
            show();
            displayStartCount_ = initProgressCount_;
        }
        return;
    }
    if (!startedInit_) {
        setLabel(texts::toolbar::preloader_initializing().str());
        startedInit_ = true;
    }
    // With the download already shown, step 6 of 12 gives 50 %. If the display came up at step 2,
    // 10 steps count and step 3 gives 30 %; steps past the tenth exceed 100 and are capped in
    // percentage().
    const double steps = static_cast<double>(initProgressTotal) - displayStartCount_;
    if (steps > 0) setProgressPair(100.0 * initProgressCount_ / steps, 100);
}

void KalvoPreloader::initComplete() {
    if (!following_) return;
    // With a minimum of 1000 and 400 already shown, "complete" waits another 600. The default
    // minimum of 0 adds no wait.
    const int32_t visible = now() - displayTime_;
    if (showing_ && visible < static_cast<int32_t>(MINIMUM_DISPLAY_TIME)) {
        auto self = weakOf(this);
        completeTimer_ = loop_.setTimeout(MINIMUM_DISPLAY_TIME - visible, weakly(self, [](KalvoPreloader* me) {
                                              me->dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
                                          }));
        return;
    }
    dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
}

void KalvoPreloader::libraryError() {
    // The display stays on screen and never completes: the client cannot start.
    following_ = false;
    if (!showing_) show();
}

void KalvoPreloader::stageResized(double width, double height) {
    stageWidth_ = width;
    stageHeight_ = height;
    centreBar();
    drawBackground();
}

void KalvoPreloader::setProgressPair(double value, double maximum) {
    // The negated comparisons also reject NaN, for which value < 0 would be false.
    if (!(value >= 0) || !(maximum > 0)) return;
    value_ = value;
    maximum_ = maximum;
    updateBar();
}

double KalvoPreloader::percentage() const {
    if (value_ == 0 || maximum_ == 0 || std::isnan(value_) || std::isnan(maximum_)) return 0;
    const double q = 100.0 * value_ / maximum_;
    if (std::isnan(q) || q <= 0) return 0;
    // A full pair still reads 99, and 98.6 rounds to 99 as well.
    if (q > 99) return 99;
    return roundHalfUp(q);
}

double KalvoPreloader::barPosition() const {
    const double p = percentage();
    // Half of the download gives 30, half of the initialization 80. The capped 99 becomes 59 at
    // the end of the download but 99.6, rounded to 100, at the end of the initialization. A
    // display first shown during initialization has no download phase and uses the whole bar.
    if (startedLoading_ && !startedInit_) return roundHalfUp(p * DOWNLOAD_PERCENTAGE / 100);
    if (startedLoading_ && startedInit_)
        return roundHalfUp(p * (100 - DOWNLOAD_PERCENTAGE) / 100 + DOWNLOAD_PERCENTAGE);
    return p;
}

void KalvoPreloader::show() {
    showing_ = true;
    // The bar is made once; without a factory, or when it returns null, the display still counts
    // as showing.
    if (!bar_ && makeBar_) {
        bar_ = makeBar_();
        if (bar_) {
            centreBar();
            bar_->setProgressLabel(label_);
            bar_->initialize();
        }
    }
    updateBar();
    // Noted last, so the minimum display time runs from when the bar is ready.
    displayTime_ = now();
}

void KalvoPreloader::setLabel(std::string text) {
    // Kept even without a bar, so that show() can hand it to one made later.
    label_ = std::move(text);
    if (bar_) bar_->setProgressLabel(label_);
}

void KalvoPreloader::centreBar() {
    // On a stage 500 wide, a bar of 200 starts at x = 150.
    if (bar_) bar_->moveTo((stageWidth_ - bar_->barWidth()) / 2, (stageHeight_ - bar_->barHeight()) / 2);
}

void KalvoPreloader::updateBar() {
    if (bar_) bar_->setProgress(barPosition());
}

}  // namespace kalvo
