/*
 * Gives lazy access to a stored object: the first read asks the shared cache, and reads made while
 * the fetch runs throw an error that carries the readers' responders. Two pending errors work
 * together: cachePending_ is the cache's and marks a running fetch, ownError_ is the one this
 * reference throws to its readers. When the cache answers, arrived or failed clears both, settles
 * the data and then answers those readers. The cache and the manager are set once per runtime and
 * must be in place before reads can fetch anything.
 */
#include "core/or/ObjectRefImpl.h"

#include "core/cache/InstanceCache.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/PerRuntime.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

// The cache is owned here, while the manager is only observed, so failed has to lock it and copes
// with its being gone.
struct ObjectRefSettings {
    std::shared_ptr<IInstanceCache> cache;
    std::weak_ptr<IKalvoRPCManager> manager;
};

ObjectRefSettings& settings() {
    return platform::perRuntime<ObjectRefSettings>();
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.or.ObjectRefImpl");
}

}  // namespace

ObjectRefImpl::ObjectRefImpl(Text uri, bool unattached) : unattached_(unattached) {
    setIsObject(true);
    // With a null uri no name is set, and getData returns the empty data without a fetch until a
    // name or public URL is given.
    if (!uri.isNull()) setUri(std::move(uri));
}

// A pending error still held is simply dropped: the pool may already be gone at teardown.
ObjectRefImpl::~ObjectRefImpl() = default;

void ObjectRefImpl::setInstanceCache(std::shared_ptr<IInstanceCache> cache) {
    settings().cache = std::move(cache);
}
std::shared_ptr<IInstanceCache> ObjectRefImpl::instanceCache() {
    return settings().cache;
}
void ObjectRefImpl::setRPCManager(std::weak_ptr<IKalvoRPCManager> manager) {
    settings().manager = std::move(manager);
}

// An unattached reference gets its own copy, so changing it does not touch the object the cache
// hands to others.
Value ObjectRefImpl::held(const Value& object) const {
    return unattached_ ? ObjectUtil::getInstance().copyObject(object) : object;
}

// Returns held data, starts a fetch or throws. Null data counts as not loaded, so a fetch that
// yielded null is repeated on the next read.
Value ObjectRefImpl::getData() {
    if (!cachePending_ && data().isNullish()) {
        auto cache = instanceCache();
        if (!cache || (publicUrl().empty() && uri().empty())) return data();
        try {
            Value object =
                !publicUrl().empty()
                    ? cache->getObject(publicUrl(), priority_)
                    : cache->getObjectByRef(std::static_pointer_cast<ObjectRef>(shared_from_this()), priority_);
            setData(held(object));
            return data();
        } catch (ItemPendingError& pending) {
            cachePending_ = pending;
            // Bound weakly, so a waiting cache request does not keep this reference alive.
            pending.addResponder(
                makeResponder(weakly(this, &ObjectRefImpl::arrived), weakly(this, &ObjectRefImpl::failed)));
        }
    }
    if (cachePending_) {
        // Created once per wait and thrown again on each read, so all readers of one fetch are
        // answered together.
        if (!ownError_)
            ownError_ = ObjectPoolManager::getItemPendingError("object instance not available yet uri: " + uri());
        throw *ownError_;
    }
    return data();
}

void ObjectRefImpl::arrived(const Value& event) {
    cachePending_.reset();
    auto result = event.as<ResultEvent>();
    // The data is stored before any responder runs, so a reader that calls getData from its
    // responder finds the value.
    setData(held(result ? result->result : Value()));
    if (!ownError_) return;
    const ItemPendingError error = *ownError_;
    // Cleared before the responders run, so a new wait started by one of them gets a fresh error.
    // The responder list is copied out before the pool takes the error back.
    ownError_.reset();
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    // Carries data() rather than the cache's result, so an unattached reference gives its readers
    // the private copy.
    const Value answer(std::static_pointer_cast<Object>(std::make_shared<ResultEvent>(data(), nullptr, nullptr)));
    for (const auto& r : responders) r->result(answer);
}

// Leaves the data empty and no fetch marked, so the next read tries again. The repository is told
// to invalidate the name first, then the waiting readers get the cache's fault event unchanged.
void ObjectRefImpl::failed(const Value& event) {
    cachePending_.reset();
    setData(Value());
    if (auto manager = settings().manager.lock(); manager && !uri().empty()) {
        auto stub = std::make_shared<ObjectRepository>();
        stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
        try {
            stub->invalidate(std::make_shared<FireAndForgetResponder>(), uri());
        } catch (const std::exception& e) {
            // Fire and forget: a refused call changes nothing for the readers.
            logger().debug("invalidating {0} was refused: {1}", {Value(uri()), Value(Text(e.what()))});
        }
    }
    if (!ownError_) return;
    const ItemPendingError error = *ownError_;
    ownError_.reset();
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    for (const auto& r : responders) r->fault(event);
}

void ObjectRefImpl::writeData(Value value) {
    if (strictEquals(value, data())) return setData(std::move(value));
    // Saved first, because after setData the event could no longer report the old value.
    Value old = data();
    setData(std::move(value));
    dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text("data"), std::move(old), data()));
}

// The flag makes later fetches copy as well; with no data held yet, it is all that changes.
void ObjectRefImpl::unAttachInstanceFromCache() {
    unattached_ = true;
    if (!data().isNullish()) setData(ObjectUtil::getInstance().copyObject(data()));
}

void ObjectRefImpl::invalidate() {
    setData(Value());
    // Lets the next read start a new fetch. ownError_ is kept, so readers already waiting are
    // answered when arrived or failed runs.
    cachePending_.reset();
    if (auto cache = instanceCache()) cache->invalidate(std::static_pointer_cast<ObjectRef>(shared_from_this()));
}

void ObjectRefImpl::invalidateUrl() {
    if (auto cache = instanceCache()) {
        // The cache's entries only; the reference keeps its address.
        const Text url = publicUrl();
        cache->invalidate(std::static_pointer_cast<ObjectRef>(shared_from_this()));
        setPublicUrl(url);
    }
}

void ObjectRefImpl::setHttpStatus(int32_t status) {
    httpStatus_ = status;
    dispatchEvent(std::make_shared<HTTPStatusEvent>(Text(HTTPStatusEvent::HTTP_STATUS), status));
}

}  // namespace kalvo
