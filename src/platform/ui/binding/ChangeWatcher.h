#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// Follows a chain of properties from a host object ("profile.groupMemberInfo.groupCoins")
// and hands the chain's value to a setter: once at once, and again whenever a link of the
// chain changes. A broken chain (a link that is null or not an object) gives null.
//
// A link changes when its object dispatches "propertyChange" naming the link's property, or
// the link's own event: by default the property's name followed by "Changed" ("widthChanged").
//
// Objects of the chain are held weakly. A watcher with a lifetime object (the target of a
// binding) stops once that object is gone, and its listeners then go with the next event:
// a binding never keeps its target alive.
class ChangeWatcher : public std::enable_shared_from_this<ChangeWatcher> {
public:
    using Setter = std::function<void(const Value&)>;

    struct Link {
        Text property;
        Text event;  // empty: property + "Changed"
    };

    // "a.b.c" as links with their default events.
    static std::vector<Link> chainOf(std::string_view dotted);

    // lifetime null: the watcher lasts until unwatch() or until its objects are gone.
    static std::shared_ptr<ChangeWatcher> watch(const std::shared_ptr<Object>& host, std::vector<Link> chain,
                                                Setter setter, const std::shared_ptr<void>& lifetime = nullptr);

    // The chain's value now.
    Value getValue() const;
    // Stops following the chain; the setter is not called again.
    void unwatch();
    bool isWatching() const { return watching_; }

    ChangeWatcher(std::vector<Link> chain, Setter setter, std::weak_ptr<void> lifetime, bool hasLifetime);

private:
    // Takes the objects of the chain again from link `from` on and listens to each.
    void hook(std::size_t from);
    void changed(std::size_t level);
    bool alive() const { return watching_ && (!hasLifetime_ || !lifetime_.expired()); }

    std::vector<Link> chain_;
    Setter setter_;
    std::weak_ptr<void> lifetime_;
    bool hasLifetime_;
    bool watching_ = true;
    // objects_[i] holds chain_[i].property; objects_[0] is the host.
    std::vector<std::weak_ptr<Object>> objects_;
    std::vector<Subscription> listeners_;
};

// One-way bindings.
struct BindingUtils {
    // target's property (set by name through its declared properties) follows the chain.
    static std::shared_ptr<ChangeWatcher> bindProperty(const std::shared_ptr<Object>& target, const Text& property,
                                                       const std::shared_ptr<Object>& host, std::string_view chain);
    // setter follows the chain while lifetime lives (always, without one).
    static std::shared_ptr<ChangeWatcher> bindSetter(ChangeWatcher::Setter setter, const std::shared_ptr<Object>& host,
                                                     std::string_view chain,
                                                     const std::shared_ptr<void>& lifetime = nullptr);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::BindingUtils;
using platform::ChangeWatcher;
}  // namespace kalvo
