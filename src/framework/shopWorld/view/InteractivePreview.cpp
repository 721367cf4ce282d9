/*
 * Extends the room object preview with the rewards of an interactive object's descriptor and with
 * its own vertical placement. Setting a line item runs the base class first, then asks the
 * descriptor pool for the product's sku, at once or again when the descriptor has loaded. The base
 * class gets the rewards through attributesToApply, which merges whatever is there when it is
 * asked.
 */
#include "framework/shopWorld/view/InteractivePreview.h"

#include <cmath>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"

namespace kalvo {

InteractivePreview::InteractivePreview() = default;
InteractivePreview::~InteractivePreview() = default;

void InteractivePreview::setLineItem(std::shared_ptr<ILineItem> lineItem) {
    WorldObjectComponentPreview::setLineItem(lineItem);
    serverAttributes_.reset();
    const auto product = lineItem ? lineItem->product() : nullptr;
    // The base class has stored the item by now; descriptorArrived compares with it and would drop
    // the request otherwise.
    if (product) descriptorArrived(lineItem, product->sku());
}

void InteractivePreview::descriptorArrived(const std::shared_ptr<ILineItem>& lineItem, const Text& sku) {
    // A descriptor for an item shown no longer is dropped.
    if (lineItem != lineItem_) return;
    auto shown = host();
    auto pool = shown ? shown->hloNeedsPool() : std::nullopt;
    if (!pool) return;
    // The retry holds the preview weakly, so a descriptor still loading does not keep a closed
    // preview alive.
    auto weak = platform::weakOf(this);
    platform::readOrRetry(
        [&] {
            auto descriptor = pool->getHLObjectDescriptor(sku);
            serverAttributes_ = descriptor ? descriptor->rewards() : nullptr;
        },
        weakly(weak, &InteractivePreview::descriptorArrived, lineItem, sku));
}

std::shared_ptr<Object> InteractivePreview::attributesToApply() const {
    auto own = WorldObjectComponentPreview::attributesToApply();
    if (!serverAttributes_) return own;
    auto merged = std::make_shared<Object>();
    if (own)
        for (const auto& [key, value] : own->members().entries()) merged->set(Text(key), value);
    // Written second, so a reward replaces a product attribute of the same key.
    for (const auto& [key, value] : serverAttributes_->members().entries()) merged->set(Text(key), value);
    return merged;
}

void InteractivePreview::updateDisplayList(double w, double h) {
    WorldObjectComponentPreview::updateDisplayList(w, h);
    if (!preview_) return;
    const bool owned = lineItem_ && lineItem_->inPossession();
    const double line = std::round(h - (owned ? OWNED_BOTTOM_SPACE : CATALOG_BOTTOM_SPACE));
    preview_->setActualSize(preview_->width(), line);
    const Rectangle b = contentBounds();
    // Centres the content, at scale 1, between the top and the line. In a catalogue 400 high the
    // line is at 290; content 100 high with its top at -100 gets y = 290 - 0 - 95 = 195 and so
    // fills 95 to 195.
    const double y = line - (b.height + b.top()) - (line - b.height) / 2;
    preview_->move(preview_->x(), y);
    // Only y is replaced; x and the scale stay as the base class placed them, and the shadow
    // follows the object.
    shadowPreview_->move(shadowPreview_->x(), y);
    bubbleAnchor_->move(bubbleAnchor_->x(), line / 2);
}

}  // namespace kalvo
