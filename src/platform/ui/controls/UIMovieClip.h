#pragma once

#include <memory>
#include <string_view>

#include "platform/display/MovieClip.h"
#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

// Timeline artwork as a component: it holds a MovieClip, measures as the clip's current
// frame, scales the clip to the size its layout gives it when it has an explicit or percent
// size (else the clip keeps its own size), and moves through the clip's frames.
class UIMovieClip : public UIComponent {
public:
    explicit UIMovieClip(std::shared_ptr<MovieClip> clip = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MovieClip>& clip() const { return clip_; }
    // Null: an empty clip.
    void setClip(std::shared_ptr<MovieClip> clip);

    int currentFrame() const { return clip_->currentFrame(); }
    int totalFrames() const { return clip_->totalFrames(); }
    Text currentLabel() const { return clip_->currentLabel(); }
    // A frame number or a label; an unknown label throws Error. The size is measured again.
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void play() { clip_->play(); }
    void stop() { clip_->stop(); }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<MovieClip> clip_;
};

using UIMovieClipPtr = std::shared_ptr<UIMovieClip>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::UIMovieClip;
using platform::UIMovieClipPtr;
}  // namespace kalvo
