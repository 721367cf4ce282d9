/*
 * Turns the roll-over and roll-out events of shop tiles into calls to a bubble manager.
 * Subscriptions and manager have separate lifetimes: a panel can be attached before the manager is
 * created, and events that arrive without a manager are stopped but show nothing. The style is
 * worked out on each roll-over, so a changed feature switch counts from the next bubble on.
 */
#include "module/shopFurniture/TileBubbles.h"

#include "core/features/FeatureHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/shop/events/ShopEvents.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/WeakSelf.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

TileBubbles::~TileBubbles() = default;

Text TileBubbles::style() const {
    return Text(pointerless_ && features::on(features::lessIsMoreUI) ? "bubbleNoPointer" : "auto");
}

// The old panel's subscriptions go first, so that only one panel at a time is followed through
// this method.
void TileBubbles::attach(const std::shared_ptr<platform::UIComponent>& panel) {
    panelEvents_.clear();
    if (panel) panelEvents_ = follow(panel);
}

// The caller holds the returned subscriptions; the handlers hold this object weakly and so don't
// keep it alive.
std::vector<Subscription> TileBubbles::follow(const std::shared_ptr<platform::EventDispatcher>& source) {
    std::vector<Subscription> events;
    auto weak = platform::weakOf(this);
    // Both events stop here even when the owner is gone.
    auto over = platform::weakly(weak, [](TileBubbles* self, platform::Event& event) {
        auto* item = dynamic_cast<ShopItemEvent*>(&event);
        if (!item || !self->manager_) return;
        auto tile = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(item->renderer.lock());
        // A tile's item is either a product or an owned item that wraps one; the second cast is
        // used only when the first finds nothing.
        auto product = std::dynamic_pointer_cast<IProduct>(item->product.asObject());
        // An owned item's tile shows the bubble of its product.
        if (auto owned = std::dynamic_pointer_cast<IProductItem>(item->product.asObject()); !product && owned)
            product = owned->product();
        self->manager_->showBubbleIfHLO(tile, product, DELAY, self->style());
    });
    events.push_back(
        source->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER), [over](platform::Event& event) mutable {
            event.stopPropagation();
            over(event);
        }));
    events.push_back(source->addEventListener(
        Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT),
        [out = platform::weakly(weak, &TileBubbles::removeBubble)](platform::Event& event) mutable {
            event.stopPropagation();
            out();
        }));
    return events;
}

void TileBubbles::create(std::shared_ptr<IContextFacade> facade) {
    manager_ = std::make_shared<HLOBubbleManager>(std::move(facade));
}

void TileBubbles::removeBubble() {
    if (manager_) manager_->removeBubble();
}

// The panel's subscriptions stay, so a later create makes the same tiles show bubbles again
// without another attach.
void TileBubbles::dispose() {
    if (manager_) manager_->dispose();
    manager_.reset();
}

}  // namespace kalvo
