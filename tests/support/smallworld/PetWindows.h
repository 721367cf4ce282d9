#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::testing {

class PetService;
class SmallWorld;
class TestWorld;

// The pet windows of the small world: Smalla's dog Rex (level 6) and Bobba's cat Mia in the start
// room, Rex bought as kRexSku, and the pet food shop: the PETFOOD menu with one category and nine
// food products with their prices, 5 to 45 coins. Both pets have a look in their owners' folders:
// Rex brown with a light head, Mia grey with a pink one.
class PetWindows {
public:
    static constexpr const char* kRex = "1001-5";
    static constexpr const char* kRexName = "Rex";
    static constexpr int32_t kRexLevel = 6;
    static constexpr const char* kRexSku = "PET-DOG-DACHSHUND";
    static constexpr const char* kRexType = "PDG1";
    static constexpr const char* kMia = "1002-6";
    static constexpr const char* kMiaName = "Mia";
    static constexpr const char* kFoodTag = "type:petfoodmenu";
    static constexpr int kFoods = 9;
    // The food products "PETFOOD-1" to "PETFOOD-9"; food n costs 5 n coins.
    static constexpr int32_t kFoodPriceStep = 5;

    static constexpr uint32_t kRexColour = 0xFF8B5A2B;
    static constexpr uint32_t kMiaColour = 0xFF9A9AA8;
    // Their heads' colours.
    static constexpr uint32_t kRexHeadColour = 0xFFE8C890;
    static constexpr uint32_t kMiaHeadColour = 0xFFE09AB0;
    static constexpr const char* kLookStamp = "1700000000000";
    // The folder of the owner's pet look ("/User/000/001/001/Pets/1700000000000").
    static std::string lookPath(int32_t ownerId);

    // A pet's saved look: its owner dresses it in the pet shop, in body (a pet torso product of
    // AvatarProducts) and buys head (a pet hat product) for it, which renders and stores the look.
    struct Look {
        const char* petId;
        const char* name;
        int32_t ownerId;
        const char* ownerName;
        const char* type;
        const char* body;
        const char* head;
    };
    static const std::vector<Look>& looks();

    static void plant(TestWorld& world, SmallWorld& small, PetService& pets);
};

}  // namespace kalvo::testing
