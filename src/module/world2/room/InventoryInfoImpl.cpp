/*
 * Resolves an inventory info to a private copy of its stored object. A read returns the copy,
 * starts a lookup by uri, or first asks the shop which uri belongs to the SKU. While that runs,
 * pending_ holds the one error that readers share, and it stays the same across the shop step, the
 * uri lookup and the fallback lookup. The asynchronous steps end in serveWaiters() or
 * faultWaiters(), which clear pending_ before they answer.
 */
#include "module/world2/room/InventoryInfoImpl.h"

#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

// lineItem() returns a reference, so its null needs an object that lives as long as the program.
const std::shared_ptr<ILineItem> kNoLineItem;

using roommodel::itemsOf;
using roommodel::resultOf;

std::shared_ptr<ShopService> shopStub() {
    auto proxy = Contexts::available(contexts::RPCManager);
    if (!proxy) return nullptr;
    return std::dynamic_pointer_cast<ShopService>(IRPCManager::Stub(proxy).getRemoteService(Text("ShopService")));
}

// Goes through platform::errorValue like the exceptions caught below, so waiters get one form of
// error for both.
Value failure(const std::string& text) {
    return platform::errorValue(std::make_exception_ptr(Error(Text(text))));
}

}  // namespace

void InventoryInfoImpl::setSku(Text value) {
    // A null SKU stays null instead of turning into an empty text.
    if (value.isNull()) return InventoryInfo::setSku(std::move(value));
    std::string cleaned;
    for (char c : value.view())
        if (c != ' ') cleaned += c;
    InventoryInfo::setSku(Text(cleaned));
}

const std::shared_ptr<ILineItem>& InventoryInfoImpl::lineItem() const {
    return kNoLineItem;
}

Text InventoryInfoImpl::toString() const {
    return Text("InventoryInfo(uri:" + uri().str() + ", sku:" + sku().str() + ")");
}

// Null when the parent is no object container; take() then finds no implementation in a component.
Text InventoryInfoImpl::facing() const {
    auto cfg = std::dynamic_pointer_cast<World2ObjectContainerCfg>(parent());
    return cfg ? cfg->attitude() : Text();
}

Value InventoryInfoImpl::data() {
    // A running load is checked first, so a second read joins it instead of starting another
    // lookup.
    if (pending_) throw *pending_;
    if (!loaded_.isNullish()) return loaded_;
    if (!uri().empty()) {
        // Either fills loaded_ or throws: pending_ is empty at this point, so a lookup that has to
        // wait ends in the throw inside lookupByUri().
        lookupByUri();
        return loaded_;
    }
    if (sku().empty()) return Value();
    auto shop = shopStub();
    if (!shop) throw Error(Text("no shop service to look up the sku " + sku().str()));
    pending_ = ObjectPoolManager::getItemPendingError(Text("data unavailable"));
    // This copy is what gets released or thrown below, because pending_ itself may have been reset
    // by then.
    const ItemPendingError pending = *pending_;
    auto skus = makeArray();
    skus->push(Value(sku()));
    try {
        shop->getProductsBySku(makeResponder(platform::weakly(this, &InventoryInfoImpl::skuAnswered),
                                             platform::weakly(this, &InventoryInfoImpl::faultWaiters)),
                               skus);
    } catch (...) {
        // A call that could not even be sent leaves nothing to wait for.
        pending_.reset();
        ObjectPoolManager::releaseItemPendingError(pending);
        throw;
    }
    throw pending;
}

bool InventoryInfoImpl::lookupByUri() {
    const Text facingName = facing();
    const bool inFacing = std::dynamic_pointer_cast<World2ObjectContainerCfg>(parent()) != nullptr;
    // Inside a container the facing is part of the address: uri "a/b" with attitude "N" is looked
    // up as "a/b/N" at priority 50. Elsewhere "a/b" is looked up as it stands, at priority 100.
    auto ref = std::make_shared<ObjectRefImpl>(inFacing ? Text(uri().str() + "/" + facingName.str()) : uri());
    ref->setPriority(inFacing ? FACING_PRIORITY : PLAIN_PRIORITY);
    try {
        const Value object = ref->getData();
        loaded_ = ObjectUtil::getInstance().copyObject(object);
        return true;
    } catch (ItemPendingError& waiting) {
        ref_ = ref;
        addRefResponder(waiting, inFacing);
        // After the shop step the readers already wait on pending_, so the lookup carries on under
        // that same error and returns false. On a direct read no error exists yet, so one is made
        // and thrown to the reader.
        if (pending_) return false;
        pending_ = ObjectPoolManager::getItemPendingError(Text("data unavailable from lookupbyuri"));
        throw *pending_;
    }
}

void InventoryInfoImpl::addRefResponder(ItemPendingError& pending, bool fallbackAllowed) {
    // Only a lookup that included the facing may fall back to the plain uri; the flag travels with
    // the fault callback to failed().
    pending.addResponder(makeResponder(platform::weakly(this, &InventoryInfoImpl::arrived),
                                       platform::weakly(this, &InventoryInfoImpl::failed, fallbackAllowed)));
}

void InventoryInfoImpl::skuAnswered(const Value& reply) {
    const ValueList products = itemsOf(resultOf(reply));
    auto product = products.empty() ? nullptr : products.front().as<Product>();
    if (!product) return faultWaiters(failure("no product for the sku " + sku().str()));
    auto impl = product->productImpl();
    if (!impl || impl->uri().empty()) return faultWaiters(failure("the product " + sku().str() + " has no uri"));
    // Keeping the uri lets a load after resetData() skip the shop.
    setUri(impl->uri());
    try {
        if (lookupByUri()) serveWaiters();
    } catch (...) {
        // No reader is on the stack here to catch an exception, so it is delivered to the waiters
        // as a fault.
        faultWaiters(platform::errorValue(std::current_exception()));
    }
}

// An object that is no component is copied whole. From a component only the implementation named
// by the facing is copied: with members "N" and "S" and facing "S", loaded_ becomes a copy of "S".
// If there is none, the gap is logged, loaded_ stays untouched and the caller has to fault the
// waiters.
bool InventoryInfoImpl::take(const Value& object) {
    auto component = object.as<World2ObjectComponent>();
    if (!component) {
        loaded_ = ObjectUtil::getInstance().copyObject(object);
        return true;
    }
    const Text facingName = facing();
    const auto& impls = component->attitudeImplementations();
    const Value* impl = impls && !facingName.isNull() ? impls->members().find(facingName.view()) : nullptr;
    if (impl && !impl->isNullish()) {
        loaded_ = ObjectUtil::getInstance().copyObject(*impl);
        return true;
    }
    if (auto logger = Contexts::available(contexts::DeveloperLogger)) {
        const std::string text = "sku " + sku().str() + "\nuri " + uri().str() +
                                 "\nmissing attitude: " + facingName.str() + "\nplease open bug for content production";
        const Value args[] = {Value(Text("object is missing attitude")), failure(text)};
        logger->call("logException", Args(args));
    }
    return false;
}

void InventoryInfoImpl::arrived(const Value& event) {
    ref_.reset();
    if (!loaded_.isNullish()) return;
    try {
        // A component without an implementation for the facing can never become the item:
        // its waiters are told, so the item counts as failed instead of being awaited for ever.
        if (!take(resultOf(event))) return faultWaiters(failure("object is missing attitude " + facing().str()));
    } catch (...) {
        return faultWaiters(platform::errorValue(std::current_exception()));
    }
    serveWaiters();
}

// The first failure of a lookup with the facing leads to a second one for the plain uri, at
// priority 0. That one is registered with fallbackAllowed false, so its failure goes to the
// waiters and there is no third try. take() still picks the facing if the plain uri yields a
// component.
void InventoryInfoImpl::failed(bool fallbackAllowed, const Value& info) {
    ref_.reset();
    if (!fallbackAllowed) return faultWaiters(info);
    auto ref = std::make_shared<ObjectRefImpl>(uri());
    ref->setPriority(FALLBACK_PRIORITY);
    try {
        const Value object = ref->getData();
        if (!take(object)) return faultWaiters(failure("object is missing attitude " + facing().str()));
        serveWaiters();
    } catch (ItemPendingError& waiting) {
        ref_ = ref;
        addRefResponder(waiting, false);
    } catch (...) {
        faultWaiters(platform::errorValue(std::current_exception()));
    }
}

void InventoryInfoImpl::serveWaiters() {
    if (!pending_) return;
    // The error is copied and pending_ cleared before a responder runs, so a responder that calls
    // data() again gets the loaded object, not the finished wait.
    const ItemPendingError error = *pending_;
    pending_.reset();
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    const Value answer(std::static_pointer_cast<Object>(std::make_shared<ResultEvent>(loaded_, nullptr, nullptr)));
    for (const auto& r : responders) r->result(answer);
}

void InventoryInfoImpl::faultWaiters(const Value& info) {
    // Nothing happens without a running wait. As pending_ is cleared before the responders run,
    // one that calls data() again starts a new load.
    if (!pending_) return;
    const ItemPendingError error = *pending_;
    pending_.reset();
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    for (const auto& r : responders) r->fault(info);
}

// Drops the wait without going through serveWaiters() or faultWaiters(). The uri stays, including
// one found through the SKU.
void InventoryInfoImpl::resetData() {
    if (pending_) ObjectPoolManager::releaseItemPendingError(*pending_);
    pending_.reset();
    ref_.reset();
    loaded_ = Value();
}

bool InventoryInfoImpl::hasImplData(bool quiet) {
    if (!product()) {
        if (uri().empty()) {
            if (quiet) return false;
            throw Error(Text("product missing"));
        }
        // The made product is stored on this info, so asking has a lasting effect and later calls
        // find a product.
        auto made = std::make_shared<ProductImpl>();
        made->setSku(Text(Mapping::repositorySku));
        made->setProductImpl(std::make_shared<ObjectRefImpl>(uri()));
        setProduct(made);
    }
    auto impl = product()->productImpl();
    if (!impl) return false;
    if (auto ref = std::dynamic_pointer_cast<ObjectRefImpl>(impl)) return ref->hasData();
    return !impl->data().isNullish();
}

}  // namespace kalvo
