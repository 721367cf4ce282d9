#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IProduct;

// The member "MyStuffInitializer" of the login manager's context, registered on a user's very
// first session: it looks the starter items of the user's sex and the starter room item up in
// the catalogue, buys those that are free and open to everybody, and removes itself.
class MyStuffInitializer : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "MyStuffInitializer";
    static constexpr std::array<std::string_view, 9> MALE_SKUS = {"M_AC_Beach_Shoes_Flipflop",
                                                                  "M_AC_Shoes_Chucks_pirat",
                                                                  "MALE_TORSO_Longsleeve_kragen_blau",
                                                                  "M_AC_Sport_Shirt_44",
                                                                  "M_TRS_LTR_BeachTrouser_002_blk",
                                                                  "M_TRS_LTR_Extraordinary_002_gry",
                                                                  "m_hair_3_brown",
                                                                  "M_HED_ACC_Technocap_001_gre",
                                                                  "_Extra_Schal02"};
    static constexpr std::array<std::string_view, 10> FEMALE_SKUS = {"F_AC_Basic_trouser_capri01",
                                                                     "FEMALE_SHOES_EMO_Chucks_blue",
                                                                     "F_AC_Themen_Sport_Baseball_Stockings",
                                                                     "F_AC_Leisure_Dress_40_white",
                                                                     "FEMALE_TORSO_LONGSLEEVE_Flower_blue",
                                                                     "FEMALE_HAIR_Straehne_rot",
                                                                     "f_hair_mittel_darkbrown",
                                                                     "F_AC_Hair_Bob_05",
                                                                     "F_Extra_Bracelet06",
                                                                     "F_AC_Extra_Bag_stripes"};
    static constexpr std::array<std::string_view, 1> ROOM_SKUS = {"UR_DEC_Vase_Bambus_01"};

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // The skus asked for: the list of the sex (female for FEMALE, else male), then the room's.
    static std::vector<std::string_view> skusFor(bool female);
    // A starter item is given when its "price" reads as the integer 0, it has no "reqLevel" at
    // all and its "isVip" is not positive.
    static bool isFreeForEverybody(const IProduct& product);

private:
    void productsResult(const Value& event);
    void removeSelf();

    bool working_ = false;
};

}  // namespace kalvo
