#pragma once

#include <memory>

#include "framework/shop/view/IShopProductsTile.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/TileList.h"

namespace kalvo {

// The kit's tile list with a product tile per item: cells of the tile's size plus the styles
// "horizontalGap" and "verticalGap", renderers from ShopItemRenderers (or the one given), reused
// as the list changes. Each tile keeps its own size at the top left of its cell, so the gaps lie
// between the tiles rather than inside them. A press on a tile of a catalogue product chooses
// it: the list raises AddProductEvent with the product, bubbling, so the window that holds the
// list hears the pick.
class ShopProductsTile : public TileList, public IShopProductsTile {
public:
    static constexpr double DEFAULT_GAP = 4;

    ShopProductsTile();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& itemList() const override { return dataProvider(); }
    void setItemList(std::shared_ptr<ArrayCollection> items) override;
    int tileCount() const override;
    std::shared_ptr<platform::UIComponent> tileAt(int index) const override;
    void setScrollBarsEnabled(bool enabled) override;
    void setRowCount(int rows) override { TileList::setRowCount(rows); }
    void setColumnCount(int columns) override { TileList::setColumnCount(columns); }
    platform::UIComponent& component() override { return *this; }

protected:
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // The tiles draw their own hover and selection background (none for a product that can no
    // longer be bought); the list adds no indicator of its own behind them.
    void drawHighlightIndicator(platform::Graphics&, double, double, double, double) override {}
    void drawSelectionIndicator(platform::Graphics&, double, double, double, double) override {}
    void drawCaretIndicator(platform::Graphics&, double, double, double, double) override {}

private:
    double horizontalGap() const;
    double verticalGap() const;
    bool scrollBarsEnabled_ = true;
    Subscription listChanges_;
    Subscription choices_;
};

using ShopProductsTilePtr = std::shared_ptr<ShopProductsTile>;

}  // namespace kalvo
