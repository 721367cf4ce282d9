/*
 * Listens on one panel for three kinds of product request and opens either an information context
 * or the object editor. Information contexts are named after the product, and productMap_ holds
 * the product of each one still being made until its completion or failure is reported. An editor
 * request first fetches the product from the server and continues in editFetched. The facade, the
 * panel and the opener itself are held weakly, so neither a pending answer nor a listener keeps
 * them alive.
 */
#include "uikit/controller/ShopProductInfoOpener.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/IProduct.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/RemoteService.h"

namespace kalvo {

namespace {

const Logger& openerLog() {
    return *Log::instance().getLogger("com.kalvo.shop.ShopProductInfoOpener");
}

std::shared_ptr<IProduct> productOf(platform::Event& event) {
    auto* request = dynamic_cast<IProductRequestEvent*>(&event);
    return request ? request->requestedProduct() : nullptr;
}

std::string describe(const IProduct& product) {
    return product.sku().str();
}

}  // namespace

ShopProductInfoOpener::ShopProductInfoOpener(std::shared_ptr<IContextFacade> facade) : facade_(std::move(facade)) {}

ShopProductInfoOpener::~ShopProductInfoOpener() = default;

void ShopProductInfoOpener::setPanel(const std::shared_ptr<platform::EventDispatcher>& panel) {
    // Dropping the subscriptions ends service to the previous panel before the new one is
    // attached; a null panel stops at that.
    requests_.clear();
    panel_ = panel;
    if (!panel) return;
    requests_.push_back(
        panel->addEventListener(Text(SHOW_PRODUCT_INFO), platform::weakly(this, &ShopProductInfoOpener::open)));
    requests_.push_back(panel->addEventListener(Text(OPEN_PRODUCT_INFO),
                                                platform::weakly(this, &ShopProductInfoOpener::openProductInfo)));
    requests_.push_back(panel->addEventListener(Text(OPEN_PRODUCT_EDITOR),
                                                platform::weakly(this, &ShopProductInfoOpener::openProductEditor)));
}

void ShopProductInfoOpener::dispose() {
    facade_.reset();
    setPanel(nullptr);
    // With the map empty, a completion reported later finds no product and shows nothing.
    productMap_.clear();
}

// The owner's URI is part of the name, so two owners can each have a window for the same sku. For
// an owner "shop" and sku "X1" it is "shop::ProductInformationX1".
Text ShopProductInfoOpener::childName(const IContextFacade& facade, const IProduct& product) const {
    return Text(facade.getContextUri().str() + "::ProductInformation" + product.sku().str());
}

void ShopProductInfoOpener::open(platform::Event& event) {
    auto facade = facade_.lock();
    auto* request = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto product = request ? std::dynamic_pointer_cast<IProduct>(request->data.asObject()) : nullptr;
    if (!facade || !product || product->sku().empty()) return;
    // Propagation stops only once the request is known to be usable; an event without a facade,
    // product or sku travels on to other listeners.
    event.stopPropagation();
    const Text name = childName(*facade, *product);
    if (!facade->contextExists(name)) facade->createContext(name, Text(contexts::ProductInformation));
    // The proxy is looked up on every request, so an existing context is given the product again,
    // unlike in openInformation. While no proxy is available, nothing is shown and the product is
    // not remembered.
    if (auto proxy = facade->contexts().availableContext(name.view()))
        IProductInfoMediator::Stub(proxy).showProductInfo(product);
}

void ShopProductInfoOpener::openProductInfo(platform::Event& event) {
    auto product = productOf(event);
    if (!product) return;
    openerLog().debug("openProductInfoHandler product: " + describe(*product));
    event.stopPropagation();
    openInformation(product);
}

void ShopProductInfoOpener::openInformation(const std::shared_ptr<IProduct>& product) {
    auto facade = facade_.lock();
    if (!facade || product->sku().isNull()) return;
    const Text name = childName(*facade, *product);
    // One window per product and owner, also while it is still being made.
    if (productMap_.count(name.str()) || facade->contextExists(name)) return;
    auto child = facade->createContext(name, Text(contexts::ProductInformation));
    // A context that is ready at once is served here and never enters the map.
    if (child && child->initialized()) {
        if (auto proxy = child->callProxy()) IProductInfoMediator::Stub(proxy).showProductInfo(product);
        return;
    }
    // The product is stored before the watch starts, so a callback that came straight away would
    // already find it.
    productMap_[name.str()] = product;
    auto weak = weakOf(this);
    facade->watchContextInitialization(name, weakly(weak, &ShopProductInfoOpener::informationComplete, name.str()),
                                       weakly(weak, &ShopProductInfoOpener::informationFailed, name.str()));
}

void ShopProductInfoOpener::informationFailed(const std::string& name) {
    // Without this the name would stay in the map and openInformation would refuse the product
    // from then on.
    productMap_.erase(name);
}

void ShopProductInfoOpener::informationComplete(const std::string& name) {
    auto it = productMap_.find(name);
    if (it == productMap_.end()) return;
    // The product is taken out before it is shown, so the entry is used once; from here
    // contextExists alone stops a second window.
    auto product = std::move(it->second);
    productMap_.erase(it);
    openerLog().debug("context " + name + " create complete. open product info");
    if (auto proxy = Contexts::available(name)) IProductInfoMediator::Stub(proxy).showProductInfo(product);
}

void ShopProductInfoOpener::openProductEditor(platform::Event& event) {
    auto product = productOf(event);
    if (!product) return;
    openerLog().debug("openProductEditorHandler product: " + describe(*product));
    event.stopPropagation();
    // Without an editor the request turns into an information request for the same product, with
    // the rules of openInformation.
    if (!Contexts::has(contexts::EditorHost)) {
        openerLog().debug("product editor not available. Open normal product info instead");
        openInformation(product);
        return;
    }
    openerLog().debug("open product editor");
    auto catalogue = remoteService<CatalogManagementService>("CatalogManagementService");
    if (!catalogue) return;
    // The service takes a list of ids, so the single id is wrapped: id 7 is sent as [7].
    auto ids = std::make_shared<ArrayCollection>(ValueList{Value(product->id())});
    // A fault opens nothing: the editor only ever gets the server's current product.
    catalogue->getProductsById(responder(this, &ShopProductInfoOpener::editFetched, nullptr), ids);
}

void ShopProductInfoOpener::editFetched(const Value& answer) {
    // The remote-call manager answers with a result event; the list is its result.
    const Value result = resultOf(answer);
    std::shared_ptr<IProduct> product;
    // The list may arrive as an ArrayCollection or as a plain Array. Only the first item is used,
    // and an empty list or an item that is no product leaves product null, which opens nothing.
    if (auto list = result.as<ArrayCollection>(); list && list->length() > 0)
        product = list->getItemAt(0).as<IProduct>();
    else if (auto array = result.as<Array>(); array && array->length() > 0)
        product = array->items()[0].as<IProduct>();
    if (!product) return;
    // The editor works on a copy of its own, loaded afresh, never the instance the client shares.
    if (auto impl = std::dynamic_pointer_cast<ObjectRefImpl>(product->productImpl())) {
        impl->invalidate();
        impl->unAttachInstanceFromCache();
    }
    // The editor is looked up again, since its context may have gone while the server was
    // answering.
    if (auto editor = Contexts::available(contexts::EditorHost))
        IEditorHost::Stub(editor).editObject(Value(std::dynamic_pointer_cast<Object>(product)));
}

}  // namespace kalvo
