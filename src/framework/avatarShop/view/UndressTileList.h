#pragma once

#include <memory>

#include "framework/shop/view/ProductItemRenderer.h"
#include "platform/display/Shape.h"
#include "uikit/view/controls/TileList.h"

namespace kalvo {

namespace platform {
class BitmapData;
}

// A tile of the undress panel: the product tile without its own pointer reactions. A click sends
// REMOVE_INVENTORY_LINE_ITEM, the pointer's arrival and departure ROLLOVER_ and
// ROLLOUT_INVENTORY_LINE_ITEM (InventoryItemEvent, bubbling and cancelable, with the tile's item);
// no hover background, bubble or drag anchor. The price shows only for items tried on, not owned.
class UndressItemRenderer : public ProductItemRenderer {
public:
    // Above the product tile's own handlers, which never see these three.
    static constexpr int HANDLER_PRIORITY = 10;
    static constexpr uint32_t LINE_COLOR = 0x666666;

    static ItemRendererFactoryPtr undressFactory();

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setProductItem(std::shared_ptr<Object> item) override;
    bool forcePriceMeasurement() const override;

    const std::shared_ptr<platform::Shape>& linesPart() const { return lines; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

    std::shared_ptr<platform::Shape> lines;

private:
    void send(const char* type, platform::Event& event);

    bool productItemChanged_ = false;
    std::vector<Subscription> undressEvents_;
};

// The undress panel's grid: 75-pixel cells of undress tiles, nothing selectable, over a gradient
// cell repeated across the whole area so that empty cells look like filled ones.
class UndressTileList : public TileList {
public:
    static constexpr double CELL_SIZE = 75;
    static constexpr uint32_t OUTLINE_COLOR = 0x666666;
    static constexpr uint32_t GRADIENT_TOP = 0xCCCCCC;
    static constexpr uint32_t GRADIENT_BOTTOM = 0xFFFFFF;

    UndressTileList();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::BitmapData>& cellBitmap() const { return cell_; }

protected:
    void selectItem(int index, bool shiftKey, bool ctrlKey) override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::BitmapData> cell_;
};

}  // namespace kalvo
