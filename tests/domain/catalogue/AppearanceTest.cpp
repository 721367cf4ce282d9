/*
 * Checks how pet and avatar parts are matched to slots and mesh files, how old data is migrated on
 * decoding, and how a pet configuration moves between stored skus or ids and lists of worn items.
 * The helpers build items whose product leads to a loaded component, because type and cut depth
 * are kept there. Extraction is asynchronous: DeferredDelegate records each lookup and holds its
 * answer, so a test can choose the order of arrival. Extraction fills the lists that the slot and
 * mesh key checks then read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarComponentImpl.h"
#include "domain/catalogue/AvatarMeshImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/CatalogueClientClasses.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/events/Event.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Turns every entry into its enumeration text, keeping the order, so lists of enumeration objects
// can be compared as strings. The array is dereferenced at once and must not be null.
std::vector<std::string> texts(const std::shared_ptr<Array>& a) {
    std::vector<std::string> out;
    for (const Value& v : a->items()) out.push_back(AppearanceRules::enumText(v).str());
    return out;
}

std::shared_ptr<ResourceRef> resource(const char* uri) {
    auto r = std::make_shared<ResourceRef>();
    r->setUri(Text(uri));
    return r;
}

std::shared_ptr<AvatarMesh> meshWith(const std::vector<std::string>& keys) {
    auto mesh = std::make_shared<AvatarMesh>();
    auto map = makeObject();
    // Each file's address repeats its key, so PET_M_UPCUT1 leads to resource:/PET_M_UPCUT1. After
    // a migration has renamed a key, the address still tells which entry the file came from.
    for (const auto& k : keys) map->set(Text(k), Value(resource(("resource:/" + k).c_str())));
    mesh->setMeshResources(map);
    return mesh;
}

// A worn item whose product's implementation is a loaded component.
std::shared_ptr<LineItem> wornItem(int32_t productId, const char* sku, const char* type, int32_t upcutDepth = 1) {
    auto component = std::make_shared<AvatarComponent>();
    component->setType(std::make_shared<AvatarComponentType>(Text(type)));
    component->setUpcutDepth(upcutDepth);
    auto impl = std::make_shared<ObjectRef>();
    // Type and cut depth are held by the component alone. Code that wants them from an item has to
    // go from item to product, to the implementation reference, to its data.
    impl->setData(Value(component));
    auto product = std::make_shared<Product>();
    product->setId(productId);
    product->setSku(Text(sku));
    product->setProductImpl(impl);
    auto item = std::make_shared<LineItem>();
    item->setProduct(product);
    return item;
}

std::shared_ptr<ArrayCollection> listOf(const std::vector<std::shared_ptr<LineItem>>& items) {
    // An empty input gives an empty collection, not null; the configuration treats the two as
    // different states until it fills missing lists.
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& i : items) list->addItem(Value(i));
    return list;
}

TEST(AppearanceRules, ASlotIsFilledByItsOwnTypeOrByTheSexBoundOne) {
    struct Case {
        const char *component, *slot, *sex;
        bool fills;
    };
    // A component fits when its type equals the slot, or equals the sex, an underscore and the
    // slot: MALE and HEAD accept MALE_HEAD. With an empty sex FEMALE_TORSO does not fit TORSO, and
    // FEMALE_TORSOX shows that a matching beginning is not enough.
    for (const Case& c : std::vector<Case>{{"HEAD", "HEAD", "MALE", true},
                                           {"MALE_HEAD", "HEAD", "MALE", true},
                                           {"MALE_HEAD", "HEAD", "FEMALE", false},
                                           {"FEMALE_TORSO", "TORSO", "FEMALE", true},
                                           {"MALE_TORSO", "TORSO", "FEMALE", false},
                                           {"FEMALE_TORSO", "HEAD", "FEMALE", false},
                                           {"FEMALE_TORSO", "TORSO", "", false},
                                           {"FEMALE_TORSOX", "TORSO", "FEMALE", false},
                                           {"AVATAR_ANIMATION", "AVATAR_ANIMATION", "MALE", true}}) {
        // Adds the row to the failure message, since all rows share one expectation.
        SCOPED_TRACE(std::string(c.component) + " in " + c.slot + " of " + c.sex);
        EXPECT_EQ(AppearanceRules::componentFillsSlot(c.component, c.slot, c.sex), c.fills);
    }
    // The two iterators must belong to one sequence, so avatarSlotTypes has to refer to the same
    // storage on both calls. Copying into a vector makes the order part of the comparison below.
    std::vector<std::string> slots(AppearanceRules::avatarSlotTypes().begin(),
                                   AppearanceRules::avatarSlotTypes().end());
    EXPECT_EQ(slots,
              (std::vector<std::string>{"HEAD", "HAIR", "TROUSER", "TORSO", "FEET", "EXTRA", "AVATAR_ANIMATION"}));
    EXPECT_TRUE(AppearanceRules::avatarLoadsOwnMesh("FEMALE_EXTRA"));
    EXPECT_FALSE(AppearanceRules::avatarLoadsOwnMesh("PET_EXTRA"));
}

TEST(AppearanceRules, MeshKeysAreTriedForTheDepthAskedThenOneToThree) {
    auto keys = AppearanceRules::meshKeyCandidates("PET_M", 2);
    std::vector<std::string> got;
    for (const Text& k : keys) got.push_back(k.str());
    // The depth asked for comes first, followed by the fixed run 1, 2, 3. The duplicate for depth
    // 2 is kept; it cannot change the result, because a key that missed the first time misses
    // again.
    EXPECT_EQ(got, (std::vector<std::string>{"PET_M_UPCUT2", "PET_M_UPCUT1", "PET_M_UPCUT2", "PET_M_UPCUT3"}));
    // UPCUT3 was put into the mesh first, yet UPCUT1 is returned: the order of the candidates
    // decides, not the order of the mesh's entries.
    EXPECT_EQ(AppearanceRules::firstMeshKey(meshWith({"PET_M_UPCUT3", "PET_M_UPCUT1"}).get(), keys), "PET_M_UPCUT1");
    EXPECT_EQ(AppearanceRules::firstMeshKey(meshWith({"PET_M_UPCUT3"}).get(), keys), "PET_M_UPCUT3");
    // A mesh of another size and a null mesh both give a null text, so callers test isNull and
    // need no exception handling.
    EXPECT_TRUE(AppearanceRules::firstMeshKey(meshWith({"PET_S_UPCUT1"}).get(), keys).isNull());
    EXPECT_TRUE(AppearanceRules::firstMeshKey(nullptr, keys).isNull());
}

class DecodedAppearance : public ::testing::Test {
protected:
    DecodedAppearance() {
        registerBuiltinClasses(registry);
        DefaultClassMappings::registerDefaultClassMappings(registry);
        // Registered last, on top of the generated mappings. With this set a plain AvatarComponent
        // is encoded and an AvatarComponentImpl comes back, which is where the migrations show.
        CatalogueClientClasses::registerAll(registry);
    }
    Value roundTrip(const Value& v) { return decodeAmf3(encodeAmf3(v, registry), registry); }
    ClassRegistry registry;
};

TEST_F(DecodedAppearance, OldMoveTypesAndMeshKeysAreMigrated) {
    auto component = std::make_shared<AvatarComponent>();
    component->setType(std::make_shared<AvatarComponentType>(Text("AVATAR_DANCE")));
    auto decoded = roundTrip(Value(component)).as<AvatarComponentImpl>();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->type()->val(), "AVATAR_ANIMATION");
    // A type outside the migration must pass through unchanged.
    component->setType(AvatarComponentType::FEMALE_HAT);
    EXPECT_EQ(roundTrip(Value(component)).as<AvatarComponentImpl>()->type()->val(), "FEMALE_HAT");

    // MALE_DANCE has no newer counterpart, while FEMALE_DANCE and FEMALE_ANIMATION are both
    // present, so the second pair shows which file survives a collision.
    auto mesh = meshWith({"MALE_DANCE", "FEMALE_ANIMATION", "FEMALE_DANCE", "PET_S_UPCUT1"});
    auto decodedMesh = roundTrip(Value(mesh)).as<AvatarMeshImpl>();
    ASSERT_NE(decodedMesh, nullptr);
    const auto& members = decodedMesh->meshResources()->members();
    EXPECT_EQ(members.find("MALE_DANCE"), nullptr);
    EXPECT_EQ(members.find("FEMALE_DANCE"), nullptr);
    EXPECT_EQ(AppearanceRules::meshUri(decodedMesh.get(), "MALE_ANIMATION"), "resource:/MALE_DANCE");
    // The old entry wins: FEMALE_ANIMATION now leads to the file stored under FEMALE_DANCE, and
    // the file it had before is gone.
    EXPECT_EQ(AppearanceRules::meshUri(decodedMesh.get(), "FEMALE_ANIMATION"), "resource:/FEMALE_DANCE");
    EXPECT_NE(members.find("PET_S_UPCUT1"), nullptr);

    // A pet configuration decodes to the client class with only what was sent.
    auto pet = std::make_shared<PetConfig>();
    pet->setHeadLineItemIds(std::make_shared<ArrayCollection>(ValueList{Value(4)}));
    pet->setHead(listOf({wornItem(1, "h", "PET_HEAD")}));
    auto decodedPet = roundTrip(Value(pet)).as<PetConfigImpl>();
    ASSERT_NE(decodedPet, nullptr);
    // The head list was filled on the sending side, yet it arrives as null. Worn lists stay off
    // the wire, whereas the id list next to them is sent.
    EXPECT_EQ(decodedPet->head(), nullptr);
    ASSERT_NE(decodedPet->headLineItemIds(), nullptr);
    EXPECT_EQ(decodedPet->headLineItemIds()->length(), 1u);
}

TEST(AppearanceDefaults, NewComponentsMeshesAndPetsGetTheirDefaults) {
    AvatarComponentImpl component;
    component.initDefaults();
    EXPECT_EQ(component.id(), "");
    ASSERT_NE(component.mesh(), nullptr);
    EXPECT_EQ(component.upcutDepth(), 1);
    EXPECT_EQ(component.type()->val(), "unset");
    EXPECT_EQ(component.sex()->val(), "unset");
    ASSERT_NE(component.texture(), nullptr);
    // The key is spelled useSeperate in the texture object, and a lookup has to use exactly that
    // spelling.
    EXPECT_FALSE(component.texture()->get("useSeperate").asBool());
    EXPECT_NE(component.texture()->get("file").as<ResourceRef>(), nullptr);

    AvatarMeshImpl mesh;
    mesh.initDefaults();
    EXPECT_EQ(mesh.id(), "");
    ASSERT_NE(mesh.meshResources(), nullptr);
    EXPECT_TRUE(mesh.meshResources()->members().empty());

    PetConfigImpl pet;
    auto hatReferences = std::make_shared<ArrayCollection>();
    // Set before initDefaults to show that an existing list is kept. The pointer comparison below
    // would fail if it were replaced by another empty list.
    pet.setDefaultHatReferences(hatReferences);
    pet.initDefaults();
    // Compares pointers, so the type has to be the shared PET constant itself and not an equal
    // copy.
    EXPECT_EQ(pet.type(), AvatarType::PET);
    EXPECT_EQ(pet.defaultHatReferences(), hatReferences);
    for (const auto& list :
         {pet.defaultHeadReferences(), pet.defaultHairReferences(), pet.defaultTorsoReferences(),
          pet.defaultTrouserReferences(), pet.defaultFeetReferences(), pet.defaultExtraReferences()}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->length(), 0u);
    }
}

TEST(PetConfigImpl, SlotTypesAndListsComeInTwoOrdersThatMustNotBeZipped) {
    auto pet = std::make_shared<PetConfigImpl>();
    // Creates the lists without any lookup, which the identity checks below depend on: they need
    // real collections, not null.
    pet->extract(true);
    EXPECT_EQ(texts(pet->getComponentTypes()),
              (std::vector<std::string>{"PET_HAIR", "PET_HEAD", "PET_HAT", "PET_TROUSER", "PET_TORSO", "PET_FEET",
                                        "PET_EXTRA"}));
    // The types start with PET_HAIR while the lists start with head, and trouser and torso are
    // swapped at positions 3 and 4. Animation and appearanceEffect have a list but no type, so the
    // lengths differ too: seven types, nine lists.
    const std::vector<std::shared_ptr<ArrayCollection>> expected = {
        pet->head(), pet->hair(),  pet->hat(),       pet->torso(),           pet->trouser(),
        pet->feet(), pet->extra(), pet->animation(), pet->appearanceEffect()};
    auto lists = pet->getComponentCollections();
    ASSERT_EQ(lists->length(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NE(expected[i], nullptr);
        // The collections must be the pet's own objects, so a change made through this array
        // reaches the pet.
        EXPECT_EQ(lists->items()[i].identity(), expected[i].get()) << i;
    }
    // Each type finds its own slot's lists, whatever the position in the other order.
    struct Case {
        std::shared_ptr<AvatarComponentType> type;
        std::shared_ptr<ArrayCollection> worn, defaults, references;
    };
    // PET_TORSO is a new object here, so the lookup must go by text and not by the constant's
    // address. HEAD, AVATAR_ANIMATION and a null type have no slot on a pet and give null from all
    // three getters.
    for (const Case& c : std::vector<Case>{
             {AvatarComponentType::PET_HAIR, pet->hair(), pet->defaultHair(), pet->defaultHairReferences()},
             {AvatarComponentType::PET_HEAD, pet->head(), pet->defaultHead(), pet->defaultHeadReferences()},
             {AvatarComponentType::PET_HAT, pet->hat(), pet->defaultHat(), pet->defaultHatReferences()},
             {AvatarComponentType::PET_TROUSER, pet->trouser(), pet->defaultTrouser(), pet->defaultTrouserReferences()},
             {std::make_shared<AvatarComponentType>(Text("PET_TORSO")), pet->torso(), pet->defaultTorso(),
              pet->defaultTorsoReferences()},
             {AvatarComponentType::PET_FEET, pet->feet(), pet->defaultFeet(), pet->defaultFeetReferences()},
             {AvatarComponentType::PET_EXTRA, pet->extra(), pet->defaultExtra(), pet->defaultExtraReferences()},
             {AvatarComponentType::HEAD, nullptr, nullptr, nullptr},
             {AvatarComponentType::AVATAR_ANIMATION, nullptr, nullptr, nullptr},
             {nullptr, nullptr, nullptr, nullptr}}) {
        SCOPED_TRACE(AppearanceRules::enumText(c.type).str());
        EXPECT_EQ(pet->getComponentByType(c.type), c.worn);
        EXPECT_EQ(pet->getDefaultComponentByType(c.type), c.defaults);
        EXPECT_EQ(pet->getDefaultReferenceByType(c.type), c.references);
    }
}

TEST(PetConfigImpl, MeshKeysFollowTheSizeAndTheTorsoCutDepth) {
    auto pet = std::make_shared<PetConfigImpl>();
    pet->setSize(PetSize::M);
    pet->extract(true);
    EXPECT_EQ(pet->getUpCut(), 0);  // until setUpCut
    // The depth is stored by this call and not worked out by getUpCut, which is why it went from 0
    // to 1 with no change of clothes. Code that replaces a torso list has to call it again, as the
    // steps below do.
    pet->setUpCut();
    EXPECT_EQ(pet->getUpCut(), 1);  // nothing worn
    pet->setDefaultTorso(listOf({wornItem(9, "defaultTorso", "PET_TORSO", 3)}));
    pet->setUpCut();
    EXPECT_EQ(pet->getUpCut(), 3);  // no worn torso: the default one
    // The worn torso takes precedence over the default one, so depth 2 replaces 3 although it is
    // smaller.
    pet->setTorso(listOf({wornItem(8, "torso", "PET_TORSO", 2)}));
    pet->setUpCut();
    EXPECT_EQ(pet->getUpCut(), 2);

    // A depth of 0 means the stored one. With size M and depth 2 the first candidate is
    // PET_M_UPCUT2, so it wins although the mesh also has UPCUT1.
    EXPECT_EQ(pet->getMeshKey(meshWith({"PET_M_UPCUT1", "PET_M_UPCUT2"}), 0), "PET_M_UPCUT2");
    // Depth 2 is absent from this mesh, so the fixed run starts at 1 and finds UPCUT1 before
    // UPCUT3.
    EXPECT_EQ(pet->getMeshKey(meshWith({"PET_M_UPCUT3", "PET_M_UPCUT1"}), 0), "PET_M_UPCUT1");
    // A depth other than 0 overrides the stored 2.
    EXPECT_EQ(pet->getMeshKey(meshWith({"PET_M_UPCUT1", "PET_M_UPCUT3"}), 3), "PET_M_UPCUT3");
    EXPECT_TRUE(pet->getMeshKey(meshWith({"PET_L_UPCUT2"}), 0).isNull());

    // After a size change: the file the old size selected at the current depth.
    auto mesh = meshWith({"PET_S_UPCUT2", "PET_M_UPCUT2"});
    // Unlike getMeshKey, this returns the file's address and not the key. The value passed in is
    // the former size S, combined with the stored depth 2, while the pet itself stays at M.
    EXPECT_EQ(pet->getMeshKeyAfterUpdate(mesh, Value(PetSize::S), Text("size")), "resource:/PET_S_UPCUT2");
    EXPECT_TRUE(pet->getMeshKeyAfterUpdate(mesh, Value(PetSize::L), Text("size")).isNull());
    // A pet's keys have no chest part, so a change of chestSize names no former file.
    EXPECT_TRUE(pet->getMeshKeyAfterUpdate(mesh, Value(PetSize::S), Text("chestSize")).isNull());

    // A pet has no mesh that depends on a newly worn torso: depth 3 is ignored, null is returned,
    // and the stored depth stays at 2.
    EXPECT_TRUE(pet->checkUpCut(wornItem(1, "t", "PET_TORSO", 3)).isNull());
    EXPECT_EQ(pet->getUpCut(), 2);
    auto component = std::make_shared<AvatarComponent>();
    component->setType(AvatarComponentType::PET_EXTRA);
    // Pets load the PET_ types themselves and refuse the avatar's EXTRA, the mirror image of
    // avatarLoadsOwnMesh.
    EXPECT_TRUE(pet->checkLoadMeshAllowed(component));
    component->setType(AvatarComponentType::EXTRA);
    EXPECT_FALSE(pet->checkLoadMeshAllowed(component));
}

TEST(PetConfigImpl, CompressNamesTheWornProductsPerSlotAndDropsSixIdLists) {
    auto pet = std::make_shared<PetConfigImpl>();
    // Each slot gets an id list of its own, so the checks after compress can tell which ones were
    // dropped.
    auto ids = [](int32_t id) { return std::make_shared<ArrayCollection>(ValueList{Value(id)}); };
    pet->setHeadLineItemIds(ids(1));
    pet->setHairLineItemIds(ids(2));
    pet->setTorsoLineItemIds(ids(3));
    pet->setTrouserLineItemIds(ids(4));
    pet->setFeetLineItemIds(ids(5));
    pet->setExtraLineItemIds(ids(6));
    pet->setHatLineItemIds(ids(7));
    pet->setAnimationLineItemIds(ids(8));
    pet->setAppearanceEffectLineItemIds(ids(9));
    pet->setHead(listOf({wornItem(11, "head1", "PET_HEAD")}));
    pet->setHat(listOf({wornItem(12, "hat1", "PET_HAT"), wornItem(13, "hat2", "PET_HAT")}));
    pet->setAppearanceEffect(listOf({wornItem(14, "sparkle", "PET_EXTRA")}));
    pet->compress();

    const auto& entries = pet->compressedSkus()->members().entries();
    std::vector<std::string> names;
    for (const auto& [name, value] : entries) names.push_back(name.str());
    // The order is checked along with the names, and slots with nothing worn still get an entry.
    // This order, with hair first, matches neither getComponentCollections nor the order in which
    // extract asks.
    EXPECT_EQ(names, (std::vector<std::string>{"hair", "head", "hat", "torso", "trouser", "feet", "extra", "animation",
                                               "appearanceEffect"}));
    auto skusOf = [&](const char* slot) {
        std::vector<std::string> out;
        for (const Value& v : pet->compressedSkus()->members().find(slot)->as<Array>()->items())
            out.push_back(v.asText().str());
        return out;
    };
    EXPECT_EQ(skusOf("head"), std::vector<std::string>{"head1"});
    EXPECT_EQ(skusOf("hat"), (std::vector<std::string>{"hat1", "hat2"}));
    EXPECT_TRUE(skusOf("torso").empty());
    EXPECT_EQ(skusOf("appearanceEffect"), std::vector<std::string>{"sparkle"});
    ASSERT_NE(pet->torso(), nullptr);  // a missing list became empty first

    // The six lists dropped belong to head, hair, torso, trouser, feet and extra. The ids for hat,
    // animation and appearanceEffect stay next to the new skus, so compressing does not clear
    // every older field.
    for (const auto& dropped : {pet->headLineItemIds(), pet->hairLineItemIds(), pet->torsoLineItemIds(),
                                pet->trouserLineItemIds(), pet->feetLineItemIds(), pet->extraLineItemIds()})
        EXPECT_EQ(dropped, nullptr);
    EXPECT_NE(pet->hatLineItemIds(), nullptr);
    EXPECT_NE(pet->animationLineItemIds(), nullptr);
    EXPECT_NE(pet->appearanceEffectLineItemIds(), nullptr);

    // The search covers later entries of a slot (hat2 is the second hat) and the appearance
    // effects as well.
    EXPECT_TRUE(pet->configContainsSku(Text("hat2")));
    EXPECT_TRUE(pet->configContainsSku(Text("sparkle")));
    EXPECT_FALSE(pet->configContainsSku(Text("hat3")));

    auto product = std::make_shared<Product>();
    product->setId(13);
    // The product asked about is a new object with nothing but its id set. Id 13 belongs to the
    // second hat, so the match goes by id; a null product gives false.
    EXPECT_TRUE(pet->inventoryContainsProduct(product));
    product->setId(99);
    EXPECT_FALSE(pet->inventoryContainsProduct(product));
    EXPECT_FALSE(pet->inventoryContainsProduct(nullptr));
}

// Answers every slot later, when the test releases it: one item per key, named by the slot.
class DeferredDelegate : public AvatarConfigDelegate {
public:
    void extractLineItemsFromSkus(Text tag, std::shared_ptr<Object> skus, const Deliveries& deliveries) override {
        for (const auto& [slot, deliver] : deliveries) {
            const Value entry = skus->get(slot.view());
            // A slot that is absent from the skus has no array and counts as 0, which still
            // produces an answer. Without one the extraction would wait for that slot.
            const std::size_t n = entry.as<Array>() ? entry.as<Array>()->length() : 0;
            answer(tag.str() + " " + slot.str() + ":sku:" + std::to_string(n), slot, n, deliver);
        }
    }
    void extractLineItems(Text tag, const IdLists& ids, const Deliveries& deliveries) override {
        // Ids and deliveries are paired by index, so the caller must pass both in the same order
        // and number.
        for (std::size_t i = 0; i < deliveries.size(); ++i) {
            const std::size_t n = ids[i].second ? ids[i].second->length() : 0;
            answer(tag.str() + " " + ids[i].first.str() + ":id:" + std::to_string(n), deliveries[i].first, n,
                   deliveries[i].second);
        }
    }
    std::shared_ptr<ArrayCollection> createDefaultLineItems(std::shared_ptr<ArrayCollection> references,
                                                            Text type) override {
        // Defaults are returned at once and not queued, so they are in place when the extraction
        // is announced. A null reference list is recorded as 0.
        asked.push_back(type.str() + ":defaults:" + std::to_string(references ? references->length() : 0));
        return std::make_shared<ArrayCollection>(ValueList{Value(Text(type.str() + "-default"))});
    }
    void releaseAll() {
        while (!pending.empty()) {
            auto next = std::move(pending.front());
            pending.erase(pending.begin());
            next();
        }
    }
    std::vector<std::string> asked;
    std::vector<std::function<void()>> pending;

private:
    void answer(std::string label, const Text& slot, std::size_t n, const Deliver& deliver) {
        asked.push_back(std::move(label));
        // Slot, count and callback are captured by value. The references they come from belong to
        // the extract call, which has returned by the time a test runs the answer.
        pending.push_back([slot, n, deliver] {
            ValueList items;
            for (std::size_t i = 0; i < n; ++i) items.push_back(Value(Text(slot.str() + "-item")));
            deliver(std::make_shared<ArrayCollection>(std::move(items)));
        });
    }
};

TEST(PetConfigImpl, ExtractFillsEveryListBeforeItAnnounces) {
    auto pet = std::make_shared<PetConfigImpl>();
    int extracted = 0;
    auto s = pet->addEventListener(Text("extracted"), [&](Event&) { ++extracted; });
    pet->setHat(listOf({wornItem(1, "old", "PET_HAT")}));
    // With true, extract asks nobody: it replaces the old hat with an empty list, creates the
    // missing ones and announces before it returns.
    pet->extract(true);
    EXPECT_EQ(extracted, 1);  // before extract returned
    EXPECT_EQ(pet->hat()->length(), 0u);
    ASSERT_NE(pet->defaultHatReferences(), nullptr);

    EXPECT_THROW(pet->extract(false), Error);  // no lookup installed for owned items

    auto delegate = std::make_shared<DeferredDelegate>();
    pet->setDelegate(delegate);
    pet->setInventoryTag(Text("pet1000-7"));
    auto skus = makeObject();
    // Two of the nine slots are stored. The others are still asked, with a count of 0.
    skus->set(Text("hat"), Value(makeArray({Value("h1"), Value("h2")})));
    skus->set(Text("animation"), Value(makeArray({Value("jump")})));
    pet->setCompressedSkus(skus);
    pet->extract(false);
    EXPECT_EQ(extracted, 1);
    ASSERT_EQ(delegate->asked.size(), 9u);
    EXPECT_EQ(delegate->asked[0], "pet1000-7 head:sku:0");
    EXPECT_EQ(delegate->asked[2], "pet1000-7 hat:sku:2");
    // The seven body slots complete the extraction; the move that came before it is kept.
    auto answers = std::move(delegate->pending);
    // A vector that was moved from is valid but its content is unspecified, so it is cleared
    // before new lookups are queued in it.
    delegate->pending.clear();
    answers[7]();  // animation
    // Indexes 0 to 6 are the body slots, 7 is the animation and 8 the appearance effect. The
    // seventh body answer triggers the announcement while the effect is still out.
    for (std::size_t i = 0; i < 7; ++i) answers[i]();
    EXPECT_EQ(extracted, 2);
    EXPECT_EQ(pet->hat()->length(), 2u);
    EXPECT_EQ(pet->hat()->items()[0].asText(), "hat-item");
    ASSERT_EQ(pet->animation()->length(), 1u);
    EXPECT_EQ(pet->appearanceEffect()->length(), 0u);  // nothing came: empty
    EXPECT_EQ(pet->defaultHat()->items()[0].asText(), "PET_HAT-default");
    EXPECT_EQ(pet->defaultExtra()->items()[0].asText(), "PET_EXTRA-default");
    EXPECT_EQ(delegate->asked.size(), 16u);  // nine slots, then seven defaults
    answers[8]();                            // a late effect is still stored, without a second announcement
    EXPECT_EQ(extracted, 2);
    EXPECT_EQ(pet->appearanceEffect()->length(), 0u);  // its own answer: no items

    // Without compressed skus the id lists are used, a missing one made empty first; a newer
    // extract makes the older one's answers void.
    pet->setCompressedSkus(nullptr);
    pet->setHeadLineItemIds(std::make_shared<ArrayCollection>(ValueList{Value(5)}));
    delegate->asked.clear();
    pet->extract(false);
    EXPECT_EQ(delegate->asked[0], "pet1000-7 head:id:1");
    EXPECT_EQ(delegate->asked[1], "pet1000-7 hair:id:0");
    ASSERT_NE(pet->hairLineItemIds(), nullptr);
    auto stale = std::move(delegate->pending);
    delegate->pending.clear();
    // The new round has no lookups to wait for, so it announces at once and brings the count to 3.
    pet->extract(true);
    EXPECT_EQ(extracted, 3);
    for (auto& answer : stale) answer();
    EXPECT_EQ(extracted, 3);
    // The old head answer carried one item, for id 5. An empty list shows that its content was
    // discarded too, not just its announcement.
    EXPECT_EQ(pet->head()->length(), 0u);
}

TEST(PetConfigImpl, NamesItsKindForValidationOnce) {
    PetConfigImpl pet;
    EXPECT_EQ(pet.inventoryTag(), "pet");
    auto hints = makeArray();
    pet.injectValidationHint(hints);
    // The second call finds the hint in the list and adds nothing. The duplicate check belongs to
    // the list and not to the pet, since the same pet still adds its hint to the other list, after
    // the existing Room.
    pet.injectValidationHint(hints);
    ASSERT_EQ(hints->length(), 1u);
    EXPECT_EQ(hints->items()[0].asText(), "Pet");
    auto other = makeArray({Value("Room")});
    pet.injectValidationHint(other);
    EXPECT_EQ(other->length(), 2u);
}

}  // namespace
}  // namespace kalvo
