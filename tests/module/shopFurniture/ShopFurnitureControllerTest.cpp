#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "module/shopFurniture/ShopFurnitureController.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

TEST(ShopFurnitureControllerTest, TheOwnRoomIsTheOneWhoseOwnerFieldIsTheProfile) {
    struct Case {
        const char* room;
        int32_t profile;
        bool own;
    } const cases[] = {
        {"0-1001-0", 1001, true},   {"0-1001-3", 1001, true}, {"0-1002-0", 1001, false}, {"1-1001-0", 1001, false},
        {"0-10010-0", 1001, false}, {"0-1001", 1001, true},   {"0-x-0", 1001, false},    {"", 1001, false},
        {"00-1001-0", 1001, false}, {"0--0", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShopFurnitureController::isOwnRoom(c.room, c.profile), c.own) << c.room << " " << c.profile;
}

std::shared_ptr<LineItem> itemOf(const char* type, std::map<std::string, std::string> attributes) {
    auto product = std::make_shared<ProductImpl>();
    if (type) product->setType2(std::make_shared<ProductType2>(Text(type)));
    auto map = std::make_shared<Object>();
    for (const auto& [k, v] : attributes) map->set(Text(k), Value(Text(v)));
    product->setAttributes(map);
    auto item = std::make_shared<LineItem>();
    item->setProduct(product);
    return item;
}

// The home-value reward shows only for something bought now, no pet, with a home value or a price.
TEST(ShopFurnitureControllerTest, TheHomeValueRewardNeedsABoughtNonPetWithAValue) {
    platform::Runtime runtime;
    struct Case {
        bool flag;
        const char* type;
        std::map<std::string, std::string> attributes;
        bool thrown;
    } const cases[] = {
        {true, "FURNITURE", {{"homeValue", "5"}}, true},
        {true, "FURNITURE", {{"price", "100"}}, true},
        {false, "FURNITURE", {{"homeValue", "5"}, {"price", "100"}}, false},
        {true, "PET", {{"homeValue", "5"}, {"price", "100"}}, false},
        {true, "FURNITURE", {{"homeValue", "0"}, {"price", "0"}}, false},
        {true, "FURNITURE", {{"homeValue", "much"}, {"price", "free"}}, false},
        {true, "FURNITURE", {}, false},
        {true, nullptr, {{"homeValue", "3"}}, true},
    };
    for (const auto& c : cases) {
        auto item = itemOf(c.type, c.attributes);
        EXPECT_EQ(ShopFurnitureController::throwsHomeValue(c.flag, item.get()), c.thrown)
            << c.flag << " " << (c.type ? c.type : "none") << " " << c.attributes.size();
    }
    EXPECT_FALSE(ShopFurnitureController::throwsHomeValue(true, nullptr));
}

}  // namespace
}  // namespace kalvo
