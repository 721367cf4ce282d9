#include "module/shopWorld/ShopWorldMediator.h"

#include "core/mvc/IContextFacade.h"
#include "module/shop/PreselectionProxy.h"
#include "module/shop/ShopHosts.h"
#include "module/shop/ShopProxy.h"
#include "module/shop/ShopState.h"
#include "module/shop/ShopWindow.h"
#include "platform/log/Log.h"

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
    if (!shopProxy) return;
    const auto& classes = shopProxy->mediatorClassDefinitions();
    // The functional items' own list is not part of this client yet: the owned-items browser
    // stands in for it.
    states_.push_back(std::make_shared<ShopState>(Text(ShopState::STATE_FUNCTIONAL_ITEMS),
                                                  classes.inventoryMenuMediatorClass,
                                                  classes.inventoryBrowseMediatorClass));
}

void ShopWorldMediator::openShop(std::shared_ptr<Array> tags, bool flag) {
    ShopMediator::openShop(std::move(tags), flag);
    if (flexView()) flexView()->setAutomationName(Text(automationName()));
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
