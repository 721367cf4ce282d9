#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class ShopSubviewMediator;

// A subview mediator class: its name and how to make one. Empty when not set.
struct ShopSubviewMediatorClass {
    Text name;
    std::function<std::shared_ptr<ShopSubviewMediator>()> create;

    explicit operator bool() const { return static_cast<bool>(create); }
    bool operator==(const ShopSubviewMediatorClass& other) const { return name == other.name; }

    template <class T>
    static ShopSubviewMediatorClass of(std::string_view name) {
        return {Text(name), [] { return std::static_pointer_cast<ShopSubviewMediator>(std::make_shared<T>()); }};
    }
};

// Which subview mediators the states of one shop use; unset entries take the framework's own.
struct ShopViewMediatorClassDefinitions {
    ShopSubviewMediatorClass catalogMenuMediatorClass;
    ShopSubviewMediatorClass catalogBrowseMediatorClass;
    ShopSubviewMediatorClass inventoryMenuMediatorClass;
    ShopSubviewMediatorClass inventoryBrowseMediatorClass;
    ShopSubviewMediatorClass introMenuMediatorClass;
    ShopSubviewMediatorClass introBrowseMediatorClass;
    ShopSubviewMediatorClass directPurchaseMenuMediatorClass;
    ShopSubviewMediatorClass directPurchaseBrowseMediatorClass;
    ShopSubviewMediatorClass previewMediatorClass;
    ShopSubviewMediatorClass kalvoValueMediatorClass;

    // The framework's defaults for every entry that is unset.
    void fillDefaults();
};

// One view state of the shop window: its name with the menu and browse subviews it shows.
class ShopState {
public:
    static constexpr std::string_view STATE_INTRO = "intro";
    static constexpr std::string_view STATE_CATALOG = "catalog";
    static constexpr std::string_view STATE_INVENTORY = "inventory";
    static constexpr std::string_view STATE_DIRECT_PURCHASE = "directPurchase";
    static constexpr std::string_view STATE_FUNCTIONAL_ITEMS = "functionalItems";
    static constexpr std::string_view STATE_ADMIN_SEARCH_RESULT = "adminSearchResult";

    ShopState(Text name, ShopSubviewMediatorClass menuMediatorClass, ShopSubviewMediatorClass browseMediatorClass)
        : name(std::move(name)),
          menuMediatorClass(std::move(menuMediatorClass)),
          browseMediatorClass(std::move(browseMediatorClass)) {}

    Text name;
    ShopSubviewMediatorClass menuMediatorClass;
    ShopSubviewMediatorClass browseMediatorClass;
};

using ShopStatePtr = std::shared_ptr<ShopState>;

}  // namespace kalvo
