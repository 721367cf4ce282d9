/*
 * Checks how the host of product texts, one per Runtime, gathers language changes into one
 * attribute request per frame and puts each reply on the products still alive. The tests call
 * changeLanguage, tick a Stage so that the batch goes out, and then answer the recorded responder
 * by hand, in whatever order the case needs. No test hands a product to the host: a product that
 * exists in the runtime and has an id turns up in the request. The host must have been given its
 * RPC manager and stage before a tick can send anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/shop/ProductHost.h"
#include "domain/catalogue/ClientAppearanceProductImpl.h"
#include "domain/catalogue/ClientDualPlayerGameProductImpl.h"
#include "domain/catalogue/ClientInteractionProductImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/services/ShopService.gen.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class NoRpc : public IRPCManager::Unbuilt {};

TEST(ProductHost, OnePerRuntimeConfiguredOnceAndAnnouncingLanguageChanges) {
    Runtime runtime;
    ProductHost& host = ProductHost::getInstance();
    EXPECT_EQ(&ProductHost::getInstance(), &host);

    auto rpc = std::make_shared<NoRpc>();
    auto stage = std::make_shared<Stage>();
    host.configure(rpc, stage);
    EXPECT_EQ(host.rpcManager(), rpc);
    EXPECT_EQ(host.stage(), stage);

    int heard = 0;
    // The event is heard at each changeLanguage call, with no tick between, so two calls give 2.
    // Only the request for texts waits for a frame.
    auto sub = host.addEventListener(Text("languageChanged"), [&](Event&) { ++heard; });
    host.changeLanguage();
    host.changeLanguage();
    EXPECT_EQ(heard, 2);

    // The first Runtime is still alive here, yet getInstance now answers for the newer one and
    // gives another host.
    Runtime second;
    EXPECT_NE(&ProductHost::getInstance(), &host);
}

TEST(ProductHost, ASecondHostInOneRuntimeFailsAndAnEndedOneFreesItsPlace) {
    Runtime runtime;
    {
        // Made directly, not through getInstance, so that the end of the block destroys it.
        // Construction alone makes it the current text source.
        auto own = std::make_shared<ProductHost>();
        EXPECT_EQ(ProductTextSource::current(), own.get());
        try {
            ProductHost second;
            ADD_FAILURE() << "a second host";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().str(), "trying to re-instantiate singleton ProductHost");
        }
        // The constructor that threw must not have taken or cleared the place of the first host.
        EXPECT_EQ(ProductTextSource::current(), own.get());
    }
    EXPECT_EQ(ProductTextSource::current(), nullptr) << "an ended host leaves no dangling host";
    // This would throw like the second host above if the ended one still held the place.
    ProductHost& host = ProductHost::getInstance();
    EXPECT_EQ(ProductTextSource::current(), &host);
}

// Records each attribute request; the test answers them when it likes (a hold until then).
class ShopRpc : public IRPCManager::Unbuilt, public std::enable_shared_from_this<ShopRpc> {
public:
    struct Call {
        std::vector<int32_t> ids;
        std::shared_ptr<IResponder> responder;
    };
    // In the order sent, so calls[0] is the oldest request, whether or not it has been answered.
    std::vector<Call> calls;

    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name != "ShopService") return nullptr;
        auto stub = std::make_shared<ShopService>();
        // The stub gets only a weak pointer back to this manager. shared_from_this needs the
        // manager to be owned by a shared_ptr already, which the fixture sees to.
        stub->setRPCManager(std::weak_ptr<IRPCManager>(shared_from_this()));
        return stub;
    }
    void callRemoteMethod(Text destination, Text operation, std::shared_ptr<IResponder> responder, Args args) override {
        EXPECT_EQ(destination.str(), "ShopService");
        EXPECT_EQ(operation.str(), "getProductAttributeMap");
        Call call{{}, std::move(responder)};
        // The one argument used is the list of ids; its order is kept, since the tests compare it
        // exactly.
        for (const Value& id : args[0].as<Array>()->items()) call.ids.push_back(static_cast<int32_t>(id.asNumber()));
        calls.push_back(std::move(call));
    }
};

// Each call makes a new map holding a title and no price, so two maps can be told apart by
// pointer.
std::shared_ptr<Object> attributes(const std::string& title) {
    auto map = std::make_shared<Object>();
    map->set("title", Value(Text(title)));
    return map;
}

std::string titleOf(const IProduct& product) {
    return product.attributes() ? product.attributes()->get("title").asText().str() : "none";
}

class ProductTextsTest : public ::testing::Test {
protected:
    // The ids end up as 5, 7, unset and 5: one shared id and one product without any. All four
    // start with the title "old", so an untouched product is easy to see.
    ProductTextsTest() {
        host.configure(rpc, stage);
        for (auto& p : products) {
            p->setAttributes(attributes("old"));
        }
        products[0]->setId(5);
        products[1]->setId(7);
        products[3]->setId(5);
    }
    // The outer map is keyed by the id written as text, such as "5", and each entry is a whole
    // attribute map.
    std::shared_ptr<Object> reply(std::initializer_list<std::pair<const char*, std::string>> entries) {
        auto map = std::make_shared<Object>();
        for (const auto& [id, title] : entries) map->set(id, Value(attributes(title)));
        return map;
    }

    // Order matters: the runtime must exist before getInstance is called and before the products
    // are built. Destruction runs the other way, so the products go first and the runtime last.
    Runtime runtime;
    ProductHost& host = ProductHost::getInstance();
    std::shared_ptr<ShopRpc> rpc = std::make_shared<ShopRpc>();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::vector<std::shared_ptr<IProduct>> products{
        std::make_shared<ProductImpl>(), std::make_shared<ClientInteractionProductImpl>(),
        std::make_shared<ClientAppearanceProductImpl>(), std::make_shared<ClientDualPlayerGameProductImpl>()};
};

// Two changes before one tick give one request, and ids 5, 7, -1, 5 shrink to {5, 7}.
TEST_F(ProductTextsTest, OneRequestPerFrameEachIdOnceAndEachReplyAppliedWhenItComes) {
    host.changeLanguage();
    host.changeLanguage();
    EXPECT_TRUE(rpc->calls.empty()) << "nothing is sent before the frame";
    stage->tick();
    ASSERT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(rpc->calls[0].ids, (std::vector<int32_t>{5, 7}));
    stage->tick();
    EXPECT_EQ(rpc->calls.size(), 1u) << "an idle frame sends nothing";

    // A change while the first request is held opens a second batch.
    host.changeLanguage();
    stage->tick();
    ASSERT_EQ(rpc->calls.size(), 2u);

    auto first = reply({{"5", "five"}});
    // The first request is answered after the second went out; its batch must still know its own
    // products.
    rpc->calls[0].responder->result(Value(first));
    EXPECT_EQ(products[0]->attributes(), first->get("5").asObject()) << "the whole map, not merged";
    EXPECT_EQ(titleOf(*products[3]), "five");
    EXPECT_EQ(titleOf(*products[1]), "old") << "left out of the reply";
    EXPECT_EQ(titleOf(*products[2]), "old") << "id -1 takes no part";

    // The second batch asked for the same products although the first was still open, so its reply
    // replaces "five" with "cinq".
    rpc->calls[1].responder->result(Value(reply({{"5", "cinq"}, {"7", "sept"}})));
    EXPECT_EQ(titleOf(*products[0]), "cinq");
    EXPECT_EQ(titleOf(*products[1]), "sept");
}

TEST_F(ProductTextsTest, EndedProductsFaultsAndRepliesThatAreNoMapChangeNothing) {
    // A tick after each change keeps the three batches apart; without the ticks they would merge
    // into one request.
    host.changeLanguage();
    stage->tick();
    host.changeLanguage();
    stage->tick();
    host.changeLanguage();
    stage->tick();
    ASSERT_EQ(rpc->calls.size(), 3u);

    // The pending batch keeps no product alive.
    std::weak_ptr<IProduct> released = products[1];
    products[1].reset();
    EXPECT_TRUE(released.expired());
    // The reply still names id 7, whose product is gone. That entry is passed over and id 5 is
    // applied as usual.
    rpc->calls[0].responder->result(Value(reply({{"5", "five"}, {"7", "seven"}})));
    EXPECT_EQ(titleOf(*products[0]), "five");

    rpc->calls[1].responder->fault(Value(Text("server down")));
    rpc->calls[2].responder->result(Value(Text("not a map")));
    EXPECT_EQ(titleOf(*products[0]), "five");
    EXPECT_EQ(titleOf(*products[3]), "five");

    // An id whose entry is no map: its products keep what they have.
    host.changeLanguage();
    stage->tick();
    auto odd = std::make_shared<Object>();
    odd->set("5", Value(Text("not attributes")));
    // The fourth request. at() throws if it was not sent, where operator[] would read past the
    // end.
    rpc->calls.at(3).responder->result(Value(odd));
    EXPECT_EQ(titleOf(*products[0]), "five");
}

// The first change finds only id 5 and has no stage to wait on. After configure a second change
// adds id 7 to the same batch, so the first tick sends one request with {5, 7}.
TEST(ProductHost, ABatchMadeBeforeTheStageWasGivenGoesOutAtTheFirstFrameAfter) {
    Runtime runtime;
    ProductHost& host = ProductHost::getInstance();
    // Held in a local until the end, because a batch does not keep its products alive.
    auto early = std::make_shared<ProductImpl>();
    early->setId(5);
    host.changeLanguage();
    auto rpc = std::make_shared<ShopRpc>();
    auto stage = std::make_shared<Stage>();
    host.configure(rpc, stage);
    auto late = std::make_shared<ClientInteractionProductImpl>();
    late->setId(7);
    host.changeLanguage();
    stage->tick();
    ASSERT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(rpc->calls[0].ids, (std::vector<int32_t>{5, 7}));
}

TEST_F(ProductTextsTest, ProductPriceReadsTheReplacedPrice) {
    auto product = std::dynamic_pointer_cast<ProductImpl>(products[0]);
    auto tags = std::make_shared<Object>();
    tags->set("virtual:coins", Value(true));
    product->setProductTagsMap(tags);
    host.changeLanguage();
    stage->tick();
    auto map = std::make_shared<Object>();
    auto fresh = std::make_shared<Object>();
    // The price arrives as the text "200" and is read back as the number 200, which shows that it
    // comes from the map in the reply and not from a value kept earlier.
    fresh->set("price", Value(Text("200")));
    map->set("5", Value(fresh));
    rpc->calls.at(0).responder->result(Value(map));
    EXPECT_EQ(product->getProductprice()->price(), 200);
}

}  // namespace
}  // namespace kalvo
