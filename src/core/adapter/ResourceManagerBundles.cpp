/*
 * Adapts the resource manager to the interface clips read texts through. Lookups are forwarded
 * with the untyped parameters and locale turned into the manager's types, and each "change" of the
 * manager is dispatched again as a new event from this object.
 */
#include "core/adapter/ResourceManagerBundles.h"

#include "platform/value/Coerce.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

Text localeOf(const Value& locale) {
    return locale.isNullish() ? Text() : coerceText(locale);
}

}  // namespace

std::shared_ptr<ResourceManagerBundles> ResourceManagerBundles::create(std::shared_ptr<ResourceManager> manager) {
    if (!manager) manager = std::static_pointer_cast<ResourceManager>(texts::resources().shared_from_this());
    auto bundles = std::make_shared<ResourceManagerBundles>(Key{}, manager);
    // The weak pointer can only be taken once a shared_ptr owns the object, so listening starts
    // here and not in the constructor.
    std::weak_ptr<ResourceManagerBundles> self = bundles;
    bundles->changes_ = manager->addEventListener(
        Text(ResourceManager::CHANGE),
        weakly(self,
               [](ResourceManagerBundles* me, Event&) { me->dispatchEvent(std::make_shared<Event>(Text(CHANGE))); }),
        self);
    return bundles;
}

Text ResourceManagerBundles::getString(const Text& bundle, const Text& key, const Value& parameters,
                                       const Value& locale) {
    if (parameters.isNullish()) return manager_->getString(bundle, key, {}, localeOf(locale));
    // An array is spread over the placeholders, so ["a", "b"] fills {0} and {1}; a lone value such
    // as 7 becomes a list of one and fills {0}.
    if (auto list = parameters.as<Array>())
        return manager_->getString(bundle, key, Args(list->items()), localeOf(locale));
    return manager_->getString(bundle, key, Args(&parameters, 1), localeOf(locale));
}

Value ResourceManagerBundles::getObject(const Text& bundle, const Text& key, const Value& locale) {
    return manager_->getObject(bundle, key, localeOf(locale));
}

}  // namespace kalvo
