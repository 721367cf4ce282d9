#pragma once

#include <cstdint>
#include <functional>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// Shows one display object until it ends itself, then takes itself out of its parent and
// dispatches Event::COMPLETE (the avatar clip lets go of its overlay on that event).
//
// It ends in one of three ways: at the animation's last frame (playOnceAndRemove, the default);
// a time after it entered the stage (playLoopAndRemoveAfterTime, ms); when the content
// dispatches an event of a type (playLoopAndRemoveOnEvent). The time and the event may be
// combined (the first ends it); play-once excludes both, so those modes need it passed as
// false. Content that is not an animation never ends by itself in play-once mode.
// Nothing plays and no timer runs until the overlay enters the stage.
//
// Neither it nor its content takes pointer events. Made with std::make_shared; the
// constructor throws Error for a forbidden combination of modes.
class SelfRemovingOverlay : public Sprite {
public:
    static constexpr const char* kOnceAndTimeText =
        "playOnceAndRemove and playLoopAndRemoveAfterTime can't be combined!";
    static constexpr const char* kOnceAndEventText =
        "playOnceAndRemove and playLoopAndRemoveOnEvent can't be combined!";

    explicit SelfRemovingOverlay(DisplayObjectPtr content, std::function<void()> onFinish = {},
                                 bool playOnceAndRemove = true, uint32_t playLoopAndRemoveAfterTime = 0,
                                 Text playLoopAndRemoveOnEvent = {});
    ~SelfRemovingOverlay() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What it shows (its child from the time it is put into a parent); none once it has ended.
    const DisplayObjectPtr& viewContent() const { return viewContent_; }
    bool playOnceAndRemove() const { return playOnceAndRemove_; }
    uint32_t playLoopAndRemoveAfterTime() const { return playLoopAndRemoveAfterTime_; }
    const Text& playLoopAndRemoveOnEvent() const { return playLoopAndRemoveOnEvent_; }
    bool ended() const { return ended_; }

private:
    void onAddedToStage();
    // Calls the finish function, leaves the parent, releases everything and dispatches COMPLETE.
    void end();
    void release();
    MovieClip* animation() const;

    DisplayObjectPtr viewContent_;
    std::function<void()> handleOnFinish_;
    bool playOnceAndRemove_ = true;
    uint32_t playLoopAndRemoveAfterTime_ = 0;
    Text playLoopAndRemoveOnEvent_;
    bool lastFrameScript_ = false;
    bool ended_ = false;
    Subscription attach_;
    Subscription stageListener_;
    Subscription contentEvent_;
    Subscription timer_;
    Subscription oneFrame_;
};

}  // namespace kalvo
