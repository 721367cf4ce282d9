#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/ui/UIComponent.h"

namespace kalvo::rockPaperScissors {

// Shows one hand clip. A new clip replaces the shown one and, at its last frame, stops there and
// raises "animationFinished" (bubbling, cancelable) once; the hand then keeps the move until the
// next clip. Setting none changes nothing on screen.
class HandAnimation : public platform::UIComponent {
public:
    static constexpr const char* ANIMATION_FINISHED = "animationFinished";

    HandAnimation();
    ~HandAnimation() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MovieClip>& clipInstance() const { return clip_; }
    void setClipInstance(std::shared_ptr<MovieClip> clip);
    void dispose();

private:
    void release();

    std::shared_ptr<MovieClip> clip_;
};

// Shows the stars or clouds of a round once, holding the last frame; none clears the area.
class CloudStarsAnimation : public platform::UIComponent {
public:
    CloudStarsAnimation();
    ~CloudStarsAnimation() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MovieClip>& clipInstance() const { return clip_; }
    void setClipInstance(std::shared_ptr<MovieClip> clip);
    void dispose();

private:
    void release();

    std::shared_ptr<MovieClip> clip_;
};

}  // namespace kalvo::rockPaperScissors
