#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/tweens/Tween.h"

namespace kalvo {

// Animates one display object of an avatar's overlay: fades its opacity and moves it up or
// down. Each effect reports its end: "alphaFinished" after a fade, "tweenFinished" after a move.
class TweenOverlayProxy : public EventDispatcher {
public:
    static constexpr std::string_view ALPHA_FINISHED = "alphaFinished";
    static constexpr std::string_view TWEEN_FINISHED = "tweenFinished";
    // Short enough that a badge stack settles before the pointer leaves the figure.
    static constexpr double FADE_SECONDS = 0.25;
    static constexpr double MOVE_SECONDS = 0.25;

    explicit TweenOverlayProxy(std::shared_ptr<platform::DisplayObject> overlay);
    ~TweenOverlayProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::DisplayObject>& overlay() const { return overlay_; }

    // Fades the opacity from `from` to `to`; a running fade is replaced.
    void startAlphaEffect(double from, double to);
    // Moves the object vertically by dy from where it stands (negative is upwards).
    void startMoveEffect(double dy);
    bool isMoveEffectActive() const { return move_ && move_->active(); }

    // Stops both effects (without their end events) and lets go of the object.
    void dispose();

private:
    // An effect's end event.
    void announce(std::string_view type);

    std::shared_ptr<platform::DisplayObject> overlay_;
    TweenPtr fade_;
    TweenPtr move_;
};

}  // namespace kalvo
