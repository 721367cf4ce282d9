/*
 * Checks the product helpers in ProductUtils: reading attributes, deciding what is sold out,
 * telling which products have no implementation, listing a room's contents and choosing a picture.
 * The first three are driven by tables of cases, each run on a freshly built product. Room
 * contents and pictures go through object and resource references, which rely on a cache and a
 * resolver set statically. The tests install their own before the first lookup and clear them at
 * the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cache/InstanceCache.h"
#include "core/loader/LoaderSettings.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/ClientDualPlayerGameProductImpl.h"
#include "domain/catalogue/ClientInteractionProductImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/FIDefaultIcon.h"

namespace kalvo {
namespace {

// Without a value the product still gets an attribute map, just one lacking the name. That differs
// from Value::null(), where the name is present, and from a product with no map at all.
std::shared_ptr<ProductImpl> withAttribute(const char* name, std::optional<Value> value) {
    auto product = std::make_shared<ProductImpl>();
    auto attributes = makeObject();
    if (value) attributes->set(Text(name), *value);
    product->setAttributes(attributes);
    return product;
}

TEST(ProductUtils, AttributesReadAsFlagsNumbersAndTexts) {
    // has asks whether the name is present, hasValue whether it holds something other than null or
    // empty text, and positive whether it reads as a yes. integer is the number that the
    // comparisons see.
    struct Case {
        const char* label;
        std::optional<Value> value;  // none: no such attribute
        bool has, hasValue, positive;
        int32_t integer;
    };
    // Flag texts are not trimmed, so "yes " is not positive, while numbers skip a leading blank
    // and stop at the first foreign character: "12abc" gives 12. Hexadecimal needs its prefix, so
    // "-0X1f" is -(16 + 15) = -31. Results wrap at 32 bits: 4294967297 - 4294967296 = 1. A flag is
    // positive or not, but its integer is 0.
    const std::vector<Case> cases = {
        {"Yes", Value(Text("Yes")), true, true, true, 0},
        {"On", Value(Text("On")), true, true, true, 0},
        {"yes and a blank", Value(Text("yes ")), true, true, false, 0},
        {"blank and yes", Value(Text(" yes")), true, true, false, 0},
        {"no", Value(Text("no")), true, true, false, 0},
        {"flag true", Value(true), true, true, true, 0},
        {"flag false", Value(false), true, true, false, 0},
        {"number 1", Value(1), true, true, true, 1},
        {"number 2", Value(2), true, true, false, 2},
        {"empty", Value(Text("")), true, false, false, 0},
        {"null", Value::null(), true, false, false, 0},
        {"none", std::nullopt, false, false, false, 0},
        {"12abc", Value(Text("12abc")), true, true, false, 12},
        {"0x10", Value(Text("0x10")), true, true, false, 16},
        {"-0X1f", Value(Text("-0X1f")), true, true, false, -31},
        {"blank 7", Value(Text(" 7")), true, true, false, 7},
        {"010 is decimal", Value(Text("010")), true, true, false, 10},
        {"abc", Value(Text("abc")), true, true, false, 0},
        {"2^32 + 1 wraps", Value(Text("4294967297")), true, true, false, 1},
        {"2.9", Value(2.9), true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto product = withAttribute("isVip", c.value);
        EXPECT_EQ(ProductUtils::hasAttribute(product.get(), "isVip"), c.has);
        EXPECT_EQ(ProductUtils::hasAttributeValue(product.get(), "isVip"), c.hasValue);
        EXPECT_EQ(ProductUtils::hasPositiveAttribute(product.get(), "isVip"), c.positive);
        // The comparisons need the attribute to be present. In the "none" case 0 equals 0, yet the
        // answer is false; null and empty text are present and compare as 0.
        EXPECT_EQ(ProductUtils::hasAttributeIntEqualsTo(product.get(), "isVip", c.integer), c.has);
        EXPECT_EQ(ProductUtils::hasAttributeIntBiggerThan(product.get(), "isVip", c.integer - 1), c.has);
        EXPECT_EQ(ProductUtils::hasAttributeIntSmallerThan(product.get(), "isVip", c.integer + 1), c.has);
        // The bound is exclusive: a value of 12 is bigger than 11 but not bigger than 12.
        EXPECT_FALSE(ProductUtils::hasAttributeIntBiggerThan(product.get(), "isVip", c.integer));
        // A missing, null or empty attribute gives the default passed in. Otherwise the stored
        // value comes back with its type unchanged, which the strict comparison checks.
        const Value got = ProductUtils::getAttributeValue(product.get(), "isVip", Value(0));
        if (c.hasValue)
            EXPECT_TRUE(strictEquals(got, *c.value));
        else
            EXPECT_TRUE(strictEquals(got, Value(0)));
    }

    // An empty level is above -1 but not above 0; the tests never fail without a product or map.
    auto empty = withAttribute("reqLevel", Value(Text("")));
    EXPECT_TRUE(ProductUtils::hasAttributeIntBiggerThan(empty.get(), "reqLevel", -1));
    EXPECT_FALSE(ProductUtils::hasAttributeIntBiggerThan(empty.get(), "reqLevel"));
    // The text "5" is not turned into a number on the way out. The temporary product lives until
    // the end of the full expression, so the raw pointer stays valid for the call.
    EXPECT_EQ(ProductUtils::getAttributeValue(withAttribute("reqLevel", Value(Text("5"))).get(), "reqLevel", Value(0))
                  .asText(),
              "5");
    ProductImpl bare;
    // Covers a null product and one without an attribute map. The casts give both list elements
    // the same pointer type, which the braced list needs.
    for (const IProduct* p : {static_cast<const IProduct*>(nullptr), static_cast<const IProduct*>(&bare)}) {
        EXPECT_FALSE(ProductUtils::hasAttribute(p, "isVip"));
        EXPECT_FALSE(ProductUtils::hasPositiveAttribute(p, "isVip"));
        EXPECT_FALSE(ProductUtils::hasAttributeIntSmallerThan(p, "isVip", 5));
        EXPECT_EQ(ProductUtils::getAttributeValue(p, "isVip", Value(Text("fallback"))).asText(), "fallback");
    }
}

TEST(ProductUtils, SoldOutByLimitOrAsABoughtUniqueProduct) {
    struct Case {
        int32_t limit, sold;
        const char* unique;  // null: no "isUnique"
        int32_t bought;
        bool soldOut;
    };
    // A limit of 0 means no limit, so 500 sold is not sold out, while 10 of 10 is. A unique
    // product is sold out as soon as its bought count is not 0, and -1 counts as bought. Either
    // rule is enough: 10 of 10 with a bought count of 0 is still sold out.
    const std::vector<Case> cases = {
        {10, 10, nullptr, -1, true}, {10, 9, nullptr, -1, false}, {0, 500, nullptr, -1, false},
        {0, 0, "true", 0, false},    {0, 0, "true", -1, true},    {0, 0, "Yes", 1, true},
        {0, 0, "no", 1, false},      {0, 500, "true", 0, false},  {10, 10, "true", 0, true},
    };
    std::vector<std::shared_ptr<IProduct>> products;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.sold) + "/" + (c.unique ? c.unique : "-") + "/" +
                     std::to_string(c.bought));
        // With no text the attribute is left out altogether. The explicit optional type gives both
        // branches of the conditional a common type.
        auto p = withAttribute("isUnique", c.unique ? std::optional<Value>(Value(Text(c.unique))) : std::nullopt);
        p->setLimit(c.limit);
        p->setSold(c.sold);
        p->setBoughtCount(c.bought);
        EXPECT_EQ(ProductUtils::isProductSoldOut(*p), c.soldOut);
        // Keeps the order of the cases, so the indexes used below are rows of the table.
        products.push_back(p);
    }
    // Row 0 is sold out at 10 of 10, so the search moves on to row 1 with 9 of 10. An empty list,
    // or one with nothing left to sell, gives null.
    EXPECT_EQ(ProductUtils::getFirstProductNotSoldOut(products), products[1]);
    EXPECT_EQ(ProductUtils::getFirstProductNotSoldOut({}), nullptr);
    EXPECT_EQ(ProductUtils::getFirstProductNotSoldOut({products[0], products[4]}), nullptr);
}

TEST(ProductUtils, ProductsWithoutImplementationAreTheTypedOnesAndThreeTypes) {
    struct Case {
        std::shared_ptr<IProduct> product;
        const char* type;  // null: none
        bool withoutImpl;
    };
    // The two typed classes count as having no implementation whatever their type, even with none
    // set. For a plain ProductImpl the type text decides.
    const std::vector<Case> cases = {
        {std::make_shared<ClientDualPlayerGameProductImpl>(), "FURNITURE", true},
        {std::make_shared<ClientInteractionProductImpl>(), nullptr, true},
        {std::make_shared<ProductImpl>(), "PETFOOD", true},
        {std::make_shared<ProductImpl>(), "EMOTIGRAM", true},
        {std::make_shared<ProductImpl>(), "FUNCTIONAL", true},
        {std::make_shared<ProductImpl>(), "FURNITURE", false},
        {std::make_shared<ProductImpl>(), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "no type");
        // The type object is built anew from its text, so the check has to match by text and not
        // by comparing with a shared constant.
        c.product->setType2(c.type ? std::make_shared<ProductType2>(Text(c.type)) : nullptr);
        EXPECT_EQ(ProductUtils::isProductWithoutImpl(c.product.get()), c.withoutImpl);
    }
    EXPECT_FALSE(ProductUtils::isProductWithoutImpl(nullptr));
}

// Serves a room's implementation object at once, or throws the pending-data error it holds.
class RoomCache : public IInstanceCache {
public:
    Value room;
    std::optional<ItemPendingError> pending;
    Value getObject(const Text&, int32_t) override { return Value(); }
    // Ignores which reference is asked for; a test controls the answer through room and pending
    // alone.
    Value getObjectByRef(const std::shared_ptr<ObjectRef>&, int32_t) override {
        // The held error is copied when thrown, so it stays in place and is thrown again until the
        // test resets it.
        if (pending) throw *pending;
        return room;
    }
    void invalidate(const std::shared_ptr<ObjectRef>&) override {}
    int32_t httpStatus() const override { return 200; }
};

TEST(ProductUtils, RoomContentsLeaveOutTheRoomPlaceholdersEmptySkusAndBackgroundTiles) {
    Runtime runtime;
    auto cache = std::make_shared<RoomCache>();
    // The cache is set for all ObjectRefImpl objects at once, so it has to be cleared again at the
    // end of the test.
    ObjectRefImpl::setInstanceCache(cache);
    auto item = [](const char* sku) {
        auto info = std::make_shared<InventoryInfo>();
        info->setSku(Text(sku));
        return Value(info);
    };
    // Holds a second "A" one level down. It shows up in the result, so nested lists are flattened
    // in place and duplicates are kept.
    auto nested = std::make_shared<ArrayCollection>(ValueList{item("A")});
    // Of these entries "ROOM_1" is dropped for matching the room's own SKU, and the placeholder,
    // the empty SKU and the background tile are dropped as well. What remains is A, the nested A
    // and B, in list order.
    cache->room = Value(std::make_shared<ArrayCollection>(ValueList{item("A"), Value(nested), item("ROOM_1"),
                                                                    item("OBJECTFROMREPOSITORY"), item(""),
                                                                    item("BG_UR_ROM_3"), item("B")}));
    ProductImpl room;
    room.setSku(Text("ROOM_1"));
    // The cache is already filled here, but the product has no reference to look up, so the result
    // is empty and no error is raised.
    EXPECT_TRUE(ProductUtils::getRoomSubProductsWithoutRoom(room).empty()) << "no implementation object";
    room.setProductImpl(std::make_shared<ObjectRefImpl>(Text("object:/Rooms/1")));
    EXPECT_EQ(ProductUtils::getRoomSubProductsWithoutRoom(room), (std::vector<Text>{Text("A"), Text("A"), Text("B")}));

    // Still loading: the caller gets the pending-data error and asks again later.
    ProductImpl loading;
    loading.setProductImpl(std::make_shared<ObjectRefImpl>(Text("object:/Rooms/2")));
    cache->pending = ObjectPoolManager::getItemPendingError("data pending");
    EXPECT_THROW(ProductUtils::getRoomSubProductsWithoutRoom(loading), ItemPendingError);
    cache->pending.reset();
    ObjectRefImpl::setInstanceCache(nullptr);
}

// Counts the requests and declines each one without calling the responder, so a loader can be
// created but never receives a picture.
class NoAnswerResolver : public IReferenceResolver {
public:
    int asked = 0;
    bool resolve(const Text&, std::shared_ptr<IResponder>) override {
        ++asked;
        return false;
    }
    void invalidate(const Text&) override {}
};

TEST(ProductUtils, PicturesComeFromTheProductsReferenceOrTheFunctionalIcon) {
    Runtime runtime;
    // The loop runs on a manual clock, so no time passes during the test unless the clock is
    // moved.
    EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
    auto resolver = std::make_shared<NoAnswerResolver>();
    ResourceRefImpl::setResolver(resolver);
    auto owner = std::make_shared<Object>();

    ProductImpl pictured;
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/products/a.png"));
    pictured.setImage(ref);
    // The product has both a picture and the functional type, so getting a loader below shows that
    // the picture goes before the icon.
    pictured.setType2(ProductType2::FUNCTIONAL);
    auto loader = std::dynamic_pointer_cast<QueuedLoader>(ProductUtils::getImage(&pictured, owner, 30));
    ASSERT_NE(loader, nullptr);
    // The third argument of getImage reaches the loader as its queue priority.
    EXPECT_EQ(loader->queuePriority(), 30);
    EXPECT_EQ(ProductUtils::getImage(&pictured, owner, 30), loader) << "one loader per owner and reference";
    // The second request found the existing loader, so the reference was resolved just once.
    EXPECT_EQ(resolver->asked, 1);

    ClientInteractionProductImpl typed;
    typed.setImage(ref);
    // Neither the different product nor the priority left out here leads to a new loader; the same
    // owner and reference are what count.
    EXPECT_EQ(ProductUtils::getImage(&typed, owner), loader) << "the typed products' own picture field";

    ProductImpl functional;
    functional.setType2(ProductType2::FUNCTIONAL);
    // With no picture set, the functional type gives the drawn icon instead of a loader.
    auto icon = std::dynamic_pointer_cast<FIDefaultIcon>(ProductUtils::getImage(&functional, owner));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->bitmapData(), nullptr);
    EXPECT_EQ(icon->bitmapData()->width(), FIDefaultIcon::SIZE);

    ProductImpl furniture;
    furniture.setType2(ProductType2::FURNITURE);
    // Other types have no replacement picture. This product, the untyped one and a null product
    // all give null, so callers must check the result.
    EXPECT_EQ(ProductUtils::getImage(&furniture, owner), nullptr);
    ProductImpl untyped;
    EXPECT_EQ(ProductUtils::getImage(&untyped, owner), nullptr);
    EXPECT_EQ(ProductUtils::getImage(nullptr, owner), nullptr);
    // The resolver is set statically, like the cache above, so it is cleared before the next test
    // runs.
    ResourceRefImpl::setResolver(nullptr);
}

}  // namespace
}  // namespace kalvo
