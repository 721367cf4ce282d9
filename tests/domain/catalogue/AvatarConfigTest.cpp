/*
 * Checks avatar configurations: migration of stored skus on decoding, compressing, the mobile
 * variant's item filter, extraction, and mesh keys built from sex, size, chest size and torso
 * depth. HeldLookup queues one answer per slot, and a test runs them when it wants that slot to
 * arrive. An extraction is announced after all eight slots are in, and answers from an earlier
 * round must have no effect. Worn lists set by hand or by extraction then feed the depth, tag and
 * inventory queries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/CatalogueClientClasses.h"
#include "domain/catalogue/MobileAvatarConfigImpl.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/events/Event.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

std::vector<std::string> textsOf(const Value& list) {
    std::vector<std::string> out;
    // Points into the collection that the argument keeps alive; the local pointers a and c end
    // with their if statements. A value of any other kind, null included, gives an empty result,
    // so a missing list looks like an empty one and the keys need a check of their own.
    const ValueList* items = nullptr;
    if (auto a = list.as<Array>()) items = &a->items();
    if (auto c = list.as<ArrayCollection>()) items = &c->items();
    if (items)
        for (const Value& v : *items) out.push_back(v.isText() ? v.asText().str() : "?");
    return out;
}

std::vector<std::string> keysOf(const Object& map) {
    // Keeps the map's own order, which the expectations on compressed skus rely on.
    std::vector<std::string> out;
    for (const auto& [key, value] : map.members().entries()) out.push_back(std::string(key.view()));
    return out;
}

// The kind goes into the tag's type and the name into the tag itself. Tests vary them separately,
// because one check looks at both and another at the name alone.
std::shared_ptr<ProductTag> tag(const char* kind, const char* name) {
    auto type = std::make_shared<ProductTagType>();
    type->setName(Text(kind));
    auto t = std::make_shared<ProductTag>();
    t->setName(Text(name));
    t->setType(type);
    return t;
}

// A worn item whose product carries the tags and whose implementation is a loaded component.
std::shared_ptr<LineItem> item(int32_t id, const char* type = "TORSO", int32_t depth = 1,
                               std::vector<std::shared_ptr<ProductTag>> tags = {}) {
    auto component = std::make_shared<AvatarComponent>();
    component->setType(std::make_shared<AvatarComponentType>(Text(type)));
    component->setUpcutDepth(depth);
    auto impl = std::make_shared<ObjectRef>();
    impl->setData(Value(component));
    auto product = std::make_shared<Product>();
    product->setId(id);
    // The sku follows from the id: item 7 is sold as sku7.
    product->setSku(Text("sku" + std::to_string(id)));
    product->setProductImpl(impl);
    auto list = std::make_shared<ArrayCollection>();
    for (auto& t : tags) list->addItem(Value(t));
    product->setProductTags(list);
    auto li = std::make_shared<LineItem>();
    li->setProduct(product);
    return li;
}

std::shared_ptr<ArrayCollection> listOf(const std::vector<std::shared_ptr<LineItem>>& items) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& i : items) list->addItem(Value(i));
    return list;
}

std::shared_ptr<AvatarMesh> meshWith(const std::vector<std::string>& keys) {
    auto mesh = std::make_shared<AvatarMesh>();
    auto map = makeObject();
    for (const auto& k : keys) {
        auto file = std::make_shared<ResourceRef>();
        file->setUri(Text("resource:/" + k));
        map->set(Text(k), Value(file));
    }
    mesh->setMeshResources(map);
    return mesh;
}

// Answers each slot later, when the test releases it, with one item per key.
class HeldLookup : public AvatarConfigDelegate {
public:
    void extractLineItemsFromSkus(Text tag, std::shared_ptr<Object> skus, const Deliveries& deliveries) override {
        for (const auto& [slot, deliver] : deliveries) {
            asked.push_back(tag.str() + " " + slot.str());
            // The number of keys is counted when the lookup is asked, not when it is answered, so
            // later changes to the skus do not alter the reply. A slot without skus answers with
            // an empty list.
            held.push_back([deliver, n = textsOf(skus->get(slot.view())).size()] {
                std::vector<std::shared_ptr<LineItem>> items;
                for (std::size_t i = 0; i < n; ++i) items.push_back(item(static_cast<int32_t>(i)));
                deliver(listOf(items));
            });
        }
    }
    void extractLineItems(Text tag, const IdLists& ids, const Deliveries& deliveries) override {
        for (std::size_t i = 0; i < deliveries.size(); ++i) {
            asked.push_back(tag.str() + " " + ids[i].first.str() + " ids");
            // For stored ids the reply is an empty collection whatever the ids are. Ids and
            // deliveries are paired by index.
            held.push_back([deliver = deliveries[i].second] { deliver(std::make_shared<ArrayCollection>()); });
        }
    }
    std::shared_ptr<ArrayCollection> createDefaultLineItems(std::shared_ptr<ArrayCollection> references,
                                                            Text type) override {
        // Recorded before the type is moved into the base class call, which builds the real
        // default items. The extraction test therefore checks the production defaults and not
        // invented ones.
        defaultsFor.push_back(type.str());
        return AvatarConfigDelegate::createDefaultLineItems(std::move(references), std::move(type));
    }
    std::vector<std::string> asked, defaultsFor;
    std::vector<std::function<void()>> held;
};

class DecodedAvatarConfig : public ::testing::Test {
protected:
    DecodedAvatarConfig() {
        registerBuiltinClasses(registry);
        DefaultClassMappings::registerDefaultClassMappings(registry);
        CatalogueClientClasses::registerAll(registry);
        // Set on top of the client classes, so that a plain AvatarConfig sent under this alias is
        // decoded as AvatarConfigImpl.
        registry.registerAlias(AvatarConfig::ALIAS, AvatarConfigImpl::classInfoStatic());
    }
    Value roundTrip(const Value& v) { return decodeAmf3(encodeAmf3(v, registry), registry); }
    ClassRegistry registry;
};

TEST_F(DecodedAvatarConfig, StoredSkusLoseTheirBlanksAndOldDancesBecomeAnimations) {
    auto stored = std::make_shared<AvatarConfig>();
    auto skus = makeObject();
    skus->set(Text("danceMove"), Value(makeArray({Value("a b")})));
    skus->set(Text("head"), Value(makeArray({Value(" h 1 ")})));
    stored->setCompressedSkus(skus);
    auto config = roundTrip(Value(stored)).as<AvatarConfigImpl>();
    ASSERT_NE(config, nullptr);
    const auto& map = *config->compressedSkus();
    // The danceMove key has become animation, and a missing appearanceEffect was added as an empty
    // list.
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"head", "animation", "appearanceEffect"}));
    EXPECT_EQ(textsOf(map.get("animation")), std::vector<std::string>{"ab"});
    // Blanks are removed inside a sku as well as around it: " h 1 " becomes h1. The query does not
    // strip its argument, so asking for "a b" below finds nothing.
    EXPECT_EQ(textsOf(map.get("head")), std::vector<std::string>{"h1"});
    EXPECT_TRUE(textsOf(map.get("appearanceEffect")).empty());
    EXPECT_TRUE(config->configContainsSku(Text("ab")));
    EXPECT_FALSE(config->configContainsSku(Text("a b")));

    // The old single dance item: readable no more, appended to the moves, never sent again.
    EXPECT_THROW(config->danceMove(), Error);
    // setDanceMove appends to the animation list, so the list is put in place first.
    config->setAnimation(std::make_shared<ArrayCollection>());
    config->setDanceMove(item(4, "AVATAR_ANIMATION"));
    EXPECT_EQ(config->animation()->length(), 1u);
    // Encoding has to succeed although the danceMove getter throws, so the writer must leave that
    // property out.
    EXPECT_NE(roundTrip(Value(config)).as<AvatarConfigImpl>(), nullptr);
    EXPECT_FALSE(AvatarConfigImpl().configContainsSku(Text("ab")));  // no stored form
}

TEST(AvatarConfigImpl, CompressWithoutSlotListsStoresEightEmptyListsAndDropsTheIdLists) {
    auto config = std::make_shared<AvatarConfigImpl>();
    auto ids = [] { return std::make_shared<ArrayCollection>(ValueList{Value(1)}); };
    config->setHeadLineItemIds(ids());
    config->setAnimationLineItemIds(ids());
    config->setAppearanceEffectLineItemIds(ids());
    config->setHatLineItemIds(ids());
    // No slot list has been set so far. Compressing treats each missing one as empty, creates it,
    // and still writes its key.
    config->compress();
    const auto& map = *config->compressedSkus();
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"animation", "appearanceEffect", "hair", "head", "torso",
                                                     "trouser", "feet", "extra"}));
    for (const auto& key : keysOf(map)) EXPECT_TRUE(textsOf(map.get(key)).empty()) << key;
    for (const auto& list : {config->head(), config->hair(), config->torso(), config->trouser(), config->feet(),
                             config->extra(), config->animation(), config->appearanceEffect()}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->length(), 0u);
    }
    EXPECT_EQ(config->headLineItemIds(), nullptr);
    // The animation ids are dropped here, whereas PetConfigImpl keeps them. The ids for
    // appearanceEffect and hat survive.
    EXPECT_EQ(config->animationLineItemIds(), nullptr);
    EXPECT_NE(config->appearanceEffectLineItemIds(), nullptr);
    EXPECT_NE(config->hatLineItemIds(), nullptr);

    config->setTorso(listOf({item(7), item(8)}));
    // Compressing again rebuilds the stored form from the current lists, so the empty torso entry
    // is replaced by the two new skus.
    config->compress();
    EXPECT_EQ(textsOf(config->compressedSkus()->get("torso")), (std::vector<std::string>{"sku7", "sku8"}));
}

class ResetCount : public CollectionObserver {
public:
    void collectionChanged(const CollectionChange& change) override {
        // Counting resets alone lets the test tell one bulk replacement from a series of single
        // removals.
        if (change.kind == CollectionChangeKind::Reset) ++resets;
    }
    int resets = 0;
};

TEST(MobileAvatarConfigImpl, ItemsTaggedExmobileNeverReachTheSlotLists) {
    auto config = std::make_shared<MobileAvatarConfigImpl>();
    auto virtualTag = tag("virtual", "exmobile");
    // Items 1 and 3 both carry a tag named exmobile, but item 3 has it under another kind. Both
    // are removed, which leaves item 2.
    auto torso = listOf({item(1, "TORSO", 1, {virtualTag, tag("other", "exmobile")}), item(2),
                         item(3, "TORSO", 1, {tag("other", "exmobile")})});
    auto resets = std::make_shared<ResetCount>();
    torso->setChangeObserver(resets);
    config->setTorso(torso);
    // The list is filtered in place: the configuration keeps the caller's collection, so the
    // caller sees the items disappear as well.
    EXPECT_EQ(config->torso(), torso);
    ASSERT_EQ(torso->length(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ILineItem>(torso->items()[0].asObject())->product()->id(), 2);
    // Two items went in a single announcement, so an observer refreshes once and does not see a
    // half-filtered list.
    EXPECT_EQ(resets->resets, 1);
    EXPECT_TRUE(config->hasMobileExcludes());

    auto effects = listOf({item(4, "TORSO", 1, {virtualTag}), item(5)});
    config->setAppearanceEffect(effects);
    // Appearance effects are not filtered, so the tagged item 4 stays.
    EXPECT_EQ(effects->length(), 2u);
    config->setTorso(nullptr);
    EXPECT_EQ(config->torso(), nullptr);

    // The tag test matches the tag's identifier (kind and name), the filter only the name.
    auto plain = std::make_shared<AvatarConfigImpl>();
    auto both = listOf({item(6, "TORSO", 1, {tag("other", "exmobile")}), item(7, "TORSO", 1, {virtualTag})});
    plain->setHead(both);
    EXPECT_EQ(plain->head()->length(), 2u);
    EXPECT_TRUE(plain->containsTag(*virtualTag));
    // With a list as second argument the search is confined to that list. Its item has the right
    // name under another kind, so the identifier differs and there is no match.
    EXPECT_FALSE(plain->containsTag(*virtualTag, listOf({item(6, "TORSO", 1, {tag("other", "exmobile")})})));
    EXPECT_FALSE(plain->containsTag(*virtualTag, std::make_shared<ArrayCollection>()));
}

TEST(AvatarConfigImpl, ExtractionEndsOnceEverySlotIsInWithTheDefaultsOfTheBodySlots) {
    auto config = std::make_shared<AvatarConfigImpl>();
    auto lookup = std::make_shared<HeldLookup>();
    AvatarConfigImpl::kalvo_internal::setDelegate(*config, lookup);
    int extracted = 0;
    auto s = config->addEventListener(Text("extracted"), [&](Event&) { ++extracted; });
    auto skus = makeObject();
    skus->set(Text("torso"), Value(makeArray({Value("t1"), Value("t2")})));
    config->setCompressedSkus(skus);
    auto reference = std::make_shared<ObjectRef>();
    // Gives the head one default reference, while the trouser references stay unset to show that a
    // missing list is created.
    config->setDefaultHeadReferences(std::make_shared<ArrayCollection>(ValueList{Value(reference)}));
    config->extract(false);
    EXPECT_EQ(lookup->asked,
              (std::vector<std::string>{"avatar head", "avatar hair", "avatar trouser", "avatar torso", "avatar feet",
                                        "avatar extra", "avatar animation", "avatar appearanceEffect"}));
    // Runs all answers but the last. Writing i + 1 < size avoids the wrap-around that size - 1
    // would have on an empty vector.
    for (std::size_t i = 0; i + 1 < lookup->held.size(); ++i) lookup->held[i]();
    EXPECT_EQ(extracted, 0);  // the appearance effects are still out
    EXPECT_EQ(config->torso()->length(), 2u);
    lookup->held.back()();
    EXPECT_EQ(extracted, 1);
    // Six slots get defaults; animation and appearanceEffect do not. Torso comes before trouser
    // here, the reverse of the order in which the slots were asked.
    EXPECT_EQ(lookup->defaultsFor, (std::vector<std::string>{"HEAD", "HAIR", "TORSO", "TROUSER", "FEET", "EXTRA"}));
    ASSERT_EQ(config->defaultHead()->length(), 1u);
    auto defaultItem = std::dynamic_pointer_cast<ILineItem>(config->defaultHead()->items()[0].asObject());
    // An item made from a default reference is marked as not owned, and its product points at the
    // very reference object that was given.
    EXPECT_FALSE(defaultItem->inPossession());
    EXPECT_EQ(defaultItem->product()->productImpl(), reference);
    ASSERT_NE(config->defaultTrouserReferences(), nullptr);  // a missing one became empty

    // The component list is shared until a slot list is replaced.
    auto lists = config->getComponentCollections();
    // Seven collections for eight slots, with torso at index 2, so positions do not match the
    // order of the lookups.
    EXPECT_EQ(lists->length(), 7u);
    EXPECT_EQ(lists->items()[2].identity(), config->torso().get());
    EXPECT_EQ(config->getComponentCollections(), lists);
    config->setAppearanceEffect(std::make_shared<ArrayCollection>());
    EXPECT_NE(config->getComponentCollections(), lists);

    // The older stored form, and an older round answering after a newer one began.
    config->setCompressedSkus(nullptr);
    lookup->asked.clear();
    // Drops the finished round's answers, so that the vector moved below holds those of the new
    // round alone.
    lookup->held.clear();
    config->extract(false);
    EXPECT_EQ(lookup->asked.front(), "avatar head ids");
    ASSERT_NE(config->trouserLineItemIds(), nullptr);
    auto stale = std::move(lookup->held);
    // Starts a newer round while eight answers are out. It needs no lookup and announces at once;
    // had the old round still counted, its eighth answer would have announced a third time.
    config->extract(true);
    EXPECT_EQ(extracted, 2);
    for (auto& answer : stale) answer();
    EXPECT_EQ(extracted, 2);
}

TEST(AvatarConfigImpl, MeshKeysFollowTheTorsoDepthOnceSetAndTheTorsoDecidesTheTrouserMeshes) {
    Runtime runtime;  // the chosen key goes to the debug trace
    // Declared after the runtime, so it is destroyed first and does not outlive the object it
    // refers to.
    Runtime::Scope scope(runtime);
    auto config = std::make_shared<AvatarConfigImpl>();
    config->initDefaults();
    EXPECT_EQ(config->sex()->val(), "unset");
    config->setSex(std::make_shared<AvatarSex>(Text("FEMALE")));
    config->setSize(std::make_shared<AvatarSize>(Text("L")));
    config->setChestSize(std::make_shared<AvatarChestSize>(Text("S")));
    // Before setUpCut the depth is 0, tried first and fifth.
    EXPECT_EQ(config->getMeshKey(meshWith({"FEMALE_L_M_UPCUT1", "FEMALE_L_M_UPCUT0"}), 0), "FEMALE_L_M_UPCUT0");
    config->extract(true);
    config->setUpCut();
    EXPECT_EQ(config->getUpCut(), 1);  // nothing worn, no default torso
    config->setTorso(listOf({item(1, "FEMALE_TORSO", 2)}));
    config->setUpCut();
    EXPECT_EQ(config->getUpCut(), 2);
    // The size is binding while the depth is not. FEMALE_M_M_UPCUT2 has the stored depth 2 but the
    // wrong size, so the L key at depth 1 is returned.
    EXPECT_EQ(config->getMeshKey(meshWith({"FEMALE_M_M_UPCUT2", "FEMALE_L_M_UPCUT1"}), 0), "FEMALE_L_M_UPCUT1");
    // The former size M replaces the current L, with chest size S and depth 2 kept. The result is
    // the address of the file and not the key.
    EXPECT_EQ(config->getMeshKeyAfterUpdate(meshWith({"FEMALE_M_S_UPCUT2", "FEMALE_L_S_UPCUT2"}), Value(Text("M")),
                                            Text("size")),
              "resource:/FEMALE_M_S_UPCUT2");

    EXPECT_TRUE(config->checkUpCut(item(2, "FEMALE_TORSO", 2)).isNull());  // the same depth
    EXPECT_TRUE(config->checkUpCut(item(3, "MALE_TORSO", 3)).isNull());    // not this sex's torso
    EXPECT_TRUE(config->checkUpCut(item(4, "HEAD", 3)).isNull());
    EXPECT_EQ(config->getUpCut(), 2);
    // TORSO without a sex fits any avatar, and its depth 3 differs from the stored 2. The call
    // then returns the configuration's own trouser lists, worn and default, and stores the new
    // depth, so it is more than a query: a second call with the same item would find no
    // difference.
    const Value pair = config->checkUpCut(item(5, "TORSO", 3));
    ASSERT_TRUE(pair.isObject());
    EXPECT_EQ(pair.asObject()->get("component").identity(), config->trouser().get());
    EXPECT_EQ(pair.asObject()->get("defaultComponent").identity(), config->defaultTrouser().get());
    EXPECT_EQ(config->getUpCut(), 3);

    auto product = std::make_shared<Product>();
    product->setId(1);
    // A new product object with id 1 matches the worn torso, so the comparison goes by id.
    EXPECT_TRUE(config->inventoryContainsProduct(product));
    product->setId(9);
    EXPECT_FALSE(config->inventoryContainsProduct(product));
}

}  // namespace
}  // namespace kalvo
