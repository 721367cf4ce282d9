/*
 * Fetches the localized attributes of one object's resource through the cache manager and keeps
 * callers waiting while the cache or the resource is not ready. initialize reads the identifier
 * and looks for the cache; getResources asks it and either returns the attributes or throws
 * pending_, which waiting callers share. A cache that arrives late has the parked request repeated
 * by cacheArrived, and one still priming reports to cacheAnswered. Both then settle the waiting
 * callers through answerWaiting.
 */
#include "module/world2/objects/resources/WorldGenericResourceResolveMediator.h"

#include "callproxy/CallProxy.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

// Responders get an event and not the bare value, so they read the payload from its result field,
// as cacheAnswered does with the cache's own answers.
Value resolverResult(Value value) {
    return Value(std::make_shared<platform::ResultEvent>(std::move(value), nullptr, nullptr));
}

Value resolverFault(const Text& code, const Text& text) {
    return Value(std::make_shared<FaultEvent>(std::make_shared<Fault>(code, text), nullptr, nullptr));
}

const Logger& WorldGenericResourceResolveMediator::log() const {
    return *Log::instance().getLogger("com.kalvo.world2.objects.resources.WorldGenericResourceResolveMediator");
}

const ClassInfo& WorldGenericResourceResolveMediator::resourceClassInfo() const {
    return GenericManageableResource::classInfoStatic();
}

std::shared_ptr<PrimeType> WorldGenericResourceResolveMediator::primeTypeValue() const {
    return PrimeType::LOCALIZED;
}

std::shared_ptr<ClassObject> WorldGenericResourceResolveMediator::resourceClass() {
    return std::make_shared<ClassObject>(resourceClassInfo());
}

std::shared_ptr<PrimeType> WorldGenericResourceResolveMediator::primeType() {
    return primeTypeValue();
}

// Undefined until getResources has had a direct answer from the cache; an answer that comes
// through cacheAnswered does not fill it.
Value WorldGenericResourceResolveMediator::resources() {
    return resources_ ? Value(std::static_pointer_cast<Object>(resources_)) : Value();
}

void WorldGenericResourceResolveMediator::initialize() {
    log().info("initialize");
    // Read once here and used for every later request, so a change of the "id" property afterwards
    // has no effect.
    if (auto object = composites::objectOf(facade()); object && object->properties())
        identifier_ = toDisplayText(object->properties()->get("id"));
    if (auto cache = Contexts::available(CACHE)) {
        cache_ = cache;
        return;
    }
    // Reached only when the cache is not there yet; cacheResolved then takes it over, unless this
    // object was disposed in the meantime.
    Contexts::resolve({Text(CACHE)}, weakly(&WorldGenericResourceResolveMediator::cacheResolved));
}

void WorldGenericResourceResolveMediator::cacheResolved(const std::vector<Value>& proxies) {
    if (!disposed_ && !proxies.empty()) cacheArrived(proxies[0].as<CallProxy>());
}

void WorldGenericResourceResolveMediator::dispose() {
    log().info("dispose");
    disposed_ = true;
    cache_.reset();
    resources_.reset();
    waitingRequest_.reset();
}

std::shared_ptr<Object> WorldGenericResourceResolveMediator::getResources(std::shared_ptr<Object> localesMap) {
    if (!localesMap) localesMap = makeObject();
    log().debug("getGameLocales \n{0}", {Value(localesMap)});
    auto request = std::dynamic_pointer_cast<GenericManageableResource>(resourceClassInfo().create());
    if (!request) throw Error("the resource class " + Text(resourceClassInfo().qualifiedName()) + " is no resource");
    request->setIdentifier(identifier_);
    // The locales map travels as the request's attributes, which is where cacheArrived finds it
    // again to repeat the call.
    request->setAttributes(localesMap);
    const Text pendingText = "locale resources for " + identifier_ + " are pending.";
    if (!cache_) {
        log().debug("manageableResourceChacheManager is still pending. Throw item pending error.");
        // There is a single slot: a later call replaces the request kept here, while its caller
        // joins the others on the same pending_.
        waitingRequest_ = request;
        if (!pending_) pending_ = ObjectPoolManager::getItemPendingError(pendingText);
        throw *pending_;
    }
    std::shared_ptr<IClientManageableResource> answered;
    try {
        answered = cache_->as<IManageableResourceCacheManager>().getResource(request, resourceClass(), primeType());
    } catch (const ItemPendingError& cachePending) {
        log().debug("resource {0} is pending. Throw item pending error.", {Value(identifier_)});
        // Registers on the cache's own pending state, but callers never see that error: they get
        // pending_, and cacheAnswered passes the outcome on to them.
        ItemPendingError(cachePending.state())
            .addResponder(makeResponder(weakly(&WorldGenericResourceResolveMediator::cacheAnswered, true),
                                        weakly(&WorldGenericResourceResolveMediator::cacheAnswered, false)));
        if (!pending_) pending_ = ObjectPoolManager::getItemPendingError(pendingText);
        throw *pending_;
    }
    // An answer of another class becomes null here, and the caller then gets null attributes
    // instead of an exception.
    resources_ = std::dynamic_pointer_cast<GenericManageableResource>(answered);
    auto attributes = resources_ ? resources_->attributes() : nullptr;
    log().debug("retrieved locals\n{0}", {Value(attributes)});
    return attributes;
}

void WorldGenericResourceResolveMediator::cacheArrived(std::shared_ptr<CallProxy> cache) {
    cache_ = std::move(cache);
    if (!waitingRequest_) return;
    auto request = std::move(waitingRequest_);
    waitingRequest_.reset();
    std::shared_ptr<Object> attributes;
    try {
        // Takes the same path as a caller would, now with cache_ set. If the cache is still
        // priming, getResources reuses the existing pending_, so those already waiting on it stay
        // connected.
        attributes = getResources(request->attributes());
    } catch (const ItemPendingError&) {
        // The cache itself is priming: its answer reaches the waiting callers.
        return;
    } catch (...) {
        log().warn("manage able resource manager could not prime resource for: {0}", {Value(identifier_)});
        answerWaiting(resolverFault(Text(PRIME_FAULT_CODE),
                                    "manage able resource manager could not prime resource for: " + identifier_),
                      false);
        return;
    }
    answerWaiting(resolverResult(Value(attributes)), true);
}

void WorldGenericResourceResolveMediator::cacheAnswered(bool ok, const Value& answer) {
    // getResources adds a responder each time it finds the cache pending, so one wait can bring
    // several answers. The first one resets pending_ and the others stop here.
    if (disposed_ || !pending_) return;
    if (!ok) {
        log().warn("manage able resource manager could not prime resource for: {0}", {Value(identifier_)});
        answerWaiting(resolverFault(Text(PRIME_FAULT_CODE),
                                    "manage able resource manager could not prime resource for: " + identifier_),
                      false);
        return;
    }
    // The callers retry getResources, which the cache then answers at once.
    Value attributes;
    // An answer without a GenericManageableResource inside still counts as a success, with the
    // attributes left at their default value.
    if (auto result = answer.as<platform::ResultEvent>())
        if (auto delivered = result->result.as<GenericManageableResource>())
            attributes = Value(delivered->attributes());
    answerWaiting(resolverResult(attributes), true);
}

// pending_ is reset before any responder runs, because one may call getResources again and need a
// new pending error. Resetting it after the loop would drop that new error along with its callers.
void WorldGenericResourceResolveMediator::answerWaiting(const Value& payload, bool ok) {
    if (!pending_) return;
    const auto responders = pending_->responders();
    pending_->state()->responders.clear();
    ObjectPoolManager::releaseItemPendingError(*pending_);
    pending_.reset();
    for (const auto& responder : responders) {
        if (!responder) continue;
        if (ok)
            responder->result(payload);
        else
            responder->fault(payload);
    }
}

}  // namespace kalvo
