/*
 * Keeps the avatar shop's catalogue and inventory tag menus in step with the avatar's sex. Both
 * controllers lean on the shared avatarMenus functions, which decide what nodes fit and put the
 * filtered lists into the menu configuration. The complete lists stay in a table on
 * ShopAvatarProxy, so a menu can be filtered again after the sex has changed. Neither controller
 * builds a menu before the proxy has an avatar configuration; refreshMenuData is the later entry
 * that catches up. The catalogue then filters its built menu again, while the inventory hands over
 * the raw configuration once more.
 */
#include "framework/avatarShop/controller/ShopAvatarTagSelectionControllers.h"

#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/controller/ShopMemberWiring.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace avatarMenus {

namespace {

// The avatar's sex as the menu nodes name it: UNKNOWN without one, FEMALE, else MALE.
std::string_view menuSex(const ShopAvatarProxy& model) {
    const auto& sex = model.avatarSex();
    if (!sex) return "UNKNOWN";
    return sex->val().view() == AvatarSex::FEMALE_VALUE ? "FEMALE" : "MALE";
}

// Filters from the complete list, not from the one now shown, which may already lack nodes: after
// a change from male to female, the female nodes dropped earlier come back. The first visit to a
// node records its current children as the complete list.
void filterChildren(ShopAvatarProxy& model, const std::shared_ptr<Object>& node, bool skipEmpty) {
    auto shown = node->get("children").as<ArrayCollection>();
    auto& table = model.completeMenuChildren();
    auto found = table.find(node.get());
    std::shared_ptr<ArrayCollection> complete;
    // The table is keyed by raw address, so an entry counts only while its weak reference still
    // leads to this very node. A new node at a reused address gets a fresh entry.
    if (found != table.end() && found->second.node.lock() == node)
        complete = found->second.complete;
    else if (shown)
        table[node.get()] = {node, complete = shown};
    if (!complete) return;
    auto filtered = std::make_shared<ArrayCollection>();
    for (const Value& child : complete->items()) {
        auto object = child.asObject();
        if (!object) {
            if (!skipEmpty) filtered->addItem(child);
            continue;
        }
        // Hidden nodes still have their own children filtered.
        filterChildren(model, object, skipEmpty);
        if (filterMenuData(model, child)) filtered->addItem(child);
    }
    // The filtered view is a new collection; the complete one stays as it was, since the next pass
    // reads it again.
    node->set(Text("children"), Value(filtered));
}

}  // namespace

bool filterMenuData(const ShopAvatarProxy& model, const Value& item) {
    auto object = item.asObject();
    if (!object || !std::dynamic_pointer_cast<TagNode>(object) || std::dynamic_pointer_cast<ColorNode>(object))
        return true;
    const Value sex = object->get("sex");
    std::string text = sex.isNullish() ? std::string("UNKNOWN") : platform::toDisplayText(sex).str();
    // The sex may be plain text or an object that holds it in "val"; a null sex has already become
    // UNKNOWN.
    if (auto named = sex.asObject(); named && !sex.isText()) text = platform::toDisplayText(named->get("val")).str();
    // For a male avatar a FEMALE node gives false, a MALE or UNKNOWN one true. An avatar without a
    // sex counts as UNKNOWN itself, so it sees only the nodes that name no sex.
    return text == "UNKNOWN" || text == menuSex(model);
}

void filterMenu(const std::shared_ptr<ShopAvatarProxy>& model, const std::shared_ptr<MenuConfiguration>& menu,
                bool skipEmpty) {
    if (!model || !menu) return;
    auto top = menu->get("menu").as<ArrayCollection>();
    if (!top) return;
    // The top level is always shown; every level below it is filtered.
    auto nodes = std::make_shared<ArrayCollection>();
    for (const Value& node : top->items()) {
        auto object = node.asObject();
        // With skipEmpty, entries that are not objects are dropped here just as in the lists
        // below.
        if (!object && skipEmpty) continue;
        if (object) filterChildren(*model, object, skipEmpty);
        nodes->addItem(node);
    }
    menu->set(Text("menu"), Value(nodes));
}

Text initialTagName(Text frameworkName) {
    // No initial tag stays none: a suffix alone names no tag.
    if (frameworkName.empty() || features::on(features::mobile)) return frameworkName;
    // The suffix is joined without a separator: "NEW" would become "NEWWEB".
    return Text(frameworkName.str() + "WEB");
}

}  // namespace avatarMenus

namespace {

// A fresh sex tag of the configuration's sex (lower case by the factory), when there is one.
void appendConfigSexTag(const std::shared_ptr<ShopAvatarProxy>& model, ArrayCollection& tags) {
    if (!model || !model->avatarConfig() || !model->avatarConfig()->sex()) return;
    tags.addItem(Value(ProductTagImpl::createProductTag(model->avatarConfig()->sex()->val().view(),
                                                        ShopAvatarCatalogTagSelectionController::SEX_TAG_TYPE)));
}

}  // namespace

// --- catalogue

std::shared_ptr<ShopAvatarProxy> ShopAvatarCatalogTagSelectionController::avatarProxy() const {
    // Null while shopProxy is unset or of another type, so callers have to test the result.
    return std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
}

void ShopAvatarCatalogTagSelectionController::initialize() {
    log().info("initialize");
    // The members are wired before the base initialises, so that it already finds the proxies that
    // are registered.
    if (auto f = facade()) wireShopMembers(*f);
    ShopCatalogTagSelectionController::initialize();
}

void ShopAvatarCatalogTagSelectionController::dispose() {
    log().info("dispose");
    ShopCatalogTagSelectionController::dispose();
}

std::shared_ptr<ArrayCollection> ShopAvatarCatalogTagSelectionController::createInitialSelectedTags() {
    auto tags = ShopCatalogTagSelectionController::createInitialSelectedTags();
    appendConfigSexTag(avatarProxy(), *tags);
    return tags;
}

Text ShopAvatarCatalogTagSelectionController::initialTagName() const {
    return avatarMenus::initialTagName(ShopCatalogTagSelectionController::initialTagName());
}

bool ShopAvatarCatalogTagSelectionController::filterMenuData(const Value& item) const {
    auto model = avatarProxy();
    return !model || avatarMenus::filterMenuData(*model, item);
}

void ShopAvatarCatalogTagSelectionController::refreshMenuData(bool) {
    if (!shopCatalogProxy) return;
    // A shop configuration that came before the first avatar configuration built no menu yet.
    if (!shopCatalogProxy->menuConfiguration()) {
        if (shopProxy && shopProxy->rawMenuConfiguration()) buildMenuData();
        return;
    }
    // The built menu is kept and only its lists change; this works in both directions because the
    // filter starts from the complete lists.
    avatarMenus::filterMenu(avatarProxy(), shopCatalogProxy->menuConfiguration(), false);
}

void ShopAvatarCatalogTagSelectionController::buildMenuData() {
    auto model = avatarProxy();
    // Without an avatar configuration nothing is built, and menuConfiguration may stay null;
    // refreshMenuData tests for that and calls this method again.
    if (!model || !model->avatarConfig()) return;
    ShopCatalogTagSelectionController::buildMenuData();
    if (shopCatalogProxy && shopCatalogProxy->menuConfiguration())
        avatarMenus::filterMenu(model, shopCatalogProxy->menuConfiguration(), false);
}

void ShopAvatarCatalogTagSelectionController::updateSexValueTag() {
    auto model = avatarProxy();
    if (!model) return;
    const auto& tag = model->avatarSexTag();
    // The first call has no tag to rename, so one is created and kept on the model for later
    // calls.
    if (!tag) return createAvatarSexType();
    const Text sex = model->avatarSex() ? model->avatarSex()->val() : Text();
    // The old name is read before the rename because the update notice below carries both names.
    const Text old = tag->name();
    // The identifier follows the name ("sex:male"), so the tag still names the sex it shows.
    tag->setName(sex);
    std::string lower = sex.str();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    tag->setIdentifier(Text(std::string(SEX_TAG_TYPE) + ":" + lower));
    // The same tag object stays in the selection and is changed in place, so the collection has to
    // be told of the new name.
    if (shopCatalogProxy && shopCatalogProxy->selectedTags())
        shopCatalogProxy->selectedTags()->itemUpdated(Value(tag), "name", Value(old), Value(sex));
}

void ShopAvatarCatalogTagSelectionController::createAvatarSexType() {
    auto model = avatarProxy();
    // No tag is made for an avatar without a sex; a later updateSexValueTag tries again.
    if (!model || !model->avatarSex()) return;
    auto tag = ProductTagImpl::createProductTag(model->avatarSex()->val().view(), SEX_TAG_TYPE);
    // The model keeps the tag even when there is no selection to add it to, and updateSexValueTag
    // then renames this one.
    model->setAvatarSexTag(tag);
    if (shopCatalogProxy && shopCatalogProxy->selectedTags()) shopCatalogProxy->selectedTags()->addItem(Value(tag));
}

// --- inventory

std::shared_ptr<ShopAvatarProxy> ShopAvatarInventoryTagSelectionController::avatarProxy() const {
    return std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
}

void ShopAvatarInventoryTagSelectionController::initialize() {
    log().info("initialize");
    if (auto f = facade()) wireShopMembers(*f);
    ShopInventoryTagSelectionController::initialize();
}

void ShopAvatarInventoryTagSelectionController::dispose() {
    log().info("dispose");
    ShopInventoryTagSelectionController::dispose();
}

std::shared_ptr<ArrayCollection> ShopAvatarInventoryTagSelectionController::createInitialSelectedTags() {
    auto tags = ShopInventoryTagSelectionController::createInitialSelectedTags();
    appendConfigSexTag(avatarProxy(), *tags);
    return tags;
}

Text ShopAvatarInventoryTagSelectionController::initialTagName() const {
    return avatarMenus::initialTagName(ShopInventoryTagSelectionController::initialTagName());
}

bool ShopAvatarInventoryTagSelectionController::filterMenuData(const Value& item) const {
    auto model = avatarProxy();
    return !model || avatarMenus::filterMenuData(*model, item);
}

void ShopAvatarInventoryTagSelectionController::refreshMenuData(bool) {
    // Unlike the catalogue, the inventory starts again from the raw configuration; without one the
    // call does nothing.
    if (shopProxy && shopProxy->rawMenuConfiguration()) setRawMenuData(shopProxy->rawMenuConfiguration());
}

void ShopAvatarInventoryTagSelectionController::buildMenuData() {
    auto model = avatarProxy();
    if (!model || !model->avatarConfig()) return;
    ShopInventoryTagSelectionController::buildMenuData();
}

void ShopAvatarInventoryTagSelectionController::finishBuildMenuData(
    const std::shared_ptr<MenuConfiguration>& menuConfiguration) {
    // The base finishes with the unfiltered menu first; the filter then replaces the lists in that
    // same configuration, dropping entries that are not objects.
    ShopInventoryTagSelectionController::finishBuildMenuData(menuConfiguration);
    avatarMenus::filterMenu(avatarProxy(), menuConfiguration, true);
}

}  // namespace kalvo
