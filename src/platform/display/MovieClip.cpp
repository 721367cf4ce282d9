/*
 * Plays a timeline of numbered frames, starting at 1, each with optional children, labels and a
 * script. Jumps and stage ticks end in enterFrame, which swaps the timeline's children and then
 * runs the frame's script. entered_ records whether any frame has been entered yet, so that the
 * first one is not skipped as already current.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>

#include "platform/value/Error.h"

namespace kalvo::platform {

void MovieClip::setTotalFrames(int n) {
    totalFrames_ = std::max(1, n);
    // Shrinking below the current frame enters the new last one, script included.
    if (currentFrame_ > totalFrames_) enterFrame(totalFrames_);
}

Text MovieClip::currentLabel() const {
    const FrameLabel* best = nullptr;
    for (const auto& l : labels_)
        if (l.frame <= currentFrame_ && (!best || l.frame >= best->frame)) best = &l;
    return best ? best->name : Text();
}

Text MovieClip::currentFrameLabel() const {
    for (const auto& l : labels_)
        if (l.frame == currentFrame_) return l.name;
    return Text();
}

void MovieClip::addFrameLabel(Text name, int frame) {
    // The clamp uses the frame count as it is now: with 5 frames, a label for 20 lands on 5.
    labels_.push_back({std::move(name), std::clamp(frame, 1, totalFrames_)});
    std::stable_sort(labels_.begin(), labels_.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

void MovieClip::setFrameContent(int frame, std::vector<DisplayObjectPtr> children) {
    if (frame < 1) throw Error("Frame " + std::to_string(frame) + " is out of range.");
    totalFrames_ = std::max(totalFrames_, frame);
    content_[frame] = std::move(children);
    // Shows the new children at once, which also runs the frame's script again.
    if (frame == currentFrame_) enterFrame(currentFrame_);
}

void MovieClip::addFrameScript(int frameIndex, FrameScript script) {
    // Indices start at 0, so index 0 is frame 1.
    int frame = frameIndex + 1;
    if (!script) {
        scripts_.erase(frame);
        return;
    }
    totalFrames_ = std::max(totalFrames_, frame);
    scripts_[frame] = std::move(script);
}

int MovieClip::frameOf(std::string_view label) const {
    for (const auto& l : labels_)
        if (l.name == label) return l.frame;
    throw Error("Frame label " + std::string(label) + " not found in scene.");
}

void MovieClip::enterFrame(int frame) {
    currentFrame_ = std::clamp(frame, 1, totalFrames_);
    if (!content_.empty()) {
        // The timeline's children follow the frame; children added by code stay.
        auto it = content_.find(currentFrame_);
        static const std::vector<DisplayObjectPtr> kNone;
        const auto& wanted = it == content_.end() ? kNone : it->second;
        // A child that has since moved to another parent is left there.
        for (const auto& c : shownContent_)
            if (c->parentRaw() == this && std::find(wanted.begin(), wanted.end(), c) == wanted.end()) removeChild(c);
        int index = 0;
        for (const auto& c : wanted) {
            // Children already here keep their place; the position is capped because the list may
            // still be shorter.
            if (c->parentRaw() != this) addChildAt(c, std::min(index, numChildren()));
            ++index;
        }
        shownContent_ = wanted;
    }
    // Set before the script runs, so a script that goes to its own frame returns early instead of
    // recursing.
    entered_ = true;
    auto s = scripts_.find(currentFrame_);
    if (s != scripts_.end()) {
        FrameScript script = s->second;  // the script may replace itself
        script(*this);
    }
}

void MovieClip::gotoAndStop(int frame) {
    // Set before the early return, so stopping on the current frame still works.
    playing_ = false;
    if (frame == currentFrame_ && entered_) return;
    enterFrame(frame);
}

void MovieClip::gotoAndStop(std::string_view label) {
    gotoAndStop(frameOf(label));
}

void MovieClip::gotoAndPlay(int frame) {
    playing_ = true;
    if (frame == currentFrame_ && entered_) return;
    enterFrame(frame);
}

void MovieClip::gotoAndPlay(std::string_view label) {
    gotoAndPlay(frameOf(label));
}

void MovieClip::nextFrame() {
    gotoAndStop(std::min(currentFrame_ + 1, totalFrames_));
}
void MovieClip::prevFrame() {
    gotoAndStop(std::max(currentFrame_ - 1, 1));
}

void MovieClip::advanceFrame() {
    if (!entered_) {
        enterFrame(currentFrame_);  // the first frame's script runs on the first stage frame
        return;
    }
    if (!playing_ || totalFrames_ <= 1) return;
    // Wraps from the last frame to the first.
    enterFrame(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1);
}

}  // namespace kalvo::platform
