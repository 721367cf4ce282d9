#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"

namespace kalvo {
namespace platform {
class UIComponent;
}

// A tile list of product tiles, one per item of the list it is given, in list order; it follows
// changes of that list. Its tiles are reachable by count and index, each tile's data its item.
// Features that build it into their own views lay it out through component().
class IShopProductsTile {
public:
    // A new list with the shop's product tiles.
    static std::shared_ptr<IShopProductsTile> create();

    virtual ~IShopProductsTile() = default;
    virtual const std::shared_ptr<ArrayCollection>& itemList() const = 0;
    virtual void setItemList(std::shared_ptr<ArrayCollection> items) = 0;
    virtual int tileCount() const = 0;
    virtual std::shared_ptr<platform::UIComponent> tileAt(int index) const = 0;
    // Off: the list is as tall as its rows, with no scroll bar.
    virtual void setScrollBarsEnabled(bool enabled) = 0;
    // Fixes how many rows or columns of tiles the list shows.
    virtual void setRowCount(int rows) = 0;
    virtual void setColumnCount(int columns) = 0;
    virtual platform::UIComponent& component() = 0;
};

}  // namespace kalvo
