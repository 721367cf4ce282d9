/*
 * Runs counts of seconds that step at a fixed interval and report by events. Both registration
 * methods build a TickState and hand it to add, which records it and starts its timer; it then
 * runs by itself until it reaches its target or is unregistered. registrations_ keeps the order
 * and places_ finds a state's position in it, so the two must change together. Unregistering takes
 * states out of both before telling them, so their listeners may call the provider again.
 */
#include "core/utils/TickProvider.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "core/utils/TickEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// One count: a timer of the loop moves it once a second while it runs.
class TickState final : public ITickState {
public:
    TickState(double start, std::optional<double> target, std::shared_ptr<TickDirection> direction, uint32_t step,
              Value data)
        : registeredStart_(start),
          start_(start),
          current_(start),
          target_(target),
          direction_(std::move(direction)),
          step_(std::max<uint32_t>(step, 1)),  // a step of 0 would never get anywhere
          data_(std::move(data)) {}

    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "com.kalvo.core.utils::TickState", .base = &EventDispatcher::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double currentSeconds() const override { return current_; }
    double startSeconds() const override { return start_; }
    std::shared_ptr<TickDirection> direction() const override { return direction_; }
    Value data() const override { return data_; }
    bool isDone() const override { return done_; }

    void restart(double seconds) override {
        if (std::isnan(seconds)) seconds = registeredStart_;
        start_ = seconds;
        current_ = seconds;
        done_ = false;
        // The new start may lie on the other side of the target: with target 10, a restart at 30
        // counts down and one at 5 counts up. An endless count keeps its direction.
        if (target_) direction_ = *target_ < seconds ? TickDirection::DOWN() : TickDirection::UP();
        run();
    }

    // Starts the timer; the first tick comes one interval from now.
    void run() {
        EventLoop& loop = EventLoop::current();
        // Assigning to timer_ replaces the earlier interval, so restarting a running count does
        // not leave two timers.
        timer_ = loop.setInterval(TickProvider::tickIntervalMs, weakly(this, &TickState::tick));
    }

    void unregistered() {
        timer_ = {};
        raise(TickEvent::UNREGISTERED);
    }

private:
    // Moves the count one step. From 10 down to 0 with step 4 it reports 6, 2 and 0, and DONE
    // follows the last TICK at once.
    void tick() {
        const bool down = direction_ == TickDirection::DOWN();
        // A count that starts on its target ends here at its first tick, with DONE and no TICK.
        if (target_ && current_ == *target_) return finish();
        current_ += down ? -static_cast<double>(step_) : static_cast<double>(step_);
        // A step beyond the target is held at it; otherwise the comparisons for equality would
        // miss it and the count would run on.
        if (target_ && (down ? current_ < *target_ : current_ > *target_)) current_ = *target_;
        raise(TickEvent::TICK);
        // Compared again because a TICK listener may have restarted the count; from a start other
        // than the target, no DONE follows.
        if (target_ && current_ == *target_ && !done_) finish();
    }
    // Timer and flag are settled before the event, so a DONE listener may call restart and keep
    // its new timer.
    void finish() {
        timer_ = {};
        done_ = true;
        raise(TickEvent::DONE);
    }
    void raise(std::string_view type) {
        // Most counts have nobody listening for their ticks: no event is made for nobody.
        if (!hasEventListener(type)) return;
        // Needs a state owned by a shared_ptr, which make_shared in both registration methods
        // provides.
        auto self = std::static_pointer_cast<TickState>(shared_from_this());
        dispatchEvent(std::make_shared<TickEvent>(Text(type), self));
    }

    double registeredStart_;
    double start_;
    double current_;
    std::optional<double> target_;
    std::shared_ptr<TickDirection> direction_;
    uint32_t step_;
    Value data_;
    bool done_ = false;
    Subscription timer_;
};

}  // namespace

TickProvider::~TickProvider() = default;

void TickProvider::dispose() {
    // The loop below walks a local container, so listeners that register or unregister meanwhile
    // do not disturb it.
    auto all = std::move(registrations_);
    registrations_.clear();
    places_.clear();
    for (auto& r : all) std::static_pointer_cast<TickState>(r.state)->unregistered();
}

std::shared_ptr<ITickState> TickProvider::add(Value registrant, std::shared_ptr<ITickState> state) {
    registrations_.push_back({std::move(registrant), state});
    // The stored iterator must stay valid while other registrations come and go.
    places_[state.get()] = std::prev(registrations_.end());
    std::static_pointer_cast<TickState>(state)->run();
    return state;
}

// Without a target the count does not end by itself but runs until it is unregistered. A null
// direction counts up.
std::shared_ptr<ITickState> TickProvider::registerEndlessTimer(Value registrant, double startSeconds,
                                                               std::shared_ptr<TickDirection> direction, uint32_t step,
                                                               Value data) {
    if (!direction) direction = TickDirection::UP();
    return add(std::move(registrant),
               std::make_shared<TickState>(startSeconds, std::nullopt, std::move(direction), step, std::move(data)));
}

std::shared_ptr<ITickState> TickProvider::registerTargetTimer(Value registrant, double startSeconds,
                                                              double targetSeconds, uint32_t step, Value data) {
    auto direction = targetSeconds < startSeconds ? TickDirection::DOWN() : TickDirection::UP();
    return add(std::move(registrant),
               std::make_shared<TickState>(startSeconds, targetSeconds, direction, step, std::move(data)));
}

void TickProvider::unregisterState(std::shared_ptr<ITickState> state) {
    auto place = places_.find(state.get());
    // Null or a state already removed ends here, so a second call raises no second event.
    if (place == places_.end()) return;
    // Goes first because it reads the position from the map entry erased next; the by-value
    // parameter keeps the state alive past both.
    registrations_.erase(place->second);
    places_.erase(place);
    std::static_pointer_cast<TickState>(state)->unregistered();
}

void TickProvider::unregisterAllStatesByRegistee(Value registrant) {
    // Collects the states so that they are told only after erase_if is through: a listener could
    // otherwise change the registrations during the walk.
    std::vector<std::shared_ptr<ITickState>> ended;
    std::erase_if(registrations_, [&](const Registration& r) {
        if (!strictEquals(r.registrant, registrant)) return false;
        places_.erase(r.state.get());
        ended.push_back(r.state);
        return true;
    });
    for (auto& state : ended) std::static_pointer_cast<TickState>(state)->unregistered();
}

// Gives the states in order of registration, finished ones included, since reaching the target
// does not unregister a state.
std::shared_ptr<Array> TickProvider::getStatesByRegistee(Value registrant) {
    auto states = makeArray();
    for (const auto& r : registrations_)
        if (strictEquals(r.registrant, registrant)) states->push(Value(std::static_pointer_cast<Object>(r.state)));
    return states;
}

}  // namespace kalvo
