/*
 * Turns a panel's product requests into calls on the product information context of that sku,
 * creating the context when it does not exist yet.
 */
#include "uikit/ShopProductInfoOpener.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/context/Contexts.h"
#include "core/events/KalvoVMEvent.h"
#include "core/mvc/IContextFacade.h"
#include "domain/catalogue/IProduct.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

ShopProductInfoOpener::ShopProductInfoOpener(std::shared_ptr<IContextFacade> facade) : facade_(std::move(facade)) {}

ShopProductInfoOpener::~ShopProductInfoOpener() = default;

void ShopProductInfoOpener::setPanel(const std::shared_ptr<platform::EventDispatcher>& panel) {
    // Dropping the old subscription first means that one panel at most is served; a null panel
    // just ends the service.
    request_.reset();
    if (!panel) return;
    request_ = panel->addEventListener(Text(SHOW_PRODUCT_INFO), platform::weakly(this, &ShopProductInfoOpener::open));
}

void ShopProductInfoOpener::dispose() {
    request_.reset();
    facade_.reset();
}

void ShopProductInfoOpener::open(platform::Event& event) {
    auto facade = facade_.lock();
    auto* request = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto product = request ? std::dynamic_pointer_cast<IProduct>(request->data.asObject()) : nullptr;
    // A request that cannot be served returns before stopPropagation, so other listeners still get
    // it.
    if (!facade || !product || product->sku().empty()) return;
    event.stopPropagation();
    // With the context URI "shop" and the sku "A1" the name is "shop::ProductInformationA1", so
    // each sku has its own context.
    const Text name(facade->getContextUri().str() + "::ProductInformation" + product->sku().str());
    if (!facade->contextExists(name)) facade->createContext(name, Text(contexts::ProductInformation));
    if (auto proxy = facade->contexts().availableContext(name.view()))
        IProductInfoMediator::Stub(proxy).showProductInfo(product);
}

}  // namespace kalvo
