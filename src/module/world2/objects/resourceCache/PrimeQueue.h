#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/cache/IPrimeQueue.h"
#include "domain/content/DictionaryCollection.h"
#include "platform/value/Object.h"

namespace kalvo {

class ManageableResourceCacheManager;

// One queued request: who asked, and for which resources.
struct PrimeQueueToken {
    std::shared_ptr<IResponder> responder;
    ValueList items;
};

// Collects prime requests from several places and sends them in one call per resource class and
// prime type (LOCALIZED and LOCALIZED_AND_RESOLVED only). Each requester hears only of the
// resources it asked for.
class PrimeQueue : public Object, public IPrimeQueue {
public:
    explicit PrimeQueue(std::weak_ptr<ManageableResourceCacheManager> manager);

    void queuePrimeRequest(std::shared_ptr<ClassObject> resourceType, std::shared_ptr<Array> resources,
                           std::shared_ptr<PrimeType> primeType, std::shared_ptr<IResponder> responder) override;
    void executePrimeQueue() override;
    void dispose() override;

    // Answers each token with the answered resources it asked for, in its own order; a fault
    // reaches every token.
    static std::shared_ptr<IResponder> responderFor(std::vector<PrimeQueueToken> tokens);

private:
    struct Entry {
        std::shared_ptr<DictionaryCollection> resources;
        std::vector<PrimeQueueToken> tokens;
    };
    struct ClassEntries {
        const ClassInfo* cls = nullptr;
        std::shared_ptr<ClassObject> type;
        Entry localized;
        Entry localizedAndResolved;
    };

    std::weak_ptr<ManageableResourceCacheManager> manager_;
    std::vector<ClassEntries> container_;
    bool disposed_ = false;
};

}  // namespace kalvo
