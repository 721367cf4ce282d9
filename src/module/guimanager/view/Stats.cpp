/*
 * Turns enter-frame events into a frame rate and a frame time. Creating the children subscribes to
 * the event; the frame time is updated from the second frame on, but the text is rewritten only
 * when a sample closes.
 */
#include "module/guimanager/view/Stats.h"

#include <string>

#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

Stats::Stats() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

void Stats::createChildren() {
    platform::UIComponent::createChildren();
    graphics().beginFill(0x000033);
    graphics().drawRect(0, 0, WIDTH, HEIGHT);
    graphics().endFill();
    field_ = std::make_shared<platform::TextField>();
    field_->setMultiline(true);
    field_->setTextColor(0xFFFFFF);
    field_->setWidth(WIDTH);
    field_->setHeight(HEIGHT);
    addChild(field_);
    showValues();
    enterFrame_ = addEventListener(Text(platform::Event::ENTER_FRAME), weakly(this, &Stats::onEnterFrame));
}

void Stats::onEnterFrame() {
    const double now = platform::EventLoop::current().getTimer();
    if (lastFrame_ >= 0) frameMs_ = static_cast<int>(now - lastFrame_);
    lastFrame_ = now;
    // The first frame only opens the sample and isn't counted, so frames_ counts intervals.
    if (sampleStart_ < 0) {
        sampleStart_ = now;
        return;
    }
    ++frames_;
    if (now - sampleStart_ < SAMPLE_MS) return;
    // Divides by the real elapsed time, which may exceed SAMPLE_MS, and rounds: 30 frames in 1010
    // ms give 29.7, shown as 30.
    fps_ = static_cast<int>(frames_ * 1000.0 / (now - sampleStart_) + 0.5);
    frames_ = 0;
    sampleStart_ = now;
    showValues();
}

void Stats::showValues() {
    if (field_) field_->setText(Text("FPS: " + std::to_string(fps_) + "\nMS: " + std::to_string(frameMs_)));
}

}  // namespace kalvo
