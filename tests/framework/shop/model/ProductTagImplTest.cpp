/*
 * Checks how product tags get their identifier on two ways into the client: decoded from AMF3
 * bytes, and made on the client from text. The server's part is played by encoding plain domain
 * objects with one class registry and decoding them with a second one, whose aliases lead to the
 * client's own classes. The product test builds on this, since its tag map and its price come from
 * the tags decoded with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/ClientInteractionProductImpl.h"
#include "domain/catalogue/ProductImpl.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Holds the two ends of the connection as registries. Encoding with wire and decoding with client
// turns a ProductTag into a ProductTagImpl; the opposite direction gives the plain class again.
class ServerTags : public ::testing::Test {
protected:
    ServerTags() {
        for (ClassRegistry* r : {&wire, &client}) {
            registerBuiltinClasses(*r);
            DefaultClassMappings::registerDefaultClassMappings(*r);
        }
        // Registered after the default mappings, which both registries get, so that in client the
        // same aliases lead to the Impl classes. With the defaults alone, decoding gives the plain
        // domain classes, as it does with wire.
        for (const ClassInfo* cls : {&ProductTagImpl::classInfoStatic(), &ProductImpl::classInfoStatic(),
                                     &ClientInteractionProductImpl::classInfoStatic()}) {
            client.registerClass(*cls);
            client.registerAlias(cls->declaredAlias(), *cls);
        }
    }
    // A tag as the server sends it: an identifier (null: none sent), a kind and a name.
    static std::shared_ptr<ProductTag> sent(const char* identifier, const char* kind, const char* name) {
        auto tag = std::make_shared<ProductTag>();
        if (identifier) tag->setIdentifier(Text(identifier));
        // Without a kind the type object itself stays null, which is the case that puts "null" in
        // front of the colon.
        if (kind) {
            tag->setType(std::make_shared<ProductTagType>());
            tag->type()->setName(Text(kind));
        }
        tag->setName(Text(name));
        return tag;
    }
    ClassRegistry wire;
    ClassRegistry client;
};

TEST_F(ServerTags, ATagWithoutIdentifierIsIdentifiedByKindAndNameAsSent) {
    struct Case {
        const char *identifier, *kind, *name, *expected;
    };
    // A sent identifier wins over kind and name: "virtual:coins" stays although the kind is "sex"
    // and the name "male". A null or empty identifier falls back to kind, colon and name with
    // their case kept, as in "Theme:Beach".
    for (const Case& c : std::vector<Case>{{"virtual:coins", "sex", "male", "virtual:coins"},
                                           {nullptr, "virtual", "coins", "virtual:coins"},
                                           {nullptr, "virtual", "free", "virtual:free"},
                                           {"", "Theme", "Beach", "Theme:Beach"},
                                           {nullptr, nullptr, "odd", "null:odd"}}) {
        SCOPED_TRACE(c.expected);
        auto tag = decodeAmf3(encodeAmf3(Value(sent(c.identifier, c.kind, c.name)), wire), client).as<ProductTagImpl>();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->identifier(), c.expected);
        // The lookup by property name has to give the derived text too, not the null or empty
        // field that was sent.
        EXPECT_EQ(tag->get("identifier").asText(), c.expected);
        EXPECT_EQ(tag->toString(), c.expected);
    }
    // A tag made in place, without a kind and without the codec: the identifier set on it comes
    // back as it is.
    ProductTagImpl tag;
    tag.setName(Text("free"));
    tag.setIdentifier(Text("virtual:free"));
    EXPECT_EQ(tag.identifier(), "virtual:free");
}

TEST_F(ServerTags, GoOutUnderTheWireAlias) {
    auto tag = decodeAmf3(encodeAmf3(Value(sent(nullptr, "virtual", "dimes")), wire), client);
    ASSERT_NE(tag.as<ProductTagImpl>(), nullptr);
    auto back = decodeAmf3(encodeAmf3(tag, client), wire);
    // Comparing the class info addresses asks for exactly ProductTag; the cast in the next check
    // would also accept a subclass.
    EXPECT_EQ(&back.asObject()->classInfo(), &ProductTag::classInfoStatic());
    EXPECT_EQ(back.as<ProductTag>()->name(), "dimes");
}

TEST_F(ServerTags, ADecodedProductIsKeyedAndPricedByTheTagsItCameWith) {
    auto product = std::make_shared<ClientInteractionProduct>();
    // Both prices are set and both currency tags are sent, so the result shows which one is taken:
    // 5 dimes, not 100 coins.
    product->setPrice(100);
    product->setDimesPrice(5);
    auto tags = std::make_shared<ArrayCollection>();
    tags->addItem(Value(sent(nullptr, "virtual", "coins")));
    tags->addItem(Value(sent(nullptr, "virtual", "dimes")));
    tags->addItem(Value(sent("sex:female", "sex", "female")));
    product->setProductTags(tags);

    auto decoded = decodeAmf3(encodeAmf3(Value(product), wire), client).as<ClientInteractionProductImpl>();
    ASSERT_NE(decoded, nullptr);
    auto map = std::dynamic_pointer_cast<HashCollection>(decoded->productTagsMap());
    ASSERT_NE(map, nullptr);
    for (const char* key : {"virtual:coins", "virtual:dimes", "sex:female"})
        EXPECT_TRUE(map->hasKey(Value(Text(key)))) << key;
    auto price = decoded->getProductprice();
    EXPECT_FALSE(price->isFree());
    EXPECT_EQ(price->price(), 5);
    EXPECT_EQ(price->currency()->val(), "DIMES");
}

}  // namespace
}  // namespace kalvo

namespace kalvo {
namespace {

// Tags the client makes for shop filters are lower-cased and identified by "type:name".
TEST(ClientTags, AreMadeInLowerCaseFromTypeAndNameOrOneText) {
    struct Case {
        std::shared_ptr<ProductTag> tag;
        const char *type, *name, *identifier;
    };
    // createProductTag takes the name first and the type second. The text form is split at the
    // colons: "Pet:Dog:extra" gives the type "pet" and the name "dog" and drops the third part,
    // and "type:" gives an empty name.
    for (const Case& c :
         std::vector<Case>{{ProductTagImpl::createProductTag("Male", "SEX"), "sex", "male", "sex:male"},
                           {ProductTagImpl::createProductTagFromString("virtual:groupitem"), "virtual", "groupitem",
                            "virtual:groupitem"},
                           {ProductTagImpl::createProductTagFromString("Pet:Dog:extra"), "pet", "dog", "pet:dog"},
                           {ProductTagImpl::createProductTagFromString("type:"), "type", "", "type:"}}) {
        SCOPED_TRACE(c.identifier);
        ASSERT_NE(c.tag, nullptr);
        EXPECT_EQ(c.tag->name(), c.name);
        ASSERT_NE(c.tag->type(), nullptr);
        EXPECT_EQ(c.tag->type()->name(), c.type);
        EXPECT_EQ(c.tag->identifier(), c.identifier);
        EXPECT_EQ(c.tag->toString(), c.identifier);
    }
    try {
        ProductTagImpl::createProductTagFromString("groupitem");
        // Reached only when the call did not throw.
        FAIL() << "a text without ':' made a tag";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "tagstring must be of format tagType:tagName");
    }
}

}  // namespace
}  // namespace kalvo
