/*
 * Chooses, for each runtime, the factory that makes shop tiles and the host those tiles ask. Both
 * live in one slot: a value that was set wins, otherwise the getter makes one when first asked and
 * keeps it. The plain tile fills in while no registered product tile class can be found.
 */
#include "framework/shop/view/ShopItemRenderers.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/controller/ProductTileHost.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/PriceLabel.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// The plain tile: the title of the product (of an owned item's product) and its price.
class PlainProductTile final : public platform::Label, public IListItemRenderer {
public:
    PlainProductTile() {
        setWidth(ShopItemRenderers::TILE_WIDTH);
        setHeight(ShopItemRenderers::TILE_HEIGHT);
        // A press picks the tile's item, as the shop's tiles announce it.
        press_ = addEventListener(Text(platform::MouseEvent::MOUSE_DOWN), [this](platform::Event&) {
            // Taken at the press because shared_from_this() fails inside the constructor, where no
            // shared_ptr owns the tile yet. The event likewise carries the data held at that
            // moment.
            auto self = std::static_pointer_cast<platform::UIComponent>(shared_from_this());
            dispatchEvent(
                std::make_shared<ShopItemEvent>(Text(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN), data_, self, true));
        });
    }
    const Value& data() const override { return data_; }
    void setData(const Value& item) override {
        data_ = item;
        // The value may be the product itself or an owned item that leads to one; with neither,
        // the text becomes empty instead of staying that of the former data.
        auto product = std::dynamic_pointer_cast<IProduct>(item.asObject());
        if (!product)
            if (auto owned = std::dynamic_pointer_cast<IProductItem>(item.asObject())) product = owned->product();
        Text title;
        if (product && product->attributes()) title = product->attributes()->get("title").asText();
        if (title.empty() && product) title = product->sku();
        const Text price = product ? PriceLabel::priceText(product->getProductprice().get()) : Text("");
        // Title "Lamp" with price "50" gives two lines; an empty price adds no line break.
        setText(Text(title.str() + (price.empty() ? "" : "\n" + price.str())));
    }

private:
    Value data_;
    Subscription press_;
};

struct RendererSlot {
    ItemRendererFactoryPtr factory;
    std::shared_ptr<IProductTileHost> tileHost;
};

}  // namespace

ItemRendererFactoryPtr ShopItemRenderers::defaultRenderer() {
    static const ItemRendererFactoryPtr plain = std::make_shared<const ItemRendererFactory>(
        [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<PlainProductTile>()); });
    return plain;
}

ItemRendererFactoryPtr ShopItemRenderers::productItemRenderer() {
    auto& slot = platform::perRuntime<RendererSlot>();
    if (slot.factory) return slot.factory;
    // The shop's own product tile, once its class is registered, without anyone setting it.
    const ClassInfo* tile = platform::Runtime::current().classes().findClass(PRODUCT_TILE_CLASS);
    // The fallback is returned without being stored, so a class registered later is still found by
    // the next call.
    if (!tile || !tile->factory()) return defaultRenderer();
    slot.factory = std::make_shared<const ItemRendererFactory>(
        [tile] { return std::dynamic_pointer_cast<platform::UIComponent>(tile->create()); });
    return slot.factory;
}

// Null empties the slot, so the next productItemRenderer() looks for the registered class again;
// factories handed out before are not replaced.
void ShopItemRenderers::setProductItemRenderer(ItemRendererFactoryPtr factory) {
    platform::perRuntime<RendererSlot>().factory = std::move(factory);
}

std::shared_ptr<IProductTileHost> ShopItemRenderers::tileHost() {
    auto& slot = platform::perRuntime<RendererSlot>();
    if (!slot.tileHost) slot.tileHost = std::make_shared<ProductTileHost>();
    return slot.tileHost;
}

// After null, the next tileHost() makes a new ProductTileHost.
void ShopItemRenderers::setTileHost(std::shared_ptr<IProductTileHost> host) {
    platform::perRuntime<RendererSlot>().tileHost = std::move(host);
}

}  // namespace kalvo
