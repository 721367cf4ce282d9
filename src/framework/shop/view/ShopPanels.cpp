/*
 * Builds two plain shop panels in code and fills them on demand. The menu panel makes its fixed
 * buttons once, while setMenu rebuilds the node buttons for each menu it is given. Clicks leave
 * the panel as shop events, so a listener needs no hold on the buttons. Both panels create their
 * children lazily, and their setters force that step when called early.
 */
#include "framework/shop/view/ShopPanels.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/Shop.texts.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopAnswers.h"
#include "platform/display/MouseEvent.h"

namespace kalvo {

namespace {

// Falls from the best text to the weakest: the node's own label, the tag's name, the tag's
// identifier, then an empty text. A node with label "" and a tag with no name but identifier
// "type:pets" is shown as "type:pets".
Text nodeLabel(const Value& node) {
    auto object = node.asObject();
    if (!object) return {};
    const Value label = object->get("label");
    if (label.isText() && !label.asText().empty()) return label.asText();
    if (auto tag = object->get("tag").as<ProductTag>()) return tag->name().empty() ? tag->identifier() : tag->name();
    return {};
}

}  // namespace

ShopMenuPanel::ShopMenuPanel() = default;
ShopMenuPanel::~ShopMenuPanel() = default;

void ShopMenuPanel::createChildren() {
    VBox::createChildren();
    shopButton_ = std::make_shared<platform::Button>();
    shopButton_->setLabel(texts::shop::shopButton);
    inventoryButton_ = std::make_shared<platform::Button>();
    inventoryButton_->setLabel(texts::shop::inventoryButton);
    nodes_ = std::make_shared<platform::VBox>();
    addChild(shopButton_);
    addChild(inventoryButton_);
    addChild(nodes_);
    clicks_.push_back(shopButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<ShopEvent>(Text(ShopEvent::SHOP_SELECTED), true));
    }));
    clicks_.push_back(inventoryButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        dispatchEvent(std::make_shared<ShopEvent>(Text(ShopEvent::INVENTORY_SELECTED), true));
    }));
}

void ShopMenuPanel::setMenu(const std::shared_ptr<MenuConfiguration>& menu) {
    // nodes_ is made in createChildren, so a menu set before that has to build the children first.
    if (!nodes_) initialize();
    // The subscriptions go before the buttons they belong to. All three containers are emptied
    // even for a null menu, which leaves the panel with its two navigation buttons only.
    nodeClicks_.clear();
    nodes_->removeAllChildren();
    nodeButtons_.clear();
    if (!menu) return;
    for (const Value& node : shopanswers::listItems(menu->get("menu"))) {
        auto object = node.asObject();
        // A node that is no object or carries no ProductTag still gets a button, so nodeButtons_
        // keeps the same positions as the menu's items.
        auto tag = object ? object->get("tag").as<ProductTag>() : nullptr;
        auto button = std::make_shared<platform::Button>();
        button->setLabel(nodeLabel(node));
        nodes_->addChild(button);
        nodeButtons_.push_back(button);
        nodeClicks_.push_back(
            button->addEventListener(Text(platform::MouseEvent::CLICK), [this, tag](platform::Event&) {
                // A button without a tag sends an empty list, never a list holding a null tag.
                std::vector<std::shared_ptr<ProductTag>> tags;
                if (tag) tags.push_back(tag);
                dispatchEvent(std::make_shared<ShopTagEvent>(Text(ShopTagEvent::ROOT_TAG_SELECTED), tags, true));
            }));
    }
}

ShopPreviewPanel::ShopPreviewPanel() = default;

void ShopPreviewPanel::createChildren() {
    VBox::createChildren();
    title_ = std::make_shared<platform::Label>();
    price_ = std::make_shared<PriceLabel>();
    addChild(title_);
    addChild(price_);
}

void ShopPreviewPanel::show(const Text& title, std::shared_ptr<ProductPrice> price) {
    // The labels exist only once createChildren has run, so an early call builds them before
    // writing to them.
    if (!title_) initialize();
    title_->setText(title);
    price_->setProductPrice(std::move(price));
}

}  // namespace kalvo
