/*
 * Plays a video by the clock alone: the position is a stored offset plus the loop time passed
 * since startedAt_. Naming a video announces readiness in a later turn, resume starts the end
 * timeout and the display ticks, and pausing, seeking and reaching the end are reported as events.
 * The duration comes separately through setVideoTitle and is read when the end is scheduled, so it
 * should be set before resume.
 */
#include "module/youtube/YoutubeVideoScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

using platform::EventLoop;

namespace {

// 125000 ms gives "2:05"; negative times count as zero, and minutes run on past 59, so an hour
// reads "60:00".
std::string clockText(double ms) {
    const auto seconds = static_cast<int64_t>(std::max(0.0, ms) / 1000);
    const std::string rest = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" + rest : rest);
}

}  // namespace

YoutubeVideoScreen::YoutubeVideoScreen() {
    setName(Text("youtubeVideoScreen"));
    title_->setName(Text("youtubeVideoTitle"));
    time_->setName(Text("youtubeVideoTime"));
    // Light on the player's black.
    for (const auto& label : {title_, time_}) label->setStyle(Text("color"), Value::fromUint(0xFFFFFF));
}

YoutubeVideoScreen::~YoutubeVideoScreen() = default;

void YoutubeVideoScreen::createChildren() {
    UIComponent::createChildren();
    addChild(title_);
    addChild(time_);
}

void YoutubeVideoScreen::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    // Without the clear, each layout pass would add another rectangle, and an old larger one would
    // still show after shrinking.
    graphics().clear();
    graphics().beginFill(0x000000);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
    title_->setActualSize(std::max(0.0, w - 20), 22);
    title_->move(10, std::max(0.0, h / 2 - 22));
    time_->setActualSize(std::max(0.0, w - 20), 22);
    time_->move(10, h / 2 + 4);
}

// With offset 30000, start 1000 and timer 6000, the playing position is 35000.
double YoutubeVideoScreen::position() const {
    if (!playing_) return offsetMs_;
    return offsetMs_ + (EventLoop::current().getTimer() - startedAt_);
}

void YoutubeVideoScreen::setVideoTitle(Text title, double durationSeconds) {
    titleText_ = std::move(title);
    // Zero stands for an unknown length: no end is scheduled and no total is shown.
    durationMs_ = std::isfinite(durationSeconds) && durationSeconds > 0 ? durationSeconds * 1000 : 0;
    title_->setText(titleText_);
}

void YoutubeVideoScreen::setVideoId(Text youTubeId) {
    // The former video's timers go first, or its end could be reported for the new one.
    end_.reset();
    ticks_.reset();
    videoId_ = std::move(youTubeId);
    playing_ = false;
    offsetMs_ = 0;
    showPosition();
    // Nothing to fetch: the video is ready as soon as it is named, in a turn of its own.
    auto weak = weakOf(this);
    // The id is checked when the turn comes, so a stopVideo in between suppresses the ready event.
    EventLoop::current().later(platform::weaklyGuarded(
        weak, [](YoutubeVideoScreen& self) { return !self.videoId_.isNull(); },
        [](YoutubeVideoScreen* self) { self->notify(KalvoVideoEvents::READY2PLAY); }));
}

void YoutubeVideoScreen::setPlayTime(double ms) {
    // Offset and start time move together, and both must be set before scheduleEnd, which reads
    // position().
    offsetMs_ = std::isfinite(ms) ? std::max(0.0, ms) : 0;
    startedAt_ = EventLoop::current().getTimer();
    if (playing_) scheduleEnd();
    showPosition();
}

void YoutubeVideoScreen::resume() {
    // Restarting while playing would reset startedAt_ and lose the time already played.
    if (playing_ || videoId_.isNull()) return;
    playing_ = true;
    startedAt_ = EventLoop::current().getTimer();
    scheduleEnd();
    auto weak = weakOf(this);
    ticks_ = EventLoop::current().setInterval(TICK_MS, weakly(weak, &YoutubeVideoScreen::tick));
}

void YoutubeVideoScreen::stopVideo() {
    // The position has to be read before playing_ is cleared, since afterwards the elapsed time no
    // longer counts. The null id then makes resume and seek do nothing.
    offsetMs_ = position();
    playing_ = false;
    end_.reset();
    ticks_.reset();
    videoId_ = Text();
    titleText_ = Text();
    title_->setText(Text(""));
    time_->setText(Text(""));
}

void YoutubeVideoScreen::pause() {
    if (!playing_) return;
    offsetMs_ = position();
    playing_ = false;
    end_.reset();
    ticks_.reset();
    showPosition();
    // Sent last, so listeners find the player already paused.
    notify(KalvoVideoEvents::VIDEO_PAUSED);
}

void YoutubeVideoScreen::seek(double ms) {
    if (videoId_.isNull()) return;
    // setPlayTime itself is silent; only a seek reports the move.
    setPlayTime(ms);
    notify(KalvoVideoEvents::VIDEO_POSITIONED);
}

void YoutubeVideoScreen::scheduleEnd() {
    end_.reset();
    if (durationMs_ <= 0) return;
    // With a duration of 200000 and a position of 50000.5, this waits 150000 ms; rounding up keeps
    // the end from firing early, and a position past the duration gives zero.
    const auto left = static_cast<int64_t>(std::ceil(std::max(0.0, durationMs_ - position())));
    auto weak = weakOf(this);
    end_ = EventLoop::current().setTimeout(left, platform::weakly(weak, [](YoutubeVideoScreen* self) {
                                               // Pins the position to the duration, as the timer
                                               // may fire a little late.
                                               self->offsetMs_ = self->durationMs_;
                                               self->playing_ = false;
                                               self->ticks_.reset();
                                               self->showPosition();
                                               self->notify(KalvoVideoEvents::VIDEO_STOPPED);
                                           }));
}

void YoutubeVideoScreen::tick() {
    showPosition();
}

void YoutubeVideoScreen::showPosition() {
    if (videoId_.isNull()) return;
    // At 65000 of 200000 ms the label reads "1:05 / 3:20".
    std::string text = clockText(position());
    if (durationMs_ > 0) text += " / " + clockText(durationMs_);
    time_->setText(Text(text));
}

void YoutubeVideoScreen::notify(const char* notification) {
    dispatchEvent(std::make_shared<KalvoVideoEvents>(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), Text(notification)));
}

}  // namespace kalvo
