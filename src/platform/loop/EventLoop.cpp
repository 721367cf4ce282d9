/*
 * Runs timers, frame ticks, queued tasks and descriptor callbacks on one thread of control, one
 * turn at a time. The public methods are a thin layer over State, which holds the queues and does
 * the work in turn(). The run calls differ in how they repeat turns and how long each may wait,
 * and they share the running flag that refuses nesting. A turn notes the next sequence number and
 * the number of later tasks before it polls, so work added by its own callbacks is left for a
 * later turn. Handles refer to State weakly.
 */
#include "platform/loop/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/loop/ManualClock.h"
#include "platform/loop/SystemClock.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

using SharedTask = std::shared_ptr<EventLoop::Task>;

// The id of a timer stays the same for life, while due and seq are renewed each time a repeating
// timer is rescheduled.
struct Timer {
    int64_t due;
    uint64_t seq;
    int64_t interval;  // 0 for a one-shot timer
    bool real;
    SharedTask fn;
};

// Ordered by due time, then by the order in which the timers were (re)scheduled.
using TimerKey = std::tuple<int64_t, uint64_t, uint64_t>;  // due, seq, id

// The callback is shared so that a copy can keep it alive while it runs, even if it removes its
// own watch.
struct Watch {
    int fd;
    unsigned events;
    std::shared_ptr<EventLoop::FdCallback> fn;
};

// Longest single wait inside run(); a turn ends sooner when a descriptor, timer or frame needs it.
constexpr int kRunWaitSliceMs = 1000;
// Kept short because runUntil tests its predicate between turns, and the predicate may depend on
// something that does not wake poll.
constexpr int kRunUntilSliceMs = 10;

}  // namespace

struct EventLoop::State {
    std::shared_ptr<Clock> clock;
    // Points into the object that clock owns; null for any other kind of clock, which is how
    // advance() and runFrames() tell the two apart.
    ManualClock* manual = nullptr;
    Random random;
    int64_t startMs = 0;

    // One counter serves timers, frame listeners and watches. It starts at 1 because a WatchHandle
    // with id 0 names no watch.
    uint64_t nextId = 1;
    uint64_t nextSeq = 1;
    // Each entry here has exactly one key, with the same due and seq, in the queue its real flag
    // selects. addTimer, clear and fireTimers must change both together.
    std::unordered_map<uint64_t, Timer> timers;
    std::set<TimerKey> clockQueue;
    std::set<TimerKey> realQueue;

    std::deque<Task> laterTasks;

    double frameRate = defaultFrameRate;
    int64_t frameAnchorMs = 0;
    uint64_t frameIndex = 1;  // frames since the anchor, counting the next one
    int64_t nextFrameMs = 0;
    // Total ticks since the loop was made; unlike frameIndex it is not reset when the frames are
    // anchored anew.
    uint64_t frameCount = 0;
    std::map<uint64_t, SharedTask> frameListeners;

    std::map<uint64_t, Watch> watches;

    bool running = false;
    bool stopRequested = false;

    State(std::shared_ptr<Clock> c, uint64_t seed) : clock(std::move(c)), random(seed) {
        if (!clock) throw Error(Text("EventLoop needs a clock"));
        manual = dynamic_cast<ManualClock*>(clock.get());
        startMs = clock->nowMs();
        anchorFrames(startMs);
    }

    // Restarts the frame schedule at now, so the next frame is one full interval away: 42 ms at 24
    // fps.
    void anchorFrames(int64_t now) {
        frameAnchorMs = now;
        frameIndex = 1;
        nextFrameMs = frameDue();
    }
    int64_t frameDue() const {
        // From the anchor rather than by summing intervals, so 24 fps lands on 42, 84, 125 ms.
        const double offset = static_cast<double>(frameIndex) * 1000.0 / frameRate;
        // Rounding up keeps a frame from ticking early. The small subtraction stops a
        // floating-point error just above a whole millisecond from adding another one.
        return frameAnchorMs + static_cast<int64_t>(std::ceil(offset - 1e-6));
    }

    std::set<TimerKey>& queueOf(const Timer& t) { return t.real ? realQueue : clockQueue; }

    uint64_t addTimer(int64_t delay, int64_t interval, bool real, Task fn) {
        if (!fn) throw Error(Text("EventLoop: a timer needs a callback"));
        const uint64_t id = nextId++;
        // The due time must be taken from the same clock that turn() later compares this queue
        // with; the two clocks have unrelated origins.
        const int64_t now = real ? SystemClock::steadyMs() : clock->nowMs();
        Timer t{now + std::max<int64_t>(delay, 0), nextSeq++, interval, real, std::make_shared<Task>(std::move(fn))};
        // The key is built before t is moved into the map on the next line.
        queueOf(t).emplace(t.due, t.seq, id);
        timers.emplace(id, std::move(t));
        return id;
    }

    bool clear(uint64_t id) noexcept {
        auto it = timers.find(id);
        if (it == timers.end()) return false;
        // The key is rebuilt from the stored due and seq, so a repeating timer is found under its
        // latest schedule and not its first one.
        queueOf(it->second).erase(TimerKey{it->second.due, it->second.seq, id});
        timers.erase(it);
        return true;
    }

    // Fires the timers of one queue that are due at now and were scheduled before the turn
    // began (seq below limit): a timer made or rescheduled by a callback waits for the next turn.
    void fireTimers(std::set<TimerKey>& queue, int64_t now, uint64_t limit) {
        while (!queue.empty()) {
            // Copied by value, because the key is erased before the callback runs.
            const auto [due, seq, id] = *queue.begin();
            if (due > now || seq >= limit) return;
            queue.erase(queue.begin());
            auto it = timers.find(id);
            Timer& t = it->second;
            // Holds the callback through the call: a one-shot is erased below, and a repeating
            // timer may clear itself from inside its own callback.
            SharedTask fn = t.fn;
            if (t.interval > 0) {
                // Counting from the old due time avoids drift. With due 100 and interval 50, a
                // call at 120 gives 150; a call at 230 also gives 150 first, which has passed, so
                // the next due time becomes 280.
                t.due = due + t.interval;
                if (t.due <= now) t.due = now + t.interval;  // fell behind real time: skip, never burst
                t.seq = nextSeq++;
                queue.emplace(t.due, t.seq, id);
            } else {
                timers.erase(it);
            }
            (*fn)();
        }
    }

    bool frameDueAt(int64_t now) const { return now >= nextFrameMs; }

    void tickFrame(int64_t now) {
        ++frameIndex;
        // A slightly late tick keeps the schedule: at 24 fps from anchor 0, a tick at 50 still
        // sets the next one to 84. A tick at 100 finds 84 already past and anchors anew, giving
        // 142.
        nextFrameMs = frameDue();
        if (nextFrameMs <= now) anchorFrames(now);  // fell behind: the next frame is one interval away
        ++frameCount;
        if (frameListeners.empty()) return;
        // Listeners may subscribe or unsubscribe while being called, so the walk uses a copy. One
        // added now waits for the next frame, and the lookup below skips one removed earlier in
        // this tick.
        std::vector<std::pair<uint64_t, SharedTask>> snapshot(frameListeners.begin(), frameListeners.end());
        for (auto& [id, fn] : snapshot) {
            if (frameListeners.count(id)) (*fn)();
        }
    }

    // Runs the first n tasks: those queued before the turn began. What this turn's callbacks
    // queue waits for the next turn, so a result never reaches its caller in the turn that produced it.
    void runLaterTasks(std::size_t n) {
        for (; n > 0 && !laterTasks.empty(); --n) {
            // Taken off the queue before the call, so a task that throws is not run a second time.
            Task fn = std::move(laterTasks.front());
            laterTasks.pop_front();
            fn();
        }
    }

    // Waits up to waitMs and reports to the watches. The descriptor list is rebuilt on each call,
    // so changed events count from the next poll; with no watches this is a plain sleep.
    void pollFds(int waitMs) {
        std::vector<pollfd> fds;
        std::vector<uint64_t> ids;
        fds.reserve(watches.size());
        ids.reserve(watches.size());
        for (const auto& [id, w] : watches) {
            short ev = 0;
            if (w.events & FdReadable) ev |= POLLIN;
            if (w.events & FdWritable) ev |= POLLOUT;
            fds.push_back(pollfd{w.fd, ev, 0});
            ids.push_back(id);
        }
        const int n = ::poll(fds.data(), fds.size(), waitMs);
        if (n < 0) {
            // A signal cut the wait short; the turn goes on with its timers and frames.
            if (errno == EINTR) return;
            throw Error(Text(std::string("EventLoop: poll failed: ") + std::strerror(errno)));
        }
        if (n == 0) return;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            auto it = watches.find(ids[i]);
            if (it == watches.end()) continue;  // removed by an earlier callback of this turn
            unsigned got = 0;
            if (fds[i].revents & POLLIN) got |= FdReadable;
            if (fds[i].revents & POLLOUT) got |= FdWritable;
            // poll reports these conditions unasked, so even a watch with no requested events can
            // receive FdError.
            if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) got |= FdError;
            auto fn = it->second.fn;
            (*fn)(fds[i].fd, got);
        }
    }

    // Work that can run now without any time passing (real-time timers aside).
    bool hasClockWorkNow() const {
        if (!laterTasks.empty()) return true;
        const int64_t now = clock->nowMs();
        if (!clockQueue.empty() && std::get<0>(*clockQueue.begin()) <= now) return true;
        return frameDueAt(now);
    }

    // Gives the time poll may block: 0 when clock work is ready, otherwise the shortest of
    // maxWaitMs and the times left until whatever waiting can make due.
    int waitFor(int maxWaitMs) const {
        if (maxWaitMs <= 0 || hasClockWorkNow()) return 0;
        int64_t wait = maxWaitMs;
        if (!realQueue.empty()) wait = std::min(wait, std::get<0>(*realQueue.begin()) - SystemClock::steadyMs());
        // Under a manual clock these are left out, since waiting brings neither clock timers nor
        // frames any closer.
        if (clock->followsRealTime()) {
            const int64_t now = clock->nowMs();
            if (!clockQueue.empty()) wait = std::min(wait, std::get<0>(*clockQueue.begin()) - now);
            wait = std::min(wait, nextFrameMs - now);
        }
        // A real timer that is already overdue gives a negative difference, which poll would take
        // as an endless wait.
        return static_cast<int>(std::max<int64_t>(wait, 0));
    }

    void turn(int maxWaitMs) {
        // Both limits are taken before polling, so timers and tasks created by descriptor
        // callbacks also wait for a later turn.
        const uint64_t limit = nextSeq;
        const std::size_t laterCount = laterTasks.size();
        pollFds(waitFor(maxWaitMs));
        fireTimers(realQueue, SystemClock::steadyMs(), limit);
        // Read after the real timers have run and used for both clock timers and the frame, so
        // these two agree on the time.
        const int64_t now = clock->nowMs();
        fireTimers(clockQueue, now, limit);
        if (frameDueAt(now)) tickFrame(now);
        runLaterTasks(laterCount);
    }

    // Turns until nothing is due at the current clock time.
    void drain() {
        // At least one turn runs even when nothing is due, which gives descriptors and real timers
        // their chance.
        do {
            turn(0);
        } while (hasClockWorkNow());
    }
};

namespace {

// Marks the loop as running for one run call; a callback that runs the loop again is refused,
// because the outer turn's queues are mid-walk.
class RunGuard {
public:
    explicit RunGuard(bool& running) : running_(running) {
        // Throwing from the constructor means the destructor does not run, so the outer call's
        // flag stays set.
        if (running_) throw Error(Text("EventLoop: the loop is already running (nested run call)"));
        running_ = true;
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    ~RunGuard() { running_ = false; }

private:
    bool& running_;
};

}  // namespace

EventLoop::EventLoop() : EventLoop(std::make_shared<SystemClock>(), Random::entropySeed()) {}

EventLoop::EventLoop(std::shared_ptr<Clock> clock, uint64_t seed)
    : state_(std::make_shared<State>(std::move(clock), seed)) {}

EventLoop::~EventLoop() = default;

EventLoop& EventLoop::of(Runtime& runtime) {
    return runtime.lazy<EventLoop>([] { return std::make_shared<EventLoop>(); });
}

EventLoop& EventLoop::current() {
    return of(Runtime::current());
}

EventLoop& EventLoop::install(Runtime& runtime, std::shared_ptr<EventLoop> loop) {
    if (!loop) throw Error(Text("EventLoop::install needs a loop"));
    runtime.claim<EventLoop>(loop.get(), "an event loop is already installed in this runtime");
    return runtime.own(std::move(loop));
}

Clock& EventLoop::clock() noexcept {
    return *state_->clock;
}
ManualClock* EventLoop::manualClock() noexcept {
    return state_->manual;
}
int32_t EventLoop::getTimer() const {
    return static_cast<int32_t>(state_->clock->nowMs() - state_->startMs);
}
double EventLoop::wallTimeMs() const {
    return state_->clock->wallTimeMs();
}
Random& EventLoop::random() noexcept {
    return state_->random;
}

PendingTimer EventLoop::setTimeout(int64_t delayMs, Task fn) {
    return PendingTimer(state_, state_->addTimer(delayMs, 0, false, std::move(fn)));
}

PendingTimer EventLoop::setInterval(int64_t intervalMs, Task fn) {
    // The minimum of 1 matters because an interval of 0 marks a one-shot timer.
    const int64_t interval = std::max<int64_t>(intervalMs, 1);
    return PendingTimer(state_, state_->addTimer(interval, interval, false, std::move(fn)));
}

PendingTimer EventLoop::setRealTimeout(int64_t delayMs, Task fn) {
    return PendingTimer(state_, state_->addTimer(delayMs, 0, true, std::move(fn)));
}

// The base class gets the action that clears the timer; state_ and id_ are kept besides so that
// pending() can look the timer up.
PendingTimer::PendingTimer(const std::shared_ptr<EventLoop::State>& state, uint64_t id)
    : Subscription(weakly(std::weak_ptr<EventLoop::State>(state), [id](EventLoop::State* s) { s->clear(id); })),
      state_(state),
      id_(id) {}

bool PendingTimer::pending() const noexcept {
    if (!active()) return false;
    const auto s = state_.lock();
    // A one-shot leaves the map before its callback runs, so it is no longer pending there; a
    // repeating timer still is.
    return s && s->timers.count(id_) != 0;
}

double EventLoop::frameRate() const noexcept {
    return state_->frameRate;
}

void EventLoop::setFrameRate(double fps) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(fps > 0) || !std::isfinite(fps)) throw Error(Text("EventLoop: the frame rate must be above 0"));
    // At 1000 fps the interval is 1 ms, the smallest step the clock can show.
    state_->frameRate = std::min(fps, 1000.0);
    // frameIndex was counted at the old rate, so the schedule must restart. A change to 10 fps at
    // 500 puts the next frame at 600.
    state_->anchorFrames(state_->clock->nowMs());
}

uint64_t EventLoop::frameCount() const noexcept {
    return state_->frameCount;
}

Subscription EventLoop::onFrame(Task fn) {
    if (!fn) throw Error(Text("EventLoop: a frame listener needs a callback"));
    // Ids rise and the map is sorted by id, which gives the registration order.
    const uint64_t id = state_->nextId++;
    state_->frameListeners.emplace(id, std::make_shared<Task>(std::move(fn)));
    std::weak_ptr<State> weak = state_;
    return Subscription(weakly(weak, [id](State* s) { s->frameListeners.erase(id); }));
}

void EventLoop::later(Task fn) {
    if (!fn) throw Error(Text("EventLoop: a later task needs a callback"));
    state_->laterTasks.push_back(std::move(fn));
}

WatchHandle EventLoop::watchFd(int fd, unsigned events, FdCallback fn) {
    // poll silently ignores negative descriptors, so such a watch would never report anything.
    if (fd < 0) throw Error(Text("EventLoop: cannot watch descriptor " + std::to_string(fd)));
    if (!fn) throw Error(Text("EventLoop: a descriptor watch needs a callback"));
    const uint64_t id = state_->nextId++;
    state_->watches.emplace(id,
                            Watch{fd, events & (FdReadable | FdWritable), std::make_shared<FdCallback>(std::move(fn))});
    return WatchHandle{id};
}

void EventLoop::setWatchEvents(WatchHandle watch, unsigned events) noexcept {
    auto it = state_->watches.find(watch.id);
    if (it != state_->watches.end()) it->second.events = events & (FdReadable | FdWritable);
}

void EventLoop::unwatchFd(WatchHandle watch) noexcept {
    state_->watches.erase(watch.id);
}

void EventLoop::runOnce(int maxWaitMs) {
    RunGuard guard(state_->running);
    state_->turn(maxWaitMs);
}

void EventLoop::run() {
    RunGuard guard(state_->running);
    // A stop() made before run() is forgotten here, as is one left over from a run that ended with
    // an exception.
    state_->stopRequested = false;
    while (!state_->stopRequested) state_->turn(kRunWaitSliceMs);
    state_->stopRequested = false;
}

void EventLoop::stop() noexcept {
    // Sets a flag that run() tests between turns, so the rest of the current turn still runs.
    state_->stopRequested = true;
}

void EventLoop::advance(int64_t ms) {
    State& s = *state_;
    if (!s.manual) throw Error(Text("EventLoop::advance needs a ManualClock"));
    if (ms < 0) throw Error(Text("EventLoop::advance cannot go back in time"));
    RunGuard guard(s.running);
    // With 24 fps from 0 and a timer due at 50, advance(60) stops at 42 for the frame, at 50 for
    // the timer, and then moves to 60.
    const int64_t target = s.clock->nowMs() + ms;
    for (;;) {
        s.drain();
        int64_t next = s.nextFrameMs;
        if (!s.clockQueue.empty()) next = std::min(next, std::get<0>(*s.clockQueue.begin()));
        // Work due exactly at the target is still handled inside the loop.
        if (next > target) break;
        s.manual->setNow(std::max(next, s.clock->nowMs()));
    }
    if (s.clock->nowMs() < target) {
        s.manual->setNow(target);
        s.drain();
    }
}

void EventLoop::runFrames(uint64_t n) {
    State& s = *state_;
    const uint64_t target = s.frameCount + n;
    // advance() takes the run guard itself, so taking it here as well would throw.
    if (s.manual) {
        while (s.frameCount < target) advance(std::max<int64_t>(s.nextFrameMs - s.clock->nowMs(), 0));
        return;
    }
    // Twice the nominal time plus one second: 24 frames at 24 fps get 3000 ms.
    const double budgetMs = static_cast<double>(n) * 2000.0 / s.frameRate + 1000.0;
    if (!runUntil([&] { return s.frameCount >= target; }, static_cast<int64_t>(budgetMs)))
        throw Error(Text("EventLoop::runFrames: the frames did not tick in time"));
}

bool EventLoop::runUntil(const std::function<bool()>& pred, int64_t realTimeoutMs) {
    RunGuard guard(state_->running);
    const int64_t deadline = SystemClock::steadyMs() + std::max<int64_t>(realTimeoutMs, 0);
    for (;;) {
        // Tested before the time limit, so a timeout of 0 or less still checks the predicate once,
        // without running a turn.
        if (pred()) return true;
        const int64_t left = deadline - SystemClock::steadyMs();
        if (left <= 0) return false;
        state_->turn(static_cast<int>(std::min<int64_t>(left, kRunUntilSliceMs)));
    }
}

std::size_t EventLoop::pendingTimers() const noexcept {
    // Counts clock and real-time timers together; a repeating timer counts once until it is
    // cleared.
    return state_->timers.size();
}
std::size_t EventLoop::pendingLaterTasks() const noexcept {
    return state_->laterTasks.size();
}

}  // namespace kalvo::platform
