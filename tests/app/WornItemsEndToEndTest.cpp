#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "platform/value/Object.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/AvatarShop.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using Texts = std::vector<std::string>;

// Smalla's stored look without its description: the description the client works with is the
// substitute it does not trust, whose one style wears the green shirt.
class WornItemsEndToEndTest : public ::testing::Test {
protected:
    WornItemsEndToEndTest() {
        testing::AvatarShop::plantLookWithFailingDescription(world, small, SmallWorld::kUserId, {"av-shirt-green"});
    }

    // Asks the inventory whether Smalla wears the skus; the answer lands in answers.
    void check(const char* skus, std::string name) {
        client.in([&] {
            auto answer = [this, name](const char* outcome) {
                return std::make_shared<Function>([this, text = name + " " + outcome](Args) {
                    answers.push_back(text);
                    return Value();
                });
            };
            Contexts::available(contexts::Inventory)
                ->as<IInventory>()
                .avatarCurrentlyWears(Text(skus), Text(skus), answer("yes"), answer("no"));
        });
    }
    int descriptionFetches() const {
        int n = 0;
        for (const auto& call : world.calls("ObjectRepository", "getRefs"))
            if (call.arguments.find("AvatarDescription") != std::string::npos) ++n;
        return n;
    }

    testing::TestWorld world;
    SmallWorld small{world};
    WorldClient client{small, "a"};
    Texts answers;
};

TEST_F(WornItemsEndToEndTest, WithAnUntrustedDescriptionEveryCheckIsAnsweredAfterOneFetch) {
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    ASSERT_TRUE(client.settle([&] { return client.hasContext(std::string(contexts::Inventory)); }));
    const int before = descriptionFetches();

    check("av-shirt-green", "first");
    ASSERT_TRUE(client.settle([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, Texts{"first yes"});
    EXPECT_EQ(descriptionFetches() - before, 1) << "one fetch of the description for the check";

    // A later check is heard, asks the description afresh once and answers as well.
    check("av-shirt-long", "second");
    ASSERT_TRUE(client.settle([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (Texts{"first yes", "second no"}));
    const int after = descriptionFetches();
    EXPECT_EQ(after - before, 2);
    client.advance(3000);
    EXPECT_EQ(descriptionFetches(), after) << "no fetch goes on after the answer";
}

}  // namespace
}  // namespace kalvo::app
