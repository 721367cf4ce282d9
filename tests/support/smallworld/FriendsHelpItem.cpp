/*
 * Plants one item that waits for helps: its product, its shop entry, its functional descriptor and
 * its state in the user's own room, tied together by the sku and the product address. The
 * constructor only prepares the services; container() builds the matching room container for the
 * caller to place.
 */
#include "support/smallworld/FriendsHelpItem.h"

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/world/PlantedProduct.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/services/FunctionalItemRooms.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

FriendsHelpItem::FriendsHelpItem(TestWorld& world, SmallWorld& small)
    : rooms_(std::make_unique<FunctionalItemRooms>(world, small.roomService())) {
    plantPersistableProduct(small.repositoryService(), world.classes(), kProduct, "HLO",
                            "resource:/Products/WishingWell/N.png", kWidth, kHeight, kColour);
    small.shopService().addProduct({.id = 611, .sku = kSku, .uri = kProduct, .attributes = {}});
    small.functionalItemShop().setDescriptor(kSku, {}, {{"server.helpCeiling", std::to_string(kHelpCeiling)}});
    small.functionalItemShop().addProduct({.sku = kSku, .tags = {"type:hlo"}});
    rooms_->addItem(SmallWorld::kUserRoom, kPath, kKey, {.state = "HELP", .helpDelta = 0});
}

// Defined here, where FunctionalItemRooms is a complete type: the header only forward declares it,
// and unique_ptr needs the whole type to delete it.
FriendsHelpItem::~FriendsHelpItem() = default;

Value FriendsHelpItem::container() const {
    return RoomBuilder::containerCfg(kContainer, "N", RoomBuilder::inventoryInfo(kSku, kProduct, 91), kX, kY);
}

}  // namespace kalvo::testing
