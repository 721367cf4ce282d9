/*
 * Keeps registrations in per-type lists and walks events along a path of nodes. Adding, removing
 * and pruning build a new list and swap it in, so a walk goes on over the list it took at its
 * start. Old and new lists share their entries, and an entry's removed flag is how a change
 * reaches a walk already under way. dispatchEvent lays out the path and calls notifyListeners node
 * by node, which asks live() of an entry before calling it. The lists sit in a State behind a
 * shared_ptr, so a running walk can hold them past the dispatcher's end.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

// One registration in one of four forms: a handler or a listener, each strong or weak. identity
// tells handler from listener, weak tells whether a weak pointer must be asked, and the fields of
// the other forms stay empty.
struct EventDispatcher::Entry {
    uint64_t id = 0;
    bool capture = false;
    int priority = 0;
    bool weak = false;
    bool removed = false;
    EventHandler handler;                       // a handler registration
    std::weak_ptr<void> owner;                  // its owner, when weak
    EventListenerPtr listener;                  // a strong listener registration
    std::weak_ptr<EventListener> weakListener;  // a weak one
    // Compared by address and not dereferenced, so it may outlast a weakly held listener.
    const EventListener* identity = nullptr;    // null for handlers

    bool live() const {
        if (removed) return false;
        if (!weak) return true;
        return identity ? !weakListener.expired() : !owner.expired();
    }

    void call(Event& e) const {
        if (identity) {
            // Held for the call: a listener that drops its last reference must finish.
            EventListenerPtr l = weak ? weakListener.lock() : listener;
            if (l) (*l)(e);
            return;
        }
        if (weak) {
            // The lock also keeps the owner alive until the handler returns, even if the handler
            // drops the last other reference.
            auto keep = owner.lock();
            if (!keep) return;
            handler(e);
            return;
        }
        handler(e);
    }
};

// A dispatch still walking this node's listeners calls none after it. Only marked: the lists go
// with the state, once nothing can reach it (a listener's captures may end registrations here).
EventDispatcher::~EventDispatcher() {
    if (!state_) return;
    for (const auto& [type, list] : state_->lists)
        for (const auto& e : *list) e->removed = true;
}

EventDispatcher::State& EventDispatcher::state() {
    if (!state_) state_ = std::make_shared<State>();
    return *state_;
}

EventDispatcher::ListPtr EventDispatcher::State::find(std::string_view type) const {
    auto it = lists.find(type);
    return it == lists.end() ? nullptr : it->second;
}

// Ids are not reused, so a Subscription ended after its registration has gone finds nothing and
// changes nothing.
void EventDispatcher::State::remove(std::string_view type, uint64_t id) {
    auto it = lists.find(type);
    if (it == lists.end()) return;
    const List& old = *it->second;
    auto pos = std::find_if(old.begin(), old.end(), [id](const auto& e) { return e->id == id; });
    if (pos == old.end()) return;
    // Marked first, so a running dispatch holding the old snapshot skips it.
    (*pos)->removed = true;
    if (old.size() == 1) {
        lists.erase(it);
        return;
    }
    auto next = std::make_shared<List>();
    next->reserve(old.size() - 1);
    for (const auto& e : old)
        if (e->id != id) next->push_back(e);
    it->second = std::move(next);
}

void EventDispatcher::State::prune(std::string_view type) {
    auto it = lists.find(type);
    if (it == lists.end()) return;
    auto next = std::make_shared<List>();
    for (const auto& e : *it->second) {
        if (e->live()) {
            next->push_back(e);
        } else {
            // Marked so that an outer walk over the older list doesn't ask for another prune.
            e->removed = true;
        }
    }
    if (next->empty()) {
        lists.erase(it);
    } else {
        it->second = std::move(next);
    }
}

Subscription EventDispatcher::add(Text type, std::shared_ptr<Entry> entry) {
    State& s = state();
    entry->id = s.nextId++;
    auto key = type.str();
    ListPtr old = s.find(key);
    auto next = std::make_shared<List>();
    if (old) {
        next->reserve(old->size() + 1);
        for (const auto& e : *old)
            if (e->live()) next->push_back(e);
    }
    // After every registration of the same or higher priority: registration order within one.
    auto pos =
        std::find_if(next->begin(), next->end(), [p = entry->priority](const auto& e) { return e->priority < p; });
    // With priorities 5, 0, 0 in the list, a new 0 finds nothing lower and goes last, while a new
    // 3 goes before the first 0. The id is read here because entry is moved away next.
    uint64_t id = entry->id;
    next->insert(pos, std::move(entry));
    s.lists[key] = std::move(next);
    return Subscription(
        weakly(std::weak_ptr<State>(state_), [type = std::move(type), id](State* st) { st->remove(type.view(), id); }));
}

Subscription EventDispatcher::addEventListener(Text type, EventHandler handler, bool useCapture, int priority) {
    auto e = std::make_shared<Entry>();
    e->capture = useCapture;
    e->priority = priority;
    e->handler = std::move(handler);
    return add(std::move(type), std::move(e));
}

Subscription EventDispatcher::addEventListener(Text type, EventHandler handler, std::weak_ptr<void> owner,
                                               bool useCapture, int priority) {
    auto e = std::make_shared<Entry>();
    e->capture = useCapture;
    e->priority = priority;
    e->weak = true;
    e->owner = std::move(owner);
    e->handler = std::move(handler);
    return add(std::move(type), std::move(e));
}

Subscription EventDispatcher::addEventListener(Text type, const EventListenerPtr& listener, bool useCapture,
                                               int priority, bool useWeakReference) {
    if (!listener) return {};
    if (ListPtr list = state().find(type.view())) {
        for (const auto& e : *list) {
            // Already registered for this phase: the first priority and weakness stay, and both
            // Subscriptions carry the same id, so ending either ends the registration. live() is
            // needed because an expired weak entry may still hold an address since given to a new
            // listener.
            if (e->identity == listener.get() && e->capture == useCapture && e->live()) {
                return Subscription(
                    weakly(std::weak_ptr<State>(state_),
                           [type = std::move(type), id = e->id](State* st) { st->remove(type.view(), id); }));
            }
        }
    }
    auto e = std::make_shared<Entry>();
    e->capture = useCapture;
    e->priority = priority;
    e->identity = listener.get();
    e->weak = useWeakReference;
    if (useWeakReference) {
        e->weakListener = listener;
    } else {
        e->listener = listener;
    }
    return add(std::move(type), std::move(e));
}

void EventDispatcher::removeEventListener(std::string_view type, const EventListener* listener, bool useCapture) {
    if (!state_ || !listener) return;
    ListPtr list = state_->find(type);
    if (!list) return;
    for (const auto& e : *list) {
        // The phase must match: a listener registered for both phases has two entries, and the
        // other one stays.
        if (e->identity == listener && e->capture == useCapture && !e->removed) {
            state_->remove(type, e->id);
            return;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    if (!state_) return;
    for (auto& [type, list] : state_->lists)
        for (const auto& e : *list) e->removed = true;
    state_->lists.clear();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    if (!state_) return false;
    ListPtr list = state_->find(type);
    if (!list) return false;
    bool any = false;
    bool dead = false;
    for (const auto& e : *list) {
        if (e->live()) {
            any = true;
        } else {
            dead = true;
        }
    }
    if (dead) state_->prune(type);
    return any;
}

bool EventDispatcher::willTrigger(std::string_view type) const {
    if (hasEventListener(type)) return true;
    // Built only when this node has no live listener of its own.
    std::vector<std::shared_ptr<EventDispatcher>> path;
    eventAncestors(path);
    return std::any_of(path.begin(), path.end(), [type](const auto& d) { return d->hasEventListener(type); });
}

void EventDispatcher::eventAncestors(std::vector<std::shared_ptr<EventDispatcher>>&) const {}

void EventDispatcher::notifyListeners(Event& event, EventPhase phase) {
    // Held for the walk: a listener may destroy this node when no shared_ptr owns it.
    const std::shared_ptr<State> state = state_;
    if (!state) return;
    ListPtr list = state->find(event.type().view());
    if (!list) return;
    // AtTarget and Bubbling both take the non-capture entries, so dispatchEvent doesn't run
    // capture registrations on the target itself.
    const bool capture = phase == EventPhase::Capturing;
    event.setCurrentTarget(targetObject(), phase);
    bool dead = false;
    for (const auto& e : *list) {
        if (e->capture != capture) continue;
        if (!e->live()) {
            // Only an expired weak entry calls for a prune; one marked removed has been dealt with
            // by whoever marked it.
            dead = dead || !e->removed;
            continue;
        }
        e->call(event);
        if (event.isImmediatePropagationStopped()) break;
    }
    // Goes through the local state, as a listener may have destroyed this node.
    if (dead) state->prune(event.type().view());
}

namespace {
// Restores the event's dispatch state however the dispatch ends.
struct DispatchGuard {
    Event& event;
    ~DispatchGuard() { event.endDispatch(); }
};
}  // namespace

bool EventDispatcher::dispatchEvent(const EventPtr& event) {
    if (!event) return true;
    // The clone starts with clear stop and prevented flags. The caller's event isn't touched then,
    // so the outcome shows only in the return value.
    EventPtr ev = event->wasDispatched() ? event->clone() : event;
    // Kept alive for the dispatch: a listener may drop the last owner of this node.
    std::shared_ptr<Object> self = weak_from_this().lock();
    // Taken once, before any listener runs, so moving nodes during the dispatch doesn't change the
    // route.
    std::vector<std::shared_ptr<EventDispatcher>> path;
    eventAncestors(path);
    ev->setTarget(targetObject());
    {
        DispatchGuard guard{*ev};
        // For a parent P and a grandparent G the path is {P, G}: capture visits G then P, and
        // bubbling visits P then G.
        for (auto it = path.rbegin(); it != path.rend() && !ev->isPropagationStopped(); ++it)
            (*it)->notifyListeners(*ev, EventPhase::Capturing);
        if (!ev->isPropagationStopped()) notifyListeners(*ev, EventPhase::AtTarget);
        if (ev->bubbles()) {
            for (auto it = path.begin(); it != path.end() && !ev->isPropagationStopped(); ++it)
                (*it)->notifyListeners(*ev, EventPhase::Bubbling);
        }
    }
    return !(ev->cancelable() && ev->isDefaultPrevented());
}

}  // namespace kalvo::platform
