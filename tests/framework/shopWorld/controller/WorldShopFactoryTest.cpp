/*
 * Checks how shop prices turn into fame points and how the shop factory behaves once it is a
 * member of a context. The price cases call a static function and need no setup. The factory tests
 * share a fixture that registers one factory in a fresh context, then reach it either directly or
 * through the context's stub, so both routes act on the same object.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "framework/shopWorld/controller/WorldShopFactory.h"
#include "framework/shopWorld/model/WorldShopFamePoints.h"
#include "platform/events/Event.h"
#include "platform/value/Error.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using testing::CoreTest;
using testing::LambdaMediator;

TEST(WorldShopFamePointsTest, ByCurrency) {
    struct Case {
        const char* currency;
        // The coins factor multiplies after a dime price is cut to whole coins: 3.75 * 10 = 37.5
        // becomes 37, and times 2 gives 74, not 75. A COINS price ignores the dimes rate, and
        // other currencies give 0.
        double price, coins, dimes, expected;
    } const cases[] = {
        {"COINS", 100, 1, 10, 100},
        {"COINS", 100, 3, 10, 300},
        // A dime is worth whole coins only: 3.75 dimes at 10 coins a dime are 37 coins.
        {"DIMES", 3.75, 1, 10, 37},
        {"DIMES", 3.75, 2, 10, 74},
        {"DIMES", 5, 1, 0, 0},
        {"GROUP_COINS", 50, 1, 10, 0},
        {"", 50, 1, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldShopFamePoints::forPrice(c.currency, c.price, c.coins, c.dimes), c.expected)
            << c.currency << " " << c.price;
}

class WorldShopFactoryTest : public CoreTest {
protected:
    WorldShopFactoryTest() {
        factory = std::make_shared<WorldShopFactory>();
        // The context has to exist before a test body runs, because the stub looks the factory up
        // by this context name and the queue test registers its mediator here.
        context = facade->createContext(contexts::WorldShopFactory, Text(), {}, {factory});
    }
    std::shared_ptr<WorldShopFactory> factory;
    std::shared_ptr<IContextFacade> context;
};

TEST_F(WorldShopFactoryTest, QueueInUseOnlyWhileItsMemberIsThere) {
    EXPECT_FALSE(factory->furnitureQueueIsUsed());
    factory->initFurnitureQueueMediator(nullptr);
    EXPECT_FALSE(factory->furnitureQueueIsUsed());
    // Initialising alone does not count as use; the answer turns true only once a mediator named
    // QUEUE is in the factory's context.
    context->registerMediator(
        std::make_shared<LambdaMediator>(Text(WorldShopFactory::QUEUE), std::vector<const InterfaceDesc*>{}));
    EXPECT_TRUE(factory->furnitureQueueIsUsed());
    factory->killFurnitureQueueMediator();
    EXPECT_FALSE(factory->furnitureQueueIsUsed());
    factory->killFurnitureQueueMediator();  // without a bar: nothing happens
}

TEST_F(WorldShopFactoryTest, ListenersHearTheFactorysEventsUntilRemoved) {
    int heard = 0;
    Text type;
    auto listener = std::make_shared<Function>([&](Args args) {
        ++heard;
        if (auto e = args.empty() ? nullptr : args[0].as<platform::Event>()) type = e->type();
        return Value();
    });
    // Registered through the context's proxy, as callers reach the factory.
    IShopFurnitureFactory::Stub stub(Contexts::get(contexts::WorldShopFactory));
    stub.factoryAddEventListener(Text("changed"), listener, false, 0, true);
    stub.factoryAddEventListener(Text("changed"), listener);  // once per listener and phase
    factory->dispatchFactoryEvent(std::make_shared<platform::Event>(Text("changed")));
    factory->dispatchFactoryEvent(std::make_shared<platform::Event>(Text("other")));
    // Two registrations and two dispatches still give one call, since the repeated listener is not
    // added again and "other" does not match its type.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(type.str(), "changed");
    // One removal is enough even though the listener was added twice.
    stub.factoryRemoveEventListener(Text("changed"), listener);
    factory->dispatchFactoryEvent(std::make_shared<platform::Event>(Text("changed")));
    EXPECT_EQ(heard, 1);
}

TEST_F(WorldShopFactoryTest, ShopsAreMadeByTheirRegisteredClasses) {
    // Neither shop class is registered in this runtime: the request fails with the class named.
    try {
        factory->getFurnitureShopMediator();
        // Reached only if nothing was thrown; FAIL records the failure and returns, so the catch
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(WorldShopFactory::FURNITURE_SHOP), std::string::npos);
    }
}

}  // namespace
}  // namespace kalvo
