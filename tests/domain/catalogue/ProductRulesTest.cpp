/*
 * Runs the product rules against small products and tags built in place. The helpers make tags,
 * and the tests feed them in either through a product's tag list or through a map built directly
 * for the pricing rule. The map made from a product's tag list is stored on that product, so the
 * tag test depends on the order in which tags are added and the map is dropped. The remaining
 * tests cover the sold-out limit, amounts read from text, packaging an item for purchase and
 * finding the image of a product.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/catalogue/TemporaryLineItemIds.h"
#include "domain/content/HashCollection.h"
#include "domain/content/References.gen.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Without the third argument the identifier stays unset, while an empty string is still set on the
// tag. This lets a test tell a missing identifier from an empty one.
std::shared_ptr<ProductTag> tag(const char* kind, const char* name, const char* identifier = nullptr) {
    auto t = std::make_shared<ProductTag>();
    auto type = std::make_shared<ProductTagType>();
    type->setName(Text(kind));
    t->setType(type);
    t->setName(Text(name));
    if (identifier) t->setIdentifier(Text(identifier));
    return t;
}

// A tag as the client tag class gives it: with its identifier, derived when none was sent.
std::shared_ptr<ProductTag> keyed(const char* kind, const char* name) {
    auto t = tag(kind, name);
    t->setIdentifier(ProductRules::tagIdentifier(*t));
    return t;
}

// The map is keyed by identifier, so a tag without one gets its derived identifier first. That is
// written to the shared tag itself, so the caller sees it too.
std::shared_ptr<Object> tagsMapOf(const std::vector<std::shared_ptr<ProductTag>>& tags) {
    ArrayCollection list;
    for (const auto& t : tags) {
        if (t->identifier().isNull()) t->setIdentifier(ProductRules::tagIdentifier(*t));
        list.addItem(Value(t));
    }
    return ProductRules::buildTagsMap(list);
}

// A limit of zero or below means no limit, so 0 with 100 sold is still on sale. With a limit of 5
// the product is sold out from the fifth copy on: 4 sold is false, 5 and 6 are true.
TEST(ProductRules, SoldOutOnlyWithALimitNotAboveTheCopiesSold) {
    struct Case {
        int32_t limit, sold;
        bool soldOut;
    };
    for (const Case& c : std::vector<Case>{{0, 0, false},
                                           {0, 100, false},
                                           {-1, 5, false},
                                           {5, 4, false},
                                           {5, 5, true},
                                           {5, 6, true},
                                           {1, 0, false}}) {
        // Names the failing row as limit/sold, for example "5/6", since all rows share one
        // expectation.
        SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.sold));
        Product p;
        p.setLimit(c.limit);
        p.setSold(c.sold);
        EXPECT_EQ(ProductRules::isSoldOut(p), c.soldOut);
    }
}

TEST(ProductRules, TagsAreKeyedByKindAndNameUnlessTheServerSentAnIdentifier) {
    EXPECT_EQ(ProductRules::tagKey("virtual", "coins"), "virtual:coins");
    EXPECT_EQ(ProductRules::tagIdentifier(*tag("type", "hlo")), "type:hlo");
    EXPECT_EQ(ProductRules::tagIdentifier(*tag("sex", "male", "")), "sex:male");  // empty: not sent
    // A sent identifier is taken as it is, even when it has nothing in common with the kind and
    // name, which alone would give "sex:male".
    EXPECT_EQ(ProductRules::tagIdentifier(*tag("sex", "male", "special:one")), "special:one");

    Product p;
    EXPECT_EQ(ProductRules::tagsMap(p), nullptr);  // no tag list: no map
    // The product shares this list, so tags added to it further down reach the product without
    // setting the list again.
    auto list = std::make_shared<ArrayCollection>();
    list->addItem(Value(keyed("virtual", "coins")));
    list->addItem(Value(keyed("theme", "beach")));
    p.setProductTags(list);
    auto map = ProductRules::tagsMap(p);
    ASSERT_NE(map, nullptr);
    // The first call stores the map it built on the product and returns that same object; the
    // hasTag calls below read from it.
    EXPECT_EQ(map, p.productTagsMap());
    EXPECT_TRUE(ProductRules::hasTag(p, "virtual:coins"));
    EXPECT_TRUE(ProductRules::hasTag(p, "theme:beach"));
    EXPECT_FALSE(ProductRules::hasTag(p, "virtual:dimes"));
    // Built once: a later tag does not reach it until the map is dropped.
    list->addItem(Value(keyed("virtual", "dimes")));
    EXPECT_FALSE(ProductRules::hasTag(p, "virtual:dimes"));
    // Setting the map to null is what makes the next lookup build it again, this time from all
    // three tags.
    p.setProductTagsMap(nullptr);
    EXPECT_TRUE(ProductRules::hasTag(p, "virtual:dimes"));

    // Two tags of one identifier: the keyed list's error, and nothing stored.
    list->addItem(Value(keyed("virtual", "coins")));
    // The stored map must go first, because tagsMap would otherwise return it and never meet the
    // second "virtual:coins".
    p.setProductTagsMap(nullptr);
    try {
        ProductRules::tagsMap(p);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().str(), "Item with keyField[identifier] value: virtual:coins already exists!");
    }
    EXPECT_EQ(p.productTagsMap(), nullptr);
}

// Free beats a currency tag beside it and costs 0. Otherwise dimes win over coins, and groupitem
// wins over both. With no currency tag the price is 0 in COINS, yet the product does not count as
// free.
TEST(ProductRules, PriceRuleFreeWinsAndOtherwiseTheLastCurrencyTagFound) {
    struct Case {
        std::vector<std::shared_ptr<ProductTag>> tags;
        bool free;
        int32_t price;
        const char* currency;
    };
    const std::vector<Case> cases = {
        {{keyed("virtual", "free"), keyed("virtual", "dimes")}, true, 0, "COINS"},
        {{keyed("virtual", "coins"), keyed("virtual", "dimes")}, false, 5, "DIMES"},
        {{keyed("virtual", "coins"), keyed("virtual", "dimes"), keyed("virtual", "groupitem")},
         false,
         7,
         "GROUP_COINS"},
        {{keyed("virtual", "coins")}, false, 100, "COINS"},
        {{keyed("theme", "beach")}, false, 0, "COINS"},
        {{}, false, 0, "COINS"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto map = tagsMapOf(cases[i].tags);
        // The three numbers are the prices in coins, dimes and group coins. They differ so that
        // the result shows which tag decided: coins with dimes gives 5, and adding groupitem gives
        // 7.
        auto price = ProductRules::createProductPrice(map.get(), 100, 5, 7);
        EXPECT_EQ(price->isFree(), cases[i].free);
        EXPECT_EQ(price->price(), cases[i].price);
        EXPECT_EQ(price->currency()->val(), cases[i].currency);
    }
    // A null map, which is what tagsMap returns for a product without a tag list, is accepted and
    // priced like an empty one.
    auto none = ProductRules::createProductPrice(nullptr, 100, 5, 7);
    EXPECT_FALSE(none->isFree());
    EXPECT_EQ(none->price(), 0);
}

// The whole text must be a number once outer spaces are dropped, so "12abc" gives 0 and not 12.
// Exponents count, as in "1e3", but hexadecimal and "Infinity" give 0. A value too large for 32
// bits wraps instead of stopping at the maximum: 4294967297 is 2^32 + 1 and becomes 1.
TEST(ProductRules, AmountsAreWholeDecimalNumbersCutTowardZero) {
    struct Case {
        const char* text;
        int32_t amount;
    };
    for (const Case& c : std::vector<Case>{{"150", 150},
                                           {" 150 ", 150},
                                           {"99.9", 99},
                                           {"-99.9", -99},
                                           {"12abc", 0},
                                           {"", 0},
                                           {"   ", 0},
                                           {"1e3", 1000},
                                           {"+7", 7},
                                           {"0x10", 0},
                                           {"Infinity", 0},
                                           {".5", 0},
                                           {"5.", 5},
                                           {"e5", 0},
                                           {"4294967297", 1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProductRules::amountFromText(c.text), c.amount);
    }
    auto attributes = makeObject();
    attributes->set(Text("price"), Value("150"));
    attributes->set(Text("dimesPrice"), Value(3));  // not a text: 0
    EXPECT_EQ(ProductRules::amountOf(attributes.get(), "price"), 150);
    EXPECT_EQ(ProductRules::amountOf(attributes.get(), "dimesPrice"), 0);
    // A missing attribute and, below, a missing attribute object both count as 0, so callers need
    // no check of their own.
    EXPECT_EQ(ProductRules::amountOf(attributes.get(), "groupCoinsPrice"), 0);
    EXPECT_EQ(ProductRules::amountOf(nullptr, "price"), 0);
}

TEST(ProductRules, PackagedItemsGetTemporaryIdsAndRoomTagsFollowTheirPrefixes) {
    // One counter serves all three calls, so the ids run down from -1 and no two of these items
    // share one.
    TemporaryLineItemIds ids;
    auto product = std::make_shared<Product>();
    product->setSku(Text("hat1"));
    auto a = ProductRules::packageLineItem(product, Text(InventoryTag::AVATAR), ids);
    // roomTag puts an upper-case R before the room id, whereas the server tags checked further
    // down start with a lower-case r.
    auto b = ProductRules::packageLineItem(product, ProductRules::roomTag("0-42-1"), ids);
    auto c = ProductRules::packageLineItem(product, Text(InventoryTag::PET), ids);
    EXPECT_EQ(a->id(), -1);
    EXPECT_EQ(b->id(), -2);
    EXPECT_EQ(c->id(), -3);
    EXPECT_EQ(a->tag(), "avatar");
    EXPECT_EQ(b->tag(), "R0-42-1");
    EXPECT_FALSE(a->inPossession());
    EXPECT_EQ(a->product(), product);

    // Everything after the prefix must equal the room id. "r0-42-10" begins with the same
    // characters as "r0-42-1" but belongs to another room, so comparing only the beginning would
    // be wrong.
    EXPECT_TRUE(ProductRules::isServerRoomTag(Text("r0-42-1"), "0-42-1"));
    EXPECT_FALSE(ProductRules::isServerRoomTag(Text("r0-42-10"), "0-42-1"));
    EXPECT_FALSE(ProductRules::isServerRoomTag(Text("x0-42-1"), "0-42-1"));
    EXPECT_FALSE(ProductRules::isServerRoomTag(Text(), "0-42-1"));

    // Only a changed configuration travels with the purchase, as its data.
    auto config = std::make_shared<ObjectRef>();
    auto data = makeObject();
    config->setData(Value(data));
    a->setConfig(config);
    // The item already has a configuration here, but its changed flag is not set, so the request
    // carries the sku and no configuration.
    auto request = ProductRules::purchaseRequestFor(*a);
    EXPECT_EQ(request->sku(), "hat1");
    EXPECT_TRUE(request->productConfig().isNullish());
    a->setConfigChanged(true);
    // Compares identity, not content: the request must carry the very data object of the
    // configuration.
    EXPECT_EQ(ProductRules::purchaseRequestFor(*a)->productConfig().identity(), data.get());
}

// Both classes get the same reference through their own setter, and image must find it in either
// one. A product that was given no image yields null.
TEST(ProductRules, TheImageComesFromEachProductClassesOwnField) {
    auto ref = std::make_shared<ResourceRef>();
    Product p;
    p.setImage(ref);
    ClientInteractionProduct c;
    c.setImage(ref);
    EXPECT_EQ(ProductRules::image(p), ref);
    EXPECT_EQ(ProductRules::image(c), ref);
    EXPECT_EQ(ProductRules::image(Product()), nullptr);
}

}  // namespace
}  // namespace kalvo
