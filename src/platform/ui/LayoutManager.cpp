#include "platform/ui/LayoutManager.h"

#include <algorithm>

#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

bool inSubtree(UIComponent* target, UIComponent* c) {
    return target == nullptr || target == c || target->contains(c);
}

}  // namespace

LayoutManager::LayoutManager(EventLoop& loop) : frames_(loop.onFrame([this] { frame(); })) {}

LayoutManager::~LayoutManager() = default;

LayoutManager& LayoutManager::getInstance() {
    return of(Runtime::current());
}

LayoutManager& LayoutManager::of(Runtime& runtime) {
    return runtime.lazy<LayoutManager>([&runtime] { return std::make_shared<LayoutManager>(EventLoop::of(runtime)); });
}

void LayoutManager::enqueue(UIComponent& c, int phase) {
    Entry e{std::static_pointer_cast<UIComponent>(c.shared_from_this()), &c, c.nestLevel(), nextOrder_++};
    if (phase == running_ && inSubtree(runningTarget_, &c)) {
        // Ahead of the phase's position: still in this phase.
        bool ahead = phase == kSize ? e.depth < cursorDepth_ : e.depth > cursorDepth_;
        if (e.depth == cursorDepth_) ahead = processed_.count(&c) == 0;
        if (ahead) {
            heap_.push_back(std::move(e));
            return;
        }
    }
    queued_[phase].push_back(std::move(e));
}

bool LayoutManager::hasWork(int phase, UIComponent* target) const {
    for (const Entry& e : queued_[phase]) {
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

void LayoutManager::runPhase(int phase, UIComponent* target) {
    // Bottom-up for measuring, top-down otherwise; among equals, in the order invalidated.
    auto later = [phase](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return phase == kSize ? a.depth < b.depth : a.depth > b.depth;
        return a.order > b.order;
    };
    std::vector<Entry> waiting;
    for (Entry& e : queued_[phase]) {
        if (e.component.expired()) continue;
        // Depths are taken again: the component may have moved since it was invalidated.
        e.depth = e.raw->nestLevel();
        if (inSubtree(target, e.raw))
            heap_.push_back(std::move(e));
        else
            waiting.push_back(std::move(e));
    }
    queued_[phase] = std::move(waiting);
    std::make_heap(heap_.begin(), heap_.end(), later);
    running_ = phase;
    runningTarget_ = target;
    struct Reset {
        LayoutManager& m;
        ~Reset() {
            // An exception leaves the rest of the phase for the next frame.
            for (Entry& e : m.heap_) m.queued_[m.running_].push_back(std::move(e));
            m.heap_.clear();
            m.processed_.clear();
            m.running_ = kNone;
            m.runningTarget_ = nullptr;
        }
    } reset{*this};
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Entry e = std::move(heap_.back());
        heap_.pop_back();
        std::shared_ptr<UIComponent> c = e.component.lock();
        if (!c) continue;
        cursorDepth_ = e.depth;
        std::size_t before = heap_.size();
        // An entry may repeat; the component's flag tells whether work is left.
        processed_.insert(c.get());
        if (phase == kProperties) {
            c->validateProperties();
        } else if (phase == kSize) {
            c->validateSize();
        } else {
            c->validateDisplayList();
        }
        // Entries added meanwhile join the heap.
        for (std::size_t i = before + 1; i <= heap_.size(); ++i)
            std::push_heap(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(i), later);
    }
}

void LayoutManager::runPass(UIComponent* target) {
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
    runCallLaters();
    if (isInvalid())
        runPass(nullptr);
    else
        completeCreations();
}

void LayoutManager::validateNow() {
    for (int i = 0; i < kMaxPassesPerValidateNow && isInvalid(); ++i) {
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
