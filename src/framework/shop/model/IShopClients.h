#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/value/Value.h"

namespace kalvo {

class ILocalModalDialogContainer;
class ProductTag;

// The faces of the window mediator that other members of a shop reach through its member name.

// The owner of the shop window's window-local modal dialogs.
class IShopContainerClient {
public:
    virtual ~IShopContainerClient() = default;
    virtual ILocalModalDialogContainer* getShopContainer() = 0;
};

// Lays a view over the shop, takes it away, hides the menu, stops all interaction.
class IShopOverlayClient {
public:
    virtual ~IShopOverlayClient() = default;
    virtual void addOverlay(const DisplayObjectPtr& view) = 0;
    virtual void removeOverlay() = 0;
    virtual bool menuHidden() const = 0;
    virtual void setMenuHidden(bool hidden) = 0;
    virtual void avoidInteractions() = 0;
};

// Switches the shown state and preselects tags in it.
class IShopStateClient {
public:
    virtual ~IShopStateClient() = default;
    virtual void setCurrentState(const Text& state, bool flag = true) = 0;
    virtual void preselectProductTags(const std::vector<std::shared_ptr<ProductTag>>& tags, const Text& state) = 0;
};

// A view whose texts come from a locale bundle; whoever creates it sets the bundle.
class IShopResourceBundleDriven {
public:
    virtual ~IShopResourceBundleDriven() = default;
    virtual const Text& bundle() const = 0;
    virtual void setBundle(Text bundle) = 0;
};

}  // namespace kalvo
