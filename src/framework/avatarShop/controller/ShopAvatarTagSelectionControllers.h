#pragma once

#include <memory>
#include <string_view>

#include "framework/shop/controller/ShopTagSelectionController.h"

namespace kalvo {

class ShopAvatarProxy;

// The bases the avatar and the pet shop's tag controllers share: the controller core asks them
// to refresh their menus after every configuration it has set.
class BaseShopAvatarCatalogTagSelectionController : public ShopCatalogTagSelectionController {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    virtual void refreshMenuData(bool /*flag*/ = false) {}
};

class BaseShopAvatarInventoryTagSelectionController : public ShopInventoryTagSelectionController {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    virtual void refreshMenuData(bool /*flag*/ = false) {}
};

// What both avatar tag controllers do alike: the menu filtered by the avatar's sex below the top
// level, the platform suffix of the initial tag and the sex tag among the initial tags.
namespace avatarMenus {
// Whether a menu node fits the avatar's sex: tag nodes (not colour nodes) of the other sex do not.
bool filterMenuData(const ShopAvatarProxy& model, const Value& item);
// Replaces every list below the top by a view filtered by sex, depth first.
void filterMenu(const std::shared_ptr<ShopAvatarProxy>& model, const std::shared_ptr<MenuConfiguration>& menu,
                bool skipEmpty);
// The framework's initial tag name with "WEB", unless the client is the mobile one.
Text initialTagName(Text frameworkName);
}  // namespace avatarMenus

// The catalogue tags of the avatar shop.
class ShopAvatarCatalogTagSelectionController : public BaseShopAvatarCatalogTagSelectionController {
public:
    static constexpr const char* SEX_TAG_TYPE = "sex";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    void refreshMenuData(bool flag = false) override;
    void buildMenuData() override;
    bool filterMenuData(const Value& item) const;
    // Keeps the sex tag among the selected catalogue tags.
    void updateSexValueTag();
    void createAvatarSexType();
    std::shared_ptr<ShopAvatarProxy> avatarProxy() const;

protected:
    std::shared_ptr<ArrayCollection> createInitialSelectedTags() override;
    Text initialTagName() const override;
};

// The inventory tags of the avatar shop.
class ShopAvatarInventoryTagSelectionController : public BaseShopAvatarInventoryTagSelectionController {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    void refreshMenuData(bool flag = false) override;
    void buildMenuData() override;
    bool filterMenuData(const Value& item) const;
    std::shared_ptr<ShopAvatarProxy> avatarProxy() const;

protected:
    std::shared_ptr<ArrayCollection> createInitialSelectedTags() override;
    Text initialTagName() const override;
    void finishBuildMenuData(const std::shared_ptr<MenuConfiguration>& menuConfiguration) override;
};

}  // namespace kalvo
