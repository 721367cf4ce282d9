/*
 * Runs the product text host against a scripted world, from the decoding of server records to the
 * replies that replace their texts. The fixture binds the client classes to their record aliases,
 * starts the client, gives the host the real RPC manager and a stage, and fetches six products.
 * The single test then walks through language changes whose requests are answered at once, held,
 * released late or failed. Its steps build on each other: the request numbers and the titles
 * expected later depend on all the earlier ones.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shop/ProductHost.h"
#include "domain/catalogue/ClientAppearanceProductImpl.h"
#include "domain/catalogue/ClientDualPlayerGameProductImpl.h"
#include "domain/catalogue/ClientHelpBundleProductImpl.h"
#include "domain/catalogue/ClientInteractionProductImpl.h"
#include "domain/catalogue/ClientMaxHelpExtensionProductImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ShopService.h"

namespace kalvo::rpctest {
namespace {

using kalvo::testing::typedObject;

// The developer trace lines of the product text host.
class HostTraces : public LogTarget {
public:
    // Holds only the host's own lines, so an empty list means that the host has traced nothing so
    // far.
    std::vector<std::string> lines;
    void logEvent(const platform::LogEntry& e) override {
        // rfind with position 0 can match only at the start, so this tests for a prefix. The
        // category must match too; other log traffic is dropped.
        const std::string line = e.message.str();
        if (e.category == "trz.kalvo.Trazer" && line.rfind("[com.kalvo.core.shop::ProductHost]", 0) == 0)
            lines.push_back(line);
    }
};

// Products as the server sends them, of all six client classes: ids 5, 7, none (-1), and a
// second object with id 5; each with its own texts and the coins tag.
Value productsReply() {
    // Builds one typed record with a tag, a title and the price "90". Without an id the member is
    // left out altogether, not sent as -1, so the product keeps its own default.
    auto product = [](const char* record, std::optional<int32_t> id, const char* title) {
        auto tags = std::make_shared<platform::ArrayCollection>();
        tags->addItem(typedObject("com.kalvo.domain.ProductTag", {{"identifier", Value(Text("virtual:coins"))}}));
        auto attributes = makeObject();
        attributes->set(Text("title"), Value(Text(title)));
        attributes->set(Text("price"), Value(Text("90")));
        std::vector<std::pair<const char*, Value>> members{{"productTags", Value(tags)},
                                                           {"attributes", Value(attributes)}};
        if (id) members.emplace_back("id", Value(*id));
        return typedObject(std::string("com.kalvo.domain.") + record, std::move(members));
    };
    // The position in this list is the index used throughout the test: 0 and 3 share id 5, 1 has
    // id 7, and 2, 4 and 5 have none.
    auto list = makeArray({product("Product", 5, "general"), product("ClientInteractionProduct", 7, "interaction"),
                           product("ClientAppearanceProduct", std::nullopt, "appearance"),
                           product("ClientDualPlayerGameProduct", 5, "game"),
                           product("ClientMaxHelpExtensionProduct", std::nullopt, "max help"),
                           product("ClientHelpBundleProduct", std::nullopt, "help bundle")});
    return Value(std::static_pointer_cast<Object>(list));
}

class ProductTextsEndToEndTest : public RPCManagerTest {
protected:
    ProductTextsEndToEndTest() : shop(world) {
        // Start-up binds the six client classes over their records' aliases.
        for (const ClassInfo* cls :
             {&ProductImpl::classInfoStatic(), &ClientInteractionProductImpl::classInfoStatic(),
              &ClientAppearanceProductImpl::classInfoStatic(), &ClientDualPlayerGameProductImpl::classInfoStatic(),
              &ClientMaxHelpExtensionProductImpl::classInfoStatic(), &ClientHelpBundleProductImpl::classInfoStatic()}) {
            // Must come before the products are fetched: the alias decides which class a decoded
            // record becomes, and the test checks the class of each one.
            runtime.classes().registerClass(*cls);
            runtime.classes().registerAlias(cls->declaredAlias(), *cls);
        }
        Log::instance().addTarget(log);
        start();
        host.configure(manager, stage);
        world.script("ShopService", "getProductsById", 0, WorldReply::ok(productsReply()));
        // The call is finished on a result or on a fault, so the wait alone does not prove that
        // products came.
        auto heard = call("ShopService", "getProductsById", {Value(makeArray())});
        EXPECT_TRUE(wait([&] { return heard->done(); }));
        if (!heard->result) {
            // A fatal assertion cannot be used in a constructor, so the failure is recorded and
            // the list stays empty. The size check at the start of the test then stops it.
            ADD_FAILURE() << "no products: " << heard->faultCode();
            return;
        }
        // An item that is no IProduct becomes a null entry, not a gap, so the indexes still match
        // the reply. The test checks for null.
        for (const Value& v : itemsOf(heard->result->result))
            products.push_back(std::dynamic_pointer_cast<IProduct>(v.asObject()));
    }
    static ValueList itemsOf(const Value& v) { return kalvo::testing::itemsOf(v); }
    static std::string titleOf(const std::shared_ptr<IProduct>& p) {
        return p->attributes() ? p->attributes()->get("title").asText().str() : "none";
    }
    // One text per product in list order; a pointer that the test has reset reads "released", so
    // the list keeps its six places.
    std::vector<std::string> titles() const {
        std::vector<std::string> all;
        for (const auto& p : products) all.push_back(p ? titleOf(p) : "released");
        return all;
    }
    // Lets the stage give its next frame, then runs the loop until cond holds.
    bool frameThen(const std::function<bool()>& cond) {
        // The host sends only on a frame, so waiting without this tick would never see a new
        // request.
        stage->tick();
        return wait(cond);
    }

    kalvo::testing::ShopService shop;
    ProductHost& host = ProductHost::getInstance();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<HostTraces> log = std::make_shared<HostTraces>();
    // The test relies on these being the last strong references once the constructor's locals are
    // gone; resetting one must end the product.
    std::vector<std::shared_ptr<IProduct>> products;
};

TEST_F(ProductTextsEndToEndTest, LanguageChangesFetchTheTextsOfEveryLiveProductOncePerFrame) {
    ASSERT_EQ(products.size(), 6u);
    const std::vector<const ClassInfo*> classes = {&ProductImpl::classInfoStatic(),
                                                   &ClientInteractionProductImpl::classInfoStatic(),
                                                   &ClientAppearanceProductImpl::classInfoStatic(),
                                                   &ClientDualPlayerGameProductImpl::classInfoStatic(),
                                                   &ClientMaxHelpExtensionProductImpl::classInfoStatic(),
                                                   &ClientHelpBundleProductImpl::classInfoStatic()};
    for (std::size_t i = 0; i < products.size(); ++i) {
        ASSERT_NE(products[i], nullptr);
        // Compared by address, so a base or sibling class would not pass. The expected list
        // follows the order of productsReply.
        EXPECT_EQ(&dynamic_cast<Object&>(*products[i]).classInfo(), classes[i]);
    }
    EXPECT_EQ(products[2]->id(), -1);
    auto general = std::dynamic_pointer_cast<ProductImpl>(products[0]);
    EXPECT_EQ(general->getProductprice()->price(), 90);

    // Two changes in one frame: one request, each id above 0 once. Held, with only id 5 known.
    shop.setAttributes(5, {{"title", "five, first"}, {"price", "150"}});
    // Requests are counted from 1, and the label is what waitingCount and release use later.
    shop.holdAttributeRequest(1, "first");
    host.changeLanguage();
    host.changeLanguage();
    // Waits until the world holds the request, so the changes to the table below come after the
    // first answer was fixed.
    ASSERT_TRUE(frameThen([&] { return world.waitingCount("first") == 1; }));
    EXPECT_EQ(shop.attributeRequests(), (std::vector<std::vector<int32_t>>{{5, 7}}));

    // A change while that request is held opens a second request at the next frame, answered
    // at once from the table as it now stands: each whole map replaces the product's.
    shop.setAttributes(5, {{"title", "five, second"}, {"price", "200"}});
    shop.setAttributes(7, {{"title", "seven, second"}});
    host.changeLanguage();
    // The title of id 7 can come only from the second request, since the table had no entry for 7
    // when the first was made. That makes it a clear sign that the second reply has been applied.
    ASSERT_TRUE(frameThen([&] { return titleOf(products[1]) == "seven, second"; }));
    EXPECT_EQ(shop.attributeRequests().size(), 2u);
    EXPECT_EQ(titles(), (std::vector<std::string>{"five, second", "seven, second", "appearance", "five, second",
                                                  "max help", "help bundle"}));
    // The product came with the price "90", and the new map for id 7 has only a title. A merge
    // would have left the 90 in place.
    EXPECT_TRUE(products[1]->attributes()->get("price").isUndefined()) << "replaced, not merged";
    EXPECT_EQ(general->getProductprice()->price(), 200);
    EXPECT_EQ(products[0]->attributes(), products[3]->attributes()) << "one map for both products of id 5";

    // The held first reply applies when it comes; id 7, which it leaves out, keeps its own.
    world.release("first");
    // Replies apply in the order they arrive, not the order they were asked for. The held one
    // still carries the table of its own time, so the title goes back to "five, first" and the
    // price from 200 to 150.
    ASSERT_TRUE(wait([&] { return titleOf(products[0]) == "five, first"; }));
    EXPECT_EQ(titles(), (std::vector<std::string>{"five, first", "seven, second", "appearance", "five, first",
                                                  "max help", "help bundle"}));
    EXPECT_EQ(general->getProductprice()->price(), 150);

    // A product released before its reply: the pending request keeps it not alive, and the
    // reply touches only the others.
    shop.holdAttributeRequest(3, "third");
    host.changeLanguage();
    ASSERT_TRUE(frameThen([&] { return world.waitingCount("third") == 1; }));
    // The third request has already gone out with id 7 in it, so only the pending batch could
    // still be holding this product.
    std::weak_ptr<IProduct> released = products[1];
    products[1].reset();
    EXPECT_TRUE(released.expired());
    world.release("third");
    // The table for id 5 has not changed since the second request, so the title moves from "five,
    // first" to "five, second" and marks the arrival of the third reply.
    ASSERT_TRUE(wait([&] { return titleOf(products[0]) == "five, second"; }));
    EXPECT_EQ(titles(), (std::vector<std::string>{"five, second", "released", "appearance", "five, second", "max help",
                                                  "help bundle"}));

    // A fault is only traced: the products keep their texts, and nothing is asked again.
    shop.failAttributeRequest(4, "Server.Processing", "attributes unavailable");
    // Held, late and partial replies leave no trace line, so the next line can come only from the
    // fault.
    EXPECT_TRUE(log->lines.empty());
    host.changeLanguage();
    ASSERT_TRUE(frameThen([&] { return !log->lines.empty(); }));
    EXPECT_EQ(log->lines, std::vector<std::string>{"[com.kalvo.core.shop::ProductHost] attributes request failed: "
                                                   "Server.Processing attributes unavailable"});
    EXPECT_EQ(titles(), (std::vector<std::string>{"five, second", "released", "appearance", "five, second", "max help",
                                                  "help bundle"}));
    stage->tick();
    // The condition never holds, so the loop runs to its limit of 100 and gives a repeated request
    // time to show up.
    loop->runUntil([] { return false; }, 100);
    // The third request still has id 7 because it left before the product was released; the
    // fourth, made afterwards, has only 5. A retry after the fault would add a fifth entry.
    EXPECT_EQ(shop.attributeRequests(), (std::vector<std::vector<int32_t>>{{5, 7}, {5, 7}, {5, 7}, {5}}));
}

}  // namespace
}  // namespace kalvo::rpctest
