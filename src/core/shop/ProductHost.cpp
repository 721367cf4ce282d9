#include "core/shop/ProductHost.h"

#include <algorithm>
#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/ShopService.gen.h"
#include "platform/events/Event.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "platform/value/WeakResponder.h"
#include "runtime/logging/Trazer.h"

namespace kalvo {

namespace {

// An attribute map travels as a plain object; lists and other kinds are no map.
bool isMap(const Value& v) {
    return v.isObject() && v.asObject() && !v.as<Array>() && !v.as<ArrayCollection>();
}

// A failed texts request is only traced, with what the fault says.
void traceFault(const Value& host, const Value& answer) {
    if (auto event = answer.as<FaultEvent>(); event && event->fault)
        Trazer::traze(host, {Value(Text("attributes request failed:")), Value(event->fault->faultCode),
                             Value(event->fault->faultString)});
    else
        Trazer::traze(host, {Value(Text("attributes request failed:")), answer});
}

}  // namespace

ProductHost& ProductHost::getInstance() {
    return platform::perRuntime<ProductHost>();
}

ProductHost::ProductHost() : runtime_(Runtime::current()) {
    runtime_.claim<ProductTextSource>(this, "trying to re-instantiate singleton ProductHost");
}

ProductHost::~ProductHost() {
    runtime_.release<ProductTextSource>(this);
}

void ProductHost::configure(std::shared_ptr<IRPCManager> rpc, std::shared_ptr<Stage> stage) {
    rpc_ = rpc;
    stage_ = stage;
}

void ProductHost::changeLanguage() {
    dispatchEvent(std::make_shared<Event>(Text(LANGUAGE_CHANGED)));
}

void ProductHost::registerForTranslation(const std::shared_ptr<IProduct>& product) {
    if (!product || product->id() <= 0) return;
    pending_.push_back(product);
    if (std::find(pendingIds_.begin(), pendingIds_.end(), product->id()) == pendingIds_.end())
        pendingIds_.push_back(product->id());
    // One frame call per batch. Without a stage the batch waits, traced once, and the first
    // registration after configure asks for the frame that sends it.
    if (frame_.active()) return;
    auto stage = stage_.lock();
    if (!stage) {
        if (pending_.size() == 1)
            Trazer::traze(Value(shared_from_this()), {Value(Text("no stage for the product texts request"))});
        return;
    }
    frame_ = stage->addEventListener(Text(Event::ENTER_FRAME), weakly(this, &ProductHost::sendBatch));
}

void ProductHost::sendBatch() {
    frame_ = {};
    Batch batch = std::move(pending_);
    std::vector<int32_t> ids = std::move(pendingIds_);
    pending_.clear();
    pendingIds_.clear();
    auto rpc = rpc_.lock();
    auto shop = rpc ? std::dynamic_pointer_cast<ShopService>(rpc->getRemoteService(Text("ShopService"))) : nullptr;
    if (!shop) {
        Trazer::traze(Value(shared_from_this()), {Value(Text("no shop service for the product texts request"))});
        return;
    }
    auto idList = makeArray();
    for (int32_t id : ids) idList->push(Value(id));
    shop->getProductAttributeMap(responder(this, &ProductHost::applyReply, &ProductHost::attributesFailed, batch),
                                 idList);
}

void ProductHost::attributesFailed(const Batch&, const Value& fault) {
    traceFault(Value(weakOf(this).lock()), fault);
}

void ProductHost::applyReply(const Batch& batch, const Value& answer) {
    // Remote calls answer with a result event; the map is its result.
    const auto event = answer.as<ResultEvent>();
    const Value reply = event ? event->result : answer;
    // Not a map: nothing changes, and it is traced as a fault would be.
    if (!isMap(reply)) {
        Trazer::traze(Value(shared_from_this()), {Value(Text("attribute reply is not a map:")), reply});
        return;
    }
    const Object& map = *reply.asObject();
    for (const auto& entry : batch) {
        auto product = entry.lock();
        if (!product) continue;
        const std::string key = std::to_string(product->id());
        if (!map.has(key)) continue;
        const Value attributes = map.get(key);
        // An entry that is no map is not taken: the product keeps what it has.
        if (!isMap(attributes) && !attributes.isNull()) {
            Trazer::traze(Value(shared_from_this()),
                          {Value(Text("attributes of " + key + " are not a map:")), attributes});
            continue;
        }
        product->setAttributes(attributes.isNull() ? nullptr : attributes.asObject());
    }
}

}  // namespace kalvo
