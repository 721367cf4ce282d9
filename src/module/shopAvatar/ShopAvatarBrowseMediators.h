#pragma once

#include <memory>

#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/view/ShopBrowsers.h"

namespace kalvo {

class IRenderConfig;
class ShopAvatarProxy;
class IBubble;

// The catalogue of the avatar shop: loads only with a configuration and reloads when its sex changes.
class ShopAvatarCatalogBrowser : public CatalogBrowser {
public:
    static constexpr const char* AUTOMATION_NAME = "avatarShop";

    ShopAvatarCatalogBrowser();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IRenderConfig>& avatarConfig() const { return avatarConfig_; }
    void setAvatarConfig(std::shared_ptr<IRenderConfig> config);

protected:
    void refreshProducts() override;

private:
    std::shared_ptr<IRenderConfig> avatarConfig_;
};

class ShopAvatarCatalogBrowseMediator : public ShopCatalogBrowseMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    UIFactory UIClass() const override;
};

// The owned items of the avatar shop: a marked item of the other sex is pointed out at the
// preview's gender button instead of being shown.
class ShopAvatarInventoryBrowseMediator : public ShopInventoryBrowseMediator {
public:
    static constexpr const char* BUBBLE_STYLE = "bubbleTopRightLeft";
    // The preview canvas's button that switches the sex, where the bubble points.
    static constexpr const char* SEX_CHANGE_BUTTON = "sexChangeButton";
    static constexpr int BUBBLE_HORIZONTAL_OFFSET = 24;
    static constexpr int BUBBLE_VERTICAL_OFFSET = 0;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    // The open wrong-sex bubble, if any.
    const std::shared_ptr<IBubble>& sexChangeBubble() const { return sexChangeBubble_; }
    // Whether a marked item's product type belongs to the other sex of a configuration's sex.
    static bool isWrongSex(std::string_view configSex, std::string_view productType);

protected:
    void applyMarkedLineItem(std::shared_ptr<ILineItem> lineItem) override;

private:
    void removeBubble();
    std::shared_ptr<IBubble> sexChangeBubble_;
    Subscription bubbleClosed_;
    Subscription configChanged_;
};

}  // namespace kalvo
