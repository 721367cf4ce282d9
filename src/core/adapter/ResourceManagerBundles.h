#pragma once

#include <memory>

#include "core/adapter/ILocaleBundles.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo {

// The locale bundles as clips and the error manager read them: the runtime's resource manager,
// whose "change" it passes on. Made through create(), since it listens with a weak owner.
class ResourceManagerBundles : public ILocaleBundles {
    struct Key {
        explicit Key() = default;
    };

public:
    ResourceManagerBundles(Key, std::shared_ptr<ResourceManager> manager) : manager_(std::move(manager)) {}
    // Null: the current runtime's manager.
    static std::shared_ptr<ResourceManagerBundles> create(std::shared_ptr<ResourceManager> manager = nullptr);

    // parameters: an array of values, null or undefined for none, any other value for one;
    // locale: a text for that locale alone, null or undefined for the chain.
    Text getString(const Text& bundle, const Text& key, const Value& parameters, const Value& locale) override;
    Value getObject(const Text& bundle, const Text& key, const Value& locale) override;

private:
    std::shared_ptr<ResourceManager> manager_;
    Subscription changes_;
};

}  // namespace kalvo
