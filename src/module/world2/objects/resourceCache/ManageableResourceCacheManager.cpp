/*
 * Answers requests for server-managed resources from memory and asks the service only for those it
 * doesn't hold. Resources are filed by class descriptor address, then prime type index, then
 * lower-case identifier, so each lookup needs all three to match. primeResources reports through a
 * responder, and primeAnswered stores the answer before passing it on. getResource instead returns
 * a held resource or throws a pending error, starting a prime if none is running for that
 * identifier; getResourceAnswered later notifies the responders gathered on that error. Prime
 * queues are kept apart from the cache, one per owner, until released.
 */
#include "module/world2/objects/resourceCache/ManageableResourceCacheManager.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/or/ResourceRefImpl.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/WorldServices.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/support/BaseInterfaces.h"
#include "module/world2/objects/resourceCache/PrimeQueue.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger("com.kalvo.world2.resourceCache::ManageableResourceCacheManager");
}

// Gives null for a value that holds no object or an object of another kind. Callers either skip
// such items or hand the null to lowerCase, which throws.
std::shared_ptr<IClientManageableResource> asResource(const Value& item) {
    return std::dynamic_pointer_cast<IClientManageableResource>(item.asObject());
}

// Lower-cases the resource's identifier on the object itself and gives it.
std::string lowerCase(const std::shared_ptr<IClientManageableResource>& resource) {
    if (!resource) throw Error("not a manageable resource");
    std::string id = resource->identifier().str();
    for (auto& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A null identifier is left null on the object instead of becoming an empty text; the caller
    // still gets an empty string as the id.
    if (resource->identifier().isNull() && id.empty()) return id;
    resource->setIdentifier(Text(id));
    return id;
}

// Wraps a collection in a result event, so a responder gets the same form of answer whether the
// items came from the cache, the service or both.
Value resultOf(std::shared_ptr<DictionaryCollection> collection) {
    return Value(std::make_shared<platform::ResultEvent>(Value(std::move(collection)), nullptr, nullptr));
}

// Prefers the fault string of a fault event; anything else, including an event without a fault, is
// logged as its display text.
std::string faultText(const Value& fault) {
    if (auto event = fault.as<FaultEvent>(); event && event->fault) return event->fault->faultString.str();
    return platform::toDisplayText(fault).str();
}

}  // namespace

std::size_t primeTypeIndex(const std::shared_ptr<PrimeType>& primeType) {
    // A missing prime type is compared as a null text and ends in the error below, so callers
    // needn't check for it first.
    const Text val = primeType ? primeType->val() : Text();
    if (val == PrimeType::LOCALIZED_VALUE) return 0;
    if (val == PrimeType::RESOLVED_VALUE) return 1;
    if (val == PrimeType::LOCALIZED_AND_RESOLVED_VALUE) return 2;
    throw Error("unknown prime type " + val.str());
}

// Each error is built with a PendingState of its own, held by shared pointer. Throwing the error
// copies it, and the copies share that state, so a responder added to a caught copy is seen
// through the stored one.
CacheItemPendingError::CacheItemPendingError(Text identifier)
    : ItemPendingError(std::make_shared<PendingState>()), identifier_(std::move(identifier)) {
    // Reads the member, since the parameter has already been moved from.
    setMessage(Text("resource item " + identifier_.str() + " is pending."));
}

ManageableResourceCacheManager::ManageableResourceCacheManager() = default;
ManageableResourceCacheManager::~ManageableResourceCacheManager() = default;

// Items go in one by one with the duplicate check. Called with an empty list, it gives the empty
// collection that priming then fills.
std::shared_ptr<DictionaryCollection> ManageableResourceCacheManager::keyed(const ValueList& items) {
    auto collection = std::make_shared<DictionaryCollection>(Text("identifier"));
    for (const Value& item : items) collection->addItemCheckForDuplicate(item);
    return collection;
}

void ManageableResourceCacheManager::initialize() {
    logger()->info("starting the manageable resource cache");
    resourceCache_.clear();
    resourcePendingCache_.clear();
    queues_.clear();
    // Without an RPC manager, or with a remote service of another type, the service pointer isn't
    // set here; primeResources tests it before sending.
    if (auto rpc = Contexts::available(contexts::RPCManager))
        manageableResourcesService_ = std::dynamic_pointer_cast<ManageableResourceService>(
            rpc->as<IRPCManager>().getRemoteService(Text(ManageableResourceService::NAME)));
}

void ManageableResourceCacheManager::dispose() {
    logger()->info("stopping the manageable resource cache");
    // Queues are disposed explicitly before the list is cleared, because an owner may still hold a
    // shared pointer to its queue.
    for (auto& [owner, queue] : queues_) queue->dispose();
    queues_.clear();
    resourceCache_.clear();
    manageableResourcesService_.reset();
}

// Creates the three collections and the pending tables of a class on first use. The key is the
// descriptor's address, so a subclass has an entry of its own. The returned reference stays valid
// while other classes are added, but not after purge erases this one.
ManageableResourceCacheManager::Collections& ManageableResourceCacheManager::enshureCache(const ClassInfo& cls) {
    auto it = resourceCache_.find(&cls);
    if (it == resourceCache_.end()) {
        Collections collections;
        for (auto& c : collections) c = std::make_shared<DictionaryCollection>(Text("identifier"));
        it = resourceCache_.emplace(&cls, std::move(collections)).first;
        resourcePendingCache_.try_emplace(&cls);
    }
    return it->second;
}

// Splits the request into items already held and items to send, and answers with both together.
// With "b" cached and "A", "B", "C" given, the identifiers become "a", "b" and "c"; "b" goes to
// cachedItems, and the service is asked for "a" and "c". A null array counts as an empty one and
// is answered at once with an empty collection.
void ManageableResourceCacheManager::primeResources(std::shared_ptr<ClassObject> resourceClass,
                                                    std::shared_ptr<Array> resources,
                                                    std::shared_ptr<PrimeType> primeType,
                                                    std::shared_ptr<IResponder> responder) {
    if (!resourceClass) throw Error("priming needs a resource class");
    const std::size_t type = primeTypeIndex(primeType);
    const ValueList given = resources ? resources->items() : ValueList{};
    // Runs over the whole list before anything is sent, so an item that is not a resource makes
    // the call throw without a request. Items ahead of it have been lower-cased by then.
    for (const Value& item : given) lowerCase(asResource(item));

    // While nothing is held for this class and prime type, the list is sent just as given; the
    // split below is needed only when there is something to compare with.
    ValueList toSend = given;
    auto cachedItems = keyed({});
    const ClassInfo& cls = resourceClass->describedClass();
    // Uses find rather than enshureCache, so asking alone doesn't create an entry for the class;
    // primeAnswered creates it when the answer comes.
    if (auto known = resourceCache_.find(&cls); known != resourceCache_.end() && known->second[type]->length() > 0) {
        auto toPrime = keyed({});
        const auto& cache = known->second[type];
        for (const Value& item : given) {
            const Value id(asResource(item)->identifier());
            if (cache->hasKey(id))
                cachedItems->addItemCheckForDuplicate(cache->itemByKey(id));
            else
                toPrime->addItemCheckForDuplicate(item);
        }
        toSend = toPrime->items();
    }
    if (toSend.empty()) {
        // Everything is cached: the answer comes within the call.
        logger()->debug("every resource asked for is cached");
        if (responder) responder->result(resultOf(cachedItems));
        return;
    }
    if (!manageableResourcesService_) initialize();
    if (!manageableResourcesService_) throw Error("no manageable resource service");
    logger()->debug("priming " + std::to_string(toSend.size()) + " resources of " + std::string(cls.qualifiedName()));
    std::weak_ptr<ManageableResourceCacheManager> weak =
        std::static_pointer_cast<ManageableResourceCacheManager>(shared_from_this());
    const ClassInfo* clsPtr = &cls;
    // The cached items are copied into the callback, so the final answer still contains them if
    // the cache is purged while the service is working.
    ValueList cached = cachedItems->items();
    manageableResourcesService_->prime(
        std::make_shared<Responder>(
            weakly(&ManageableResourceCacheManager::primeAnswered, std::cref(*clsPtr), type, cached, responder),
            [responder](const Value& fault) {
                logger()->warn("priming resources failed: " + faultText(fault));
                if (responder) responder->fault(fault);
            }),
        primeType, std::make_shared<ArrayCollection>(std::move(toSend)));
}

// Stores the answer first and notifies the responder last. getResourceAnswered depends on this
// order, as it reads the resource back from the cache.
void ManageableResourceCacheManager::primeAnswered(const ClassInfo& cls, std::size_t type, const ValueList& cachedItems,
                                                   const std::shared_ptr<IResponder>& responder, const Value& answer) {
    Collections& collections = enshureCache(cls);
    const ValueList answered = worldservices::answerItems(answer);
    for (const Value& item : answered) {
        // Values that aren't resources are skipped here and again when the result is built, since
        // lowerCase would throw on them.
        if (!asResource(item)) continue;
        // The service's spelling may differ from the one asked for; lower-casing it here makes
        // later lookups match.
        lowerCase(asResource(item));
        collections[type]->addItemCheckForDuplicate(item);
        // An item primed as both localized and resolved can also serve requests for either one
        // alone, so it is filed under all three indexes.
        if (type == 2) {
            collections[0]->addItemCheckForDuplicate(item);
            collections[1]->addItemCheckForDuplicate(item);
        }
    }
    logger()->info("added " + std::to_string(answered.size()) + " resources of " + std::string(cls.qualifiedName()));
    auto result = keyed({});
    for (const Value& item : answered)
        if (asResource(item)) result->addItemCheckForDuplicate(item);
    // Cached items are added after the answered ones, so for equal identifiers the answered
    // resource is the one kept in the result.
    for (const Value& item : cachedItems) result->addItemCheckForDuplicate(item);
    if (responder) responder->result(resultOf(result));
}

void ManageableResourceCacheManager::addResourcesToCache(std::shared_ptr<Array> resources,
                                                         std::shared_ptr<PrimeType> primeType) {
    const std::size_t type = primeTypeIndex(primeType);
    for (const Value& item : resources ? resources->items() : ValueList{}) {
        lowerCase(asResource(item));
        // The class comes from each item itself, so one array may mix classes. The exact class
        // counts: an item of a subclass is not found by a lookup under its base class.
        Collections& collections = enshureCache(item.asObject()->classInfo());
        collections[type]->addItemCheckForDuplicate(item);
        if (type == 2) collections[0]->addItemCheckForDuplicate(item);
    }
    logger()->info("resources added to the cache");
}

// Returns at once only for a held resource; otherwise it throws CacheItemPendingError, and the
// caller adds a responder to the caught error to learn the outcome. For example, a first call for
// "X" starts a prime for "x" and throws; a second call before the answer throws the same pending
// state without another request; a call after a successful answer containing "x" returns it.
std::shared_ptr<IClientManageableResource> ManageableResourceCacheManager::getResource(
    std::shared_ptr<IClientManageableResource> resource, std::shared_ptr<ClassObject> resourceClass,
    std::shared_ptr<PrimeType> primeType) {
    if (!resourceClass) throw Error("getResource needs a resource class");
    const std::size_t type = primeTypeIndex(primeType);
    const std::string id = lowerCase(resource);
    const ClassInfo& cls = resourceClass->describedClass();
    Collections& collections = enshureCache(cls);
    if (collections[type]->hasKey(Value(Text(id)))) return asResource(collections[type]->itemByKey(Value(Text(id))));

    auto& pending = resourcePendingCache_[&cls][type];
    // A prime for this identifier is under way: wait with its waiters rather than prime twice.
    if (auto running = pending.find(id); running != pending.end()) throw *running->second;
    auto error = std::make_shared<CacheItemPendingError>(Text(id));
    // Entered before the prime starts, so that getResourceAnswered finds the waiters whenever the
    // answer comes.
    pending[id] = error;
    std::weak_ptr<ManageableResourceCacheManager> weak =
        std::static_pointer_cast<ManageableResourceCacheManager>(shared_from_this());
    const ClassInfo* clsPtr = &cls;
    auto object = std::dynamic_pointer_cast<Object>(resource);
    try {
        primeResources(resourceClass, makeArray({Value(object)}), primeType,
                       std::make_shared<Responder>(
                           weakly(&ManageableResourceCacheManager::getResourceAnswered, clsPtr, type, id, true),
                           weakly(&ManageableResourceCacheManager::getResourceAnswered, clsPtr, type, id, false)));
    } catch (...) {
        pending.erase(id);
        throw;
    }
    throw *error;
}

void ManageableResourceCacheManager::getResourceAnswered(const ClassInfo* cls, std::size_t type,
                                                         const std::string& identifier, bool ok) {
    auto& pending = resourcePendingCache_[cls][type];
    auto it = pending.find(identifier);
    // No entry means nobody is waiting under this identifier, so there is nothing to answer.
    if (it == pending.end()) return;
    const auto error = it->second;
    // Removed before the responders run. One that calls getResource again then meets the cache or
    // starts a new prime, instead of joining a wait that is already over.
    pending.erase(it);
    Value answer;
    if (ok) {
        auto known = resourceCache_.find(cls);
        Value item = known == resourceCache_.end() ? Value() : known->second[type]->itemByKey(Value(Text(identifier)));
        // A successful answer that lacks the identifier, or a class purged in the meantime, still
        // counts as a result and carries null.
        answer =
            Value(std::make_shared<platform::ResultEvent>(item.isUndefined() ? Value::null() : item, nullptr, nullptr));
    } else {
        // Waiters get a load error naming the identifier, not the service's own fault, which
        // primeResources has already logged.
        answer = Value(std::make_shared<FaultEvent>(
            std::make_shared<Fault>(Text(LOAD_ERROR), Text("error while loading resource: " + identifier)), nullptr,
            nullptr));
    }
    // Iterates over a copy, so a responder that adds another one to the same error can't upset the
    // loop.
    for (const auto& responder : std::vector(error->responders())) {
        if (!responder) continue;
        if (ok)
            responder->result(answer);
        else
            responder->fault(answer);
    }
}

// Tells only whether the resource is held now: one still being primed counts as absent, and no
// prime is started. The identifier is lower-cased on the caller's object here too.
bool ManageableResourceCacheManager::hasResource(std::shared_ptr<IClientManageableResource> resource,
                                                 std::shared_ptr<ClassObject> resourceClass,
                                                 std::shared_ptr<PrimeType> primeType) {
    if (!resourceClass) throw Error("hasResource needs a resource class");
    const std::size_t type = primeTypeIndex(primeType);
    const std::string id = lowerCase(resource);
    return enshureCache(resourceClass->describedClass())[type]->hasKey(Value(Text(id)));
}

// Owners are compared by strict equality in a linear search; unlike getPrimeQueue, this never
// creates a queue.
bool ManageableResourceCacheManager::hasPrimeQueue(Value owner) {
    return std::any_of(queues_.begin(), queues_.end(),
                       [&](const auto& e) { return platform::strictEquals(e.first, owner); });
}

std::shared_ptr<IPrimeQueue> ManageableResourceCacheManager::getPrimeQueue(Value owner) {
    for (const auto& [key, queue] : queues_)
        if (platform::strictEquals(key, owner)) return queue;
    logger()->info("a prime queue was fetched");
    // The queue gets only a weak pointer back, since the manager owns the queue; a shared one
    // would keep both alive in a cycle.
    auto queue = std::make_shared<PrimeQueue>(std::weak_ptr<ManageableResourceCacheManager>(
        std::static_pointer_cast<ManageableResourceCacheManager>(shared_from_this())));
    queues_.emplace_back(std::move(owner), queue);
    return queue;
}

// Disposes the owner's queue before dropping it. Without a queue for that owner nothing happens,
// so releasing twice is harmless, and a later getPrimeQueue makes a new one.
void ManageableResourceCacheManager::releasePrimeQueue(Value owner) {
    auto it = std::find_if(queues_.begin(), queues_.end(),
                           [&](const auto& e) { return platform::strictEquals(e.first, owner); });
    if (it == queues_.end()) return;
    logger()->info("a prime queue was released");
    it->second->dispose();
    queues_.erase(it);
}

void ManageableResourceCacheManager::purge(const ClassInfo& cls) {
    auto it = resourceCache_.find(&cls);
    if (it == resourceCache_.end()) return;
    // Files loaded for resolved resources are unloaded, so their addresses resolve afresh.
    for (const Value& item : it->second[1]->items()) {
        auto object = item.asObject();
        if (!object) continue;
        // ownProperties covers one class only, so the walk climbs to the base classes to reach
        // inherited references as well.
        for (const ClassInfo* c = &object->classInfo(); c; c = c->base())
            for (const auto& property : c->ownProperties()) {
                if (property.type != "ResourceRef" || !property.readable()) continue;
                if (auto ref = property.getter(*object).as<ResourceRefImpl>()) ref->invalidate();
            }
    }
    // Drops all three prime types of the class at once. The items had to be visited first, as the
    // collections are gone after this.
    resourceCache_.erase(it);
    logger()->info("purged the cache of " + std::string(cls.qualifiedName()));
}

void ManageableResourceCacheManager::purgeCache(std::shared_ptr<ClassObject> resourceClass, bool) {
    if (resourceClass) purge(resourceClass->describedClass());
}

void ManageableResourceCacheManager::purgeCacheComplete(bool) {
    std::vector<const ClassInfo*> classes;
    // The keys are copied first because purge erases from resourceCache_, which would invalidate
    // the iterator of a loop running over the map itself.
    for (const auto& [cls, collections] : resourceCache_) classes.push_back(cls);
    for (const ClassInfo* cls : classes) purge(*cls);
    resourceCache_.clear();
    logger()->info("purged the whole cache");
}

}  // namespace kalvo
