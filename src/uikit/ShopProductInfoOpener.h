#pragma once

#include <memory>

#include "platform/util/Subscription.h"

namespace kalvo {

class IContextFacade;
namespace platform {
class Event;
class EventDispatcher;
}  // namespace platform

// Serves a view's requests for a product's information: each SHOW_PRODUCT_INFO event (a
// KalvoVMDataEvent carrying the product) opens the product information in the context derived
// from the opener's one, named "::ProductInformation" and the sku, of the type
// "com.kalvo.administration::ProductInformation" (made on the first request, then reused).
class ShopProductInfoOpener : public std::enable_shared_from_this<ShopProductInfoOpener> {
public:
    static constexpr const char* SHOW_PRODUCT_INFO = "showProductInfo";

    explicit ShopProductInfoOpener(std::shared_ptr<IContextFacade> facade);
    ~ShopProductInfoOpener();

    // The view whose requests are served (none: no longer any); the opener must be held by a
    // shared_ptr, since the view holds it weakly.
    void setPanel(const std::shared_ptr<platform::EventDispatcher>& panel);
    void dispose();

private:
    void open(platform::Event& event);

    std::weak_ptr<IContextFacade> facade_;
    Subscription request_;
};

}  // namespace kalvo
