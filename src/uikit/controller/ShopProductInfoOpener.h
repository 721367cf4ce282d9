#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class IContextFacade;
class IProduct;
namespace platform {
class Event;
class EventDispatcher;
}  // namespace platform

// An administrator's request about one product, as the shop's views fire it (bubbling, with the
// types ShopProductInfoOpener::OPEN_PRODUCT_INFO and OPEN_PRODUCT_EDITOR).
class IProductRequestEvent {
public:
    virtual ~IProductRequestEvent() = default;
    virtual std::shared_ptr<IProduct> requestedProduct() const = 0;
};

// Serves a view's requests about its products. Each product's information opens in a context
// derived from the opener's one, named "::ProductInformation" and the sku, of the type
// "com.kalvo.administration::ProductInformation":
// - SHOW_PRODUCT_INFO (a KalvoVMDataEvent carrying the product) makes it on the first request
//   and shows the product in it on every request once it is up;
// - OPEN_PRODUCT_INFO makes it once and shows the product when it is complete; while it exists
//   (still loading or up), a further request does nothing;
// - OPEN_PRODUCT_EDITOR fetches the product afresh from the catalogue management service and
//   hands the object editor a copy of its own, or opens the information when there is no editor.
// The opener checks no rights: the views that fire the requests do.
class ShopProductInfoOpener : public std::enable_shared_from_this<ShopProductInfoOpener> {
public:
    static constexpr const char* SHOW_PRODUCT_INFO = "showProductInfo";
    static constexpr const char* OPEN_PRODUCT_INFO = "openProductInfo";
    static constexpr const char* OPEN_PRODUCT_EDITOR = "openProductEditor";

    explicit ShopProductInfoOpener(std::shared_ptr<IContextFacade> facade);
    ~ShopProductInfoOpener();

    // The view whose requests are served (none: no longer any); the opener must be held by a
    // shared_ptr, since the view holds it weakly.
    void setPanel(const std::shared_ptr<platform::EventDispatcher>& panel);
    std::shared_ptr<platform::EventDispatcher> panel() const { return panel_.lock(); }
    std::shared_ptr<IContextFacade> facade() const { return facade_.lock(); }
    void dispose();

private:
    void open(platform::Event& event);
    void openProductInfo(platform::Event& event);
    void openProductEditor(platform::Event& event);
    void openInformation(const std::shared_ptr<IProduct>& product);
    void informationComplete(const std::string& name);
    // The window's context could not be made: the product may be asked for again.
    void informationFailed(const std::string& name);
    void editFetched(const Value& answer);
    Text childName(const IContextFacade& facade, const IProduct& product) const;

    std::weak_ptr<IContextFacade> facade_;
    std::weak_ptr<platform::EventDispatcher> panel_;
    std::vector<Subscription> requests_;
    // The products waiting for their information context to complete, by the context's name.
    std::map<std::string, std::shared_ptr<IProduct>> productMap_;
};

}  // namespace kalvo
