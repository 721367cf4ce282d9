#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/tweens/Tween.h"

namespace kalvo::platform {

// A piece of an animation: one tween, or a sequence (each piece starts when the one before it
// has completed) or a parallel group (all start at once; the group completes with the last).
class TweenClip {
public:
    static TweenClip tween(std::shared_ptr<Object> target, double seconds, std::vector<TweenValue> values,
                           Ease ease = Easing::defaultEase);
    static TweenClip sequence(std::vector<TweenClip> pieces);
    static TweenClip parallel(std::vector<TweenClip> pieces);

private:
    friend class TweenTimeline;
    enum class Kind { Tween, Sequence, Parallel };
    Kind kind_ = Kind::Tween;
    std::weak_ptr<Object> target_;  // a clip never keeps what it moves alive
    double seconds_ = 0;
    std::vector<TweenValue> values_;
    Ease ease_ = Easing::defaultEase;
    std::vector<TweenClip> pieces_;
};

// A running clip. It holds its target weakly through its tweens; once killed, or once a tween
// of it ends without completing (killed, overwritten, target gone), it never completes.
class TweenTimeline : public std::enable_shared_from_this<TweenTimeline> {
    struct Key {
        explicit Key() = default;
    };

public:
    TweenTimeline(Key, Tweens& tweens);
    // Starts the clip now; onComplete runs once every piece of it has completed.
    static std::shared_ptr<TweenTimeline> play(Tweens& tweens, TweenClip clip, std::function<void()> onComplete = nullptr);

    // Stops every tween of it where it stands, without completing.
    void kill();
    // Neither complete nor killed.
    bool active() const { return active_; }

private:
    void run(const std::shared_ptr<const TweenClip>& clip, std::function<void()> done);
    void runFrom(const std::shared_ptr<const TweenClip>& sequence, std::size_t index, std::function<void()> done);

    Tweens& tweens_;
    std::vector<TweenPtr> running_;
    bool active_ = true;
};

using TweenTimelinePtr = std::shared_ptr<TweenTimeline>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::TweenClip;
using platform::TweenTimeline;
using platform::TweenTimelinePtr;
}  // namespace kalvo
