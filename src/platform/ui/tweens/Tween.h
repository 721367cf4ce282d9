#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/tweens/Easing.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

class DisplayObjectContainer;
class EventLoop;
class Runtime;
class Tweens;

// One number of the target that a tween moves to `to`. Without accessors the name is looked up
// when the tween is made: a writable property the target's class declares; on a display object
// x, y, scaleX, scaleY, scale (both), rotation, alpha, width, height and the colour transform's
// redMultiplier ... alphaMultiplier and redOffset ... alphaOffset (the tint); else a member the
// object already has. An unknown name is an Error.
struct TweenValue {
    Text name;
    double to = 0;
    std::function<double(Object&)> get = nullptr;
    std::function<void(Object&, double)> set = nullptr;
};

struct TweenOptions {
    double delay = 0;  // seconds before the first run starts
    Ease ease = Easing::defaultEase;
    int32_t repeat = 0;  // runs after the first; -1: for ever
    bool yoyo = false;   // every second run goes back to the start
    // Once the last run has ended (on the end values, or on the start values when reversed).
    std::function<void()> onComplete = nullptr;
};

// A tween of one target on the loop's frames. Its start values are read when the delay is
// over; from then on every frame sets the values for the time passed, and the last frame sets
// the exact end values (the start values for a yoyo that ends going back). Starting takes the
// same properties away from the target's other running tweens, so two tweens never fight over
// one value. The target is held weakly: a tween whose target is gone ends without completing.
class Tween : public std::enable_shared_from_this<Tween> {
    // Only the engine makes tweens.
    struct Key {
        explicit Key() = default;
    };

public:
    Tween(Key, std::weak_ptr<Tweens*> engine, const std::shared_ptr<Object>& target, double seconds,
          TweenOptions options);

    // Turns the direction: a running tween plays back toward its start (and completes there);
    // a completed one plays again toward the other end.
    void reverse();
    bool reversed() const { return reversed_; }
    // Stops where it stands, without completing.
    void kill();
    // Neither complete nor killed.
    bool active() const { return active_; }
    std::shared_ptr<Object> target() const { return target_.lock(); }
    double duration() const { return durationMs_ / 1000; }

private:
    friend class Tweens;
    struct Channel {
        TweenValue value;
        double from = 0;
    };

    // The whole timeline in ms, the delay not counted; infinite for endless repeats.
    double totalMs() const;
    // Moves the playhead to now; true once the tween is over (values set for the last time).
    bool advance(int32_t now);
    void start(Object& target);
    void render(Object& target, double position);
    void renderEnd(Object& target);
    void setAll(Object& target, double eased);

    std::weak_ptr<Tweens*> engine_;  // empty once the engine is gone
    std::weak_ptr<Object> target_;
    const Object* targetKey_;
    double durationMs_;
    TweenOptions options_;
    std::vector<Channel> channels_;
    double position_;  // ms from the end of the delay
    int32_t last_ = 0;
    bool started_ = false;
    bool reversed_ = false;
    bool active_ = true;
    bool killed_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

// The tweens of one loop. Only while a tween runs does it listen to the loop's frames.
class Tweens {
public:
    explicit Tweens(EventLoop& loop);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The tweens of a runtime, on its loop; made on first use.
    static Tweens& of(Runtime& runtime);
    // The tweens of the runtime this code runs in.
    static Tweens& current();

    // Tweens target's values from where they stand when the delay ends to values[i].to over
    // seconds. Throws Error for a null target or an unknown property.
    TweenPtr to(const std::shared_ptr<Object>& target, double seconds, std::vector<TweenValue> values,
                TweenOptions options = {});
    // Stops every tween of target; with complete, each first takes its end values and completes.
    void killTweensOf(const Object* target, bool complete = false);
    // The same for every object below parent (its children, theirs and so on), not parent itself.
    void killChildTweensOf(const DisplayObjectContainer& parent, bool complete = false);
    bool isTweening(const Object* target) const;
    std::size_t activeCount() const { return tweens_.size(); }

private:
    friend class Tween;
    void activate(const TweenPtr& tween);
    void onFrame();
    // Takes the properties of a starting tween away from the target's other running tweens.
    void overwrite(const Tween& starting);
    void finish(std::vector<TweenPtr>& ended, const std::function<bool(const Tween&)>& which, bool complete);
    static void complete(const std::vector<TweenPtr>& ended);

    EventLoop& loop_;
    std::shared_ptr<Tweens*> self_;  // what tweens hold of the engine
    std::vector<TweenPtr> tweens_;
    Subscription frames_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Tween;
using platform::TweenOptions;
using platform::TweenPtr;
using platform::Tweens;
using platform::TweenValue;
}  // namespace kalvo
