/*
 * Checks the round trip between wire records and client classes, the tag map that products build
 * on demand, and the prices derived from it. The fixture holds two registries that start equal; a
 * test binds client classes into one and sends values between the two, so the registry on the
 * decoding side decides which class appears. Binding therefore has to come before decoding. Later
 * tests leave the codec aside: a product's tag list is turned into a keyed map on first read, that
 * map is held until it is cleared, and the price record is worked out from the map and the
 * product's amounts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/World.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/ClientAppearanceProductImpl.h"
#include "domain/catalogue/ClientDualPlayerGameProductImpl.h"
#include "domain/catalogue/ClientHelpBundleProductImpl.h"
#include "domain/catalogue/ClientInteractionProductImpl.h"
#include "domain/catalogue/ClientMaxHelpExtensionProductImpl.h"
#include "domain/catalogue/ColorableAvatarComponentImpl.h"
#include "domain/catalogue/MobileAvatarConfigImpl.h"
#include "domain/catalogue/PetFoodImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ProductImplUtil.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// What a server's decoder knows (the standard table) and what the client knows after start-up
// bound its client classes over the wire aliases.
class ClientClasses : public ::testing::Test {
protected:
    // Both registries get the same standard table here. They differ afterwards only by what a test
    // passes to bind, so wire keeps standing for a peer that has no client classes.
    ClientClasses() {
        for (ClassRegistry* r : {&wire, &client}) {
            registerBuiltinClasses(*r);
            DefaultClassMappings::registerDefaultClassMappings(*r);
        }
    }
    // The alias was already taken by the record class when the standard table was registered.
    // Registering it again for cls moves it over, and from then on a decode against r creates cls
    // for that alias.
    static void bind(ClassRegistry& r, const ClassInfo& cls) {
        r.registerClass(cls);
        r.registerAlias(cls.declaredAlias(), cls);
    }
    // The direction of the two registries matters: from supplies the alias written into the bytes,
    // and to turns that alias back into a class. Passing the same registry twice tests a plain
    // round trip.
    static Value pass(const Value& v, const ClassRegistry& from, const ClassRegistry& to) {
        return decodeAmf3(encodeAmf3(v, from), to);
    }
    ClassRegistry wire;
    ClassRegistry client;
};

std::shared_ptr<ProductTag> tag(const char* identifier) {
    auto t = std::make_shared<ProductTag>();
    t->setIdentifier(Text(identifier));
    return t;
}

// Order and duplicates are kept as given. The duplicate tests depend on this, since the error must
// come from building the keyed map and not from this list.
std::shared_ptr<ArrayCollection> tags(const std::vector<const char*>& identifiers) {
    auto list = std::make_shared<ArrayCollection>();
    for (const char* id : identifiers) list->addItem(Value(tag(id)));
    return list;
}

TEST_F(ClientClasses, WireObjectsDecodeToTheClientClassWhichGoesOutUnderTheWireAlias) {
    // Each class in this list extends a record class and declares the same alias as that record. A
    // class without such a base would stop the loop at the first assertion.
    const std::vector<const ClassInfo*> classes = {
        &ProductImpl::classInfoStatic(),
        &ClientInteractionProductImpl::classInfoStatic(),
        &ClientDualPlayerGameProductImpl::classInfoStatic(),
        &ClientAppearanceProductImpl::classInfoStatic(),
        &ClientHelpBundleProductImpl::classInfoStatic(),
        &ClientMaxHelpExtensionProductImpl::classInfoStatic(),
        &ColorableAvatarComponentImpl::classInfoStatic(),
        &AvatarConfigImpl::classInfoStatic(),
        &PetFoodImpl::classInfoStatic(),
    };
    // All bindings are made before the first decode, so the second loop also shows that none of
    // them takes the alias of another class in the list.
    for (const ClassInfo* cls : classes) bind(client, *cls);
    for (const ClassInfo* cls : classes) {
        SCOPED_TRACE(std::string(cls->qualifiedName()));
        // A fatal assertion, because the lines after it dereference the base class.
        ASSERT_NE(cls->base(), nullptr);
        // The shared alias is what lets one class stand in for the other on the wire, while the
        // differing qualified names keep them apart as types.
        EXPECT_EQ(cls->declaredAlias(), cls->base()->declaredAlias());
        EXPECT_NE(cls->qualifiedName(), cls->base()->qualifiedName());

        // An instance of the base class goes out through the standard table and must come back as
        // the client class. Class infos are compared by address, so a merely related class would
        // not pass.
        const Value decoded = pass(Value(cls->base()->create()), wire, client);
        ASSERT_TRUE(decoded.isObject());
        EXPECT_EQ(&decoded.asObject()->classInfo(), cls);
        // The client class must also create itself and not inherit its base's factory, which would
        // produce plain records.
        EXPECT_EQ(&cls->create()->classInfo(), cls);

        EXPECT_EQ(client.aliasForClass(*cls), cls->base()->declaredAlias());
        // On the way back the alias is unchanged, and since wire knows it only as the base class,
        // the receiver gets the plain record again.
        const Value back = pass(decoded, client, wire);
        ASSERT_TRUE(back.isObject());
        EXPECT_EQ(&back.asObject()->classInfo(), cls->base());
    }
}

TEST_F(ClientClasses, AvatarConfigurationsDecodeToTheClassBoundAtStartUp) {
    // Two avatar classes compete for one alias, and a registry gives an alias to one class at a
    // time. The mobile binding therefore needs a registry of its own beside client.
    ClassRegistry mobile;
    registerBuiltinClasses(mobile);
    DefaultClassMappings::registerDefaultClassMappings(mobile);
    bind(mobile, MobileAvatarConfigImpl::classInfoStatic());
    bind(client, AvatarConfigImpl::classInfoStatic());

    const Value config(std::make_shared<AvatarConfig>());
    const Value onMobile = pass(config, wire, mobile);
    EXPECT_EQ(&onMobile.asObject()->classInfo(), &MobileAvatarConfigImpl::classInfoStatic());
    // The mobile class is also an AvatarConfigImpl, so code that asks for that type works with
    // either binding.
    EXPECT_NE(onMobile.as<AvatarConfigImpl>(), nullptr);
    EXPECT_EQ(&pass(config, wire, client).asObject()->classInfo(), &AvatarConfigImpl::classInfoStatic());
    // Whichever class the client bound, the standard table still reads the result as the plain
    // AvatarConfig.
    EXPECT_EQ(&pass(onMobile, mobile, wire).asObject()->classInfo(), &AvatarConfig::classInfoStatic());
}

TEST_F(ClientClasses, ATypedProductGoesOutAsItCameThroughItsClientClass) {
    bind(client, ClientAppearanceProductImpl::classInfoStatic());
    auto sent = std::make_shared<ClientAppearanceProduct>();
    // The fields are written by name, and the typed getter below reads the price back after
    // decoding, which ties the name "price" to price().
    sent->set(Text("sku"), Value(Text("fx_sparkle")));
    sent->set(Text("price"), Value(40));
    const Value decoded = pass(Value(sent), wire, client);
    ASSERT_NE(decoded.as<ClientAppearanceProductImpl>(), nullptr);
    EXPECT_EQ(decoded.as<ClientAppearanceProductImpl>()->price(), 40);
    // The two encodings must agree byte for byte. A field added to the client class and sent by
    // mistake, or a changed alias, would show up here even though decoding still worked.
    EXPECT_EQ(encodeAmf3(decoded, client), encodeAmf3(Value(sent), wire));
}

TEST_F(ClientClasses, ProductsDecodedWithTheOldMoveTypeReadTheNewOneOnlyAsGeneralProducts) {
    bind(client, ProductImpl::classInfoStatic());
    bind(client, ClientInteractionProductImpl::classInfoStatic());
    auto product = std::make_shared<Product>();
    // Both products carry the same old type text, so the difference in the results comes from
    // their classes alone.
    product->setType2(std::make_shared<ProductType2>(Text("AVATAR_DANCE")));
    auto interaction = std::make_shared<ClientInteractionProduct>();
    interaction->setType2(std::make_shared<ProductType2>(Text("AVATAR_DANCE")));

    // ProductImpl replaces AVATAR_DANCE by AVATAR_ANIMATION while the record is decoded. The typed
    // interaction product keeps the text it was sent.
    EXPECT_EQ(pass(Value(product), wire, client).as<ProductImpl>()->type2()->val(), "AVATAR_ANIMATION");
    EXPECT_EQ(pass(Value(interaction), wire, client).as<ClientInteractionProductImpl>()->type2()->val(),
              "AVATAR_DANCE");
    ProductImpl set;
    // Only the old text is translated: another type passes through the setter unchanged, and null
    // stays null and does not become a default.
    set.setType2(ProductType2::FEMALE_HAT);
    EXPECT_EQ(set.type2()->val(), "FEMALE_HAT");
    set.setType2(nullptr);
    EXPECT_EQ(set.type2(), nullptr);
}

TEST(ProductTagsMap, IsBuiltOnceOnFirstReadKeyedByIdentifierAndRebuiltOnlyAfterBeingCleared) {
    ClientInteractionProductImpl product;
    EXPECT_EQ(product.productTagsMap(), nullptr);  // no tag list

    // The map is not built by this setter but by the first productTagsMap call after it. Until
    // then the product holds only the list.
    product.setProductTags(tags({"virtual:coins", "theme:beach"}));
    auto map = std::dynamic_pointer_cast<HashCollection>(product.productTagsMap());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->hashKeyField(), "identifier");
    ASSERT_EQ(map->length(), 2u);
    // The map refers to the very tag objects of the list and holds no copies, and it keeps them in
    // list order.
    EXPECT_EQ(map->items()[0].identity(), product.productTags()->items()[0].identity());
    EXPECT_TRUE(map->hasKey(Value(Text("theme:beach"))));
    EXPECT_FALSE(map->hasKey(Value(Text("virtual:dimes"))));
    // A second read returns the same object, so callers may compare or keep the pointer as long as
    // nobody clears the map.
    EXPECT_EQ(product.productTagsMap(), map);
    // The product rules read the keyed collection as they read a plain map.
    EXPECT_TRUE(ProductRules::hasTag(product, "theme:beach"));
    EXPECT_FALSE(ProductRules::hasTag(product, "virtual:dimes"));
    // The map holds "virtual:coins", so the first amount, 7, is chosen and 3 and 1 are ignored.
    EXPECT_EQ(ProductRules::createProductPrice(map.get(), 7, 3, 1)->price(), 7);

    // A later change of the tag list does not reach the map until it is cleared.
    product.productTags()->addItem(Value(tag("virtual:dimes")));
    // Neither adding to the old list nor replacing the list resets the held map, which still has
    // its two entries. Whoever changes tags has to clear the map as well.
    product.setProductTags(tags({"virtual:free"}));
    EXPECT_EQ(product.productTagsMap(), map);
    EXPECT_EQ(map->length(), 2u);
    // Setting null is the way to clear. The next read builds from the list held at that moment,
    // which is the one with "virtual:free".
    product.setProductTagsMap(nullptr);
    auto rebuilt = std::dynamic_pointer_cast<HashCollection>(product.productTagsMap());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->hasKey(Value(Text("virtual:free"))));
}

TEST(ProductTagsMap, DuplicateIdentifiersFailEachReadAndNothingIsKept) {
    auto product = std::make_shared<ProductImpl>();
    // The third tag repeats the first identifier, which the keyed collection refuses as it is
    // filled.
    product->setProductTags(tags({"virtual:coins", "sex:male", "virtual:coins"}));
    // The price read fails as well, because it asks for the same map. Since the failed build
    // leaves nothing behind, the second call runs into the duplicate again and does not find a
    // half-filled map.
    EXPECT_THROW(product->productTagsMap(), Error);
    EXPECT_THROW(product->getProductprice(), Error);
    // Reflection, the codec and graph walks read what is held: no build, no error.
    EXPECT_TRUE(product->get("productTagsMap").isNull());

    // No clearing is needed here, unlike after a successful build: nothing was stored, so the
    // mended list is used at once.
    product->setProductTags(tags({"virtual:coins"}));
    EXPECT_NE(product->productTagsMap(), nullptr);
    EXPECT_TRUE(product->get("productTagsMap").isObject());

    product->setProductTags(tags({"sex:male", "sex:male"}));
    // With the map cleared and the list holding duplicates, any call that triggered a build would
    // throw. This makes the next line a real test that the graph walk reads only held values.
    product->setProductTagsMap(nullptr);
    EXPECT_NO_THROW(unlinkGraph(Value(product)));
}

TEST_F(ClientClasses, TheTagMapIsNeverSent) {
    // Both ends use the client registry, so the receiving object has a field for the map. Its null
    // below means the map did not travel, not that the class lacks it.
    bind(client, ClientInteractionProductImpl::classInfoStatic());
    auto product = std::make_shared<ClientInteractionProductImpl>();
    product->setProductTags(tags({"virtual:coins"}));
    // This read builds the map before sending. Without it the sender would hold no map, and the
    // null on the receiving side would prove nothing.
    ASSERT_NE(product->productTagsMap(), nullptr);
    auto received = pass(Value(product), client, client).as<ClientInteractionProductImpl>();
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->get("productTagsMap").isNull());
    // The tag list itself does travel, so the receiver can build its own map from it.
    ASSERT_NE(received->productTags(), nullptr);
    EXPECT_EQ(received->productTags()->length(), 1u);
}

TEST(ProductDefaults, ANewProductsTypeIsUnset) {
    ProductImpl product;
    ClientInteractionProductImpl interaction;
    // The casts give both pointers one type, which the braced list needs, and call initDefaults
    // through the interface as generic code would.
    for (IDefaultInitializer* p :
         {static_cast<IDefaultInitializer*>(&product), static_cast<IDefaultInitializer*>(&interaction)})
        p->initDefaults();
    // An unset type is a real object with the text "unset", not null, so code may read its text
    // after initDefaults without a null check.
    ASSERT_NE(product.type2(), nullptr);
    EXPECT_EQ(product.type2()->val(), "unset");
    ASSERT_NE(interaction.type2(), nullptr);
    EXPECT_EQ(interaction.type2()->val(), "unset");
}

// The one table of prices: typed products price their record's amounts (100 coins, 5 dimes, 7
// group coins), general products the attribute texts "price", "dimesPrice" ("5") and
// "groupCoinsPrice" ("7"), both by their tags.
TEST(ProductPrices, EveryProductClassPricesItsAmountsByItsTags) {
    // Interaction and Game are typed products with amounts in fields; General reads its amounts
    // from attribute texts.
    enum Kind { Interaction, Game, General };
    struct Case {
        Kind kind;
        std::vector<const char*> tags;  // empty: no tag list at all
        const char* priceText;          // the general product's "price"; null: none
        bool free;
        int32_t price;
        const char* currency;
    };
    // The rows fix which tag wins: free over the others, group item over dimes, dimes over coins,
    // whatever the order in the list. For example coins, dimes and groupitem give 7 GROUP_COINS.
    // Without a price tag the result is 0 COINS but not free. For general products the text
    // decides: " 150 " gives 150, "99.9" is cut to 99, and "12abc", an empty text or a missing
    // attribute give 0.
    const std::vector<Case> cases = {
        {Interaction, {"virtual:free", "virtual:dimes"}, nullptr, true, 0, "COINS"},
        {Interaction, {"virtual:coins", "virtual:dimes"}, nullptr, false, 5, "DIMES"},
        {Interaction, {"virtual:coins", "virtual:dimes", "virtual:groupitem"}, nullptr, false, 7, "GROUP_COINS"},
        {Interaction, {"virtual:groupitem", "virtual:coins", "virtual:dimes"}, nullptr, false, 7, "GROUP_COINS"},
        {Interaction, {"virtual:coins", "sex:male"}, nullptr, false, 100, "COINS"},
        {Interaction, {"theme:beach"}, nullptr, false, 0, "COINS"},
        {Interaction, {}, nullptr, false, 0, "COINS"},
        {Game, {"virtual:coins", "virtual:dimes"}, nullptr, false, 5, "DIMES"},
        {Game, {"virtual:free", "virtual:groupitem"}, nullptr, true, 0, "COINS"},
        {General, {"virtual:free", "virtual:dimes"}, "150", true, 0, "COINS"},
        {General, {"virtual:coins", "virtual:dimes"}, "100", false, 5, "DIMES"},
        {General, {"virtual:coins", "virtual:dimes", "virtual:groupitem"}, "100", false, 7, "GROUP_COINS"},
        {General, {"theme:beach"}, "150", false, 0, "COINS"},
        {General, {}, "150", false, 0, "COINS"},
        {General, {"virtual:coins"}, "150", false, 150, "COINS"},
        {General, {"virtual:coins"}, " 150 ", false, 150, "COINS"},
        {General, {"virtual:coins"}, "99.9", false, 99, "COINS"},
        {General, {"virtual:coins"}, "12abc", false, 0, "COINS"},
        {General, {"virtual:coins"}, "", false, 0, "COINS"},
        {General, {"virtual:coins"}, nullptr, false, 0, "COINS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == General ? "general"
                                 : c.kind == Game  ? "game"
                                                   : "interaction") +
                     ", " + std::to_string(c.tags.size()) + " tags, first " + (c.tags.empty() ? "-" : c.tags[0]) +
                     ", price " + (c.priceText ? c.priceText : "none"));
        std::shared_ptr<IProduct> product;
        if (c.kind == General) {
            product = std::make_shared<ProductImpl>();
            // Dimes and group coin amounts are present in each general case, so a wrongly chosen
            // tag shows as 5 or 7 and not as a harmless 0.
            auto attributes = makeObject();
            // A null price text leaves the attribute out altogether, which is a different input
            // from the empty text in the table.
            if (c.priceText) attributes->set(Text("price"), Value(Text(c.priceText)));
            attributes->set(Text("dimesPrice"), Value(Text("5")));
            attributes->set(Text("groupCoinsPrice"), Value(Text("7")));
            product->setAttributes(attributes);
        } else {
            // The amount setters are called through IClientTypedProduct, while the rest of the
            // loop needs only IProduct. Both pointers share the one object.
            std::shared_ptr<IClientTypedProduct> typed;
            if (c.kind == Game)
                typed = std::make_shared<ClientDualPlayerGameProductImpl>();
            else
                typed = std::make_shared<ClientInteractionProductImpl>();
            typed->setPrice(100);
            typed->setDimesPrice(5);
            typed->setGroupCoinsPrice(7);
            product = typed;
        }
        // For an empty row the setter is not called, so the product has no list at all and its tag
        // map is null.
        if (!c.tags.empty()) product->setProductTags(tags(c.tags));
        auto price = product->getProductprice();
        // Even a product without tags yields a price record, with 0 COINS, so callers get an
        // object in each of these cases.
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->isFree(), c.free);
        EXPECT_EQ(price->price(), c.price);
        ASSERT_NE(price->currency(), nullptr);
        EXPECT_EQ(price->currency()->val(), c.currency);
        // The caller owns a fresh record and can change it without touching a later read.
        EXPECT_NE(product->getProductprice(), price);  // a new record each time
    }

    // Two tags of one identifier: the keyed list's duplicate error, for every class; nothing is
    // stored, and the read after the tags are mended builds the map.
    for (const std::shared_ptr<IProduct>& product : std::vector<std::shared_ptr<IProduct>>{
             std::make_shared<ProductImpl>(), std::make_shared<ClientInteractionProductImpl>()}) {
        // The first and third tag collide, so the message below names "virtual:coins" as the value
        // that was already there.
        product->setProductTags(tags({"virtual:coins", "virtual:dimes", "virtual:coins"}));
        try {
            product->getProductprice();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().str(), "Item with keyField[identifier] value: virtual:coins already exists!");
        }
        // Reading the field by name does not start a build, so null here shows that the failed
        // attempt stored nothing.
        EXPECT_TRUE(dynamic_cast<Object&>(*product).get("productTagsMap").isNull());
        product->setProductTags(tags({"virtual:dimes"}));
        EXPECT_EQ(product->getProductprice()->currency()->val(), "DIMES");
    }

    // The rule itself is one stateless object, reached only through getInstance.
    EXPECT_EQ(&ProductImplUtil::getInstance(), &ProductImplUtil::getInstance());
    try {
        // The instance already exists from the calls above, and constructing another one by hand
        // throws.
        ProductImplUtil other;
        ADD_FAILURE() << "made outside getInstance";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().str(), "Singleton, use getInstance()!");
    }
    // A null tag map is accepted and priced like a product without price tags: none of 1, 2 and 3
    // is taken.
    EXPECT_EQ(ProductImplUtil::getInstance().createProductPrice(nullptr, 1, 2, 3)->price(), 0);
}

TEST(ProductPrices, GeneralProductsReadTheirAmountsFromTheCurrentAttributes) {
    auto attributes = [](std::vector<std::pair<const char*, Value>> entries) {
        auto map = makeObject();
        for (auto& [name, v] : entries) map->set(Text(name), v);
        return map;
    };
    ProductImpl product;
    // The tags stay the same while the attribute maps below are swapped. The tag map built on the
    // first price read is kept, but the amounts are parsed anew on each read, so new attributes
    // need no clearing.
    product.setProductTags(tags({"virtual:coins"}));
    EXPECT_EQ(product.getProductprice()->price(), 0);  // no attribute map
    product.setAttributes(attributes({{"price", Value(Text(" 150 "))}, {"dimesPrice", Value(Text("8"))}}));
    EXPECT_EQ(product.getProductprice()->price(), 150);
    product.setAttributes(attributes({{"price", Value(Text("99.9"))}}));
    EXPECT_EQ(product.getProductprice()->price(), 99);
    product.setAttributes(attributes({{"price", Value(Text("12abc"))}}));
    EXPECT_EQ(product.getProductprice()->price(), 0);

    product.setProductTags(tags({"virtual:dimes"}));
    // Replacing the tag list is not enough, because the earlier reads left a map with
    // "virtual:coins". If it were not cleared, the price below would come from "price" as 150
    // COINS and not from "dimesPrice" as 8 DIMES.
    product.setProductTagsMap(nullptr);
    product.setAttributes(attributes({{"price", Value(Text("150"))}, {"dimesPrice", Value(Text("8"))}}));
    auto price = product.getProductprice();
    EXPECT_EQ(price->price(), 8);
    EXPECT_EQ(price->currency()->val(), "DIMES");
}

}  // namespace
}  // namespace kalvo

namespace kalvo {
namespace {

// The typed products share one layout: their own fields come after boughtCount, and the
// client-only tag map and bought count are neither sent nor checksummed.
TEST_F(ClientClasses, TypedProductsDecodeWithoutClientOnlyStateAndChecksumTheirSentFields) {
    // Each pair gives a factory for the record that is sent and the class expected after decoding.
    // ClientHelpProduct is paired with itself, so it comes back as the same class.
    const std::vector<std::pair<std::function<std::shared_ptr<IProduct>()>, const ClassInfo*>> kinds{
        {[] { return std::make_shared<ClientAppearanceProduct>(); }, &ClientAppearanceProductImpl::classInfoStatic()},
        {[] { return std::make_shared<ClientMaxHelpExtensionProduct>(); },
         &ClientMaxHelpExtensionProductImpl::classInfoStatic()},
        {[] { return std::make_shared<ClientHelpBundleProduct>(); }, &ClientHelpBundleProductImpl::classInfoStatic()},
        {[] { return std::make_shared<ClientDualPlayerGameProduct>(); },
         &ClientDualPlayerGameProductImpl::classInfoStatic()},
        {[] { return std::make_shared<ClientHelpProduct>(); }, &ClientHelpProduct::classInfoStatic()},
    };
    for (const auto& [make, cls] : kinds) bind(client, *cls);
    for (const auto& [make, cls] : kinds) {
        SCOPED_TRACE(cls->qualifiedName());
        auto sent = make();
        // The factory returns IProduct, so the typed setters and the named field access are
        // reached by casting the same object sideways to its other bases.
        auto* typed = dynamic_cast<IClientTypedProduct*>(sent.get());
        ASSERT_NE(typed, nullptr);
        sent->setSku(Text("sku-1"));
        typed->setPrice(12);
        auto* record = dynamic_cast<Object*>(sent.get());
        // A value other than the default is put on the sender. The -1 read after decoding is then
        // the receiver's own initial value and not something that was carried over.
        record->set("boughtCount", Value(2));
        // Taking shared_from_this makes the Value share ownership with sent. Wrapping the raw
        // pointer in a new shared_ptr would delete the object twice.
        auto decoded = pass(Value(record->shared_from_this()), wire, client);
        EXPECT_EQ(&decoded.asObject()->classInfo(), cls);
        auto product = std::dynamic_pointer_cast<IProduct>(decoded.asObject());
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->id(), -1);
        EXPECT_EQ(product->sku(), "sku-1");
        EXPECT_EQ(decoded.asObject()->get("boughtCount").asInt(), -1);
        EXPECT_EQ(decoded.asObject()->get("price").asInt(), 12);
    }

    // Differing only in client-only state: one checksum; cm is fed last.
    auto a = std::make_shared<ClientHelpBundleProduct>();
    // The two objects are of different classes. That their values still match shows that, besides
    // the bought count and the tag map, the class itself leaves no trace in the checksum.
    auto b = std::make_shared<ClientHelpProduct>();
    a->setBoughtCount(4);
    a->setProductTagsMap(std::make_shared<Object>());
    ChecksumBuilder ca, cb;
    a->buildChecksum(ca);
    b->buildChecksum(cb);
    EXPECT_EQ(ca.checksumValues, cb.checksumValues);
    b->setCm(true);
    ChecksumBuilder withCm;
    b->buildChecksum(withCm);
    // Equal length is required first, since the checks below compare the lists position by
    // position: the last value differs and everything before it is the same.
    ASSERT_EQ(withCm.checksumValues.size(), cb.checksumValues.size());
    EXPECT_NE(withCm.checksumValues.back(), cb.checksumValues.back());
    EXPECT_EQ(std::vector(withCm.checksumValues.begin(), withCm.checksumValues.end() - 1),
              std::vector(cb.checksumValues.begin(), cb.checksumValues.end() - 1));
}

}  // namespace
}  // namespace kalvo
