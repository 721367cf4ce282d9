#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ILineItem;
class IShopStateClient;
class IShopTagSelectionController;
class PreselectionProxy;
class ShopController;
class ShopMediator;
class ShopProxy;
class ShopTagEvent;
namespace platform {
class UIComponent;
}

// The base of every subview of a shop window (menus, browse views, preview, value display).
// The window mediator makes it from its class, assigns a new UIClass() to panel, registers it
// in the shop's context (which runs initialize) and removes it when the subview goes. Subclasses
// move their listeners from the old panel to the new one around the base's setPanel, and call
// the base's initialize and dispose first.
class ShopSubviewMediator : public Mediator {
public:
    using UIFactory = std::function<std::shared_ptr<platform::UIComponent>()>;

    ShopSubviewMediator() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The member name the window mediator gives it.
    Text getMediatorName() const override { return memberName_; }
    void setMemberName(Text name) { memberName_ = std::move(name); }
    void initialize() override {}
    // Releases the bindings in changeWatchers.
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    // The view class the framework instantiates for the subview; none: no view.
    virtual UIFactory UIClass() const { return {}; }
    const std::shared_ptr<platform::UIComponent>& panel() const { return panel_; }
    virtual void setPanel(std::shared_ptr<platform::UIComponent> panel);

    std::shared_ptr<ShopController> shopController;
    std::shared_ptr<ShopProxy> shopProxy;
    std::shared_ptr<PreselectionProxy> preselectionCatalogProxy;
    std::shared_ptr<PreselectionProxy> preselectionInventoryProxy;
    // The window mediator that made it; held weakly.
    std::weak_ptr<ShopMediator> shopMediator;
    std::optional<IGuiManager::Stub> guiManager() const;
    // Bindings the subview made; dispose releases them.
    std::vector<Subscription> changeWatchers;

    // Sets the purchase button's label; the base leaves it.
    virtual void updatePurchaseButtonLabel() {}

protected:
    std::shared_ptr<platform::UIComponent> panel_;

private:
    Text memberName_;
};

// The preview of the selection (member "ShopPreviewMediator"): the framework's own shows the
// chosen product's title and price.
class ShopPreviewMediator : public ShopSubviewMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    UIFactory UIClass() const override;
    // The current line item is dropped; subclasses call the base first.
    virtual void resetLineItem(std::shared_ptr<ILineItem> lineItem = nullptr);
    virtual void avoidInteractions();
    // The preview may be used again (after avoidInteractions).
    virtual void restoreInteractions();

protected:
    void showSelection();
};

// The value display beside the browse view.
class ShopKalvoValueMediator : public ShopSubviewMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Whether the display shows for the selected tags (ProductTag objects).
    virtual bool isKalvoValueDisplayed(const std::shared_ptr<ArrayCollection>& tags) const;
};

// The base of both tag menus: root tags chosen in its panel go to the tag controller, and the
// navigation buttons switch between catalogue and owned items.
class ShopMenuMediator : public ShopSubviewMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;

    // The window mediator as IShopStateClient, or null once it is gone.
    IShopStateClient* shopStateClient() const;
    IShopTagSelectionController* shopTagSelectionController = nullptr;
    // While true, the menu's own tag-change handling does nothing.
    bool ignoreTagChange = false;

protected:
    virtual void rootTagSelectedHandler(ShopTagEvent& event);
    // The state its SHOP_SELECTED / INVENTORY_SELECTED buttons lead to.
    void navigate(std::string_view state);
    // The menu of its tag model into the panel.
    void showMenu();

private:
    std::vector<Subscription> panelEvents_;
};

class ShopCatalogMenuMediator : public ShopMenuMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;
};

class ShopInventoryMenuMediator : public ShopMenuMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;
};

class ShopDirectPurchaseMenuMediator : public ShopMenuMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
