#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class MenuConfiguration;
class ProductTag;

// A tag model: the menu the tag controller built and the tags chosen in it. Changes go out as
// "propertyChange" on dispatcher().
class ShopTagSelectionProxy : public Proxy {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override {}
    void dispose() override;

    const std::shared_ptr<platform::EventDispatcher>& dispatcher() const { return dispatcher_; }

    const std::shared_ptr<MenuConfiguration>& menuConfiguration() const { return menuConfiguration_; }
    void setMenuConfiguration(std::shared_ptr<MenuConfiguration> menu);
    // ProductTag objects; never null.
    const std::shared_ptr<ArrayCollection>& selectedTags() const { return selectedTags_; }
    void setSelectedTags(std::shared_ptr<ArrayCollection> tags);
    const std::shared_ptr<ProductTag>& lastSelectedTag() const { return lastSelectedTag_; }
    void setLastSelectedTag(std::shared_ptr<ProductTag> tag);

protected:
    ShopTagSelectionProxy();
    void changed(std::string_view property);

private:
    std::shared_ptr<platform::EventDispatcher> dispatcher_ = std::make_shared<platform::EventDispatcher>();
    std::shared_ptr<MenuConfiguration> menuConfiguration_;
    std::shared_ptr<ArrayCollection> selectedTags_ = std::make_shared<ArrayCollection>();
    std::shared_ptr<ProductTag> lastSelectedTag_;
};

class ShopCatalogProxy : public ShopTagSelectionProxy {
public:
    static constexpr std::string_view NAME = "ShopCatalogProxy";
    ShopCatalogProxy() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
};

class ShopInventoryProxy : public ShopTagSelectionProxy {
public:
    static constexpr std::string_view NAME = "ShopInventoryProxy";
    ShopInventoryProxy() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
};

using ShopTagSelectionProxyPtr = std::shared_ptr<ShopTagSelectionProxy>;

}  // namespace kalvo
