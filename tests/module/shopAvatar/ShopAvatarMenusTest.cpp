/*
 * Feeds hand-built menu trees, configurations and marked gifts into the avatar shop's model,
 * controllers and mediators and compares what comes out with short text forms. A tree goes in
 * through build() and menuOf(), passes the shop's filtering by the avatar's sex, and is read back
 * by shown() as a single string. The fixture tests call assemble() before they use the shared
 * model, controller or mediator; the feature-switch test builds its own pair in its own context
 * instead. Feature switches are set before the code that depends on them runs. The last two tests
 * cover the catalogue browser's reload flag and the product-type check on their own.
 */
#include <gtest/gtest.h>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "core/shop/IInventoryShopState.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/shop/controller/IShopConfigurationLoader.h"
#include "framework/shop/model/ShopState.h"
#include "module/shopAvatar/ShopAvatarBrowseMediators.h"
#include "module/shopAvatar/ShopAvatarFixture.h"
#include "platform/display/Sprite.h"
#include "runtime/context/Contexts.h"
#include "uikit/model/ArrayCollectionPageableData.h"

namespace kalvo::avatarshoptest {
namespace {

// A menu node: a tag node of a sex (none: a colour node), with children.
struct Node {
    const char* id;
    // A node that names no sex gets "UNKNOWN", as type:hat does, and such nodes stay in the menu
    // for both sexes.
    const char* sex = "UNKNOWN";
    std::vector<Node> children = {};
    bool colour = false;
};

// Recurses once per child, so the depth of the Node literal is the depth of the built tree.
std::shared_ptr<Object> build(const Node& n) {
    std::shared_ptr<Object> node;
    if (n.colour)
        node = std::make_shared<ColorNode>();
    else
        node = std::make_shared<TagNode>();
    // The id is stored twice: as the node's own "id", which shown() prints, and below as the
    // identifier of its tag.
    node->set(Text("id"), Value(Text(n.id)));
    auto sex = std::make_shared<Sex>(Text(n.sex));
    node->set(Text("sex"), Value(std::static_pointer_cast<Object>(sex)));
    auto tag = std::make_shared<ProductTag>();
    tag->setIdentifier(Text(n.id));
    node->set(Text("tag"), Value(tag));
    // A leaf gets no "children" property at all instead of an empty list. shown() prints both the
    // same way, without parentheses.
    if (!n.children.empty()) {
        auto children = std::make_shared<ArrayCollection>();
        for (const Node& c : n.children) children->addItem(Value(build(c)));
        node->set(Text("children"), Value(children));
    }
    return node;
}

// Wraps the top-level nodes in the "menu" property, the one the tests read back. A fresh tree is
// built per call, so tests do not share nodes although they share kMenu.
std::shared_ptr<MenuConfiguration> menuOf(const std::vector<Node>& nodes) {
    auto menu = std::make_shared<MenuConfiguration>();
    auto list = std::make_shared<ArrayCollection>();
    for (const Node& n : nodes) list->addItem(Value(build(n)));
    menu->set(Text("menu"), Value(list));
    return menu;
}

// The shown tree as "id(child child)" lines, depth first.
std::string shown(const Value& list) {
    // Anything that is not an ArrayCollection, such as the absent children of a leaf, gives an
    // empty string. That is also what ends the recursion.
    std::string out;
    auto nodes = list.as<ArrayCollection>();
    if (!nodes) return out;
    for (const Value& v : nodes->items()) {
        auto node = v.asObject();
        if (!out.empty()) out += " ";
        out += node->get("id").asText().str();
        // The parentheses appear only if something is printed inside them, so a node whose
        // children were all filtered out reads like a leaf.
        const std::string inner = shown(node->get("children"));
        if (!inner.empty()) out += "(" + inner + ")";
    }
    return out;
}

// Mixes the cases that matter to the filter: a female branch with a child, a male branch holding a
// female tag and a female colour, a node of no sex, and a top-level node whose sex differs from
// the male avatar's.
const std::vector<Node> kMenu{
    {"type",
     "UNKNOWN",
     {{"type:dress", "FEMALE", {{"type:dress-red", "FEMALE"}}},
      {"type:shirt", "MALE", {{"type:blouse", "FEMALE"}, {"color:red", "FEMALE", {}, true}, {"type:tee", "MALE"}}},
      {"type:hat"}}},
    {"top-female", "FEMALE", {{"type:skirt", "FEMALE"}}},
};

TEST_F(AvatarShopTest, MenusShowOnlyTheAvatarsSexBelowTheTop) {
    assemble();
    // The raw menu alone is not enough: buildMenuData() leaves the shown menu unset until show()
    // supplies a configuration, and with it the avatar's sex.
    model->setRawMenuConfiguration(menuOf(kMenu));
    catalogController->buildMenuData();
    EXPECT_FALSE(catalogModel->menuConfiguration()) << "no menu before a configuration";

    controller->show(configuration(AvatarSex::MALE));
    // For a male avatar type:dress goes with its whole branch and type:blouse goes from under
    // type:shirt. color:red is marked FEMALE too but stays, being a colour node. top-female stays
    // because it is at the top, yet loses type:skirt and so prints without parentheses.
    EXPECT_EQ(shown(catalogModel->menuConfiguration()->get("menu")),
              "type(type:shirt(color:red type:tee) type:hat) top-female");
    // The inventory menu is filtered alike but has an extra "allitems" node in front.
    EXPECT_EQ(shown(inventoryModel->menuConfiguration()->get("menu")),
              "allitems type(type:shirt(color:red type:tee) type:hat) top-female");

    // The other sex: hidden nodes come back, with their own children filtered all the while.
    controller->show(configuration(AvatarSex::FEMALE));
    // type:shirt is now hidden, and type:blouse with it although it is FEMALE: a matching child
    // does not keep its parent. type:dress returns with type:dress-red still below it.
    EXPECT_EQ(shown(catalogModel->menuConfiguration()->get("menu")),
              "type(type:dress(type:dress-red) type:hat) top-female(type:skirt)");
}

TEST_F(AvatarShopTest, InitialTagsCarryThePlatformSuffixAndTheSex) {
    // The suffix depends on the mobile feature, so the switch is set explicitly before each group
    // of checks.
    features::disable(features::mobile);
    EXPECT_EQ(avatarMenus::initialTagName(Text("shop")), "shopWEB");
    EXPECT_TRUE(avatarMenus::initialTagName(Text()).empty()) << "no initial tag stays none";
    features::enable(features::mobile);
    EXPECT_EQ(avatarMenus::initialTagName(Text("shop")), "shop") << "the mobile client starts without the suffix";

    assemble();
    controller->show(configuration(AvatarSex::FEMALE));
    // With no initial tag given here, the reset selection is expected to hold the sex tag and
    // nothing else.
    catalogController->resetSelectedTags();
    std::vector<std::string> ids;
    for (const Value& v : catalogModel->selectedTags()->items()) ids.push_back(v.as<ProductTag>()->identifier().str());
    EXPECT_EQ(ids, (std::vector<std::string>{"sex:female"}));

    // The kept sex tag follows a change of sex, its identifier with its name.
    ASSERT_TRUE(model->avatarSexTag());
    // Only the sex is changed here, without a new show(), and the tag held by the model must still
    // move from female to male.
    controller->setAvatarSex(AvatarSex::MALE);
    EXPECT_EQ(model->avatarSexTag()->name(), "MALE");
    EXPECT_EQ(model->avatarSexTag()->identifier(), "sex:male");
}

TEST_F(AvatarShopTest, WithoutAppearanceEffectsTheirMenuNodeIsDropped) {
    for (bool effects : {true, false}) {
        SCOPED_TRACE(effects ? "effects on" : "effects off");
        // Empties the record of the previous pass, so that the getShopConfiguration call answered
        // below belongs to this pass.
        client.rpcCalls().calls.clear();
        if (effects)
            features::enable(features::appearanceEffects);
        else
            features::disable(features::appearanceEffects);
        // Each pass makes its own model and controller after the switch is set, so nothing
        // filtered in the first pass can reach the second.
        auto shopModel = std::make_shared<ShopAvatarProxy>();
        auto shopController = std::make_shared<TestController>();
        client.context("com.kalvo::AvatarShopMenu", shopModel, shopController);
        auto loader = IShopConfigurationLoader::create(ShopType::AVATAR);
        shopController->setUp(loader);
        auto configuration = std::make_shared<ShopConfiguration>();
        configuration->set(
            Text("menuConfiguration"),
            Value(menuOf({{"type",
                           "UNKNOWN",
                           {{"type:avanimation", "UNKNOWN", {{"type:avanidance"}, {"type:avaniappearance"}}}}}})));
        // The test plays the server: the configuration reaches the model only when the recorded
        // call's responder is given a result.
        call("getShopConfiguration").responder->result(result(Value(configuration)));
        ASSERT_TRUE(shopModel->rawMenuConfiguration());
        EXPECT_EQ(shown(shopModel->rawMenuConfiguration()->get("menu")),
                  effects ? "type(type:avanimation(type:avanidance type:avaniappearance))"
                          : "type(type:avanimation(type:avanidance))");
        // The next pass creates a context of the same name, so this one has to go first.
        client.facade().deleteContext(Text("com.kalvo::AvatarShopMenu"));
    }
    // The last pass turned the feature off; this leaves it on for whatever runs afterwards.
    features::enable(features::appearanceEffects);
}

TEST_F(AvatarShopTest, AMarkedGiftOfTheOtherSexIsPointedOutAtTheGenderButton) {
    assemble();
    controller->show(configuration(AvatarSex::FEMALE));
    mediator->setCurrentState(Text(ShopState::STATE_INVENTORY));
    auto preview = mediator->previewSubview();
    ASSERT_TRUE(preview && preview->panel());
    auto button = std::make_shared<platform::Sprite>();
    // The bubble text is later searched for this button's name, so the button must be in the
    // preview panel before the notice goes out.
    button->setName(Text(ShopAvatarInventoryBrowseMediator::SEX_CHANGE_BUTTON));
    preview->panel()->addChild(button);
    auto browse = std::dynamic_pointer_cast<ShopAvatarInventoryBrowseMediator>(mediator->browseSubview());
    ASSERT_TRUE(browse);

    auto inventory = std::make_shared<Inventory>();
    // A MALE_TORSO product is of the wrong sex for the FEMALE avatar shown above, which is the
    // condition for the hint.
    auto gift = inventory->packageLineItem(product("G1", "MALE_TORSO"));
    gift->setMarkSource(Text("gift"));
    // The gift is marked in the shop state of the "avatar" shop before the event is sent, so the
    // mark is already there when listeners look.
    Contexts::get(contexts::Inventory)->as<IInventory>().getShopState(Text("avatar"))->markLineItem(gift);
    model->dispatcher()->dispatchEvent(std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED)));
    ASSERT_EQ(bubbles->shown.size(), 1u);
    EXPECT_NE(bubbles->shown[0].find(" @sexChangeButton"), std::string::npos);
    EXPECT_NE(bubbles->shown[0].find("other sex"), std::string::npos);
    EXPECT_TRUE(renderer->added.empty()) << "the item is not put on";
    // Closing the shop takes the bubble away.
    client.facade().deleteContext(Text(kShop));
    // Here the open bubbles are checked, unlike the shown ones above, which are a record of what
    // has appeared.
    EXPECT_TRUE(bubbles->open.empty());
}

// The catalogue browser with its reload flag open to the test.
class TestBrowser : public ShopAvatarCatalogBrowser {
public:
    // Lowers the flag by hand, so that a later true can only come from what the test does next.
    void settle() { refreshProductsChanged_ = false; }
    void refresh() { refreshProducts(); }
};

TEST_F(AvatarShopTest, TheCatalogueLoadsWithAConfigurationAndReloadsForTheOtherSex) {
    auto browser = std::make_shared<TestBrowser>();
    browser->invalidateProducts();
    browser->refresh();
    // The products were invalidated first, so it is the missing configuration that keeps the flag
    // down.
    EXPECT_FALSE(browser->refreshProductsChanged()) << "no configuration: nothing is loaded";
    struct Step {
        const char* name;
        std::shared_ptr<AvatarSex> sex;
        bool pages;  // product pages are loaded before the step
        bool reloads;
    } steps[] = {
        {"the first configuration", AvatarSex::MALE, false, true},
        {"the same sex before any page", AvatarSex::MALE, false, true},
        {"the same sex with pages", AvatarSex::MALE, true, false},
        {"the other sex", AvatarSex::FEMALE, true, true},
    };
    // One browser goes through all steps in order: "the same sex" and "the other sex" are meant
    // relative to the step before.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Null stands for no pages. An empty collection already counts as loaded pages, so the
        // third step expects no reload.
        browser->setPageableData(s.pages ? ArrayCollectionPageableData::create(std::make_shared<ArrayCollection>(), 8)
                                         : nullptr);
        // Without this the true left by the second step would still be standing in the third,
        // which expects false.
        browser->settle();
        browser->setAvatarConfig(configuration(s.sex));
        EXPECT_EQ(browser->refreshProductsChanged(), s.reloads);
    }
}

// The sex is read against the product type: FEMALE with MALE_TORSO is wrong, while HAT names no
// sex and fits either. UNI does not count as a match for FEMALE_TORSO.
TEST(WrongSexTest, ProductTypesOfTheOtherSex) {
    struct Case {
        const char* sex;
        const char* type;
        bool wrong;
    } cases[] = {{"FEMALE", "MALE_TORSO", true}, {"FEMALE", "FEMALE_HAIR", false}, {"FEMALE", "HAT", false},
                 {"MALE", "FEMALE_HAIR", true},  {"MALE", "MALE_TORSO", false},    {"UNI", "FEMALE_TORSO", true},
                 {"MALE", "HAT", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ShopAvatarInventoryBrowseMediator::isWrongSex(c.sex, c.type), c.wrong) << c.sex << " " << c.type;
}

}  // namespace
}  // namespace kalvo::avatarshoptest
