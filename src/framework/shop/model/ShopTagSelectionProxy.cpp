#include "framework/shop/model/ShopTagSelectionProxy.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

ShopTagSelectionProxy::ShopTagSelectionProxy() = default;

void ShopTagSelectionProxy::dispose() {}

void ShopTagSelectionProxy::changed(std::string_view property) {
    dispatcher_->dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text(property), Value(), Value()));
}

void ShopTagSelectionProxy::setMenuConfiguration(std::shared_ptr<MenuConfiguration> menu) {
    menuConfiguration_ = std::move(menu);
    changed("menuConfiguration");
}

void ShopTagSelectionProxy::setSelectedTags(std::shared_ptr<ArrayCollection> tags) {
    selectedTags_ = tags ? std::move(tags) : std::make_shared<ArrayCollection>();
    changed("selectedTags");
}

void ShopTagSelectionProxy::setLastSelectedTag(std::shared_ptr<ProductTag> tag) {
    lastSelectedTag_ = std::move(tag);
    changed("lastSelectedTag");
}

}  // namespace kalvo
