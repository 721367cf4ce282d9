/*
 * Keeps a setter in step with the value at the end of a property chain by listening to the objects
 * along it. watch() builds the watcher, hooks the whole chain and hands over the first value; from
 * then on an event at one link hooks the links after it again and calls the setter with the value
 * read anew. The binding helpers call watch() with a setter and a lifetime of their own.
 */
#include "platform/ui/binding/ChangeWatcher.h"

#include "platform/events/EventDispatcher.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

// Empty names are skipped, so "a..b" gives the same two links as "a.b", and an empty string gives
// none.
std::vector<ChangeWatcher::Link> ChangeWatcher::chainOf(std::string_view dotted) {
    std::vector<Link> out;
    while (!dotted.empty()) {
        std::size_t dot = dotted.find('.');
        std::string_view name = dotted.substr(0, dot);
        if (!name.empty()) out.push_back({Text(name), Text()});
        if (dot == std::string_view::npos) break;
        dotted.remove_prefix(dot + 1);
    }
    return out;
}

ChangeWatcher::ChangeWatcher(std::vector<Link> chain, Setter setter, std::weak_ptr<void> lifetime, bool hasLifetime)
    : chain_(std::move(chain)), setter_(std::move(setter)), lifetime_(std::move(lifetime)), hasLifetime_(hasLifetime) {}

std::shared_ptr<ChangeWatcher> ChangeWatcher::watch(const std::shared_ptr<Object>& host, std::vector<Link> chain,
                                                    Setter setter, const std::shared_ptr<void>& lifetime) {
    // hasLifetime is passed apart from the weak pointer, because an expired weak pointer looks the
    // same as one that was never set.
    auto w = std::make_shared<ChangeWatcher>(std::move(chain), std::move(setter), lifetime, lifetime != nullptr);
    w->objects_.assign(w->chain_.size(), {});
    // Two slots for each link: 2 * i for its own event, 2 * i + 1 for "propertyChange".
    w->listeners_.resize(w->chain_.size() * 2);
    if (!w->objects_.empty()) w->objects_[0] = host;
    // hook() calls shared_from_this(), so it can run only once a shared_ptr owns the watcher, not
    // in the constructor.
    w->hook(0);
    if (w->setter_) w->setter_(w->getValue());
    return w;
}

Value ChangeWatcher::getValue() const {
    // unwatch() empties objects_, so a stopped watcher ends here with null.
    if (chain_.empty() || objects_.size() != chain_.size()) return Value::null();
    auto last = objects_.back().lock();
    if (!last) return Value::null();
    return last->get(chain_.back().property);
}

void ChangeWatcher::unwatch() {
    watching_ = false;
    listeners_.clear();
    objects_.clear();
}

void ChangeWatcher::hook(std::size_t from) {
    for (std::size_t i = from; i < chain_.size(); ++i) {
        listeners_[2 * i] = Subscription();
        listeners_[2 * i + 1] = Subscription();
        if (i > 0) {
            // The object of this link is the value of the link before.
            std::shared_ptr<Object> before = objects_[i - 1].lock();
            Value v = before ? before->get(chain_[i - 1].property) : Value();
            objects_[i] = v.asObject();
        }
        auto* dispatcher = dynamic_cast<EventDispatcher*>(objects_[i].lock().get());
        // An object that dispatches no events still holds its place: the links after it are
        // hooked, but a change of its own property goes unnoticed until an earlier link fires.
        if (!dispatcher) continue;
        const Link& link = chain_[i];
        // The listener keeps the watcher: it lives as long as something it follows does.
        auto keep = shared_from_this();
        Text event = link.event.empty() ? Text(link.property.str() + "Changed") : link.event;
        auto onEvent = [keep, i](Event&) { keep->changed(i); };
        auto onPropertyChange = [keep, i, property = link.property](Event& e) {
            auto* pce = dynamic_cast<PropertyChangeEvent*>(&e);
            if (!pce || pce->property() == property) keep->changed(i);
        };
        if (hasLifetime_) {
            listeners_[2 * i] = dispatcher->addEventListener(event, onEvent, lifetime_);
            // When the link's own event is "propertyChange" the first listener already hears it; a
            // second would run the setter twice.
            if (event.view() != PropertyChangeEvent::PROPERTY_CHANGE)
                listeners_[2 * i + 1] = dispatcher->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                                     onPropertyChange, lifetime_);
        } else {
            listeners_[2 * i] = dispatcher->addEventListener(event, onEvent);
            if (event.view() != PropertyChangeEvent::PROPERTY_CHANGE)
                listeners_[2 * i + 1] =
                    dispatcher->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), onPropertyChange);
        }
    }
}

void ChangeWatcher::changed(std::size_t level) {
    if (!alive()) {
        unwatch();
        return;
    }
    // The object at this level is the same and only its property changed, so its listeners stay
    // and the later links are taken again. In "a.b.c" a change of a (level 0) hooks links 1 and 2
    // again; a change of c (level 2) hooks nothing and only the value is read.
    hook(level + 1);
    if (setter_) setter_(getValue());
}

std::shared_ptr<ChangeWatcher> BindingUtils::bindProperty(const std::shared_ptr<Object>& target, const Text& property,
                                                          const std::shared_ptr<Object>& host, std::string_view chain) {
    // The setter holds the target weakly, since the listeners keep the watcher and with it the
    // setter.
    std::weak_ptr<Object> weakTarget = target;
    auto setter = weakly(weakTarget, [property](Object* t, const Value& v) { t->set(property, v); });
    return ChangeWatcher::watch(host, ChangeWatcher::chainOf(chain), std::move(setter), target);
}

std::shared_ptr<ChangeWatcher> BindingUtils::bindSetter(ChangeWatcher::Setter setter,
                                                        const std::shared_ptr<Object>& host, std::string_view chain,
                                                        const std::shared_ptr<void>& lifetime) {
    return ChangeWatcher::watch(host, ChangeWatcher::chainOf(chain), std::move(setter), lifetime);
}

}  // namespace kalvo::platform
