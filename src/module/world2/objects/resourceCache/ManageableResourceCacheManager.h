#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "core/cache/IPrimeQueue.h"
#include "domain/content/DictionaryCollection.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ManageableResourceService;

// The pending-data error of a resource being primed for getResource.
class CacheItemPendingError : public ItemPendingError {
public:
    explicit CacheItemPendingError(Text identifier);
    const Text& identifier() const { return identifier_; }

private:
    Text identifier_;
};

// The member "ManageableResourceCacheManager" of "com.kalvo::ManageabaleResourceCache": primes
// server-managed resources (product tags, products, badges, texts of room objects, game
// resources) at "ManageableResourceService" and keeps every answer for the rest of the run by
// resource class, prime type and identifier. Later requests are answered from what it holds;
// the server is sent only what is missing. Identifiers are compared in lower case: every
// operation that receives resources lower-cases them on the caller's objects first.
class ManageableResourceCacheManager : public ControllerMediator, public IManageableResourceCacheManager {
public:
    static constexpr std::string_view NAME = "ManageableResourceCacheManager";
    static constexpr std::string_view LOAD_ERROR = "resource.loadError";

    ManageableResourceCacheManager();
    ~ManageableResourceCacheManager() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IManageableResourceCacheManager::desc};
    }
    void initialize() override;
    void dispose() override;

    void primeResources(std::shared_ptr<ClassObject> resourceClass, std::shared_ptr<Array> resources,
                        std::shared_ptr<PrimeType> primeType, std::shared_ptr<IResponder> responder) override;
    void addResourcesToCache(std::shared_ptr<Array> resources, std::shared_ptr<PrimeType> primeType) override;
    std::shared_ptr<IClientManageableResource> getResource(std::shared_ptr<IClientManageableResource> resource,
                                                           std::shared_ptr<ClassObject> resourceClass,
                                                           std::shared_ptr<PrimeType> primeType) override;
    bool hasResource(std::shared_ptr<IClientManageableResource> resource, std::shared_ptr<ClassObject> resourceClass,
                     std::shared_ptr<PrimeType> primeType) override;
    bool hasPrimeQueue(Value owner) override;
    std::shared_ptr<IPrimeQueue> getPrimeQueue(Value owner) override;
    void releasePrimeQueue(Value owner) override;
    void purgeCache(std::shared_ptr<ClassObject> resourceClass, bool invalidateResourceReferences) override;
    void purgeCacheComplete(bool flag) override;

    // A keyed collection (by "identifier") of the given resources, the first of equal
    // identifiers kept.
    static std::shared_ptr<DictionaryCollection> keyed(const ValueList& items);

private:
    // One keyed collection per prime type: LOCALIZED, RESOLVED, LOCALIZED_AND_RESOLVED.
    using Collections = std::array<std::shared_ptr<DictionaryCollection>, 3>;
    using Pending = std::array<std::map<std::string, std::shared_ptr<CacheItemPendingError>>, 3>;

    Collections& enshureCache(const ClassInfo& cls);
    void primeAnswered(const ClassInfo& cls, std::size_t type, const ValueList& cachedItems,
                       const std::shared_ptr<IResponder>& responder, const Value& answer);
    void getResourceAnswered(const ClassInfo* cls, std::size_t type, const std::string& identifier, bool ok);
    void purge(const ClassInfo& cls);

    std::map<const ClassInfo*, Collections> resourceCache_;
    std::map<const ClassInfo*, Pending> resourcePendingCache_;
    // Keyed by the owner's identity; the owner's object is held only for its address.
    std::vector<std::pair<Value, std::shared_ptr<IPrimeQueue>>> queues_;
    std::shared_ptr<ManageableResourceService> manageableResourcesService_;
};

// The prime type's index in the tables: LOCALIZED 0, RESOLVED 1, LOCALIZED_AND_RESOLVED 2;
// anything else fails.
std::size_t primeTypeIndex(const std::shared_ptr<PrimeType>& primeType);

}  // namespace kalvo
