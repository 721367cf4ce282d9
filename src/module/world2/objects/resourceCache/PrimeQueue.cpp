/*
 * Batches resource requests so that one cache-manager call can serve several requesters. Queuing
 * files a request under its class and prime type, merges its items into a shared collection and
 * keeps the requester's own list in a token. Executing takes the whole container, makes one
 * primeResources call for each group that has items, and passes a responder that splits the joint
 * answer by lower-cased identifier. Disposing drops what is still queued and makes later queuing
 * throw.
 */
#include "module/world2/objects/resourceCache/PrimeQueue.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/rpc/ServiceAnswers.h"
#include "domain/WorldServices.gen.h"
#include "domain/support/BaseInterfaces.h"
#include "module/world2/objects/resourceCache/ManageableResourceCacheManager.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

// Anything that is not a manageable resource yields an empty key. The cast to unsigned char
// matters because tolower is undefined for negative values, which UTF-8 bytes are wherever char is
// signed.
std::string lowerIdentifier(const Value& item) {
    auto resource = std::dynamic_pointer_cast<IClientManageableResource>(item.asObject());
    if (!resource) return {};
    std::string id = resource->identifier().str();
    for (auto& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

}  // namespace

PrimeQueue::PrimeQueue(std::weak_ptr<ManageableResourceCacheManager> manager) : manager_(std::move(manager)) {}

void PrimeQueue::queuePrimeRequest(std::shared_ptr<ClassObject> resourceType, std::shared_ptr<Array> resources,
                                   std::shared_ptr<PrimeType> primeType, std::shared_ptr<IResponder> responder) {
    if (disposed_) throw Error("the prime queue was released");
    if (!resourceType) throw Error("a prime request needs a resource class");
    const std::size_t type = primeTypeIndex(primeType);
    if (type == 1) throw Error("a prime queue takes LOCALIZED and LOCALIZED_AND_RESOLVED requests only");
    // Groups are matched by the address of the described ClassInfo, so two ClassObject wrappers
    // around one class share a group; the wrapper that came first is the one sent.
    const ClassInfo* cls = &resourceType->describedClass();
    auto it = std::find_if(container_.begin(), container_.end(), [&](const auto& e) { return e.cls == cls; });
    if (it == container_.end()) {
        ClassEntries entries{cls, resourceType, {}, {}};
        entries.localized.resources = std::make_shared<DictionaryCollection>(Text("identifier"));
        entries.localizedAndResolved.resources = std::make_shared<DictionaryCollection>(Text("identifier"));
        it = container_.insert(container_.end(), std::move(entries));
    }
    Entry& entry = type == 0 ? it->localized : it->localizedAndResolved;
    // A null array counts as an empty request: it still gets a token, so its requester is part of
    // the next execution.
    ValueList items = resources ? resources->items() : ValueList{};
    // Lower-cased before collecting, so "Sex:Male" and "sex:male" are one resource.
    for (const Value& item : items) {
        auto resource = std::dynamic_pointer_cast<IClientManageableResource>(item.asObject());
        if (!resource) throw Error("a prime request holds something that is not a manageable resource");
        // This renames the caller's own resource object, not a copy.
        resource->setIdentifier(Text(lowerIdentifier(item)));
        entry.resources->addItemCheckForDuplicate(item);
    }
    // The token keeps the full list, including items another requester already contributed,
    // because the answer is split by this list and not by the merged collection.
    entry.tokens.push_back({std::move(responder), std::move(items)});
}

void PrimeQueue::executePrimeQueue() {
    if (disposed_) return;
    // Taken out before any responder runs: a request queued from inside a callback lands in the
    // emptied container and waits for the next execution, instead of changing the vector being
    // iterated.
    auto container = std::move(container_);
    container_.clear();
    auto manager = manager_.lock();
    for (auto& entries : container) {
        for (auto* entry : {&entries.localized, &entries.localizedAndResolved}) {
            if (entry->tokens.empty()) continue;
            if (entry->resources->items().empty()) {
                // Nothing to send: each requester still hears once, with an empty collection.
                for (const auto& token : entry->tokens)
                    if (token.responder)
                        token.responder->result(Value(std::make_shared<platform::ResultEvent>(
                            Value(ManageableResourceCacheManager::keyed({})), nullptr, nullptr)));
                continue;
            }
            if (!manager) continue;
            const auto& type = entry == &entries.localized ? PrimeType::LOCALIZED : PrimeType::LOCALIZED_AND_RESOLVED;
            manager->primeResources(entries.type, makeArray(ValueList(entry->resources->items())), type,
                                    responderFor(std::move(entry->tokens)));
        }
    }
}

// Requesters still in the queue hear nothing. Those already sent are unaffected, as their
// responder owns its tokens.
void PrimeQueue::dispose() {
    disposed_ = true;
    container_.clear();
}

std::shared_ptr<IResponder> PrimeQueue::responderFor(std::vector<PrimeQueueToken> tokens) {
    auto shared = std::make_shared<std::vector<PrimeQueueToken>>(std::move(tokens));
    return std::make_shared<Responder>(
        [shared](const Value& answer) {
            std::map<std::string, Value> byIdentifier;
            for (const Value& item : worldservices::answerItems(answer))
                byIdentifier.emplace(lowerIdentifier(item), item);
            for (const auto& token : *shared) {
                ValueList own;
                // An asked item that is absent from the answer is left out without a fault. If one
                // token asked for a and b and another for b, an answer holding only b gives each
                // of them just b.
                for (const Value& asked : token.items)
                    if (auto it = byIdentifier.find(lowerIdentifier(asked)); it != byIdentifier.end())
                        own.push_back(it->second);
                if (token.responder)
                    token.responder->result(Value(std::make_shared<platform::ResultEvent>(
                        Value(ManageableResourceCacheManager::keyed(own)), nullptr, nullptr)));
            }
        },
        [shared](const Value& fault) {
            for (const auto& token : *shared)
                if (token.responder) token.responder->fault(fault);
        });
}

}  // namespace kalvo
