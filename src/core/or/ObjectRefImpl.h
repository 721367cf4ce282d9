#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/proxy/IObjectReference.h"

namespace kalvo {

class IInstanceCache;

// The client's reference to a stored object. Reading its data fetches and decodes the object
// through the repository-object cache; while that runs, reads throw the reference's own
// pending-data error, to which readers add their responders.
class ObjectRefImpl : public ObjectRef, public IObjectReference, public IDataLoadingReference {
public:
    explicit ObjectRefImpl(Text uri = {}, bool unattached = false);
    ~ObjectRefImpl() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Class-wide (per runtime), set at start-up: the cache that serves reads, and the manager
    // through which failed names are invalidated at the repository.
    static void setInstanceCache(std::shared_ptr<IInstanceCache> cache);
    static std::shared_ptr<IInstanceCache> instanceCache();
    static void setRPCManager(std::weak_ptr<IKalvoRPCManager> manager);

    // The data, fetched on first read; throws ItemPendingError while the fetch runs.
    Value getData() override;
    // Stores the value (no fetch); a different value dispatches a PropertyChangeEvent
    // ("propertyChange", property "data") to binding listeners.
    void writeData(Value value);
    bool hasData() const { return !data().isNullish() && !cachePending_; }

    // Replaces the held data by a private copy, so changes no longer reach the shared object.
    void unAttachInstanceFromCache();
    bool isUnattached() const { return unattached_; }

    // Clear the held data and have the cache drop its entries (invalidate also the URL).
    void invalidate();
    void invalidateUrl();

    int32_t priority() const { return priority_; }
    void setPriority(int32_t p) { priority_ = p; }
    int32_t httpStatus() const { return httpStatus_; }
    // Every set dispatches an HTTPStatusEvent ("httpStatus") carrying the status.
    void setHttpStatus(int32_t status);

    bool checkUrl() override { return !uri().empty() || !publicUrl().empty(); }

private:
    void arrived(const Value& event);
    void failed(const Value& event);
    Value held(const Value& object) const;

    int32_t priority_ = 0;
    int32_t httpStatus_ = 0;
    bool unattached_;
    std::optional<ItemPendingError> cachePending_;
    std::optional<ItemPendingError> ownError_;
};

}  // namespace kalvo
