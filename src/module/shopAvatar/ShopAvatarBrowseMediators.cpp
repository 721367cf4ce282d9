/*
 * Keeps the shop's catalogue and inventory views in step with the avatar being dressed. The
 * catalogue mediator hands the configuration of ShopAvatarProxy to its browser at the start and at
 * each change, and the browser loads its products anew when the sex differs. The inventory
 * mediator checks the marked items on the same event; a gift or buyable item for the other sex is
 * not applied, and a bubble points at the gender button in the preview instead.
 */
#include "module/shopAvatar/ShopAvatarBrowseMediators.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/shop/MarkSource.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/model/ShopProxy.h"
#include "module/shopAvatar/ShopAvatar.texts.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/log/Log.h"
#include "platform/ui/UIComponent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo {

namespace {

// The view is no copy, so it must not be kept beyond the configuration's sex value. It is empty
// when the sex is unknown.
std::string_view sexOf(const std::shared_ptr<IRenderConfig>& config) {
    return config && config->sex() ? config->sex()->val().view() : std::string_view();
}

// Searches a display tree for an object of that name.
DisplayObjectPtr findNamed(const DisplayObjectPtr& root, std::string_view name) {
    // Accepting null here lets the caller pass on the panel of a missing preview untested.
    if (!root) return nullptr;
    if (root->name().view() == name) return root;
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
    if (!container) return nullptr;
    // Goes depth first, so of several objects with the name the first in child order is found.
    for (int32_t i = 0; i < container->numChildren(); ++i)
        if (auto found = findNamed(container->getChildAt(i), name)) return found;
    return nullptr;
}

}  // namespace

// --- catalogue browser

ShopAvatarCatalogBrowser::ShopAvatarCatalogBrowser() {
    setName(Text(AUTOMATION_NAME));
}

void ShopAvatarCatalogBrowser::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    // Has to be worked out before the member is overwritten. Going from no configuration to the
    // first one is not another sex; that case is caught by the missing data below.
    const bool otherSex = avatarConfig_ && config && sexOf(avatarConfig_) != sexOf(config);
    avatarConfig_ = std::move(config);
    // The products follow the sex: another sex loads them again, the first configuration loads them.
    if (otherSex || !pageableData()) invalidateProducts();
}

void ShopAvatarCatalogBrowser::refreshProducts() {
    if (!avatarConfig_) {
        // Clearing the flag drops the pending refresh. While no data is loaded, the next
        // setAvatarConfig invalidates the products again, so the load is only put off.
        refreshProductsChanged_ = false;
        return;
    }
    CatalogBrowser::refreshProducts();
}

ShopSubviewMediator::UIFactory ShopAvatarCatalogBrowseMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<ShopAvatarCatalogBrowser>()); };
}

void ShopAvatarCatalogBrowseMediator::initialize() {
    ShopCatalogBrowseMediator::initialize();
    auto model = std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
    if (!model) return;
    std::weak_ptr<ShopAvatarCatalogBrowseMediator> weak = weakSelf<ShopAvatarCatalogBrowseMediator>();
    auto deliver = platform::weakly(weak, [](ShopAvatarCatalogBrowseMediator* self) {
        auto shown = std::dynamic_pointer_cast<ShopAvatarProxy>(self->shopProxy);
        auto browser = std::dynamic_pointer_cast<ShopAvatarCatalogBrowser>(self->panel());
        if (shown && browser) browser->setAvatarConfig(shown->avatarConfig());
    });
    // The event tells of later changes only, so the configuration already there is handed over
    // once by hand.
    deliver();
    changeWatchers.push_back(
        model->dispatcher()->addEventListener(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED), deliver));
}

// --- owned items

bool ShopAvatarInventoryBrowseMediator::isWrongSex(std::string_view configSex, std::string_view productType) {
    // "MALE_" is also part of "FEMALE_", so the prefixes are tested at the start of the type. For
    // a female avatar "MALE_X" is wrong, while "FEMALE_X" and "X" fit. For any other sex, an
    // unknown one included, only a type containing "FEMALE_" is wrong.
    if (configSex == AvatarSex::FEMALE_VALUE)
        return productType.rfind("FEMALE_", 0) != 0 && productType.rfind("MALE_", 0) == 0;
    return productType.find("FEMALE_") != std::string_view::npos;
}

void ShopAvatarInventoryBrowseMediator::initialize() {
    ShopInventoryBrowseMediator::initialize();
    auto model = std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
    if (!model) return;
    configChanged_ = model->dispatcher()->addEventListener(
        Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED), weakly(&ShopAvatarInventoryBrowseMediator::checkMarkedLineItems));
}

void ShopAvatarInventoryBrowseMediator::dispose() {
    // Given up first, so that no change of configuration starts a check while the mediator is
    // being taken down.
    configChanged_ = {};
    ShopInventoryBrowseMediator::dispose();
    removeBubble();
}

void ShopAvatarInventoryBrowseMediator::applyMarkedLineItem(std::shared_ptr<ILineItem> lineItem) {
    auto model = std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
    const auto& product = lineItem ? lineItem->product() : nullptr;
    // Without a configuration the sex is unknown: the item waits for the next check.
    if (!model || !model->avatarConfig() || !product) {
        if (model && !model->avatarConfig()) return;
        // Without the avatar's model or a product there is no sex to compare, so the general
        // shop's handling applies.
        return ShopInventoryBrowseMediator::applyMarkedLineItem(std::move(lineItem));
    }
    const std::string_view type = product->type2() ? product->type2()->val().view() : std::string_view();
    if (!isWrongSex(sexOf(model->avatarConfig()), type))
        return ShopInventoryBrowseMediator::applyMarkedLineItem(std::move(lineItem));
    // The item becomes the browser's marked one whether or not a bubble follows; the exits below
    // concern the bubble alone.
    if (auto* browser = dynamic_cast<InventoryBrowser*>(panel().get())) browser->setCurrentMarkedLineItem(lineItem);
    // One bubble at a time: while it is open, further wrong-sex items add none.
    if (sexChangeBubble_) return;
    Text text, picture;
    const std::string_view source = lineItem->markSource().view();
    if (source == MarkSource::GIFT) {
        text = texts::world::giftBubble_wrongSex();
        picture = Text("Present");
    } else if (source == MarkSource::BUYABLE) {
        text = texts::toolbar::buyFromObjectShopWrongSex();
        picture = Text("Einkaufswagen55x55");
    } else {
        // Items marked from elsewhere are neither applied nor explained.
        return;
    }
    auto bubbles = available<IBubbleManager>(contexts::BubbleManager);
    auto f = facade();
    auto preview =
        f ? std::dynamic_pointer_cast<ShopSubviewMediator>(f->retrieveMediator(Text(ShopMediator::PREVIEW_SUBVIEW)))
          : nullptr;
    auto anchor = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
        findNamed(preview ? preview->panel() : nullptr, SEX_CHANGE_BUTTON));
    // The preview or its button may not be there yet. The bubble member stays empty, so a later
    // check can try again.
    if (!bubbles || !anchor) {
        log().warn("no gender button to point the wrong-sex item out at");
        return;
    }
    sexChangeBubble_ = bubbles->createBubble(anchor, Text(BUBBLE_STYLE), Value(text), Value(picture), true);
    if (auto* styled = dynamic_cast<platform::UIComponent*>(sexChangeBubble_.get())) {
        styled->setStyle(Text("horizontalOffset"), Value(BUBBLE_HORIZONTAL_OFFSET));
        styled->setStyle(Text("verticalOffset"), Value(BUBBLE_VERTICAL_OFFSET));
    }
    // A bubble that closes by itself must also clear the member, or the test above would hold back
    // every later bubble.
    if (auto* events = dynamic_cast<platform::EventDispatcher*>(sexChangeBubble_.get()))
        bubbleClosed_ = events->addEventListener(
            Text("bubbleClosed"), platform::weakly(weakSelf<ShopAvatarInventoryBrowseMediator>(),
                                                   [](ShopAvatarInventoryBrowseMediator* self, platform::Event&) {
                                                       self->bubbleClosed_ = {};
                                                       self->sexChangeBubble_.reset();
                                                   }));
}

void ShopAvatarInventoryBrowseMediator::removeBubble() {
    if (!sexChangeBubble_) return;
    // The listener and the member are cleared before the manager removes the bubble, so a close
    // event sent during the removal finds nothing left to do here.
    bubbleClosed_ = {};
    auto bubble = std::move(sexChangeBubble_);
    sexChangeBubble_.reset();
    if (auto bubbles = available<IBubbleManager>(contexts::BubbleManager)) bubbles->removeBubble(bubble);
}

}  // namespace kalvo
