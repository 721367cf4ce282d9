#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/display/Sprite.h"

namespace kalvo::platform {

struct FrameLabel {
    Text name;
    int frame;  // 1-based
};

// A sprite with a timeline. Frames are numbered from 1. A frame may carry display content
// (the children shown while it is current) and a script, a C++ callback run when the clip
// enters that frame. A playing clip advances one frame per stage frame and loops.
class MovieClip : public Sprite {
public:
    using FrameScript = std::function<void(MovieClip&)>;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int totalFrames() const { return totalFrames_; }
    void setTotalFrames(int n);
    // The frames whose content has arrived: all of them, unless the clip's reader says fewer.
    int framesLoaded() const { return framesLoaded_ < 0 ? totalFrames_ : std::min(framesLoaded_, totalFrames_); }
    void setFramesLoaded(int n) { framesLoaded_ = std::max(0, n); }
    int currentFrame() const { return currentFrame_; }
    // The label of the current frame or the latest before it; null for none.
    Text currentLabel() const;
    // The label placed on the current frame itself; null for none.
    Text currentFrameLabel() const;
    const std::vector<FrameLabel>& currentLabels() const { return labels_; }
    void addFrameLabel(Text name, int frame);
    // Children shown on a frame; frames without content show what the clip was given by code.
    void setFrameContent(int frame, std::vector<DisplayObjectPtr> children);
    // frame is 0-based, as frame scripts are registered; a null script removes it.
    void addFrameScript(int frameIndex, FrameScript script);

    bool isPlaying() const { return playing_; }
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // A frame number or a label; an unknown label throws Error.
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void nextFrame();
    void prevFrame();

    // One stage frame: a playing clip moves to its next frame (after the last, the first).
    void advanceFrame();

private:
    int frameOf(std::string_view label) const;
    void enterFrame(int frame);

    int totalFrames_ = 1;
    int framesLoaded_ = -1;  // unset: every frame
    int currentFrame_ = 1;
    bool playing_ = true;
    std::vector<FrameLabel> labels_;
    std::map<int, FrameScript> scripts_;  // by 1-based frame
    std::map<int, std::vector<DisplayObjectPtr>> content_;
    std::vector<DisplayObjectPtr> shownContent_;
    bool entered_ = false;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::FrameLabel;
using platform::MovieClip;
using platform::MovieClipPtr;
}  // namespace kalvo
