/*
 * Rebuilds a row of labels from a SKU list and turns an administrator's click on a label into a
 * ShopAdminEvent. One listener on the strip serves all labels, and the label's text is the key for
 * the product lookup. A change made inside the list shows only after setSkus is called again.
 */
#include "module/world2/room/view/FunctionalItemBox.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/IProduct.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopAdminRequests.h"
#include "module/world2/room/view/IUserRoomPanelHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

FunctionalItemBox::FunctionalItemBox() {
    setName(Text("FunctionalItemBox"));
    setHeight(HEIGHT);
}

FunctionalItemBox::~FunctionalItemBox() = default;

void FunctionalItemBox::setSkus(std::shared_ptr<ArrayCollection> skus) {
    skus_ = std::move(skus);
    showEntries();
}

void FunctionalItemBox::showEntries() {
    removeAllChildren();
    // Registered once, however often the list is replaced; a second listener would raise the event
    // twice per click.
    if (!clicks_.active())
        clicks_ = addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &FunctionalItemBox::clicked),
                                   platform::weakOf(this));
    if (!skus_) return;
    for (const Value& sku : skus_->items()) {
        auto entry = std::make_shared<platform::Label>();
        // A value that is not text still gets an empty label, so entries keep the list's count and
        // order.
        entry->setText(sku.isText() ? sku.asText() : Text());
        addChild(entry);
    }
}

void FunctionalItemBox::clicked(platform::Event& event) {
    auto* click = dynamic_cast<platform::MouseEvent*>(&event);
    const char* request = click ? shopAdminRequestOf(*click) : nullptr;
    if (!request) return;
    auto* entry = dynamic_cast<platform::Label*>(event.target());
    auto services = host_.lock();
    auto cache = services ? services->functionalItemProducts() : nullptr;
    if (!entry || !cache) return;
    std::shared_ptr<IProduct> product;
    // A product the cache is still fetching is not waited for: the next click finds it.
    readIfLoaded([&] { product = cache->as<IProductCacheController>().getProductBySku(entry->text()); });
    if (!product) return;
    // Reached only with a product in hand; a click that led to nothing keeps bubbling to the
    // strip's parents.
    event.stopPropagation();
    dispatchEvent(std::make_shared<ShopAdminEvent>(Text(request), product, true));
}

}  // namespace kalvo
