/*
 * Checks the records behind avatar looks: what they send and feed into a checksum, how old dance
 * data is converted, what validation reports, and which mesh file is picked for a size. Helpers
 * build small mesh maps from lists of keys, where a leading "-" makes a key without a file, and
 * many tables rely on that notation. Conversion happens while fields are written, so those tests
 * write by field name as the decoder does and look at the objects afterwards. Validation can also
 * change the object it checks, which several tests pin down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarComponentImpl.h"
#include "domain/catalogue/AvatarMeshImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ColorableAvatarComponentImpl.h"
#include "domain/catalogue/PetFoodImpl.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/FieldHint.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/events/Event.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Runtime.h"
#include "support/LoadingReference.h"

namespace kalvo {
namespace {

std::vector<std::string> texts(const std::shared_ptr<Array>& a) {
    std::vector<std::string> out;
    for (const Value& v : a->items()) out.push_back(v.asText().str());
    return out;
}

std::shared_ptr<ResourceRef> resource(const std::string& uri) {
    auto r = std::make_shared<ResourceRef>();
    r->setUri(Text(uri));
    return r;
}

// A mesh map: each key holds a file named after it, or nothing when its name starts with "-".
std::shared_ptr<Object> meshMap(const std::vector<std::string>& keys) {
    auto map = makeObject();
    for (const auto& k : keys) {
        // A key with a null value is not the same as an absent key: it stays in the map, but the
        // rules have to treat it as having no file. The URI repeats the key, so a moved file can
        // still be recognised.
        if (k[0] == '-')
            map->set(Text(k.substr(1)), Value::null());
        else
            map->set(Text(k), Value(resource("resource:/" + k)));
    }
    return map;
}

std::shared_ptr<AvatarMesh> meshWith(const std::vector<std::string>& keys) {
    auto mesh = std::make_shared<AvatarMesh>();
    mesh->setMeshResources(meshMap(keys));
    return mesh;
}

// The record has to be owned by a shared_ptr, because shared_from_this throws std::bad_weak_ptr
// otherwise. Records that tests pass in here are therefore made with make_shared and not on the
// stack.
int32_t checksumOf(const Object& record) {
    ChecksumBuilder builder;
    builder.addUnknown(Value(std::const_pointer_cast<Object>(record.shared_from_this())));
    return builder.checksum();
}

// ---- the avatar configuration record -------------------------------------------------------

TEST(AvatarConfigRecord, ANewRecordFeedsTwentyTwoNullStepsAndClientOnlyListsFeedNothing) {
    AvatarConfig fresh;
    ChecksumBuilder builder;
    fresh.buildChecksum(builder);
    // Each of the 22 fed fields is unset and adds one -1 to the list, so a field added to or
    // dropped from the checksum changes the length.
    EXPECT_EQ(builder.checksumValues, std::vector<int32_t>(22, -1));
    // A null step multiplies the running value by 37 and adds nothing, so the result is 17 times
    // 37 to the power of 22. The calculation is unsigned because it overflows 32 bits: unsigned
    // values wrap, while signed overflow would be undefined.
    uint32_t expected = 17;
    for (int i = 0; i < 22; ++i) expected *= 37u;
    EXPECT_EQ(builder.checksum(), static_cast<int32_t>(expected));

    // Worn and default items are filled by the client and never travel.
    auto dressed = std::make_shared<AvatarConfig>();
    dressed->setHead(std::make_shared<ArrayCollection>(ValueList{Value(std::make_shared<LineItem>())}));
    dressed->setDefaultTorso(std::make_shared<ArrayCollection>(ValueList{Value(1)}));
    // The lists are filled, yet the checksum equals that of an empty record, so they do not even
    // add a null step.
    EXPECT_EQ(checksumOf(*dressed), static_cast<int32_t>(expected));

    // compressedSkus feeds its keys sorted, whatever order they were set in.
    auto a = std::make_shared<AvatarConfig>();
    auto b = std::make_shared<AvatarConfig>();
    // Both maps have equal content but opposite insertion order. Without sorting, the two sides of
    // a connection could get different checksums for equal data.
    auto skusA = makeObject();
    skusA->set(Text("head"), Value(makeArray({Value("h1")})));
    skusA->set(Text("animation"), Value(makeArray({Value("a1"), Value("a2")})));
    auto skusB = makeObject();
    skusB->set(Text("animation"), Value(makeArray({Value("a1"), Value("a2")})));
    skusB->set(Text("head"), Value(makeArray({Value("h1")})));
    a->setCompressedSkus(skusA);
    b->setCompressedSkus(skusB);
    EXPECT_EQ(checksumOf(*a), checksumOf(*b));
    // Guards against a false match above: the sums could also be equal if compressedSkus were not
    // fed at all.
    EXPECT_NE(checksumOf(*a), static_cast<int32_t>(expected));
}

TEST(AvatarConfigRecord, SizesAndSexAnnounceANewObjectEvenOfTheSameValue) {
    AvatarConfig config;
    std::vector<std::string> changed;
    auto sub = config.addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        auto* change = dynamic_cast<PropertyChangeEvent*>(&e);
        // Inside the lambda a failed assertion leaves only the listener, so the test itself goes
        // on; the return still prevents a null dereference on the next line.
        ASSERT_NE(change, nullptr);
        changed.push_back(change->property().str());
    });
    // Three calls give two "size" entries. The first sets a new object, the second passes the same
    // object and is silent, and the third passes another object with the same text and is
    // announced. The setter thus compares identity, not value.
    auto m = std::make_shared<AvatarSize>(Text("M"));
    config.setSize(m);
    config.setSize(m);
    config.setSize(std::make_shared<AvatarSize>(Text("M")));
    config.setChestSize(std::make_shared<AvatarChestSize>(Text("S")));
    config.setSex(std::make_shared<AvatarSex>(Text("MALE")));
    config.setAvatarBaseUri(Text("s3:/User/1"));  // stores only
    EXPECT_EQ(changed, (std::vector<std::string>{"size", "size", "chestSize", "sex"}));
}

TEST(AvatarConfigRecord, OperationsOfTheClientClassFailOnTheRecordItself) {
    AvatarConfig config;
    // Catches the error itself, since the message has to name the method that was called. A call
    // that returns normally is reported as a failure.
    auto expectAbstract = [](const std::function<void()>& call, const std::string& name) {
        try {
            call();
            ADD_FAILURE() << name << " did not fail";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "accessing abstract method " + name);
        }
    };
    // These methods are meant to be supplied by a derived class. The plain record throws and does
    // not return an empty result.
    expectAbstract([&] { config.getMeshKey(nullptr, 0); }, "getMeshKey");
    expectAbstract([&] { config.extract(false); }, "extract");
    expectAbstract([&] { config.initDefaults(); }, "initDefaults");
}

TEST(AvatarConfigRecord, TheInspectorHidesTheStoredIdListsAndEditsDefaultsAsCatalogueReferences) {
    std::set<std::string> hidden;
    std::set<std::string> edited;
    // A hint that is not "Hidden" must be an "ItemEditor" with two arguments. The fatal assertions
    // protect the index accesses that follow.
    for (const FieldHint& hint : AvatarConfig::inspectorHints()) {
        if (hint.tag == "Hidden") {
            EXPECT_TRUE(hint.args.empty());
            hidden.insert(std::string(hint.property));
        } else {
            ASSERT_EQ(hint.tag, "ItemEditor");
            ASSERT_EQ(hint.args.size(), 2u);
            EXPECT_EQ(hint.args[0].value, "ObjectRefEditor");
            EXPECT_EQ(hint.args[1].name, "basePath");
            EXPECT_EQ(hint.args[1].value, "object:/Catalog");
            edited.insert(std::string(hint.property));
        }
    }
    // Comparing whole sets also catches an extra or a missing hint, while the order of the hints
    // is left open.
    EXPECT_EQ(hidden, (std::set<std::string>{"headLineItemIds", "hairLineItemIds", "torsoLineItemIds",
                                             "trouserLineItemIds", "feetLineItemIds", "extraLineItemIds",
                                             "animationLineItemIds", "appearanceEffectLineItemIds", "hatLineItemIds",
                                             "avatarBaseUri", "compressedSkus"}));
    EXPECT_EQ(edited,
              (std::set<std::string>{"defaultHeadReferences", "defaultHairReferences", "defaultTorsoReferences",
                                     "defaultTrouserReferences", "defaultFeetReferences", "defaultExtraReferences"}));
}

class DecodedLooks : public ::testing::Test {
protected:
    // The client classes are registered after the standard mappings, so that a decode creates them
    // for the aliases they share. The pet food check below depends on this: a PetFood goes out and
    // a PetFoodImpl comes back.
    DecodedLooks() {
        registerBuiltinClasses(registry);
        DefaultClassMappings::registerDefaultClassMappings(registry);
        DefaultClassMappings::registerClientClasses(registry);
    }
    Value roundTrip(const Value& v) { return decodeAmf3(encodeAmf3(v, registry), registry); }
    ClassRegistry registry;
};

TEST_F(DecodedLooks, RecordsTravelWithTheirSentFieldsOnly) {
    auto config = std::make_shared<AvatarConfig>();
    config->setSize(std::make_shared<AvatarSize>(Text("L")));
    config->setSex(std::make_shared<AvatarSex>(Text("FEMALE")));
    config->setAvatarBaseUri(Text("s3:/User/001/Avatar"));
    // An empty collection is enough as a marker, because it differs from the null that is expected
    // on the receiving side.
    config->setHead(std::make_shared<ArrayCollection>());
    auto copy = roundTrip(Value(config)).as<AvatarConfig>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size()->val(), "L");
    EXPECT_EQ(copy->sex()->val(), "FEMALE");
    EXPECT_EQ(copy->avatarBaseUri(), "s3:/User/001/Avatar");
    EXPECT_EQ(copy->head(), nullptr);
    // Sender and receiver agree although only one of them holds the head list, since that list is
    // left out of the checksum as well.
    EXPECT_EQ(checksumOf(*copy), checksumOf(*config));

    auto templates = std::make_shared<AvatarSelectedTemplates>();
    templates->setNakedFemaleTemplateName(Text("NakedF"));
    templates->setMaleTemplateNames(std::make_shared<ArrayCollection>(ValueList{Value("M1")}));
    auto decodedTemplates = roundTrip(Value(templates)).as<AvatarSelectedTemplates>();
    ASSERT_NE(decodedTemplates, nullptr);
    EXPECT_EQ(decodedTemplates->nakedFemaleTemplateName(), "NakedF");
    EXPECT_EQ(decodedTemplates->maleTemplateNames()->length(), 1u);

    auto food = std::make_shared<PetFood>();
    food->setType(ProductType2::PETFOOD);
    auto decodedFood = roundTrip(Value(food)).as<PetFoodImpl>();
    ASSERT_NE(decodedFood, nullptr);
    // An empty problem list shows that the type arrived as PETFOOD, the one thing this class
    // validates.
    EXPECT_TRUE(decodedFood->validate()->items().empty());
}

// ---- components: the old dance records ------------------------------------------------------

using testing::LoadingRef;

// The data is present from the start, so a component can mark the mesh as soon as it is given the
// reference. LoadingRef covers the other case, where the mesh arrives later.
std::shared_ptr<ObjectRef> loadedRef(const std::shared_ptr<AvatarMesh>& mesh) {
    auto ref = std::make_shared<ObjectRef>();
    ref->setUri(Text("object:/Catalog/mesh"));
    ref->setData(Value(mesh));
    return ref;
}

// A mesh without an action gives a null text, so a test can compare the result without checking
// for null first.
Text actionOf(const AvatarMesh& mesh) {
    return mesh.useAction() ? mesh.useAction()->val() : Text();
}

TEST(AvatarComponentImpl, AnOldDanceBecomesAnAnimationWhoseMeshDancesWhicheverIsDecodedFirst) {
    // The component has to give the same result whichever of the two fields is written first. Each
    // setter therefore has to look at what the other one has already stored.
    for (const bool typeFirst : {true, false}) {
        SCOPED_TRACE(typeFirst ? "type first" : "mesh first");
        auto component = std::make_shared<AvatarComponentImpl>();
        auto mesh = std::make_shared<AvatarMesh>();
        // Through the class info, as the decoder writes.
        const Value type(std::make_shared<AvatarComponentType>(Text("AVATAR_DANCE")));
        if (typeFirst) component->set(Text("type"), type);
        component->set(Text("mesh"), Value(loadedRef(mesh)));
        if (!typeFirst) component->set(Text("type"), type);
        // The type text is rewritten to AVATAR_ANIMATION, so it no longer tells that the record
        // was an old dance. The separate flag keeps that knowledge for a mesh that comes later.
        EXPECT_TRUE(component->isOldDance());
        EXPECT_EQ(component->type()->val(), "AVATAR_ANIMATION");
        EXPECT_EQ(actionOf(*mesh), "DANCE");
    }

    // Another type clears the mark, and the next mesh is left alone.
    auto component = std::make_shared<AvatarComponentImpl>();
    component->set(Text("type"), Value(std::make_shared<AvatarComponentType>(Text("AVATAR_DANCE"))));
    // Writing another type clears the flag again. If it stuck, the mesh set below would wrongly be
    // given the DANCE action.
    component->set(Text("type"), Value(std::make_shared<AvatarComponentType>(Text("HEAD"))));
    EXPECT_FALSE(component->isOldDance());
    auto mesh = std::make_shared<AvatarMesh>();
    component->set(Text("mesh"), Value(loadedRef(mesh)));
    EXPECT_EQ(mesh->useAction(), nullptr);
}

TEST(AvatarComponentImpl, AMeshStillLoadingIsMarkedWhenItArrivesIfItIsStillTheComponentsMesh) {
    auto component = std::make_shared<AvatarComponentImpl>();
    component->set(Text("type"), Value(std::make_shared<AvatarComponentType>(Text("AVATAR_DANCE"))));
    auto loading = std::make_shared<LoadingRef>();
    // The reference is stored although its mesh is not there yet, so the marking has to wait for
    // the load to finish.
    component->set(Text("mesh"), Value(loading));
    auto mesh = std::make_shared<AvatarMesh>();
    // Delivery ends the load, and the component then sets the action on the mesh that arrived.
    loading->deliver(Value(mesh));
    EXPECT_EQ(actionOf(*mesh), "DANCE");

    // Replaced before it arrived: the old reference's mesh is not touched.
    auto replaced = std::make_shared<LoadingRef>();
    component->set(Text("mesh"), Value(replaced));
    component->set(Text("mesh"), Value(loadedRef(std::make_shared<AvatarMesh>())));
    auto late = std::make_shared<AvatarMesh>();
    // The component no longer holds this reference, so its late delivery must not put a DANCE
    // action on a mesh that may be used elsewhere.
    replaced->deliver(Value(late));
    EXPECT_EQ(late->useAction(), nullptr);

    // A failed load marks nothing and raises nothing.
    auto failing = std::make_shared<LoadingRef>();
    component->set(Text("mesh"), Value(failing));
    EXPECT_NO_THROW(failing->fail());
    // The reference that failed stays in the component: a failed load does not remove the mesh
    // setting.
    EXPECT_EQ(component->mesh(), failing);
}

TEST(AvatarMeshImpl, OnlyANonEmptyDanceFileMovesToTheAnimationKey) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> after;  // keys left, in order
        const char* maleAnimation;       // the file under MALE_ANIMATION afterwards, if any
        bool converted;
    };
    // In the first row the dance file replaces the file already under MALE_ANIMATION, and the
    // dance key disappears. In the second row the new key goes to the end, after PET_S_UPCUT1. A
    // dance key without a file is left in place and does not overwrite the animation, and a map
    // without dance keys is untouched.
    const std::vector<Case> cases = {
        {{"MALE_DANCE", "MALE_ANIMATION"}, {"MALE_ANIMATION"}, "resource:/MALE_DANCE", true},
        {{"FEMALE_DANCE", "PET_S_UPCUT1"}, {"PET_S_UPCUT1", "FEMALE_ANIMATION"}, nullptr, true},
        {{"-MALE_DANCE", "MALE_ANIMATION"}, {"MALE_DANCE", "MALE_ANIMATION"}, "resource:/MALE_ANIMATION", false},
        {{"MALE_M_M_UPCUT1"}, {"MALE_M_M_UPCUT1"}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front());
        auto mesh = std::make_shared<AvatarMeshImpl>();
        auto map = meshMap(c.keys);
        mesh->set(Text("meshResources"), Value(map));
        EXPECT_EQ(mesh->meshResources(), map);  // the given map itself is changed
        std::vector<std::string> left;
        // The entries come in the order of the map, so the comparison covers the position of a
        // moved key as well as its name.
        for (const auto& entry : map->members().entries()) left.push_back(entry.first.str());
        EXPECT_EQ(left, c.after);
        // For rows without an expected male file the lookup is skipped; their key list and the
        // flag are still checked.
        if (c.maleAnimation) {
            EXPECT_EQ(AppearanceRules::meshUri(mesh.get(), "MALE_ANIMATION"), c.maleAnimation);
        }
        EXPECT_EQ(mesh->convertedFromDance(), c.converted);
    }
}

// ---- validation -------------------------------------------------------------------------------

std::shared_ptr<AvatarComponentImpl> validComponent() {
    auto component = std::make_shared<AvatarComponentImpl>();
    // The defaults have to come first: they create the mesh reference and the texture that are
    // filled below. Called later, they would undo the id, sex and type again.
    component->initDefaults();
    component->setId(Text("c1"));
    component->mesh()->setUri(Text("object:/Catalog/mesh"));
    component->setSex(std::make_shared<AvatarSex>(Text("FEMALE")));
    component->setType(std::make_shared<AvatarComponentType>(Text("HEAD")));
    component->texture()->setFile(resource("resource:/tex.png"));
    return component;
}

TEST(AvatarComponentImpl, ValidationListsEveryProblemInItsOrder) {
    struct Case {
        const char* name;
        std::function<void(AvatarComponentImpl&)> change;
        std::vector<std::string> problems;
    };
    // Each row starts from a valid component and breaks some of it, so the listed problems come
    // from that change alone. The order is mesh, sex, texture, type, id. A missing mesh and a mesh
    // without a URI give different texts, and so do a missing texture and a texture without a
    // file.
    const std::vector<Case> cases = {
        {"valid", [](AvatarComponentImpl&) {}, {}},
        {"nothing set",
         [](AvatarComponentImpl& c) {
             c.setMesh(nullptr);
             c.setSex(nullptr);
             c.setTexture(nullptr);
             c.setType(nullptr);
             c.setId(Text());
         },
         {"mesh is not set", "sex is not set", "texture not set", "type is not set", "id is not set"}},
        {"defaults only",
         [](AvatarComponentImpl& c) { c.initDefaults(); },
         {"no uri set for mesh", "sex is not set", "texture file not set", "type is not set", "id is not set"}},
        {"texture without file",
         [](AvatarComponentImpl& c) { c.texture()->setFile(nullptr); },
         {"texture file not set"}},
        {"animation without texture",
         [](AvatarComponentImpl& c) {
             // An animation is the exception to the texture rule: it is valid without one.
             c.setType(std::make_shared<AvatarComponentType>(Text("AVATAR_ANIMATION")));
             c.setTexture(nullptr);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto component = validComponent();
        c.change(*component);
        EXPECT_EQ(texts(component->validate()), c.problems);
    }

    // Validating an animation takes its texture off.
    auto animation = validComponent();
    // The component still has the texture it got in validComponent, so the null checked below
    // comes from validate itself. Callers should expect validation to change an animation.
    animation->setType(std::make_shared<AvatarComponentType>(Text("AVATAR_ANIMATION")));
    EXPECT_TRUE(animation->validate()->items().empty());
    EXPECT_EQ(animation->texture(), nullptr);
}

TEST(AvatarMeshImpl, ValidationListsEveryProblemInItsOrder) {
    // Both texts list the four keys that satisfy the rule for a sex: one of the M_M files at depth
    // 1 to 3, or the animation.
    const std::string female =
        "mesh seems to be female but neither of FEMALE_M_M_UPCUT1, FEMALE_M_M_UPCUT2, FEMALE_M_M_UPCUT3, "
        "FEMALE_ANIMATION is set";
    const std::string male =
        "mesh seems to be male but neither of MALE_M_M_UPCUT1, MALE_M_M_UPCUT2, MALE_M_M_UPCUT3, MALE_ANIMATION is set";
    struct Case {
        const char* id;
        const char* action;  // null: none
        std::vector<std::string> keys;
        std::vector<std::string> problems;
    };
    // A mesh with any key for a sex needs one of that sex's four base files. FEMALE_L_M_UPCUT1
    // alone fails and passes once FEMALE_M_M_UPCUT2 is added, but not if that key has no file. An
    // animation file also needs an action, and "unset" does not count as one, while an animation
    // key without a file asks for nothing. Several problems are listed with the id first, then the
    // action, female and male.
    const std::vector<Case> cases = {
        {"m", nullptr, {"FEMALE_M_M_UPCUT2", "MALE_M_M_UPCUT1"}, {}},
        {"", nullptr, {}, {"id is not set"}},
        {"m", "IDLE2", {"MALE_ANIMATION"}, {"idle 2 not possible as action, use idle 1"}},
        {"m", nullptr, {"FEMALE_ANIMATION"}, {"useAction must be set for animations!"}},
        {"m", "unset", {"MALE_ANIMATION"}, {"useAction must be set for animations!"}},
        {"m", "WAVE", {"MALE_ANIMATION"}, {}},
        {"m", nullptr, {"-MALE_ANIMATION", "MALE_M_M_UPCUT1"}, {}},
        {"m", nullptr, {"FEMALE_L_M_UPCUT1", "FEMALE_S_S_UPCUT3"}, {female}},
        {"m", nullptr, {"FEMALE_L_M_UPCUT1", "FEMALE_M_M_UPCUT2"}, {}},
        {"m", nullptr, {"FEMALE_L_M_UPCUT1", "-FEMALE_M_M_UPCUT2"}, {female}},
        {"m", nullptr, {"MALE_S_S_UPCUT1", "FEMALE_M_M_UPCUT1"}, {male}},
        {"",
         "IDLE2",
         {"FEMALE_L_L_UPCUT1", "MALE_L_L_UPCUT1"},
         {"id is not set", "idle 2 not possible as action, use idle 1", female, male}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action ? c.action : "no action") + " " + std::to_string(c.keys.size()));
        AvatarMeshImpl mesh;
        mesh.setId(Text(c.id));
        if (c.action) mesh.setUseAction(std::make_shared<AvatarAction>(Text(c.action)));
        mesh.setMeshResources(meshMap(c.keys));
        EXPECT_EQ(texts(mesh.validate()), c.problems);
        // Validation also turns an "unset" action into null, so the mesh is changed even though it
        // is reported as invalid.
        if (c.action && std::string(c.action) == "unset") {
            EXPECT_EQ(mesh.useAction(), nullptr);
        }
    }
    // Without a mesh map there is nothing to check but the id, and the missing map is not a
    // problem in itself.
    AvatarMeshImpl noMap;
    noMap.setId(Text("m"));
    EXPECT_TRUE(noMap.validate()->items().empty());
}

TEST(AvatarMeshImpl, AConvertedMeshThatIsValidRemindsToSaveItsComponent) {
    Runtime runtime;
    std::vector<std::string> alerts;
    // The handler is set on the class and not on one mesh. It joins title and text with a colon,
    // so that one comparison covers both.
    AvatarMeshImpl::setDebugAlert(
        [&](const Text& text, const Text& title) { alerts.push_back(title.str() + ": " + text.str()); });
    AvatarMeshImpl mesh;
    mesh.setId(Text("m"));
    mesh.setUseAction(std::make_shared<AvatarAction>(Text("DANCE")));
    mesh.set(Text("meshResources"), Value(meshMap({"MALE_DANCE"})));
    // A precondition of the alert: it is raised only for a mesh whose dance file was moved while
    // its map was written.
    ASSERT_TRUE(mesh.convertedFromDance());
    EXPECT_TRUE(mesh.validate()->items().empty());
    EXPECT_EQ(alerts, std::vector<std::string>{
                          "Everyting ok: But don't forget to save corresponding AvatarComponent once again!"});
    // The mesh still counts as converted, but without an id it is no longer valid, so the count
    // stays at one.
    mesh.setId(Text(""));
    mesh.validate();
    EXPECT_EQ(alerts.size(), 1u);
}

// ---- colourable components and pet food --------------------------------------------------------

TEST(ColorableAvatarComponentImpl, ANewConfigurationTakesTheFirstColour) {
    // Owned by a shared_ptr and used through a reference, because checksumOf needs shared
    // ownership of the record.
    auto held = std::make_shared<ColorableAvatarComponentImpl>();
    ColorableAvatarComponentImpl& component = *held;
    component.initDefaults();
    EXPECT_EQ(component.upcutDepth(), 0);
    ASSERT_NE(component.texture(), nullptr);
    EXPECT_NE(component.texture()->file(), nullptr);
    EXPECT_FALSE(component.texture()->useSeperate());
    ASSERT_NE(component.availableColors(), nullptr);
    EXPECT_EQ(component.type()->val(), "unset");

    // Creates a new configuration on each call, so the result follows the colour list as it is at
    // that moment.
    auto colorOf = [&] { return component.createDefaultConfig().as<ColorableAvatarComponentConfiguration>()->color(); };
    EXPECT_EQ(colorOf(), 0);  // no colours: the default colour
    // Taken while the list exists but is empty, so the later difference comes from the two colours
    // that are added.
    const int32_t before = checksumOf(component);
    component.availableColors()->addItem(Value(0xFF0000));
    component.availableColors()->addItem(Value(0x0000FF));
    // The first colour in the list is taken, not the last one added.
    EXPECT_EQ(colorOf(), 0xFF0000);
    EXPECT_NE(checksumOf(component), before);  // the colours follow the base fields
    // A missing list is treated like an empty one and leads to colour 0.
    component.setAvailableColors(nullptr);
    EXPECT_EQ(colorOf(), 0);
}

TEST(PetFoodImpl, OnlyPetFoodTypedObjectsAreValid) {
    PetFoodImpl food;
    // A new object has no type until initDefaults sets it. Validation has to cope with that and
    // report the missing type with the same text as a wrong one.
    EXPECT_EQ(texts(food.validate()), std::vector<std::string>{"Must be of type petfood!"});
    food.initDefaults();
    EXPECT_EQ(food.type()->val(), "PETFOOD");
    EXPECT_TRUE(food.validate()->items().empty());
    food.setType(std::make_shared<ProductType2>(Text("EMOTIGRAM")));
    EXPECT_EQ(texts(food.validate()), std::vector<std::string>{"Must be of type petfood!"});
}

// ---- mesh keys ---------------------------------------------------------------------------------

TEST(AppearanceRules, MeshKeysFollowSexSizesAndDepthInTheirFixedOrder) {
    std::vector<std::string> keys;
    // Asking for depth 0 gives eleven keys in three groups: the exact sizes, then the same size
    // with chest M, then M with M. The first two groups start with the depth asked for and go on
    // with 1 to 3. The last group has no UPCUT0 key.
    for (const Text& k : AppearanceRules::avatarMeshKeys("FEMALE", "L", "S", 0)) keys.push_back(k.str());
    EXPECT_EQ(keys, (std::vector<std::string>{"FEMALE_L_S_UPCUT0", "FEMALE_L_S_UPCUT1", "FEMALE_L_S_UPCUT2",
                                              "FEMALE_L_S_UPCUT3", "FEMALE_L_M_UPCUT0", "FEMALE_L_M_UPCUT1",
                                              "FEMALE_L_M_UPCUT2", "FEMALE_L_M_UPCUT3", "FEMALE_M_M_UPCUT1",
                                              "FEMALE_M_M_UPCUT2", "FEMALE_M_M_UPCUT3"}));
    struct Case {
        const char *sex, *size, *chest;
        int32_t depth;
        std::vector<std::string> mesh;
        const char* key;  // null: none
    };
    // The order of the key list decides, not the order in the mesh. With L, S and depth 2,
    // FEMALE_L_M_UPCUT1 wins over FEMALE_M_M_UPCUT2, because a closer size counts more than the
    // exact depth. A key without a file is passed over, and keys of the other sex are not tried.
    const std::vector<Case> cases = {
        {"FEMALE", "L", "S", 2, {"FEMALE_M_M_UPCUT2", "FEMALE_L_M_UPCUT1"}, "FEMALE_L_M_UPCUT1"},
        {"FEMALE", "L", "S", 2, {"FEMALE_L_S_UPCUT3", "FEMALE_L_S_UPCUT2"}, "FEMALE_L_S_UPCUT2"},
        {"FEMALE", "L", "S", 0, {"FEMALE_L_M_UPCUT0", "FEMALE_L_S_UPCUT1"}, "FEMALE_L_S_UPCUT1"},
        {"FEMALE", "L", "S", 0, {"FEMALE_L_M_UPCUT1", "FEMALE_L_M_UPCUT0"}, "FEMALE_L_M_UPCUT0"},
        {"FEMALE", "L", "S", 2, {"-FEMALE_L_S_UPCUT2", "FEMALE_L_S_UPCUT3"}, "FEMALE_L_S_UPCUT3"},
        {"FEMALE", "L", "S", 2, {"-FEMALE_L_S_UPCUT2"}, nullptr},
        {"FEMALE", "M", "M", 1, {"MALE_M_M_UPCUT3"}, nullptr},
        {"FEMALE", "M", "M", 1, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sex) + c.size + c.chest + std::to_string(c.depth));
        // The mesh is a temporary that lives until the end of this statement. The raw pointer may
        // therefore be used during the call but not kept.
        const Text key = AppearanceRules::firstMeshKey(
            meshWith(c.mesh).get(), AppearanceRules::avatarMeshKeys(c.sex, c.size, c.chest, c.depth));
        if (c.key)
            EXPECT_EQ(key, c.key);
        else
            EXPECT_TRUE(key.isNull());
    }
    // The male base mesh serves every male size, chest size and depth.
    const auto base = meshWith({"MALE_M_M_UPCUT3"});
    // Runs through all 36 combinations of size, chest and depth. The mesh offers just the M with M
    // file at depth 3, so each key list must still contain that last resort.
    for (const char* size : {"S", "M", "L"})
        for (const char* chest : {"S", "M", "L"})
            for (int32_t depth = 0; depth <= 3; ++depth)
                EXPECT_EQ(AppearanceRules::firstMeshKey(base.get(),
                                                        AppearanceRules::avatarMeshKeys("MALE", size, chest, depth)),
                          "MALE_M_M_UPCUT3");
    // No mesh gives a null key, the same answer as a mesh in which nothing fits.
    EXPECT_TRUE(AppearanceRules::firstMeshKey(nullptr, AppearanceRules::avatarMeshKeys("MALE", "M", "M", 1)).isNull());

    // Pets: the size at the depth asked, then depths 1 to 3; a key without value is skipped too.
    const std::vector<std::pair<std::vector<std::string>, const char*>> pets = {
        {{"PET_M_UPCUT1", "PET_M_UPCUT2"}, "PET_M_UPCUT2"},
        {{"PET_M_UPCUT3", "PET_M_UPCUT1"}, "PET_M_UPCUT1"},
        {{"-PET_M_UPCUT2", "PET_M_UPCUT3"}, "PET_M_UPCUT3"},
        {{"PET_L_UPCUT2", "-PET_M_UPCUT1"}, nullptr},
    };
    for (const auto& [mesh, key] : pets) {
        // For size M at depth 2, a mesh with depths 3 and 1 gives PET_M_UPCUT1, as the other
        // depths are tried upwards from 1. Unlike avatars, pets do not fall back to another size,
        // so PET_L_UPCUT2 is not used.
        const Text got = AppearanceRules::firstMeshKey(meshWith(mesh).get(), AppearanceRules::petMeshKeys("M", 2));
        if (key)
            EXPECT_EQ(got, key);
        else
            EXPECT_TRUE(got.isNull());
    }
}

}  // namespace
}  // namespace kalvo
