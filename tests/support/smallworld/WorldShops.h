#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The small world's furniture and room-template shops: the FURNITURE and ROOM menus, thirty
// furniture products of known picture colours (VIP, limited, sold-out, unique and promotion ones
// among them), the lamp whose implementation lies in the repository, a room template, the user's
// owned room items, 1,000 coins for Smalla and Bobba's room with the lamp. Products are sold at their "price"
// attribute.
struct WorldShops {
    // The menu: the furniture node "type:furniture" with three categories; the rooms node
    // "type:roomtemplate". None of this furniture is an interactive object ("type:hlo").
    static constexpr const char* kFurnitureTag = "type:furniture";
    static constexpr const char* kLampsTag = "type:lamps";
    static constexpr const char* kSeatsTag = "type:seats";
    static constexpr const char* kDecorationTag = "type:decoration";
    static constexpr const char* kRoomTag = "type:roomtemplate";
    static constexpr int32_t kCoins = 1000;

    struct Item {
        std::string sku;
        int32_t id;
        const char* category;  // one of the three category tags
        int32_t price;
        uint32_t rgb;  // the picture's colour
        int32_t limit = 0, sold = 0;
        bool vip = false, unique = false;
        const char* promotion = nullptr;  // "promotionName"
        int32_t bonusFp = 0;
        int32_t homeValue = 0;
    };
    // The furniture in catalogue order; the first is the lamp.
    static const std::vector<Item>& items();
    static const Item& item(const std::string& sku);
    static constexpr const char* kLamp = "FURN-LAMP";
    static constexpr const char* kLimited = "FURN-LIMITED";  // 3 of 5 left
    static constexpr const char* kSoldOut = "FURN-SOLDOUT";
    static constexpr const char* kUnique = "FURN-UNIQUE";
    static constexpr const char* kVip = "FURN-VIP";
    static constexpr const char* kPromotion = "FURN-PROMO";
    // The pictures: of the item's colour, at "resource:/Products/Shop/<sku>.png", as large as a
    // product tile shows them (its picture is 40 x 50 and does not scale its content).
    static constexpr int kPictureWidth = 40, kPictureHeight = 50;
    static std::string pictureUri(const std::string& sku);

    // The room template: a ROOM product of 300 coins.
    static constexpr const char* kRoomTemplate = "ROOM-LOFT";
    static constexpr int32_t kRoomTemplateId = 7101;
    static constexpr int32_t kRoomTemplatePrice = 300;
    // Its preview picture at "resource:/RoomTemplates/Preview/<sku>".
    static constexpr int kRoomPreviewWidth = 120, kRoomPreviewHeight = 90;
    static constexpr uint32_t kRoomPreviewColour = 0x3366AA;
    // Owned under "room": a chair and a plant, ids 6001 and 6002.
    static constexpr int32_t kOwnedChair = 6001, kOwnedPlant = 6002;

    // Bobba's room "0-1002-0", holding the lamp (container "B1"): bought there, it goes nowhere.
    static constexpr const char* kBobbasRoom = "0-1002-0";

    static void plant(TestWorld& world, SmallWorld& small);
};

}  // namespace kalvo::testing
