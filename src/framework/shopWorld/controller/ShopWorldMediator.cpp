#include "framework/shopWorld/controller/ShopWorldMediator.h"

#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ShopHosts.h"
#include "platform/log/Log.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

ShopWorldMediator::ShopWorldMediator() = default;
ShopWorldMediator::~ShopWorldMediator() = default;

void ShopWorldMediator::initialize() {
    log().info("initialize");
    // The framework's initialize adds the functional-items state among its own.
    ShopMediator::initialize();
}

void ShopWorldMediator::dispose() {
    log().info("dispose");
    ShopMediator::dispose();
}

void ShopWorldMediator::addFunctionalItemsState() {
    // The functional items' view belongs to the furniture shop, whose mediator adds the state;
    // the room-template shop has none.
}

void ShopWorldMediator::openShop(std::shared_ptr<Array> tags, bool flag) {
    ShopMediator::openShop(std::move(tags), flag);
    if (window()) window()->setAutomationName(Text(automationName()));
}

void ShopWorldMediator::closeResult(const Value& event) {
    auto host = facade();
    if (host && ShopHosts::isHost(host->getContext().view())) {
        host->removeMediator(Text(ShopHosts::WORLD_SHOP));
        return;
    }
    ShopMediator::closeResult(event);
}

}  // namespace kalvo
