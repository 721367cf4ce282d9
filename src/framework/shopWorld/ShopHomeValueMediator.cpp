/*
 * Supplies the value panel of a world shop with a home value component and hands it the happy hour
 * once the base class has initialized. The base decides whether the panel shows, except that a
 * pets tag among the browsed tags hides it outright.
 */
#include "framework/shopWorld/ShopHomeValueMediator.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/hlo/happyHour/HappyHourImpl.h"
#include "platform/log/Log.h"
#include "uikit/view/controls/HomeValueComponent.h"

namespace kalvo {

ShopSubviewMediator::UIFactory ShopHomeValueMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<HomeValueComponent>()); };
}

void ShopHomeValueMediator::initialize() {
    log().info("initialize");
    ShopKalvoValueMediator::initialize();
    // The panel is read after the base has initialized. If it is another kind of component, or no
    // happy hours are available, it simply goes without a happy hour.
    auto panel = std::dynamic_pointer_cast<HomeValueComponent>(panel_);
    auto hours = available<IHappyHours>(contexts::HappyHour);
    // Taken once: the panel does not follow later changes of the happy hours.
    if (panel && hours) panel->setHappyHour(hours->getHappyHour(Text("homevalue")));
}

void ShopHomeValueMediator::dispose() {
    log().info("dispose");
    ShopKalvoValueMediator::dispose();
}

// One matching tag anywhere in the list is enough to hide the panel. Items that are no ProductTag
// are skipped, and a null list goes straight to the base class.
bool ShopHomeValueMediator::isKalvoValueDisplayed(const std::shared_ptr<ArrayCollection>& tags) const {
    if (tags)
        for (const Value& item : tags->items())
            if (auto tag = item.as<ProductTag>(); tag && tag->identifier().view() == PETS_TAG) return false;
    return ShopKalvoValueMediator::isKalvoValueDisplayed(tags);
}

}  // namespace kalvo
