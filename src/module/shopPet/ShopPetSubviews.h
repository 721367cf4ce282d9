#pragma once

#include <memory>
#include <vector>

#include "framework/avatarShop/controller/ShopAvatarPreviewMediator.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/model/IShopClients.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"

namespace kalvo {

class IAvatarPreviewCanvas;
class IRenderConfig;

// The pet shop's live preview: the pet's name (not editable), no gender button, the rendering
// state of the model, the pet turned by 45 degrees at the start, and the undress list kept in step
// when an item is reset.
class ShopPetPreviewMediator : public BaseShopAvatarPreviewMediator {
public:
    static constexpr double INITIAL_ROTATION = 45;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void resetLineItem(std::shared_ptr<ILineItem> lineItem = nullptr) override;

    IAvatarPreviewCanvas* canvas() const;

protected:
    void prepareRenderer(IAvatarRenderer& renderer) override;

private:
    void showPetName();
    void showRendering();
};

// The pet catalogue (catalogue and intro state): no choice between coins and dimes.
class ShopPetCatalogBrowseMediator : public ShopCatalogBrowseMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;
};

// The pet's owned items: the items the inventory marked are looked at again with every new
// configuration, the current one at once included.
class ShopPetInventoryBrowseMediator : public ShopInventoryBrowseMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;

private:
    void configurationChanged();
    std::weak_ptr<IRenderConfig> checkedConfig_;
    bool checked_ = false;
};

// The two menu views: a container filling its area with two navigation buttons, the upper one
// leading to the other view, the lower one, selected, standing for the view shown.
class ShopPetTagSelectionMenu : public platform::Canvas, public IShopResourceBundleDriven {
public:
    static constexpr const char* BUTTON_STYLE = "shopNavigationButton";
    static constexpr int BUTTON_HEIGHT = 54;
    static constexpr int BUTTON_GAP = 10;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& bundle() const override { return bundle_; }
    void setBundle(Text bundle) override;
    const platform::ButtonPtr& firstButton() const { return first_; }
    const platform::ButtonPtr& secondButton() const { return second_; }

protected:
    // The event types the upper and the lower button raise.
    ShopPetTagSelectionMenu(const char* firstEvent, const char* secondEvent);
    void createChildren() override;

private:
    void showLabels();

    const char* firstEvent_;
    const char* secondEvent_;
    Text bundle_;
    platform::ButtonPtr first_, second_;
    std::vector<Subscription> clicks_;
};

// In the catalogue: up to the owned items; the catalogue below.
class ShopPetCatalogTagSelectionMenu : public ShopPetTagSelectionMenu {
public:
    ShopPetCatalogTagSelectionMenu();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// In the owned items: up to the catalogue; the owned items below.
class ShopPetInventoryTagSelectionMenu : public ShopPetTagSelectionMenu {
public:
    ShopPetInventoryTagSelectionMenu();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The menus of the catalogue (and intro) state and of the owned items, with the pet views.
class ShopPetCatalogMenuMediator : public ShopCatalogMenuMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
};

class ShopPetInventoryMenuMediator : public ShopInventoryMenuMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
};

}  // namespace kalvo
