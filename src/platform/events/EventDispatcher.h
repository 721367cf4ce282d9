#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

using EventHandler = std::function<void(Event&)>;

// A listener with an identity, for code that registers and removes by listener (the
// removeEventListener style) or that wants a weak registration of the listener itself.
class EventListener {
public:
    explicit EventListener(EventHandler fn) : fn_(std::move(fn)) {}
    void operator()(Event& e) const {
        if (fn_) fn_(e);
    }

private:
    EventHandler fn_;
};

using EventListenerPtr = std::shared_ptr<EventListener>;
inline EventListenerPtr makeListener(EventHandler fn) {
    return std::make_shared<EventListener>(std::move(fn));
}

// Listeners by event type, each for the capture phase or for the target and bubble phases,
// run by priority (higher first), then in registration order.
//
// Identity. A registration is named by its Subscription: dropping or resetting it removes the
// registration. A registration of an EventListener object is also named by that object (and
// its phase): registering it again for the same type and phase keeps the one registration
// (the new Subscription removes that same registration), and removeEventListener removes it.
// Registrations of plain handlers are each their own identity. Keep the Subscription, or
// detach() it when the registration should last as long as the dispatcher.
//
// Weak registrations. A weak EventListener registration holds the listener weakly; a handler
// registration with an owner is called only while the owner lives. Once the listener or owner
// is gone the registration is never called again, is pruned, and hasEventListener no longer
// counts it.
//
// Dispatch walks a snapshot of the listener list: listeners added during a dispatch run from
// the next dispatch on; a listener removed during a dispatch is not called again, even in the
// running one. An exception thrown by a listener ends the dispatch: the event's dispatch state
// is restored (no current target, phase None) and the exception reaches dispatchEvent's caller.
//
// Propagation. dispatchEvent walks eventAncestors (nearest first; empty by default): the
// capture phase from the farthest ancestor down, the target, then, for a bubbling event, the
// bubble phase back up. A display list overrides eventAncestors; other paths can call
// notifyListeners per node and phase directly.
class EventDispatcher : public Object {
public:
    // Events dispatched here name this dispatcher as target.
    EventDispatcher() = default;
    // For a dispatcher held as a member: events name `target` (its owner) as target and
    // current target. The owner must outlive the dispatcher's dispatches.
    explicit EventDispatcher(Object* target) : target_(target) {}
    ~EventDispatcher() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    [[nodiscard]] Subscription addEventListener(Text type, EventHandler handler, bool useCapture = false,
                                                int priority = 0);
    // Called only while owner lives; pruned once it is gone.
    [[nodiscard]] Subscription addEventListener(Text type, EventHandler handler, std::weak_ptr<void> owner,
                                                bool useCapture = false, int priority = 0);
    [[nodiscard]] Subscription addEventListener(Text type, const EventListenerPtr& listener, bool useCapture = false,
                                                int priority = 0, bool useWeakReference = false);
    void removeEventListener(std::string_view type, const EventListener* listener, bool useCapture = false);
    void removeEventListener(std::string_view type, const EventListenerPtr& listener, bool useCapture = false) {
        removeEventListener(type, listener.get(), useCapture);
    }
    // Every registration, for dispose.
    void removeAllEventListeners();

    // Sends the event to its path. An event that was dispatched before is cloned first.
    // False when a cancelable event's default was prevented.
    bool dispatchEvent(const EventPtr& event);

    // Live registrations of type on this dispatcher, either phase.
    bool hasEventListener(std::string_view type) const;
    // Whether dispatching type here would reach a listener on this dispatcher or its ancestors.
    bool willTrigger(std::string_view type) const;

    // Runs this node's listeners for one phase: capture registrations for Capturing, the others
    // for AtTarget and Bubbling. Sets the event's current target to this node.
    void notifyListeners(Event& event, EventPhase phase);

    // The object events name as target and current target.
    Object* targetObject() { return target_ ? target_ : this; }

protected:
    // The propagation path above this node, nearest first. Entries are held for the dispatch.
    virtual void eventAncestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const;

private:
    struct Entry;
    using List = std::vector<std::shared_ptr<Entry>>;
    using ListPtr = std::shared_ptr<const List>;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct State {
        std::unordered_map<std::string, ListPtr, Hash, std::equal_to<>> lists;
        uint64_t nextId = 1;
        void remove(std::string_view type, uint64_t id);
        void prune(std::string_view type);
        ListPtr find(std::string_view type) const;
    };

    Subscription add(Text type, std::shared_ptr<Entry> entry);
    State& state();

    Object* target_ = nullptr;
    std::shared_ptr<State> state_;  // made on first registration: most objects never get one
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::EventDispatcher;
using platform::EventHandler;
using platform::EventListener;
using platform::EventListenerPtr;
using platform::makeListener;
}  // namespace kalvo
