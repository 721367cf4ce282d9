/*
 * Fills a bubble view from an item's extended status, its product and the descriptor held by the
 * needs pool. initialize runs fill, which picks headline, needs and gives by the status' state and
 * hands a running item or a click timeout to intermediateText. Both methods can run again as the
 * retry of a pending lookup, so each first checks that mediator, bubble and status are still
 * there. remainingTime sets removeMark_ as a side effect, and removeIfRunOut acts on it once the
 * texts are set.
 */
#include "framework/bubbles/HLOStatusBubbleMediator.h"

#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

Text stateOf(const HLObjectExtendedStatus& status) {
    return status.state() ? status.state()->val() : Text("");
}

// "server.inputs" is one member name with a dot in it, not a path. Without descriptor, rewards or
// value the result is -1, which is also the bubble's initial serverInput.
int32_t serverInputsOf(const HLObjectDescriptor* descriptor) {
    const Value* v =
        descriptor && descriptor->rewards() ? descriptor->rewards()->members().find("server.inputs") : nullptr;
    return v && !v->isNullish() ? platform::toInt32(*v) : -1;
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty, or the loop would not end.
std::string replaced(std::string text, std::string_view placeholder, const std::string& by) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + by.size()))
        text.replace(at, placeholder.size(), by);
    return text;
}

}  // namespace

HLOStatusBubbleMediator::HLOStatusBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku,
                                                 Text objectKey, uint32_t counter,
                                                 std::shared_ptr<HLObjectExtendedStatus> status, bool preview,
                                                 Text bubbleStyle, bool isOthers)
    : BaseHLOBubbleMediator(std::move(view), std::move(sku), std::move(objectKey), counter, clickNowFor(preview),
                            std::move(bubbleStyle), isOthers),
      status_(std::move(status)) {}

void HLOStatusBubbleMediator::initialize() {
    BaseHLOBubbleMediator::initialize();
    fill();
}

// False means either that a context is not there or that a lookup is pending; only the second
// registers the retry. True does not promise a descriptor, so callers test it before use.
bool HLOStatusBubbleMediator::fetch(std::shared_ptr<IProduct>& product, std::shared_ptr<HLObjectDescriptor>& descriptor,
                                    void (HLOStatusBubbleMediator::*retry)()) {
    try {
        auto cache = productCache();
        auto pool = available(NEEDS_POOL);
        if (!cache || !pool) return false;
        product = cache->as<IProductCacheController>().getProductBySku(sku());
        descriptor = pool->as<IHLONeedsPool>().getHLObjectDescriptor(sku());
        return true;
    } catch (ItemPendingError& pending) {
        pending.addResponder(makeResponder(refill(retry)));
        return false;
    }
}

void HLOStatusBubbleMediator::fill() {
    auto bubble = content();
    if (!registered() || !bubble || !status_) return;
    std::shared_ptr<IProduct> product;
    std::shared_ptr<HLObjectDescriptor> descriptor;
    if (!fetch(product, descriptor, &HLOStatusBubbleMediator::fill)) return;
    const Text state = stateOf(*status_);
    if (state != "CEILING" && state != "FLOOR" && state != "INTERMEDIATE") return;
    // A click timeout outranks the state: no input is offered and the headline becomes the waiting
    // time.
    if (status_->clickTimeout() != 0) {
        bubble->setInputs(0);
        intermediateText();
        return;
    }
    const int32_t serverInputs = serverInputsOf(descriptor.get());
    // The four values for which HLOStatusBubble::isHeadlineShown is false. Here the boost energy
    // becomes the only entry of the needs list, and serverInput is left as it was.
    if (serverInputs == 2 || serverInputs == 3 || serverInputs == 8 || serverInputs == 9) {
        if (status_->boostEnergyNeed())
            bubble->setNeeds(std::make_shared<ArrayCollection>(
                ValueList{Value(std::static_pointer_cast<Object>(status_->boostEnergyNeed()))}));
        if (descriptor) bubble->setGives(descriptor->rewards());
    } else {
        bubble->setServerInput(serverInputs);
    }
    // Drops the ENABLE bit and keeps the others: 5 (ENABLE and CLICK) becomes 4.
    bubble->setInputs(status_->allowedActions() & ~HLObjectAction::ENABLE);
    if (state == "CEILING") {
        bubble->setHloStatusBubbleHeadlineText(headlineOf(product, "client.textCeiling"));
        if (descriptor) bubble->setGives(descriptor->rewards());
    } else if (state == "FLOOR") {
        bubble->setHloStatusBubbleHeadlineText(headlineOf(product, "client.textFloor"));
        // Filled needs replace a boost energy need set above; an empty list leaves it in place.
        if (descriptor && descriptor->needs() && descriptor->needs()->length() > 0)
            bubble->setNeeds(descriptor->needs());
        if (descriptor) bubble->setGives(descriptor->rewards());
    } else {
        intermediateText();
    }
}

void HLOStatusBubbleMediator::intermediateText() {
    auto bubble = content();
    if (!registered() || !bubble || !status_) return;
    if (status_->clickTimeout() != 0) {
        const Value parameters[] = {Value(remainingTime(status_->clickTimeout()))};
        bubble->setHloStatusBubbleHeadlineText(
            texts::resources().getString(Text("world"), Text("timeRestriction"), parameters));
    } else {
        std::shared_ptr<IProduct> product;
        std::shared_ptr<HLObjectDescriptor> descriptor;
        if (!fetch(product, descriptor, &HLOStatusBubbleMediator::intermediateText)) return;
        const std::string text = headlineOf(product, "client.textIntermediate").str();
        // The TIME bit decides how the same number is read: as seconds to format, or as a plain
        // count. A count does not pass through remainingTime and so cannot mark the bubble for
        // removal.
        const std::string finish = (status_->allowedActions() & HLObjectAction::TIME) != 0
                                       ? remainingTime(status_->finishDeltaPlain()).str()
                                       : std::to_string(status_->finishDeltaPlain());
        bubble->setHloStatusBubbleHeadlineText(Text(replaced(text, "{1}", finish)));
        if (descriptor) bubble->setGives(descriptor->rewards());
    }
    // Comes last because it can take this mediator out of its context, after bubble and status_
    // have been used.
    removeIfRunOut();
}

// Creation and timer are in milliseconds, the argument in seconds counted from creation. With
// creation 10000 and timer 72500, 62 whole seconds have passed: 63 leaves 1, while 62 or less sets
// the mark. The mark is set even when no util is there to format the text, and it stays until
// dispose.
Text HLOStatusBubbleMediator::remainingTime(int32_t seconds) {
    const double now = loop().getTimer();
    const double elapsed = std::floor((now - status_->creation()) / 1000.0);
    if (seconds - elapsed <= 0) removeMark_ = true;
    auto util = available(HLOStatusBubble::UTIL);
    return util ? util->as<IHLOUtil>().formatTime(status_->creation(), seconds) : Text("");
}

void HLOStatusBubbleMediator::removeIfRunOut() {
    if (!removeMark_ || !registered()) return;
    if (auto context = facade()) context->removeMediator(getMediatorName());
}

// With status_ gone, a retry that arrives late stops at the first check of fill or
// intermediateText.
void HLOStatusBubbleMediator::dispose() {
    BaseHLOBubbleMediator::dispose();
    status_.reset();
    removeMark_ = false;
}

}  // namespace kalvo
