/*
 * Finds out whether a referenced object can be had and announces the result in one event. The
 * reference's repository name goes to the resolver, the returned URL is stored in the reference,
 * and the cache is asked for the object; a pending load reports when it ends. The held reference
 * doubles as the mark that no report has been made yet. Callbacks hold the loader weakly, so its
 * owner must keep it until the event comes.
 */
#include "core/or/ObjectByUriLoader.h"

#include "core/cache/InstanceCache.h"
#include "core/or/IReferenceResolver.h"
#include "domain/content/References.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/PerRuntime.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

namespace {

struct ObjectByUriLoaderSettings {
    std::shared_ptr<IReferenceResolver> resolver;
};

ObjectByUriLoaderSettings& settings() {
    return platform::perRuntime<ObjectByUriLoaderSettings>();
}

}  // namespace

ObjectByUriLoader::ObjectByUriLoader(std::shared_ptr<ObjectRef> ref, std::weak_ptr<IKalvoRPCManager> manager,
                                     std::weak_ptr<IInstanceCache> cache, int32_t priority)
    : ref_(std::move(ref)), manager_(std::move(manager)), cache_(std::move(cache)), priority_(priority) {}

std::shared_ptr<ObjectByUriLoader> ObjectByUriLoader::create(std::shared_ptr<ObjectRef> ref,
                                                             std::weak_ptr<IKalvoRPCManager> manager,
                                                             std::weak_ptr<IInstanceCache> cache, int32_t priority) {
    auto loader = std::make_shared<ObjectByUriLoader>(std::move(ref), std::move(manager), std::move(cache), priority);
    // Starting is separate from construction because the weak pointer to itself exists only once a
    // shared pointer owns the loader. The resolver answers after the call, which leaves the caller
    // time to add listeners.
    loader->start();
    return loader;
}

void ObjectByUriLoader::setResolver(std::shared_ptr<IReferenceResolver> resolver) {
    settings().resolver = std::move(resolver);
}

std::shared_ptr<IReferenceResolver> ObjectByUriLoader::resolver() {
    return settings().resolver;
}

void ObjectByUriLoader::start() {
    auto weak = weakOf(this);
    auto self = [weak] { return weak.lock(); };
    auto res = resolver();
    if (!res || !ref_) {
        // Nobody can resolve: unavailable, but never inside the caller's request.
        EventLoop::current().later([self] {
            if (auto me = self()) me->report(false);
        });
        return;
    }
    res->resolve(ref_->uri(), makeResponder(
                                  [self](const Value& answer) {
                                      if (auto me = self()) me->resolved(answer);
                                  },
                                  [self](const Value&) {
                                      if (auto me = self()) me->report(false);
                                  }));
}

void ObjectByUriLoader::resolved(const Value& answer) {
    if (!ref_) return;
    const Text url = answer.isNullish() ? Text{} : coerceText(answer);
    // The URL is stored even when empty, so an unresolved name also overwrites the earlier URL.
    ref_->setPublicUrl(url);
    auto cache = cache_.lock();
    if (url.empty() || !cache) return report(false);
    try {
        // The object itself is not used: a normal return means it is there, while the pending
        // error means a load is under way whose outcome decides the report.
        cache->getObject(url, priority_);
    } catch (ItemPendingError& pending) {
        auto weak = weakOf(this);
        auto self = [weak] { return weak.lock(); };
        pending.addResponder(makeResponder(
            [self](const Value&) {
                if (auto me = self()) me->report(true);
            },
            [self](const Value&) {
                if (auto me = self()) me->report(false);
            }));
        return;
    }
    report(true);
}

void ObjectByUriLoader::report(bool available) {
    if (!ref_) return;  // one report only
    // Moving the reference out empties the member before the event is sent, so a listener that
    // causes another report finds nothing left to do.
    const std::shared_ptr<ObjectRef> ref = std::move(ref_);
    const auto cache = cache_.lock();
    cache_.reset();
    manager_.reset();
    auto data = std::make_shared<Object>();
    data->set(Text("object"), Value(std::static_pointer_cast<Object>(ref)));
    // The status is 0 when the cache no longer exists.
    data->set(Text("httpStatus"), Value(cache ? cache->httpStatus() : 0));
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(available ? OBJECT_AVAILABLE : OBJECT_UNAVAILABLE),
                                                     Value(std::static_pointer_cast<Object>(data))));
}

}  // namespace kalvo
