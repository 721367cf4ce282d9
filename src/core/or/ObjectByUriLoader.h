#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class IInstanceCache;
class IKalvoRPCManager;
class IReferenceResolver;
class ObjectRef;

// Serves one object reference that is known only by its name: has the name resolved, sets the
// reference's public URL to the answer and asks the cache for the object at that address. It
// reports once, with a KalvoVMDataEvent "objectAvailable" or "objectUnavailable" whose data
// holds `object` (the reference) and `httpStatus` (the cache's status at that moment, 0 without
// a cache), and lets go of the reference and the cache after that event.
class ObjectByUriLoader : public EventDispatcher {
public:
    static constexpr std::string_view OBJECT_AVAILABLE = "objectAvailable";
    static constexpr std::string_view OBJECT_UNAVAILABLE = "objectUnavailable";

    // Makes the loader and asks the resolver. The answer never comes during this call, so the
    // caller adds its listeners afterwards.
    static std::shared_ptr<ObjectByUriLoader> create(std::shared_ptr<ObjectRef> ref,
                                                     std::weak_ptr<IKalvoRPCManager> manager,
                                                     std::weak_ptr<IInstanceCache> cache, int32_t priority = 0);

    // For std::make_shared; create() also starts the resolve.
    ObjectByUriLoader(std::shared_ptr<ObjectRef> ref, std::weak_ptr<IKalvoRPCManager> manager,
                      std::weak_ptr<IInstanceCache> cache, int32_t priority);

    // Class-wide (per runtime), set at start-up.
    static void setResolver(std::shared_ptr<IReferenceResolver> resolver);
    static std::shared_ptr<IReferenceResolver> resolver();

    // Null once the loader has reported.
    const std::shared_ptr<ObjectRef>& objectRef() const { return ref_; }
    int32_t priority() const { return priority_; }

private:
    void start();
    void resolved(const Value& answer);
    void report(bool available);

    std::shared_ptr<ObjectRef> ref_;
    std::weak_ptr<IKalvoRPCManager> manager_;
    std::weak_ptr<IInstanceCache> cache_;
    int32_t priority_;
};

}  // namespace kalvo
