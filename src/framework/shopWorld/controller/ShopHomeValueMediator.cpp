#include "framework/shopWorld/controller/ShopHomeValueMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/log/Log.h"
#include "uikit/view/controls/HomeValueComponent.h"
#include "uikit/view/controls/IHappyHourFactor.h"

namespace kalvo {

ShopSubviewMediator::UIFactory ShopHomeValueMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<HomeValueComponent>()); };
}

void ShopHomeValueMediator::initialize() {
    log().info("initialize");
    ShopKalvoValueMediator::initialize();
    auto panel = std::dynamic_pointer_cast<HomeValueComponent>(panel_);
    auto hours = available(contexts::HappyHour);
    // Taken once: the panel does not follow later changes of the happy hours. The panel reads the
    // answer only as a factor, which is all the shop knows of a happy hour.
    if (panel && hours)
        panel->setHappyHour(hours->call("getHappyHour", {Value(Text("homevalue"))}).as<const IHappyHourFactor>());
}

void ShopHomeValueMediator::dispose() {
    log().info("dispose");
    ShopKalvoValueMediator::dispose();
}

bool ShopHomeValueMediator::isKalvoValueDisplayed(const std::shared_ptr<ArrayCollection>& tags) const {
    if (tags)
        for (const Value& item : tags->items())
            if (auto tag = item.as<ProductTag>(); tag && tag->identifier().view() == PETS_TAG) return false;
    return ShopKalvoValueMediator::isKalvoValueDisplayed(tags);
}

}  // namespace kalvo
