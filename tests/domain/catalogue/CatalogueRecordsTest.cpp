/*
 * Pins down what the catalogue records must do: the defaults they start with, which fields they
 * send and feed to the checksum and in what order, which setters announce a change, and which
 * operations only throw. Checksum tests fill a record through its setters, collect its steps with
 * stepsOf and compare them with the steps stepsFeeding makes from a hand-written list of values,
 * so an extra, missing or misplaced field shows up as a differing list. Notice tests register a
 * listener that appends to a local vector and compare that vector after a run of setter calls.
 * Every test builds its own records, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Collects the individual steps instead of a final checksum, so a failed comparison shows the
// position at which two records part. A fresh builder for each call keeps steps of an earlier
// record out of the result.
std::vector<int32_t> stepsOf(const IDomainObject& o) {
    ChecksumBuilder b;
    o.buildChecksum(b);
    return b.checksumValues;
}

// The steps of feeding these values one by one, as the checksum of a record must.
std::vector<int32_t> stepsFeeding(const std::vector<Value>& values) {
    ChecksumBuilder b;
    // Fields left unset have to be in the list as well, as Value(nullptr) or as their default
    // number or flag, because they take up a step like any other field.
    for (const Value& v : values) b.addUnknown(v);
    return b.checksumValues;
}

// Turns the outcome of a call into text that can be compared. A call that returns normally gives
// "no error", so it fails the comparison instead of passing unnoticed; an exception that is not an
// Error is not caught here and fails the test through the framework.
std::string abstractError(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(CatalogueRecords, FreshRecordsHoldTheirDefaults) {
    Product product;
    // The -1 matters beyond this test: the notice tests set a bought count of -1 on a fresh record
    // and expect silence, which holds only while -1 is the starting value.
    EXPECT_EQ(product.id(), -1);
    EXPECT_EQ(product.boughtCount(), -1);
    ClientInteractionProduct interaction;
    EXPECT_EQ(interaction.id(), -1);
    EXPECT_EQ(interaction.boughtCount(), -1);
    HLObjectStatus status;
    // The checksum test for the extended status expects this same number as its fifth step, so
    // changing the default changes the checksum too.
    EXPECT_EQ(status.helpDelta(), -123456);
    HLObjectExtendedStatus extended;
    EXPECT_EQ(extended.helpDelta(), -123456);
    EXPECT_EQ(extended.creation(), 0);

    LineItem item;
    ASSERT_NE(item.itemId(), nullptr);  // a new, empty key
    EXPECT_EQ(item.id(), 0);
    EXPECT_TRUE(item.tag().isNull());
    // Without a key the id reads -1, while a new key reads 0, so the id tells the two states
    // apart. The tag reads null in both.
    item.setItemId(nullptr);
    EXPECT_EQ(item.id(), -1);
    EXPECT_TRUE(item.tag().isNull());
    // Writing through a missing key gives the item a key instead of losing the value.
    item.setTag(Text("avatar"));
    // This second write must land in the key that setTag has just made. If it made another key,
    // the tag "avatar" checked below would be lost.
    item.setId(-3);
    ASSERT_NE(item.itemId(), nullptr);
    EXPECT_EQ(item.itemId()->tag(), "avatar");
    EXPECT_EQ(item.itemId()->id(), -3);
    EXPECT_EQ(item.id(), -3);

    // The four actions are separate bits, so several fit into one integer: ENABLE and CLICK
    // together give 1 + 4 = 5. A new action would need the next free bit to keep this property.
    EXPECT_EQ(HLObjectAction::ENABLE, 1);
    EXPECT_EQ(HLObjectAction::BOOST, 2);
    EXPECT_EQ(HLObjectAction::CLICK, 4);
    EXPECT_EQ(HLObjectAction::TIME, 8);
}

// An enumeration object made without a value still reads as the text "unset", not as an empty or
// null text, so code comparing val() has to expect that word.
TEST(CatalogueRecords, EnumerationsMadeWithoutValueReadUnset) {
    EXPECT_EQ(ProductType2().val(), "unset");
    EXPECT_EQ(ProductCurrency().val(), "unset");
    EXPECT_EQ(ClientInteractionSendResult().val(), "unset");
    EXPECT_EQ(ShopType().val(), "unset");
    EXPECT_EQ(AdminType().val(), "unset");
    EXPECT_EQ(PurchaseType().val(), "unset");
    EXPECT_EQ(HLOState().val(), "unset");
    EXPECT_EQ(AvatarComponentType().val(), "unset");
    EXPECT_EQ(ProductType2::GROUP_SLOT_VALUE, "GROUP_SLOT");
    EXPECT_EQ(AvatarComponentType::AVATAR_ANIMATION_VALUE, "AVATAR_ANIMATION");
}

TEST(CatalogueRecords, ChecksumsFeedTheirFieldsInTheirOwnOrder) {
    auto ref = std::make_shared<ResourceRef>();
    ref->setUri(Text("resource:/a.png"));
    auto objectRef = std::make_shared<ObjectRef>();
    objectRef->setUri(Text("object:/Catalog/x"));

    // Line items feed itemId first, though it is their last field, and no client-only field.
    auto product = std::make_shared<Product>();
    product->setSku(Text("sku1"));
    LineItem item;
    // The key can be used without a null check because a new line item comes with one.
    item.itemId()->setTag(Text("avatar"));
    item.itemId()->setId(7);
    item.setConfig(objectRef);
    item.setCtime(std::make_shared<Date>(1000.0));
    item.setProduct(product);
    // From here on the item gets four values that differ from their defaults yet are missing from
    // the expected list. If one of them were fed, the item would produce more than the four steps
    // expected.
    item.setInPossession(true);
    item.setConfigChanged(true);
    item.setLocked(true);
    item.setMarkSource(Text("gift"));
    EXPECT_EQ(stepsOf(item), stepsFeeding({Value(item.itemId()), Value(objectRef), Value(item.ctime()),
                                           Value(std::static_pointer_cast<Object>(product))}));

    // Products: the teaser base first; neither the tag map nor the bought count.
    Product p;
    // Neighbouring fields get different values, such as 2, 3 and 4 for priority, sold and limit,
    // so that swapping two of them changes the steps.
    p.setLabel(Text("l"));
    p.setTitle(Text("t"));
    p.setImage(ref);
    p.setIdentifier(Text("i"));
    p.setId(5);
    p.setSku(Text("s"));
    p.setType2(ProductType2::HAT);
    p.setProductImpl(objectRef);
    p.setSortPriority(2);
    p.setSold(3);
    p.setLimit(4);
    // Fourteen steps: four from the teaser base, then ten of the product's own, with null for the
    // three fields not set above.
    const auto expected =
        stepsFeeding({Value("l"), Value("t"), Value(ref), Value("i"), Value(5), Value("s"), Value(ProductType2::HAT),
                      Value(objectRef), Value(nullptr), Value(nullptr), Value(2), Value(3), Value(4), Value(nullptr)});
    EXPECT_EQ(stepsOf(p), expected);
    // Both fields are set only after the first comparison, and the same list is expected again,
    // which proves that they leave the checksum untouched.
    p.setBoughtCount(9);
    p.setProductTagsMap(makeObject());
    EXPECT_EQ(stepsOf(p), expected);

    // Interaction products: identifier first, the picture between limit and productTags.
    ClientInteractionProduct c;
    c.setIdentifier(Text("id"));
    c.setLimit(4);
    c.setImage(ref);
    c.setCm(true);
    // The 3 appears nowhere in the list below: the bought count is not part of this record's
    // checksum either.
    c.setBoughtCount(3);
    // These 31 values are 22 shared ones up to productTags, four nulls for the sending texts and
    // pictures, and five flags, of which only the last, cm, is true. The -1 in twelfth place is
    // the default id.
    std::vector<Value> fed = {
        Value("id"),    Value(false),   Value(false),   Value(0),       Value(false),   Value(nullptr), Value(nullptr),
        Value(nullptr), Value(0),       Value(0),       Value(0),       Value(-1),      Value(nullptr), Value(nullptr),
        Value(nullptr), Value(nullptr), Value(nullptr), Value(0),       Value(0),       Value(4),       Value(ref),
        Value(nullptr), Value(nullptr), Value(nullptr), Value(nullptr), Value(nullptr), Value(false),   Value(false),
        Value(false),   Value(false),   Value(true)};
    EXPECT_EQ(stepsOf(c), stepsFeeding(fed));

    // A tag kind feeds the four teaser fields before its name.
    ProductTagType kind;
    kind.setIdentifier(Text("virtual"));
    kind.setName(Text("virtual"));
    EXPECT_EQ(stepsOf(kind),
              stepsFeeding({Value(nullptr), Value(nullptr), Value(nullptr), Value("virtual"), Value("virtual")}));

    // A fresh inventory link: null, null, then the number 0.
    ChecksumBuilder nulls;
    nulls.appendNull();
    nulls.appendNull();
    nulls.addNumber(0);
    EXPECT_EQ(stepsOf(InventoryInfo()), nulls.checksumValues);

    // An extended status feeds the five status fields first and leaves out creation.
    HLObjectExtendedStatus st;
    st.setState(HLOState::FLOOR);
    st.setProgress(3);
    st.setClickTimeout(30);
    // Given a value other than its default of 0 so that feeding it by mistake would add a visible
    // step.
    st.setCreation(123456.0);
    EXPECT_EQ(stepsOf(st), stepsFeeding({Value(HLOState::FLOOR), Value(0), Value(3), Value(0), Value(-123456), Value(0),
                                         Value(0), Value(30), Value(nullptr)}));
    // An action object adds no step at all, not even a null.
    EXPECT_TRUE(stepsOf(HLObjectAction()).empty());
}

// The typed products share the interaction product's rows but not its sending texts and pictures:
// a record that carried them would send four fields more and feed four more checksum steps than
// the server's record of the same class.
TEST(CatalogueRecords, TypedProductsSendAndFeedOnlyTheirOwnRows) {
    auto ref = std::make_shared<ResourceRef>();
    ref->setUri(Text("resource:/a.png"));
    // A second picture with its own address, so that a typed product's own picture cannot be
    // mistaken for the shared image.
    auto own = std::make_shared<ResourceRef>();
    own->setUri(Text("resource:/own.swf"));
    auto attributes = makeObject();

    // Names that come before a class's own rows; the five in tail come after them. Both the order
    // of sending and the order of the checksum follow this layout, so a new shared field needs an
    // entry at the same place in the names and in the values.
    const std::vector<std::string> head = {"identifier",      "inSale",      "winnable",     "reqLevel", "isVip",
                                           "promotionName",   "description", "title",        "price",    "dimesPrice",
                                           "groupCoinsPrice", "id",          "sku",          "type2",    "productImpl",
                                           "attributes",      "subProducts", "sortPriority", "sold",     "limit",
                                           "image",           "productTags"};
    const std::vector<std::string> tail = {"hidden", "trash", "bundle", "single", "cm"};
    // Identifier "id", limit 4, the picture and cm set; everything else at its default.
    const std::vector<Value> headFed = {Value("id"),    Value(false),   Value(false),   Value(0),       Value(false),
                                        Value(nullptr), Value(nullptr), Value(nullptr), Value(0),       Value(0),
                                        Value(0),       Value(-1),      Value(nullptr), Value(nullptr), Value(nullptr),
                                        Value(nullptr), Value(nullptr), Value(0),       Value(0),       Value(4),
                                        Value(ref),     Value(nullptr)};
    const std::vector<Value> tailFed = {Value(false), Value(false), Value(false), Value(false), Value(true)};

    // Gives a record the shared values and hands back the same pointer with its concrete type, so
    // the caller can go on to the setters of that class. The bought count is set although no list
    // names it, which checks that it is neither sent nor fed.
    auto fill = [&](auto record) {
        record->setIdentifier(Text("id"));
        record->setLimit(4);
        record->setImage(ref);
        record->setCm(true);
        record->setBoughtCount(3);
        return record;
    };
    auto appearance = fill(std::make_shared<ClientAppearanceProduct>());
    appearance->setDisappearance(own);
    auto game = fill(std::make_shared<ClientDualPlayerGameProduct>());
    game->setGame(own);
    game->setGameAttributes(attributes);
    auto interaction = fill(std::make_shared<ClientInteractionProduct>());
    interaction->setAlertText(Text("alert"));
    interaction->setEffectImage(own);

    // One row of the table. The record is held through its Object base because the classes differ,
    // and ownFed must list one value for each name in ownFields, in the same order.
    struct Case {
        std::string name;
        std::shared_ptr<Object> record;
        std::vector<std::string> ownFields;
        std::vector<Value> ownFed;
    };
    // The three help products have no rows of their own and so end up with 22 + 5 = 27 fields. The
    // appearance product has 30, and the game and interaction products have 31 each.
    const std::vector<Case> cases = {
        {"ClientAppearanceProduct",
         appearance,
         {"appearance", "disappearance", "shopPreview"},
         {Value(nullptr), Value(own), Value(nullptr)}},
        {"ClientHelpProduct", fill(std::make_shared<ClientHelpProduct>()), {}, {}},
        {"ClientMaxHelpExtensionProduct", fill(std::make_shared<ClientMaxHelpExtensionProduct>()), {}, {}},
        {"ClientHelpBundleProduct", fill(std::make_shared<ClientHelpBundleProduct>()), {}, {}},
        {"ClientDualPlayerGameProduct",
         game,
         {"masterRequestImage", "slaveRequestImage", "game", "gameAttributes"},
         {Value(nullptr), Value(nullptr), Value(own), Value(attributes)}},
        // The interaction product keeps them.
        {"ClientInteractionProduct",
         interaction,
         {"alertText", "streamText", "actionImage", "effectImage"},
         {Value("alert"), Value(nullptr), Value(nullptr), Value(own)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record->classInfo().simpleName(), c.name);
        std::vector<std::string> sent;
        for (const PropertyInfo* p : c.record->classInfo().allProperties()) {
            // Transient properties are the ones that are not sent, so they are dropped before the
            // names are compared. What remains must match in order as well as in content.
            if (!p->transient) sent.emplace_back(p->name);
        }
        std::vector<std::string> expectedSent = head;
        expectedSent.insert(expectedSent.end(), c.ownFields.begin(), c.ownFields.end());
        expectedSent.insert(expectedSent.end(), tail.begin(), tail.end());
        EXPECT_EQ(sent, expectedSent);

        std::vector<Value> fed = headFed;
        fed.insert(fed.end(), c.ownFed.begin(), c.ownFed.end());
        fed.insert(fed.end(), tailFed.begin(), tailFed.end());
        // The cast to a reference throws std::bad_cast if a record does not implement
        // IDomainObject, so such a class fails the test instead of being skipped.
        EXPECT_EQ(stepsOf(dynamic_cast<const IDomainObject&>(*c.record)), stepsFeeding(fed));
    }
}

TEST(CatalogueRecords, PetConfigurationsFeedTheirTwentyTwoStoredFieldsInTableOrder) {
    PetConfig pet;
    pet.setPetType(Text("dog"));
    pet.setSize(PetSize::M);
    pet.setHat(std::make_shared<ArrayCollection>(ValueList{Value("worn")}));  // client-only
    // Unlike the hat collection above, the list of ids is stored and has to appear, as the
    // eighteenth step after two values and fifteen nulls.
    pet.setHatLineItemIds(std::make_shared<ArrayCollection>(ValueList{Value(12)}));
    pet.setAvatarBaseUri(Text("s3:/pets/1"));
    pet.setType(AvatarType::PET);
    std::vector<Value> fed = {Value("dog"), Value(PetSize::M)};
    for (int i = 0; i < 15; ++i) fed.push_back(Value(nullptr));  // hat references, 8 id lists, 6 references
    fed.push_back(Value(pet.hatLineItemIds()));
    fed.push_back(Value("s3:/pets/1"));
    fed.push_back(Value(nullptr));
    fed.push_back(Value(AvatarType::PET));
    fed.push_back(Value(nullptr));
    // Checks the hand-made list itself: 2 + 15 + 5 = 22. A miscount in the loop stops the test
    // here, before it could look like a fault of the record.
    ASSERT_EQ(fed.size(), 22u);
    EXPECT_EQ(stepsOf(pet), stepsFeeding(fed));
}

TEST(CatalogueRecords, ChangeNoticesComeOnlyFromTheirFieldsAndOnlyOnChange) {
    auto product = std::make_shared<Product>();
    std::vector<std::string> changed;
    // The unchecked cast is valid because the listener is registered for the property change type
    // only. The vector is read straight after the setters, so the notices must arrive during the
    // setter call and not later.
    auto s = product->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        changed.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    auto ref = std::make_shared<ResourceRef>();
    auto impl = std::make_shared<ObjectRef>();
    auto attributes = makeObject();
    attributes->set(Text("price"), Value("10"));
    product->setImage(ref);
    // Setting the same pointer again must stay silent; the calls for the implementation object and
    // the attributes repeat the pattern.
    product->setImage(ref);
    product->setProductImpl(impl);
    product->setProductImpl(impl);
    product->setAttributes(attributes);
    product->setAttributes(attributes);
    // Equal content in a separate object: attributes are compared by identity, so this gives the
    // second "attributes" entry in the expected list.
    auto sameContent = makeObject();
    sameContent->set(Text("price"), Value("10"));
    product->setAttributes(sameContent);  // another map: a change
    product->setBoughtCount(-1);          // the value held
    product->setBoughtCount(2);
    // Neither the sku nor the label announces a change, although both values are new.
    product->setSku(Text("x"));
    product->setLabel(Text("y"));
    EXPECT_EQ(changed, (std::vector<std::string>{"image", "productImpl", "attributes", "attributes", "boughtCount"}));

    auto item = std::make_shared<LineItem>();
    // The vector is shared by all listeners of this test and emptied before each new record.
    // Earlier records are not touched again, so their listeners add nothing.
    changed.clear();
    auto s2 = item->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        changed.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    // A new item already holds false, so only the change to true is heard. The three setters after
    // it change values without a notice.
    item->setInPossession(false);
    item->setInPossession(true);
    item->setConfigChanged(true);
    item->setLocked(true);
    item->setMarkSource(Text("gift"));
    EXPECT_EQ(changed, std::vector<std::string>{"inPossession"});

    auto mesh = std::make_shared<AvatarMesh>();
    changed.clear();
    auto s3 = mesh->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        changed.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    mesh->setId(Text("m"));
    mesh->setUseAction(AvatarAction::DANCE);
    mesh->setMeshResources(makeObject());
    EXPECT_EQ(changed, (std::vector<std::string>{"useAction", "meshResources"}));

    auto pet = std::make_shared<PetConfig>();
    changed.clear();
    auto s4 = pet->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        changed.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    // Size and pet type change silently; of these three fields only the sex is announced.
    pet->setSize(PetSize::L);
    pet->setPetType(Text("cat"));
    pet->setSex(AvatarSex::FEMALE);
    EXPECT_EQ(changed, std::vector<std::string>{"sex"});
}

// The typed products announce their picture, implementation object, attributes, bought count
// and game settings, the tag its overlay icon: an "update" with the record as source, only for
// another value (an equal but other map is another value).
TEST(CatalogueRecords, TypedProductsAndTagsAnnounceOnlyTheirChangingFields) {
    // Keeps bare addresses, because the checks are about identity and not content. The objects are
    // held by local shared pointers until the end of the test, so the addresses stay valid.
    struct Heard {
        std::string property, kind;
        const Object *oldValue, *newValue, *source;
    };
    std::vector<Heard> heard;
    // Takes any record type, so the game product and the tag report into the same list, in the
    // order in which their setters run.
    auto listen = [&](auto& record) {
        return record.addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
            auto& change = static_cast<PropertyChangeEvent&>(e);
            heard.push_back({change.property().str(), change.kind().str(), change.oldValue().identity(),
                             change.newValue().identity(), change.source().get()});
        });
    };
    auto game = std::make_shared<ClientDualPlayerGameProduct>();
    auto s1 = listen(*game);
    auto first = makeObject();
    first->set(Text("level"), Value(Text("1")));
    auto equal = makeObject();
    equal->set(Text("level"), Value(Text("1")));
    auto ref = std::make_shared<ResourceRef>();
    auto impl = std::make_shared<ObjectRef>();
    game->setAttributes(first);
    game->setAttributes(first);
    game->setAttributes(equal);
    game->setGameAttributes(first);
    game->setGameAttributes(first);
    game->setBoughtCount(-1);
    game->setBoughtCount(3);
    game->setImage(ref);
    game->setProductImpl(impl);
    game->setProductImpl(impl);
    // The game picture, the request picture, the price and the title all get new values here
    // without a notice, so none of them is in the expected list.
    game->setGame(ref);
    game->setMasterRequestImage(ref);
    game->setPrice(5);
    game->setTitle(Text("chess"));

    auto tag = std::make_shared<ProductTag>();
    auto s2 = listen(*tag);
    tag->setOverlayIcon(ref);
    tag->setOverlayIcon(ref);
    tag->setName(Text("free"));

    const std::vector<std::string> expected = {"attributes", "attributes",  "gameAttributes", "boughtCount",
                                               "image",      "productImpl", "overlayIcon"};
    // Has to stop the test on a mismatch, because the loop below uses the index of one list to
    // read the other.
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(heard[i].property, expected[i]);
        EXPECT_EQ(heard[i].kind, "update");
        // The first six notices come from the game product and the last one from the tag, so only
        // the final index expects the tag as source.
        EXPECT_EQ(heard[i].source, i + 1 < heard.size() ? static_cast<Object*>(game.get()) : tag.get());
    }
    // The first notice goes from null to the first map and the second from that map to its equal
    // copy. The repeated call in between left no entry.
    EXPECT_EQ(heard[0].oldValue, nullptr);
    EXPECT_EQ(heard[0].newValue, first.get());
    EXPECT_EQ(heard[1].oldValue, first.get());
    EXPECT_EQ(heard[1].newValue, equal.get());
}

// These operations exist on the plain records, but calling them must throw an Error whose message
// ends with the operation's name. The records are locals captured by reference and outlive the
// table of calls.
TEST(CatalogueRecords, OperationsLeftToTheClientClassesThrowTheAbstractMethodError) {
    Product product;
    ClientInteractionProduct interaction;
    ClientHelpProduct help;
    AvatarMesh mesh;
    AvatarComponent component;
    PetConfig pet;
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"getProductprice", [&] { product.getProductprice(); }},
        {"getProductprice", [&] { interaction.getProductprice(); }},
        {"getProductprice", [&] { help.getProductprice(); }},
        {"initDefaults", [&] { mesh.initDefaults(); }},
        {"initDefaults", [&] { component.initDefaults(); }},
        {"extract", [&] { pet.extract(true); }},
        {"getMeshKey", [&] { pet.getMeshKey(nullptr, 0); }},
        {"initDefaults", [&] { pet.initDefaults(); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        // For getMeshKey the full text is "accessing abstract method getMeshKey". An operation
        // that gains a real body here would give "no error" and fail.
        EXPECT_EQ(abstractError(call), "accessing abstract method " + name);
    }
}

}  // namespace
}  // namespace kalvo
