#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"

namespace kalvo::testing {

class SmallWorld;
class TestWorld;

// The small world's avatar shop "com.kalvo::AvatarShop": the AVATAR menu, its products (box
// figures of the client's skeleton, as AvatarProducts makes them), Smalla's saved styles and the
// shared templates, and her money. Smalla is a male avatar of level kLevel, no VIP, in no group,
// with kCoins coins and kDimes dimes.
struct AvatarShop {
    static constexpr const char* kContext = contexts::AvatarShop.data();
    static constexpr int32_t kCoins = 500;
    static constexpr int32_t kDimes = 50;
    static constexpr int32_t kLevel = 12;

    // The menu: the type node "type" holding the clothes (a male and a female branch, and a
    // female node one level further down an unbound one) and the moves node "type:avanimation"
    // with the appearance effects "type:avaniappearance".
    static constexpr const char* kClothesTag = "type:avaclothes";
    static constexpr const char* kMaleTag = "type:avamale";
    static constexpr const char* kMaleTopsTag = "type:avamaletops";
    static constexpr const char* kFemaleTag = "type:avafemale";
    static constexpr const char* kCommonTag = "type:avacommon";
    static constexpr const char* kFemaleDeepTag = "type:avafemaledeep";
    static constexpr const char* kAnimationTag = "type:avanimation";
    static constexpr const char* kAppearanceTag = "type:avaniappearance";

    // Products: the shirt kShirt (100 coins) and the hair kHair (30 dimes) on the male figure;
    // refused ones: VIP only (and a level above, so VIP is named first), level 40, a group
    // rating of 100; one at exactly Smalla's level; a female top; an appearance effect (20 coins).
    static constexpr const char* kShirt = "T1";
    static constexpr int32_t kShirtPrice = 100;
    static constexpr uint32_t kShirtRgb = 0xE07010;
    static constexpr const char* kHair = "H1";
    static constexpr int32_t kHairDimes = 30;
    static constexpr uint32_t kHairRgb = 0x8020C0;
    static constexpr const char* kVipShirt = "V1";
    static constexpr const char* kLevelShirt = "L1";
    static constexpr int32_t kLevelShirtLevel = 40;
    static constexpr const char* kEqualLevelShirt = "L2";
    static constexpr const char* kGroupShirt = "G1";
    static constexpr int32_t kGroupShirtElo = 100;
    static constexpr const char* kFemaleTop = "F1";
    static constexpr const char* kEffect = "FX1";
    static constexpr int32_t kEffectPrice = 20;

    // Smalla's styles: "Daily" (selected, the green shirt she wears) and "Party" (the long red
    // shirt), each under its own look folder, their configurations under her user directory.
    // The worn shirts are owned items of the "avatar" inventory.
    static constexpr const char* kDailyStyle = "Daily";
    static constexpr const char* kPartyStyle = "Party";
    static std::string dailyLook();  // "/User/000/001/001/Avatars/1600000000000"
    static std::string partyLook();
    static std::string descriptionPath();           // "/User/000/001/001/AvatarDescription"
    static std::string configPath(int styleIndex);  // ".../AvatarConfig", ".../AvatarConfig2"
    static constexpr int32_t kOwnedGreenShirt = 9001, kOwnedLongShirt = 9002;
    // Each style's preview picture, at its look folder + kPreviewFile: the default figure in the
    // style's shirt, kPreviewWidth x kPreviewHeight.
    static constexpr const char* kPreviewFile = "/thumb/preview_300.png";
    static constexpr int kPreviewWidth = 60, kPreviewHeight = 120;

    // The shared templates, male and female, default and naked.
    static constexpr const char* kMaleDefault = "MaleDefault";
    static constexpr const char* kFemaleDefault = "FemaleDefault";
    static constexpr const char* kMaleNaked = "MaleNaked";
    static constexpr const char* kFemaleNaked = "FemaleNaked";

    // The catalogue with Smalla's styles, and Smalla as described above.
    static void plant(TestWorld& world, SmallWorld& small);
    // The menu, the products, the owned shirts, Smalla's styles and the templates, leaving her
    // profile and her money as they are: what the run's avatar shop shows.
    static void plantCatalogue(TestWorld& world, SmallWorld& small);
    // Another user's stored look: a description with one selected style "Daily" under
    // "<user dir>/Avatars/1600000000000" and its configuration, the male default figure wearing the
    // torso skus (products of AvatarProducts).
    static void plantLook(TestWorld& world, SmallWorld& small, int32_t userId, const std::vector<std::string>& torso);
    // The same configuration, and a description whose file answers 404: the client's loader falls
    // back to a one-style substitute that it does not trust, whose style names this configuration.
    static void plantLookWithFailingDescription(TestWorld& world, SmallWorld& small, int32_t userId,
                                                const std::vector<std::string>& torso);
};

}  // namespace kalvo::testing
