/*
 * Queues invalidated components by phase and validates them in depth order, either on the loop's
 * frames or at once through validateNow and validateClient. enqueue puts an entry into the heap of
 * the running phase or into queued_ for a later run; runPhase moves queued_ entries into heap_ and
 * works them off. heap_, processed_, running_, runningTarget_ and cursorDepth_ together describe
 * the one phase now running, so a nested runPhase has to save and restore them as a set. Creation
 * events go out after the phases, once a component has no invalid flag left.
 */
#include "platform/ui/LayoutManager.h"

#include <algorithm>

#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

// A null target stands for the whole tree, so every component matches it.
bool inSubtree(UIComponent* target, UIComponent* c) {
    return target == nullptr || target == c || target->contains(c);
}

}  // namespace

// frames_ is the last field declared, so the queues exist before the loop can call frame().
LayoutManager::LayoutManager(EventLoop& loop) : frames_(loop.onFrame([this] { frame(); })) {}

LayoutManager::~LayoutManager() = default;

LayoutManager& LayoutManager::getInstance() {
    return of(Runtime::current());
}

LayoutManager& LayoutManager::of(Runtime& runtime) {
    return runtime.lazy<LayoutManager>([&runtime] { return std::make_shared<LayoutManager>(EventLoop::of(runtime)); });
}

// The component must already be owned by a shared_ptr, because shared_from_this is taken here.
// While laying out at depth 2, a child at depth 3 joins the running heap and a parent at depth 1
// goes to queued_; while measuring it is the other way round.
void LayoutManager::enqueue(UIComponent& c, int phase) {
    Entry e{std::static_pointer_cast<UIComponent>(c.shared_from_this()), &c, c.nestLevel(), nextOrder_++};
    if (phase == running_ && inSubtree(runningTarget_, &c)) {
        // Ahead of the phase's position: still in this phase.
        bool ahead = phase == kSize ? e.depth < cursorDepth_ : e.depth > cursorDepth_;
        // At equal depth the position alone can't decide: a sibling not validated yet can still be
        // reached, while the component now validating is already in processed_ and has to wait,
        // which keeps it from looping.
        if (e.depth == cursorDepth_) ahead = processed_.count(&c) == 0;
        if (ahead) {
            // Added without restoring the heap order; runPhase does that when the current validate
            // call returns.
            heap_.push_back(std::move(e));
            return;
        }
    }
    queued_[phase].push_back(std::move(e));
}

bool LayoutManager::hasWork(int phase, UIComponent* target) const {
    for (const Entry& e : queued_[phase]) {
        // raw may dangle once the weak pointer has expired, so this test must come before any use
        // of raw.
        if (e.component.expired()) continue;
        if (inSubtree(target, e.raw)) return true;
    }
    return false;
}

bool LayoutManager::isInvalid() const {
    for (int p = kProperties; p <= kDisplayList; ++p)
        if (hasWork(p, nullptr)) return true;
    return false;
}

// The standard heap functions keep the largest element in front, so comparing by "comes after"
// brings the next entry to the front. Of depths 1, 2 and 3, kSize takes 3 first and the other
// phases take 1.
bool LayoutManager::later(int phase, const Entry& a, const Entry& b) {
    // Bottom-up for measuring, top-down otherwise; among equals, in the order invalidated.
    if (a.depth != b.depth) return phase == kSize ? a.depth < b.depth : a.depth > b.depth;
    return a.order > b.order;
}

void LayoutManager::runPhase(int phase, UIComponent* target) {
    auto order = [phase](const Entry& a, const Entry& b) { return later(phase, a, b); };
    // Lets the loop below notice that another phase ran inside a validate call.
    ++phasesRun_;
    // A phase may run inside another (a component validating a child at once from its own
    // phase): the outer phase's state is put aside and comes back afterwards. The inner one
    // takes over the outer's entries of its subtree when both run the same phase.
    struct Outer {
        std::vector<Entry> heap;
        std::unordered_set<const UIComponent*> processed;
        int running;
        UIComponent* target;
        int cursorDepth;
    } outer{std::move(heap_), std::move(processed_), running_, runningTarget_, cursorDepth_};
    heap_.clear();
    processed_.clear();

    auto take = [&](std::vector<Entry>& from) {
        std::vector<Entry> stay;
        for (Entry& e : from) {
            if (e.component.expired()) continue;
            if (inSubtree(target, e.raw)) {
                // Depths are taken again: the component may have moved since it was invalidated.
                e.depth = e.raw->nestLevel();
                heap_.push_back(std::move(e));
            } else {
                stay.push_back(std::move(e));
            }
        }
        from = std::move(stay);
    };
    take(queued_[phase]);
    // Taking entries out breaks the order of the outer heap, so it is rebuilt before the outer
    // phase gets it back.
    if (outer.running == phase) {
        take(outer.heap);
        std::make_heap(outer.heap.begin(), outer.heap.end(),
                       [p = outer.running](const Entry& a, const Entry& b) { return later(p, a, b); });
    }
    std::make_heap(heap_.begin(), heap_.end(), order);
    running_ = phase;
    runningTarget_ = target;
    // Declared after outer, so it is destroyed first, while the saved state still exists.
    struct Restore {
        LayoutManager& m;
        int phase;
        Outer& outer;
        ~Restore() {
            // What is left (after an exception) waits for the next frame.
            for (Entry& e : m.heap_) m.queued_[phase].push_back(std::move(e));
            m.heap_ = std::move(outer.heap);
            m.processed_ = std::move(outer.processed);
            m.running_ = outer.running;
            m.runningTarget_ = outer.target;
            m.cursorDepth_ = outer.cursorDepth;
        }
    } restore{*this, phase, outer};
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), order);
        Entry e = std::move(heap_.back());
        heap_.pop_back();
        // The strong pointer keeps the component alive through its own validation.
        std::shared_ptr<UIComponent> c = e.component.lock();
        if (!c) continue;
        // Must be set before validating, since enqueue compares new entries with it.
        cursorDepth_ = e.depth;
        const std::size_t before = heap_.size();
        const uint64_t phasesBefore = phasesRun_;
        // An entry may repeat; the component's flag tells whether work is left.
        processed_.insert(c.get());
        if (phase == kProperties) {
            c->validateProperties();
        } else if (phase == kSize) {
            c->validateSize();
        } else {
            c->validateDisplayList();
        }
        // Entries added meanwhile join the heap; after a nested phase it is made again.
        if (phasesRun_ != phasesBefore || heap_.size() < before) {
            // A nested phase can take entries while others are added, so the size alone would not
            // show that the order is lost.
            std::make_heap(heap_.begin(), heap_.end(), order);
        } else {
            // push_heap expects all but the last element to be in order, so new entries go in one
            // by one: with 4 before and 6 now, i is 5, then 6.
            for (std::size_t i = before + 1; i <= heap_.size(); ++i)
                std::push_heap(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(i), order);
        }
    }
}

void LayoutManager::runPass(UIComponent* target) {
    // Stops after the first phase that has work, so a component invalid in all three needs at
    // least three frames.
    if (usePhasedInstantiation_ && target == nullptr) {
        for (int p = kProperties; p <= kDisplayList; ++p) {
            if (!hasWork(p, nullptr)) continue;
            runPhase(p, nullptr);
            break;
        }
    } else {
        for (int p = kProperties; p <= kDisplayList; ++p) runPhase(p, target);
    }
    ++passes_;
    completeCreations();
}

void LayoutManager::frame() {
    // Run first, so that what the tasks invalidate is validated in this same frame.
    runCallLaters();
    if (isInvalid())
        runPass(nullptr);
    else
        completeCreations();
}

void LayoutManager::validateNow() {
    for (int i = 0; i < kMaxPassesPerValidateNow && isInvalid(); ++i) {
        // Phased mode would cut each pass to a single phase, so it is off during the pass and put
        // back even when the pass throws.
        bool phased = std::exchange(usePhasedInstantiation_, false);
        try {
            runPass(nullptr);
        } catch (...) {
            usePhasedInstantiation_ = phased;
            throw;
        }
        usePhasedInstantiation_ = phased;
    }
    completeCreations();
}

// Holds target for the whole call, because the phases compare against its address. It calls
// runPhase directly, so phased mode does not apply and passCount does not rise.
void LayoutManager::validateClient(UIComponent& target) {
    auto keep = target.shared_from_this();
    for (int i = 0; i < kMaxPassesPerValidateNow; ++i) {
        bool work = false;
        for (int p = kProperties; p <= kDisplayList; ++p) work = work || hasWork(p, &target);
        if (!work) break;
        for (int p = kProperties; p <= kDisplayList; ++p) runPhase(p, &target);
    }
    completeCreations();
}

void LayoutManager::callLater(std::weak_ptr<void> owner, std::function<void()> fn) {
    later_.emplace_back(std::move(owner), std::move(fn));
}

void LayoutManager::runCallLaters() {
    // Tasks queued while these run wait for the next frame.
    auto tasks = std::move(later_);
    later_.clear();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        auto owner = tasks[i].first.lock();
        if (!owner) continue;
        // If B throws among tasks A, B and C, B is not run again and C goes ahead of whatever A
        // queued.
        try {
            tasks[i].second();
        } catch (...) {
            // The tasks not reached run in the next frame, before any queued meanwhile.
            later_.insert(later_.begin(), std::make_move_iterator(tasks.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                          std::make_move_iterator(tasks.end()));
            throw;
        }
    }
}

void LayoutManager::creationPending(UIComponent& c) {
    creationPending_.push_back(std::static_pointer_cast<UIComponent>(c.shared_from_this()));
}

// Finished components leave the pending list before any event is sent, so a listener may add new
// ones or validate again without disturbing this loop or having a component announced twice.
void LayoutManager::completeCreations() {
    if (creationPending_.empty()) return;
    std::vector<std::shared_ptr<UIComponent>> done;
    std::erase_if(creationPending_, [&](const std::weak_ptr<UIComponent>& w) {
        auto c = w.lock();
        if (!c) return true;
        if (c->invalidProperties_ || c->invalidSize_ || c->invalidDisplayList_) return false;
        done.push_back(std::move(c));
        return true;
    });
    // Children complete before their parents.
    std::stable_sort(done.begin(), done.end(),
                     [](const auto& a, const auto& b) { return a->nestLevel() > b->nestLevel(); });
    for (const auto& c : done) {
        c->creationCompleted_ = true;
        if (c->hasEventListener("creationComplete")) c->dispatchEvent(std::make_shared<Event>("creationComplete"));
    }
}

}  // namespace kalvo::platform
