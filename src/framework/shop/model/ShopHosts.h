#pragma once

#include <string_view>

#include "callproxy/Contexts.gen.h"

namespace kalvo {

// The contexts a world shop lives in, recognised by these parts of their names, in one place.
struct ShopHosts {
    static constexpr std::string_view ROOM = contexts::WorldRoom;
    static constexpr std::string_view STAGE_VIEW = contexts::StageView;
    static constexpr std::string_view INVENTORY = contexts::Inventory;
    // The member a world shop registers in its host.
    static constexpr std::string_view WORLD_SHOP = "WorldShop";

    // Whether a context of this name hosts shops (rather than being a shop's own context).
    static bool isHost(std::string_view contextName) {
        return contextName.find(ROOM) != std::string_view::npos ||
               contextName.find(STAGE_VIEW) != std::string_view::npos ||
               contextName.find(INVENTORY) != std::string_view::npos;
    }
};

}  // namespace kalvo
