#include "module/world2/persistence/PersistenceUtil.h"

#include <algorithm>

#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// The registry of one runtime, in the order types were first registered.
struct StrategyRegistry {
    std::vector<std::shared_ptr<IPersistenceStrategy>> strategies;
};

StrategyRegistry& registry() {
    return Runtime::current().lazy<StrategyRegistry>([] { return std::make_shared<StrategyRegistry>(); });
}

}  // namespace

void PersistenceUtil::registerPersistenceStrategy(std::shared_ptr<IPersistenceStrategy> strategy) {
    if (!strategy) throw Error("a persistence strategy is required");
    auto& list = registry().strategies;
    const Text type = strategy->type();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->type() == type; });
    if (it != list.end())
        *it = std::move(strategy);
    else
        list.push_back(std::move(strategy));
}

std::shared_ptr<IPersistenceStrategy> PersistenceUtil::getPersistenceStrategy(std::string_view type) {
    for (const auto& s : registry().strategies)
        if (s->type().view() == type) return s;
    return nullptr;
}

void PersistenceUtil::applyProductAttributes(const std::shared_ptr<Object>& attributes, std::string_view type,
                                             const std::shared_ptr<Object>& persistable) {
    if (auto strategy = getPersistenceStrategy(type)) strategy->applyProductAttributes(persistable, attributes);
}

ValueList PersistenceUtil::checkStatusAndInjectAddDeclarationsIfMissing(std::string_view type,
                                                                        const std::shared_ptr<Object>& persistable) {
    auto strategy = getPersistenceStrategy(type);
    return strategy ? strategy->checkStatusAndInjectAddDeclarationsIfMissing(persistable) : ValueList{};
}

PersistenceUtil::PersistenceUtil() {
    reset();
}

void PersistenceUtil::reset() {
    auto declarations = std::make_shared<PropertyDeclarations>();
    declarations->setAdd(std::make_shared<ArrayCollection>());
    declarations->setUpdate(std::make_shared<ArrayCollection>());
    declarations->setRemove(std::make_shared<ArrayCollection>());
    propertyDeclarations_ = std::move(declarations);
}

}  // namespace kalvo
