#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ObjectRefImpl;

// The member "PropertyManager" of "com.kalvo::PropertyManager": small named tables of texts kept
// per domain in the object repository ("object:/Properties/<bundle>/<domain>"), loaded on
// demand, looked up by key, and put in the place of "%{bundle.key}" placeholders in texts.
// While a bundle loads, ensuring it throws the one pending-data error of that load.
class PropertyManager : public ControllerMediator, public IPropertyManager {
public:
    static constexpr std::string_view NAME = "PropertyManager";
    static constexpr std::string_view kAddressPrefix = "object:/Properties/";
    static constexpr int32_t kInitialDomain = 1;

    ~PropertyManager() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPropertyManager::desc}; }
    // The current domain becomes the signed-on user's.
    void initialize() override;
    // Loads under way finish for the readers that wait on them.
    void dispose() override;

    Text replace(Text text, bool removeUnresolved = false) override;
    bool hasBundle(Text bundleName) override;
    void ensureBundle(Text bundleName) override;
    void ensureBundleDomain(Text bundleName, int32_t domainId) override;
    void updateDomain(int32_t domainId) override;
    Text getBundleProp(Text bundleName, Text key, int32_t domainId = -1) override;
    int32_t getBundleEntriesAmount(Text bundleName) override;
    std::shared_ptr<Array> getBundleEntries(Text bundleName) override;
    void setDomain(int32_t domainId) override;

    int32_t currentDomain() const { return currentDomain_; }
    // The repository name of a bundle in a domain; empty for a name that is not all word
    // characters, which never goes into an address.
    static std::string addressOf(std::string_view bundleName, int32_t domainId);
    // Empty, a single blank and null read as absent in every lookup.
    static bool isAbsent(const Value& value);

private:
    struct Bundle {
        std::shared_ptr<Object> entries;     // once loaded
        std::shared_ptr<ObjectRefImpl> ref;  // while loading: kept alive for its answer
        std::optional<ItemPendingError> pending;
    };
    using Bundles = std::map<std::string, Bundle, std::less<>>;

    const Bundle* loaded(std::string_view bundleName, int32_t domainId) const;
    // The answers of a load, which holds its reference only weakly: the entry keeps it alive.
    void arrived(int32_t domainId, const std::string& name, const std::weak_ptr<ObjectRefImpl>& ref,
                 const Value& event);
    void failed(int32_t domainId, const std::string& name, const std::weak_ptr<ObjectRefImpl>& ref);
    Bundle* loadingEntry(int32_t domainId, const std::string& name, const std::shared_ptr<ObjectRefImpl>& ref);

    int32_t currentDomain_ = kInitialDomain;
    std::map<int32_t, Bundles> domains_;
};

}  // namespace kalvo
