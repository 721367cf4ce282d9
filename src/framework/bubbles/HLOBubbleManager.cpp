/*
 * Shows one preview bubble at a time for a product that is a functional item, at once or after a
 * delay. showBubbleIfHLO() records the newest container and product, and show() goes on only while
 * its request still matches them. If the descriptor or the inventory is still loading,
 * retryLater() has show() run again later. removeBubble() unregisters the bubble and also forgets
 * the waiting request.
 */
#include "framework/bubbles/HLOBubbleManager.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/bubbles/HLOStatusBubbleMediator.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

HLOBubbleManager::HLOBubbleManager(std::shared_ptr<IContextFacade> facade) : facade_(std::move(facade)) {}

HLOBubbleManager::~HLOBubbleManager() = default;

void HLOBubbleManager::showBubbleIfHLO(std::shared_ptr<platform::DisplayObjectContainer> container,
                                       std::shared_ptr<IProduct> product, uint32_t delay, Text style, bool forOthers) {
    auto util = Contexts::available(UTIL);
    // A product that is no functional item leaves the current bubble and a waiting request as they
    // are.
    if (disposed_ || !product || !util || !util->as<IHLOUtil>().productIsHLO(product)) return;
    lastContainer_ = container;
    lastProduct_ = product;
    Request request{std::move(container), std::move(product), style.empty() ? Text("auto") : std::move(style),
                    forOthers};
    if (delay == 0) {
        timer_.reset();
        show(request);
        return;
    }
    auto& loop = platform::EventLoop::current();
    timer_ = loop.setTimeout(delay, weakly(this, &HLOBubbleManager::show, request));
}

void HLOBubbleManager::retryLater(Request request, const std::exception_ptr& pending) {
    // Rethrowing gets from the exception_ptr back to the error object, which takes the responder.
    // The retry passes all checks of show() again and may land here once more.
    try {
        std::rethrow_exception(pending);
    } catch (ItemPendingError& error) {
        error.addResponder(makeResponder(weakly(this, &HLOBubbleManager::show, std::move(request))));
    }
}

void HLOBubbleManager::show(const Request& request) {
    // A timer or a data answer can come late, when the bubble was removed or another product asked
    // for.
    if (disposed_ || !facade_ || request.container != lastContainer_ || request.product != lastProduct_) return;
    auto pool = Contexts::available(NEEDS_POOL);
    auto inventory = Contexts::available(INVENTORY);
    if (!pool || !inventory) return;
    std::shared_ptr<HLObjectDescriptor> descriptor;
    try {
        descriptor = pool->as<IHLONeedsPool>().getHLObjectDescriptor(request.product->sku());
        // The bubble tells what the user owns against what is needed: the counts come first.
        inventory->as<IFunctionalItemInventoryController>().functionalItemsBySku();
    } catch (ItemPendingError&) {
        retryLater(request, std::current_exception());
        return;
    }
    // The old bubble goes only now, with the data at hand, and stays up while it loads. This also
    // clears lastProduct_, so a second retry of the same request stops at the first check instead
    // of rebuilding the bubble.
    removeBubble();
    const Value* inputsEntry =
        descriptor && descriptor->rewards() ? descriptor->rewards()->members().find("server.inputs") : nullptr;
    const bool hasInputs = inputsEntry && !inputsEntry->isNullish();
    const int32_t inputs = hasInputs ? platform::toInt32(*inputsEntry) : 0;
    const Text sku = request.product->sku();
    // The status bubble needs inputs without ENABLE but with CLICK or BOOST. CLICK alone gives no
    // energy need, BOOST adds one, with a count of 0 if the cost is missing. ENABLE with CLICK, or
    // no inputs entry, leads to the enable bubble.
    if (hasInputs && (inputs & HLObjectAction::ENABLE) == 0 &&
        (inputs & (HLObjectAction::CLICK | HLObjectAction::BOOST)) != 0) {
        auto status = std::make_shared<HLObjectExtendedStatus>();
        status->setAllowedActions(inputs);
        status->setState(HLOState::FLOOR);
        if ((inputs & HLObjectAction::BOOST) != 0) {
            auto need = std::make_shared<HLONeedItem>();
            need->setSku(Text("energy"));
            const Value* cost = descriptor->rewards()->members().find("server.boostCost");
            need->setNeededCount(cost ? platform::toInt32(*cost) : 0);
            status->setBoostEnergyNeed(need);
        }
        mediator_ = std::make_shared<HLOStatusBubbleMediator>(request.container, sku, Text(), 0, status, true,
                                                              request.style, request.forOthers);
    } else {
        mediator_ = std::make_shared<HLOEnableBubbleMediator>(request.container, sku, Text(), 0, descriptor, true,
                                                              request.style, request.forOthers);
    }
    const Text name = mediator_->getMediatorName();
    // A mediator already registered under this name has to go first, even if this manager did not
    // make it.
    if (facade_->retrieveMediator(name)) facade_->removeMediator(name);
    facade_->registerMediator(mediator_);
    landscape_ = features::host().addEventListener(Text("landscapeChanged"),
                                                   weakly(this, &HLOBubbleManager::removeBubble, nullptr));
}

void HLOBubbleManager::removeBubble(std::shared_ptr<platform::Event>) {
    landscape_.reset();
    if (mediator_ && facade_) {
        const Text name = mediator_->getMediatorName();
        // By now the name may belong to another mediator; comparing the pointers leaves that one
        // registered.
        if (facade_->retrieveMediator(name) == mediator_) facade_->removeMediator(name);
    }
    mediator_.reset();
    timer_.reset();
    lastContainer_.reset();
    lastProduct_.reset();
}

void HLOBubbleManager::dispose() {
    // Has to run while facade_ is still set, since it unregisters the mediator there; disposed_
    // then stops later requests and retries.
    removeBubble();
    disposed_ = true;
    facade_.reset();
}

}  // namespace kalvo
