#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

// The listeners of one notification of an object that is no event dispatcher: each add returns
// the Subscription that removes it again, and every live listener hears each notify, in
// registration order.
//
// notify walks a snapshot: a listener added during a notify hears the next one; a listener
// removed during a notify (its own or another's) is not called again, even in the running one.
// A listener may drop the object that holds this list: the running listener finishes and no
// other one is called. Subscriptions may outlive the list.
template <class... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    [[nodiscard]] Subscription add(Listener listener) {
        if (!listener) return {};
        if (!state_) state_ = std::make_shared<State>();
        auto entry = std::make_shared<Entry>(Entry{state_->nextId++, std::move(listener), false});
        const uint64_t id = entry->id;
        auto next = std::make_shared<List>(*state_->list);
        next->push_back(std::move(entry));
        state_->list = std::move(next);
        return Subscription(weakly(std::weak_ptr<State>(state_), [id](State* state) { state->remove(id); }));
    }

    template <class... Call>
    void notify(Call&&... args) const {
        if (!state_) return;
        // Held for the walk: a listener may drop this list with its owner.
        const std::shared_ptr<const List> snapshot = state_->list;
        const std::weak_ptr<State> alive = state_;
        for (const auto& entry : *snapshot) {
            if (alive.expired()) return;
            if (entry->removed) continue;
            entry->listener(args...);
        }
    }

    bool empty() const { return !state_ || state_->list->empty(); }

private:
    struct Entry {
        uint64_t id;
        Listener listener;
        bool removed;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    struct State {
        std::shared_ptr<const List> list = std::make_shared<const List>();
        uint64_t nextId = 1;
        void remove(uint64_t id) {
            auto pos = std::find_if(list->begin(), list->end(), [id](const auto& e) { return e->id == id; });
            if (pos == list->end()) return;
            // Marked first, so a running notify that holds the old snapshot skips it.
            (*pos)->removed = true;
            auto next = std::make_shared<List>();
            next->reserve(list->size() - 1);
            for (const auto& e : *list)
                if (e->id != id) next->push_back(e);
            list = std::move(next);
        }
    };

    std::shared_ptr<State> state_;  // made on first registration
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Listeners;
}  // namespace kalvo
