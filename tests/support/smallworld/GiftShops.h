#pragma once

#include <cstdint>
#include <string>

#include "support/world/services/GiftService.h"

namespace kalvo::testing {

class SmallWorld;
class TestWorld;

// The small world's gift shops: the GIFT menu (three categories, clothing filtered by the
// receiver's sex) and the PETGIFT menu (two categories), their gift products, Smalla as a VIP of
// level 30 with kCoins coins, Bobba (male) with the dog kBobbasPet, and the gift service that
// charges gifts and keeps them for the receiver. Balances are read from the payment service's.
class GiftShops {
public:
    static constexpr int32_t kCoins = 500;
    static constexpr int32_t kBobbaCoins = 40;
    static constexpr const char* kMenuTag = "type:gifts";
    static constexpr const char* kClothingTag = "type:giftclothing";  // filters by sex
    static constexpr const char* kHeartTag = "type:giftheart";
    static constexpr const char* kFoodTag = "type:giftfood";
    static constexpr const char* kPetMenuTag = "type:petgifts";
    static constexpr const char* kPetToysTag = "type:pettoys";
    static constexpr const char* kPetFoodTag = "type:petfood";
    // Gift products: a rose (heart, 20 coins), a VIP-only ring (heart, 50, "isVip"), a level-40
    // cake (food, 30, "reqLevel" 40), a shirt for men (clothing, 25), a ball for dogs (toys, 15).
    // Rose, ring and cake are room decorations, so an accepted one joins the "room" inventory.
    static constexpr const char* kRose = "GIFT-ROSE";
    static constexpr const char* kVipRing = "GIFT-RING";
    static constexpr const char* kCake = "GIFT-CAKE";
    static constexpr const char* kShirt = "GIFT-SHIRT";
    static constexpr const char* kBall = "PETGIFT-BALL";
    static constexpr int32_t kRosePrice = 20;
    // Bobba's dog: its pet id is Bobba's profile id, "-" and its line item id.
    static constexpr const char* kBobbasPet = "1002-5001";
    static constexpr const char* kBobbasPetName = "Rex";
    static constexpr const char* kPetType = "dog";
    static constexpr uint32_t kRoseRgb = 0xD02040;

    GiftShops(TestWorld& world, SmallWorld& small);

    GiftService& giftService() { return gifts_; }

private:
    GiftService gifts_;
};

}  // namespace kalvo::testing
