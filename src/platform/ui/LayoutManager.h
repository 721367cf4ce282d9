#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/util/Subscription.h"

namespace kalvo::platform {

class EventLoop;
class Runtime;
class UIComponent;

// Validates the invalidated components of a runtime, once per frame of its loop: first the
// tasks queued with callLater, then one pass of three phases: commit properties (shallowest
// first), measure (deepest first), lay out (shallowest first). Within a phase, a component
// invalidated ahead of the phase's position is validated in the same phase (a parent that
// sets a child's size lays that child out in the same pass); any other invalidation made
// during a pass (a component that invalidates itself, or an earlier phase) waits for the
// next frame, so a pass always ends. Components are held weakly.
//
// With phased instantiation on, each frame runs one phase only (the first that has work).
class LayoutManager {
public:
    // The most passes validateNow runs before it leaves the rest to the frames.
    static constexpr int kMaxPassesPerValidateNow = 100;

    explicit LayoutManager(EventLoop& loop);
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;
    ~LayoutManager();

    // The manager of the current runtime (on the runtime's loop).
    static LayoutManager& getInstance();
    static LayoutManager& of(Runtime& runtime);

    void invalidateProperties(UIComponent& c) { enqueue(c, kProperties); }
    void invalidateSize(UIComponent& c) { enqueue(c, kSize); }
    void invalidateDisplayList(UIComponent& c) { enqueue(c, kDisplayList); }

    // Whether any component waits for validation.
    bool isInvalid() const;
    // Full passes until nothing is invalid (at most kMaxPassesPerValidateNow).
    void validateNow();
    // The same for target and its descendants only.
    void validateClient(UIComponent& target);

    bool usePhasedInstantiation() const { return usePhasedInstantiation_; }
    void setUsePhasedInstantiation(bool v) { usePhasedInstantiation_ = v; }

    // Runs fn at the start of the next frame while owner lives.
    void callLater(std::weak_ptr<void> owner, std::function<void()> fn);
    std::size_t pendingCallLaters() const { return later_.size(); }

    // What one frame does; the loop's frames call it.
    void frame();
    // Frames that ran a validation pass (for tests and diagnostics).
    uint64_t passCount() const { return passes_; }

private:
    friend class UIComponent;
    static constexpr int kProperties = 0, kSize = 1, kDisplayList = 2, kNone = 3;

    struct Entry {
        std::weak_ptr<UIComponent> component;
        UIComponent* raw = nullptr;
        int depth = 0;
        uint64_t order = 0;
    };

    // Whether a comes after b in the phase's order.
    static bool later(int phase, const Entry& a, const Entry& b);
    void enqueue(UIComponent& c, int phase);
    // Runs one phase over the components waiting for it (all, or target's subtree).
    void runPhase(int phase, UIComponent* target);
    void runPass(UIComponent* target);
    void runCallLaters();
    void completeCreations();
    void creationPending(UIComponent& c);
    bool hasWork(int phase, UIComponent* target) const;

    std::vector<Entry> queued_[3];
    // The phase running and its heap: entries ahead of its position.
    int running_ = kNone;
    std::vector<Entry> heap_;
    std::unordered_set<const UIComponent*> processed_;
    int cursorDepth_ = 0;
    uint64_t phasesRun_ = 0;
    uint64_t nextOrder_ = 0;
    UIComponent* runningTarget_ = nullptr;

    std::vector<std::weak_ptr<UIComponent>> creationPending_;
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> later_;
    bool usePhasedInstantiation_ = false;
    uint64_t passes_ = 0;
    Subscription frames_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::LayoutManager;
}  // namespace kalvo
