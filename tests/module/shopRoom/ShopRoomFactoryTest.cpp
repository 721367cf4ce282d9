#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "module/shopRoom/ShopRoomFactory.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// The room-template shop sells no things of another user and has no functional items: both are
// refused with their errors, before anything reaches a shop.
TEST(ShopRoomFactoryTest, RefusesDirectPurchaseAndFunctionalItems) {
    platform::Runtime runtime;
    auto shop = std::make_shared<ShopRoomFactory>();
    struct Case {
        std::function<void()> call;
        std::string text;
    } const cases[] = {
        {[&] { shop->openShopWithDirectPurchase(std::make_shared<Array>(), Text("Bobba")); },
         "Direct purchase not supported by room shop!"},
        {[&] { shop->openShopWithFunctionalItemsInventory(true); }, "Not supported by shop type!"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

}  // namespace
}  // namespace kalvo
