/*
 * Shows one need as a count and a name. Setting the need starts a title lookup through the weakly
 * held host and writes the caption at once, with the sku standing in until a title is there. When
 * the product comes later, titleArrived repeats the lookup and rewrites the label.
 */
#include "framework/bubbles/HLORequiredItemRenderer.h"

#include <string>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

HLORequiredItemRenderer::HLORequiredItemRenderer() {
    setName(Text("HLORequiredItemRenderer"));
}

HLORequiredItemRenderer::~HLORequiredItemRenderer() = default;

void HLORequiredItemRenderer::setNeedStatus(std::shared_ptr<HLONeedItem> need) {
    needStatus_ = std::move(need);
    // Cleared before the lookup, so the title of the former need cannot appear beside the new
    // count.
    title_ = Text();
    lookUpTitle();
    refresh();
}

Text HLORequiredItemRenderer::caption() const {
    if (!needStatus_) return Text("");
    const std::string name = !title_.empty() ? title_.str() : needStatus_->sku().str();
    return Text(std::to_string(needStatus_->neededCount()) + " x " + name);
}

void HLORequiredItemRenderer::createChildren() {
    HBox::createChildren();
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("needLabel"));
    addChild(label_);
    // A need set before the label existed has not been shown yet; this writes its caption.
    refresh();
}

void HLORequiredItemRenderer::refresh() {
    if (label_) label_->setText(caption());
}

// The product's title, from the cache when it has come; a need whose product never comes keeps its sku.
void HLORequiredItemRenderer::titleArrived(const Text& sku) {
    // The row may have been given another need while the product was on its way; an answer for the
    // old sku is dropped.
    if (!needStatus_ || needStatus_->sku() != sku) return;
    lookUpTitle();
    refresh();
}

void HLORequiredItemRenderer::lookUpTitle() {
    if (!needStatus_ || needStatus_->sku().empty()) return;
    auto host = host_.lock();
    auto cache = host ? host->products() : std::nullopt;
    if (!cache) return;
    // The sku travels with the retry so that titleArrived can compare it with the current need.
    const Text sku = needStatus_->sku();
    readOrRetry(
        [&] {
            auto product = cache->getProductBySku(sku);
            title_ = platform::coerceText(ProductUtils::getAttributeValue(product.get(), "title", Value(Text(""))));
        },
        weakly(this, &HLORequiredItemRenderer::titleArrived, sku));
}

}  // namespace kalvo
