#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/loop/Clock.h"
#include "platform/loop/Random.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

class ManualClock;
class Runtime;
class PendingTimer;

// Names one file-descriptor watch of one loop; 0 names none.
struct WatchHandle {
    uint64_t id = 0;
    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(WatchHandle, WatchHandle) = default;
};

// What a watch waits for and what poll reported (bit set).
enum FdEvent : unsigned { FdReadable = 1u, FdWritable = 2u, FdError = 4u };

// The client's one loop. Everything asynchronous arrives here as a callback in a turn of
// its own, never inside the call that asked for it.
//
// One turn: poll the watched descriptors (waiting at most until the next thing is due),
// run their callbacks, then the due real-time timers, the due clock timers in time order,
// one frame tick if a frame is due, and last the "later" tasks queued before the turn
// began (FIFO; tasks they queue run in the next turn).
//
// Clock timers, frames and getTimer follow the loop's Clock, which in tests is a
// ManualClock moved by advance(). Real-time timers always follow the machine's steady
// clock: network timeouts must not stall while a test's clock stands still.
//
// Errors: a callback's exception leaves the loop through the run call that ran it
// (runOnce, run, advance, runFrames, runUntil). Before any callback runs, the loop has
// already taken it off its queues (a repeating timer is already rescheduled), so the loop
// stays consistent and the work that was not reached runs in the next call (except the
// remaining listeners of a frame whose listener threw: that frame is over for them).
// Callbacks must not run the loop themselves: a nested run call throws Error.
class EventLoop {
public:
    using Task = std::function<void()>;
    using FdCallback = std::function<void(int fd, unsigned events)>;

    static constexpr double defaultFrameRate = 24.0;

    // The machine's clock and a random seed from the operating system.
    EventLoop();
    // A given clock (a ManualClock in tests) and a fixed seed.
    EventLoop(std::shared_ptr<Clock> clock, uint64_t seed);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    ~EventLoop();

    // The loop of a runtime: the one installed there, or one on the machine's clock made
    // on first use. install() puts a given loop (a test's) in first; a second install throws.
    static EventLoop& of(Runtime& runtime);
    // The loop of the runtime this code runs in: the one spelling for code that is not a member.
    static EventLoop& current();
    static EventLoop& install(Runtime& runtime, std::shared_ptr<EventLoop> loop);

    // --- time and chance
    Clock& clock() noexcept;
    // The manual clock, or null when the loop runs on real time.
    ManualClock* manualClock() noexcept;
    // Milliseconds since the loop was made: what the client reads as getTimer.
    int32_t getTimer() const;
    double wallTimeMs() const;
    Random& random() noexcept;

    // --- timers. Delays below 0 count as 0; a repeating interval is at least 1 ms.
    // The returned handle owns the timer: dropping it (or reset) clears it.
    PendingTimer setTimeout(int64_t delayMs, Task fn);
    PendingTimer setInterval(int64_t intervalMs, Task fn);
    // On the machine's steady clock whatever the loop's clock is (network timeouts).
    PendingTimer setRealTimeout(int64_t delayMs, Task fn);

    // --- frames
    double frameRate() const noexcept;
    // Frames per second, above 0 (at most 1000); the next frame is one new interval from now.
    void setFrameRate(double fps);
    uint64_t frameCount() const noexcept;
    // Called once per frame tick, in registration order.
    Subscription onFrame(Task fn);

    // --- later tasks
    void later(Task fn);

    // --- descriptors (poll(2)); events is a set of FdReadable and FdWritable.
    WatchHandle watchFd(int fd, unsigned events, FdCallback fn);
    void setWatchEvents(WatchHandle watch, unsigned events) noexcept;
    void unwatchFd(WatchHandle watch) noexcept;

    // --- running
    // One turn, waiting at most maxWaitMs for something to do (0: do not wait).
    void runOnce(int maxWaitMs = 0);
    // Turns until stop() is called.
    void run();
    void stop() noexcept;
    // Manual clock only: moves the clock ms forward, stopping at each due timer and frame
    // so they fire in time order at their own time, and runs the later tasks on the way.
    void advance(int64_t ms);
    // Runs until n more frames have ticked (on a manual clock by advancing it).
    void runFrames(uint64_t n);
    // Turns until pred() holds or realTimeoutMs of real time have passed; true when it held.
    bool runUntil(const std::function<bool()>& pred, int64_t realTimeoutMs);

    // Counts for tests and diagnostics.
    std::size_t pendingTimers() const noexcept;
    std::size_t pendingLaterTasks() const noexcept;

private:
    friend class PendingTimer;
    struct State;
    std::shared_ptr<State> state_;
};

// Owns one timer of one loop: dropping it or calling reset clears the timer, so that a
// timer never outlives the object its callback reaches. A timer cleared during a turn
// does not fire in that turn, even if it was already due. It holds the loop weakly: it
// may outlive its loop. Moved into a plain Subscription it keeps owning the timer.
class [[nodiscard]] PendingTimer : public Subscription {
public:
    PendingTimer() = default;
    PendingTimer(PendingTimer&&) noexcept = default;
    PendingTimer& operator=(PendingTimer&&) noexcept = default;
    ~PendingTimer() = default;

    // True while the timer is still due: a one-shot that fired, a cleared timer and a
    // handle whose ownership moved on are not.
    bool pending() const noexcept;

private:
    friend class EventLoop;
    PendingTimer(const std::shared_ptr<EventLoop::State>& state, uint64_t id);

    std::weak_ptr<EventLoop::State> state_;
    uint64_t id_ = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::EventLoop;
using platform::PendingTimer;
using platform::WatchHandle;
}  // namespace kalvo
