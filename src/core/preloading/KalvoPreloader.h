#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/preloading/IPreloaderBar.h"
#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/preloaders/FrameworkPreloader.h"

namespace kalvo {

// The preloader display shown while the client downloads and initializes: the download fills
// the first 60 % of the bar, the 12 initialization steps the rest. It appears only when the
// start is slow, and dispatches "complete" when it may be removed.
class KalvoPreloader : public EventDispatcher {
public:
    using BarFactory = std::function<std::shared_ptr<IPreloaderBar>()>;

    explicit KalvoPreloader(EventLoop& loop, BarFactory makeBar = nullptr);
    ~KalvoPreloader() override;

    uint32_t MINIMUM_DISPLAY_TIME = 0;
    static constexpr uint32_t DOWNLOAD_PERCENTAGE = 60;
    static constexpr uint32_t initProgressTotal = 12;

    // Notes the start time and the stage's size.
    void initialize(double stageWidth = 500, double stageHeight = 375);

    // The framework's preloader whose events the display follows from now on (none: it stops
    // following); that preloader in turn waits for this display's "complete".
    void setPreloader(const std::shared_ptr<FrameworkPreloader>& preloader);

    // --- events of the framework's preloader
    void downloadProgress(double bytesLoaded, double bytesTotal);
    void downloadComplete() {}
    void libraryProgress() {}
    void libraryComplete() {}
    void libraryError();
    void initProgress();
    void initComplete();
    void stageResized(double width, double height);

    // --- state
    bool showing() const { return showing_; }
    bool startedLoading() const { return startedLoading_; }
    bool startedInit() const { return startedInit_; }
    const std::string& label() const { return label_; }
    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    const std::shared_ptr<IPreloaderBar>& progressBar() const { return bar_; }

    // Accepts only value >= 0 and maximum > 0; anything else keeps the last pair.
    void setProgressPair(double value, double maximum);
    // 0..99 from the progress pair.
    double percentage() const;
    // Where the bar stands, 0..100, for the phase the display is in.
    double barPosition() const;

protected:
    virtual void show();
    // Redraws the background (the view's business; nothing without one).
    virtual void drawBackground() {}

private:
    void setLabel(std::string text);
    void centreBar();
    void updateBar();
    int32_t now() const { return loop_.getTimer(); }

    EventLoop& loop_;
    BarFactory makeBar_;
    std::shared_ptr<IPreloaderBar> bar_;
    int32_t startTime_ = 0;
    int32_t displayTime_ = 0;
    bool following_ = true;
    bool startedLoading_ = false;
    bool startedInit_ = false;
    bool showing_ = false;
    uint32_t displayStartCount_ = 0;
    uint32_t initProgressCount_ = 0;
    double value_ = 0;
    double maximum_ = 0;
    std::string label_;
    double stageWidth_ = 500;
    double stageHeight_ = 375;
    PendingTimer completeTimer_;
    std::vector<Subscription> preloaderEvents_;
};

}  // namespace kalvo
