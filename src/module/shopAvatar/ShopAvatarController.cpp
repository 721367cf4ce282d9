/*
 * Keeps the avatar shop's model in step with the look on show and carries out the actions around
 * it. A template look travels from loadTemplate through the list of selected templates and
 * loadTemplateNamed to showTemplate, which passes a copy on to be shown; setAvatarConfigImpl then
 * updates sex, tags, menu and button label and announces the look. Clicks on a type 1 avatar lead
 * to a question that ends in the same template path. After a purchase the look is either rendered
 * after a short delay or stored straight away. Answers that arrive later hold the controller
 * weakly, and the model is checked for null again when they do.
 */
#include "module/shopAvatar/ShopAvatarController.h"

#include <map>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/user/UserData.h"
#include "domain/Shared.gen.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/support/WireEventSource.h"
#include "framework/avatarShop/controller/IPostPurchaseAction.h"
#include "framework/avatarShop/controller/ShopAvatarTagSelectionControllers.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "framework/shop/controller/IShopConfigurationLoader.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "module/shopAvatar/AvatarDescriptionUpdate.h"
#include "module/shopAvatar/ShopAvatarBrowseMediators.h"
#include "module/shopAvatar/ShopAvatarMediator.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/proxy/ObjectUtil.h"
#include "uikit/view/windows/ILocalModalDialogContainer.h"

namespace kalvo {

namespace {

// Compares values and not pointers, so a separately created female value counts too. A null or
// unknown sex becomes male, and the reference returned is to a shared constant, not to the
// argument.
const std::shared_ptr<AvatarSex>& sexOrMale(const std::shared_ptr<AvatarSex>& sex) {
    return sex && sex->val().view() == AvatarSex::FEMALE_VALUE ? AvatarSex::FEMALE : AvatarSex::MALE;
}

}  // namespace

ShopAvatarController::ShopAvatarController() : BaseShopAvatarController(ShopType::AVATAR, GiftCategory::AVATAR_GIFT) {}

ShopAvatarController::~ShopAvatarController() = default;

// Null while there is no proxy or when it is of another type, which is why the methods here test
// the result before using it.
std::shared_ptr<ShopAvatarProxy> ShopAvatarController::shopAvatarProxy() const {
    return std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
}

void ShopAvatarController::initialize() {
    BaseShopAvatarController::initialize();
    auto model = shopAvatarProxy();
    if (!model) return;
    ShopViewMediatorClassDefinitions classes;
    using C = ShopSubviewMediatorClass;
    classes.catalogBrowseMediatorClass = C::of<ShopAvatarCatalogBrowseMediator>("ShopAvatarCatalogBrowseMediator");
    classes.inventoryBrowseMediatorClass =
        C::of<ShopAvatarInventoryBrowseMediator>("ShopAvatarInventoryBrowseMediator");
    classes.directPurchaseBrowseMediatorClass =
        C::of<ShopDirectPurchaseBrowseMediator>("ShopDirectPurchaseBrowseMediator");
    classes.directPurchaseMenuMediatorClass = C::of<ShopDirectPurchaseMenuMediator>("ShopDirectPurchaseMenuMediator");
    classes.introBrowseMediatorClass = C::of<ShopIntroBrowseMediator>("ShopIntroBrowseMediator");
    classes.introMenuMediatorClass = C::of<ShopCatalogMenuMediator>("ShopCatalogMenuMediator");
    // The live preview is made by its class name (the framework's still preview where it is not built in).
    if (const ClassInfo* preview = Runtime::current().classes().findClass(PREVIEW_MEDIATOR_CLASS))
        classes.previewMediatorClass = {Text("ShopAvatarPreviewMediator"), [preview] {
                                            return std::dynamic_pointer_cast<ShopSubviewMediator>(preview->create());
                                        }};
    // Has to follow the choices above, since it completes the entries they left open.
    classes.fillDefaults();
    model->setMediatorClassDefinitions(std::move(classes));
    model->setInventoryTag(Text("avatar"));
}

void ShopAvatarController::dispose() {
    // The pending render start and the "extracted" listener are released ahead of the base class's
    // own teardown.
    renderStart_ = {};
    extractedAgain_ = {};
    type1Layer_.reset();
    BaseShopAvatarController::dispose();
}

std::vector<const InterfaceDesc*> ShopAvatarController::listNotificationInterests() const {
    // The base class's interests are kept and extended; returning only the new one would cut the
    // controller off from the notifications the base class handles.
    auto interests = BaseShopAvatarController::listNotificationInterests();
    interests.push_back(&IAvatarConfigUpdater::desc);
    return interests;
}

// --- the simple setters

void ShopAvatarController::setSpecialDanceMove(DanceMovePtr move) {
    if (auto model = shopAvatarProxy()) model->setSpecialDanceMove(std::move(move));
}

void ShopAvatarController::setAvatarStyle(std::shared_ptr<AvatarStyle> style, bool changed) {
    auto model = shopAvatarProxy();
    if (!model) return;
    model->setAvatarStyle(std::move(style));
    // The flag is only raised here: a call with changed = false leaves an earlier change marked.
    // It is cleared when a post-purchase action starts.
    if (changed) model->setHasChangedAvatarStyle(true);
}

void ShopAvatarController::setAvatarSex(std::shared_ptr<AvatarSex> sex) {
    auto model = shopAvatarProxy();
    if (!model) return;
    // Two sexes are equal by value, and two nulls are equal as well; one null against a set sex
    // counts as a change. An equal sex leaves both the model and the catalogue's tag untouched.
    const auto& current = model->avatarSex();
    if (current && sex && current->val() == sex->val()) return;
    if (!current && !sex) return;
    // The model takes the sex before the tag update, because updateSexValueTag is not handed the
    // value.
    model->setAvatarSex(std::move(sex));
    if (auto catalogue =
            std::dynamic_pointer_cast<ShopAvatarCatalogTagSelectionController>(shopCatalogTagSelectionController))
        catalogue->updateSexValueTag();
}

void ShopAvatarController::setChangeSex(bool value) {
    if (auto model = shopAvatarProxy()) model->setChangeSex(value);
}

void ShopAvatarController::deleteDirectPurchaseData() {
    if (shopProxy) shopProxy->setDirectPurchaseData(Value());
}

// Compares by pointer, so a configuration edited in place is not set again. Unlike
// setAvatarConfigImpl this changes the model alone and refreshes neither tags nor menu.
void ShopAvatarController::updateAvatarConfigIfChanged(std::shared_ptr<IRenderConfig> configuration) {
    auto model = shopAvatarProxy();
    if (model && model->avatarConfig() != configuration) model->setAvatarConfig(std::move(configuration));
}

void ShopAvatarController::setAvatarRenderer(std::shared_ptr<IAvatarRenderer> renderer) {
    BaseShopAvatarController::setAvatarRenderer(renderer);
    auto model = shopAvatarProxy();
    // The dance move may have been chosen before this renderer existed, so it is handed over from
    // the model.
    if (model && renderer) renderer->setSpecialDanceMove(model->specialDanceMove());
}

// --- the shop configuration

void ShopAvatarController::setupShopConfiguration(std::shared_ptr<IShopConfigurationLoader> loader) {
    if (!loader) return;
    std::shared_ptr<ShopConfiguration> config;
    try {
        // While the configuration is still loading this throws ItemPendingError. The method then
        // returns and is run again from the start once the result arrives, provided the controller
        // still exists and is in its context.
        config = loader->config();
    } catch (ItemPendingError& pending) {
        std::weak_ptr<ShopAvatarController> weak = weakSelf<ShopAvatarController>();
        // The responders hold the loader strongly, so it lives until the answer, and the
        // controller only weakly, so a pending load does not keep the shop alive.
        pending.addResponder(makeResponder(
            platform::weaklyGuarded(
                weak, [](ShopAvatarController& s) { return s.inContext(); },
                [loader](ShopAvatarController* self, const Value&) { self->setupShopConfiguration(loader); }),
            platform::weaklyGuarded(
                weak, [](ShopAvatarController& s) { return s.inContext(); },
                [loader](ShopAvatarController* self, const Value&) {
                    // The framework reports the fault.
                    self->ShopController::setupShopConfiguration(loader);
                })));
        return;
    } catch (const Error&) {
        // The framework reads the configuration again and reports the failure.
        swallow(log(), "the shop configuration failed to load");
        ShopController::setupShopConfiguration(loader);
        return;
    }
    // Without a menu configuration there is nothing to cut, and the framework's setup goes ahead
    // unchanged.
    auto menu = config ? config->get("menuConfiguration").as<MenuConfiguration>() : nullptr;
    if (menu && !features::on(features::appearanceEffects)) {
        // The appearance effects leave the menu: the first "type:avaniappearance" below a
        // "type:avanimation" below a "type" node.
        auto children = [](const Value& node) {
            auto object = node.asObject();
            return object ? object->get("children").as<ArrayCollection>() : nullptr;
        };
        auto idOf = [](const Value& node) {
            auto object = node.asObject();
            return object ? platform::toDisplayText(object->get("id")) : Text();
        };
        // The break below leaves only the innermost loop; this flag makes the two outer ones skip
        // the rest, so at most one entry is removed in a run.
        bool removed = false;
        if (auto top = menu->get("menu").as<ArrayCollection>())
            for (const Value& type : top->items()) {
                // The ids are checked level by level, so an entry of the same name elsewhere in
                // the menu stays.
                if (removed || idOf(type).view() != "type") continue;
                auto animations = children(type);
                if (!animations) continue;
                for (const Value& animation : animations->items()) {
                    if (removed || idOf(animation).view() != "type:avanimation") continue;
                    auto entries = children(animation);
                    if (!entries) continue;
                    for (std::size_t i = 0; i < entries->length(); ++i)
                        if (idOf(entries->getItemAt(i)).view() == "type:avaniappearance") {
                            // Removes from the loaded collection itself, not from a copy. The
                            // break that follows matters because the positions after i have
                            // shifted.
                            entries->removeItemAt(i);
                            removed = true;
                            break;
                        }
                }
            }
    }
    // Comes after the removal, because the framework takes the configuration from the same loader
    // and would otherwise see the entry.
    ShopController::setupShopConfiguration(loader);
}

// --- showing a configuration

bool ShopAvatarController::isType1() const {
    auto model = shopAvatarProxy();
    // A missing model, configuration or type counts as not type 1, so clicks then take the
    // framework's normal path.
    const auto& config = model ? model->avatarConfig() : nullptr;
    return config && config->type() && config->type()->val().view() == AvatarType::TYPE1_VALUE;
}

// Makes a configuration the one on show. The order matters: renderer and sex come first, then the
// old configuration's listeners are dropped, then the model changes, and the event goes out at the
// end.
void ShopAvatarController::setAvatarConfigImpl(std::shared_ptr<IRenderConfig> config) {
    auto model = shopAvatarProxy();
    if (!model || !config) return;
    // An untyped configuration is treated as type 3; the value of type() is read further down
    // without another null check.
    if (!config->type()) config->setType(AvatarType::TYPE3);
    model->setPreviewThumb(Value());
    if (const auto& renderer = model->avatarRenderer()) {
        // While the renderer is rendering and uploading, the new configuration is turned away: the
        // model keeps its current one, and sex, tags and menu stay as they are.
        if (renderer->isRenderingAndUploading()) return;
        renderer->setAvatarConfig(config);
    }
    setAvatarSex(config->sex());
    // The lists and the "extracted" listener belong to the previous configuration and are released
    // before the new one takes its place.
    unwatchConfigCollections();
    extractedAgain_ = {};
    model->setAvatarConfig(config);
    const std::string_view type = config->type()->val().view();
    if (type == AvatarType::TYPE3_VALUE) {
        watchConfigCollections(config);
        // A new extraction replaces the lists: listen to the new ones.
        if (auto source = std::dynamic_pointer_cast<WireEventSource>(config)) {
            // The listener is registered on the configuration itself, so it refers to it weakly
            // and does not keep it alive.
            std::weak_ptr<IRenderConfig> weakConfig = config;
            extractedAgain_ = source->addEventListener(
                Text("extracted"), platform::weakly(weakSelf<ShopAvatarController>(),
                                                    [weakConfig](ShopAvatarController* self, platform::Event&) {
                                                        if (auto shown = weakConfig.lock())
                                                            self->watchConfigCollections(shown);
                                                    }));
        }
    } else if (type == AvatarType::TYPE1_VALUE) {
        // A type 1 avatar is previewed with the thumbnail from the signed-on user's profile. If
        // user or profile is missing, the thumbnail stays cleared as set above.
        auto host = available<IUserHost>(contexts::User);
        auto user = host ? host->authUser() : nullptr;
        auto profile = user ? std::dynamic_pointer_cast<IProfileInfo>(user->profile()) : nullptr;
        if (profile) model->setPreviewThumb(Value(profile->avatarThumb()));
    } else {
        // Reached for types other than 3 and 1, for which the current price is set to 0.
        model->setCurrentPrice(0);
    }
    checkInitializationCompleted();
    // A look that comes from a change of sex counts as an unsaved change. The intro items are
    // dropped before the first page is loaded again.
    if (model->changeSex()) {
        model->setHasChanges(true);
        model->setShopIntroItems(nullptr);
        loadFirstPage();
    }
    refreshSelectedTags();
    refreshMenuData(true);
    model->refreshPurchaseButtonLabel();
    // Sent last, so listeners find the model, tags, menu and button label already refreshed.
    model->dispatcher()->dispatchEvent(
        std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::AVATAR_CONFIG_INITIALIZED)));
}

void ShopAvatarController::refreshMenuData(bool flag) {
    BaseShopAvatarController::refreshMenuData(flag);
}

// --- templates

void ShopAvatarController::loadSelectedTemplates(TemplatesLoaded callback) {
    // Loads the list of template names into the model and then runs the callback. When the data is
    // at hand this happens before the method returns, otherwise when the answer arrives, so
    // callers must cope with both.
    auto reference = std::make_shared<ObjectRefImpl>(Text(SELECTED_TEMPLATES));
    reference->invalidate();
    std::weak_ptr<ShopAvatarController> weak = weakSelf<ShopAvatarController>();
    auto arrived = platform::weakly(weak, [callback](ShopAvatarController* self, const Value& data) {
        // An answer of another type ends here: the model keeps its templates and the callback is
        // not run.
        auto templates = data.as<AvatarSelectedTemplates>();
        if (!templates) return;
        // The model is filled before the callback, because loadTemplate's callback reads the names
        // from there.
        if (auto model = self->shopAvatarProxy()) model->setAvatarSelectedTemplates(templates);
        if (callback) callback();
    });
    try {
        Value data;
        // A failed load is dropped: the shop keeps what it shows.
        if (platform::readOrRetry([&] { data = reference->getData(); }, withResult(arrived), [](const Value&) {}))
            arrived(data);
    } catch (const std::exception& e) {
        log().debug("the avatar templates could not be read: {0}", {Value(Text(e.what()))});
    }
}

// The sex comes from the model; with none set, the male template is chosen. Without templates the
// name is empty, which loadTemplateNamed ignores.
Text ShopAvatarController::getDefaultTemplateName(const std::shared_ptr<AvatarSelectedTemplates>& templates) const {
    if (!templates) return {};
    auto model = shopAvatarProxy();
    const bool female = model && model->avatarSex() && model->avatarSex()->val().view() == AvatarSex::FEMALE_VALUE;
    return female ? templates->defaultFemaleTemplateName() : templates->defaultMaleTemplateName();
}

Text ShopAvatarController::getNakedTemplateName(const std::shared_ptr<AvatarSelectedTemplates>& templates) const {
    if (!templates) return {};
    auto model = shopAvatarProxy();
    // Same rule as for the default template: only a female value picks the female name.
    const bool female = model && model->avatarSex() && model->avatarSex()->val().view() == AvatarSex::FEMALE_VALUE;
    return female ? templates->nakedFemaleTemplateName() : templates->nakedMaleTemplateName();
}

void ShopAvatarController::loadDefaultAvatarConfig(std::shared_ptr<AvatarSex> sex) {
    loadTemplate(TemplateKind::Default, std::move(sex));
}

void ShopAvatarController::loadNakedAvatarConfig(std::shared_ptr<AvatarSex> sex) {
    loadTemplate(TemplateKind::Naked, std::move(sex));
}

void ShopAvatarController::loadTemplate(TemplateKind kind, std::shared_ptr<AvatarSex> sex) {
    auto model = shopAvatarProxy();
    if (!model) return;
    // Stored first because the template name is chosen from the model's sex, not from this
    // argument. A null sex keeps the one the model has.
    if (sex) setAvatarSex(sex);
    // May run long after this call, so it remembers only the kind. The name is worked out when it
    // runs, and a sex changed in the meantime decides the template.
    auto load = platform::weakly(weakSelf<ShopAvatarController>(), [kind](ShopAvatarController* self) {
        auto shown = self->shopAvatarProxy();
        if (!shown || !shown->avatarSelectedTemplates()) return;
        const auto& templates = shown->avatarSelectedTemplates();
        self->loadTemplateNamed(kind == TemplateKind::Default ? self->getDefaultTemplateName(templates)
                                                              : self->getNakedTemplateName(templates));
    });
    // Once the model has the templates, later calls use them without loading the list again.
    if (model->avatarSelectedTemplates())
        load();
    else
        loadSelectedTemplates(load);
}

void ShopAvatarController::loadTemplateNamed(Text name) {
    // An empty name would address the bare base path, so nothing is requested.
    if (name.empty()) return;
    auto reference = std::make_shared<ObjectRefImpl>(Text(std::string(TEMPLATE_BASE) + name.str()), true);
    reference->invalidate();
    std::weak_ptr<ShopAvatarController> weak = weakSelf<ShopAvatarController>();
    auto arrived = weakly(&ShopAvatarController::showTemplate);
    try {
        Value data;
        // Data at hand is shown at once; otherwise showTemplate gets it later. A failed load is
        // ignored and the current look stays.
        if (platform::readOrRetry([&] { data = reference->getData(); }, withResult(arrived), [](const Value&) {}))
            arrived(data);
    } catch (const std::exception& e) {
        log().debug("{0}", {Value(Text(e.what()))});
    }
}

void ShopAvatarController::showTemplate(const Value& data) {
    if (!data.isObject()) {
        // An empty answer: the default template again, a bounded number of times.
        if (emptyTemplateReloads_++ < MAX_EMPTY_TEMPLATE_RELOADS) loadDefaultAvatarConfig();
        return;
    }
    // Works on a copy, so that setting the type below and later edits of the look do not reach the
    // object the reference handed out.
    const Value copy = ObjectUtil::getInstance().copyObject(data);
    auto config = std::dynamic_pointer_cast<IRenderConfig>(copy.asObject());
    if (!config) return;
    if (!config->type()) config->setType(AvatarType::TYPE3);
    // This can run as the callback of a load, so a failure to show the template is logged here and
    // not passed on to the loader.
    try {
        setAvatarConfig(config);
    } catch (const std::exception& e) {
        log().debug("{0}", {Value(Text(e.what()))});
    }
}

void ShopAvatarController::avatarConfigByUriFault(const Value&, const std::shared_ptr<ObjectRefImpl>&) {
    log().warn("could not get a avatar config line item. Load default avatar config");
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    // Translates the profile's Sex into an AvatarSex. Without a user, profile or sex the male
    // template is loaded; loadDefaultAvatarConfig also stores the sex in the model.
    const bool female = profile && profile->sex() && profile->sex()->val().view() == Sex::FEMALE_VALUE;
    loadDefaultAvatarConfig(female ? AvatarSex::FEMALE : AvatarSex::MALE);
}

// --- clicks

void ShopAvatarController::productSelected(std::shared_ptr<IProduct> product,
                                           std::shared_ptr<platform::UIComponent> renderer) {
    auto model = shopAvatarProxy();
    if (!model || !product) return;
    // With a type 1 avatar a click does not select the product but asks whether to update the
    // avatar first. The question is held back during a transaction or a rendering.
    if (isType1()) {
        if (model->isTransactionInProgress() || model->avatarIsRendering()) return;
        requestType1AvatarUpdate();
        return;
    }
    BaseShopAvatarController::productSelected(std::move(product), std::move(renderer));
}

void ShopAvatarController::lineItemSelected(std::shared_ptr<ILineItem> lineItem,
                                            std::shared_ptr<platform::UIComponent> renderer) {
    // An owned item leads to the same question as a product when the avatar is of type 1.
    if (isType1()) {
        requestType1AvatarUpdate();
        return;
    }
    BaseShopAvatarController::lineItemSelected(std::move(lineItem), std::move(renderer));
}

void ShopAvatarController::requestType1AvatarUpdate() {
    auto* container = shopContainer();
    // The stored layer doubles as the mark of an open question, so repeated clicks do not stack
    // dialogs. Without a container there is nowhere to show it.
    if (!container || type1Layer_) return;
    type1Layer_ = std::make_shared<ConfirmInfoLayer>();
    type1Layer_->setResourceBundleName(Text("shop"));
    type1Layer_->setMessageResource(Text("updateAvatarConfirmText"));
    std::weak_ptr<ShopAvatarController> weak = weakSelf<ShopAvatarController>();
    // Both buttons end in closeType1Question, which gets true from this one and false from cancel.
    type1Layer_->addButton(Text("generalYesButtonLabel"), weakly(&ShopAvatarController::closeType1Question, true),
                           Text("toolbar"));
    type1Layer_->addButton(Text("generalCancel"), weakly(&ShopAvatarController::closeType1Question, false),
                           Text("toolbar"));
    container->addWindowLocalModalDialog(type1Layer_);
}

void ShopAvatarController::closeType1Question(bool update) {
    // Taking the layer out of the member first lets the question be asked again, while the local
    // pointer keeps the layer alive until the container has removed it.
    auto layer = std::move(type1Layer_);
    if (auto* container = shopContainer(); container && layer) container->removeWindowLocalModalDialog(layer);
    if (!update) return;
    auto model = shopAvatarProxy();
    const auto& config = model ? model->avatarConfig() : nullptr;
    // The update consists of loading the default template of the avatar's own sex. A configuration
    // without a sex counts as male; without a configuration the null leaves the model's sex in
    // force.
    loadDefaultAvatarConfig(config ? sexOrMale(config->sex()) : nullptr);
}

// --- theme tags

void ShopAvatarController::updateProductThemeTags() {
    // Gathers the theme tags of the items worn in the renderer's configuration and has them primed
    // together. The collections are a list of lists of line items, and entries without a product
    // or without tags are skipped.
    auto model = shopAvatarProxy();
    const auto& renderer = model ? model->avatarRenderer() : nullptr;
    const auto& config = renderer ? renderer->avatarConfig() : nullptr;
    if (!config) return;
    std::map<std::string, std::shared_ptr<ProductTag>> byName;
    std::vector<std::shared_ptr<ProductTag>> themes;
    if (auto lists = config->getComponentCollections())
        for (const Value& v : lists->items())
            if (auto list = v.as<ArrayCollection>())
                for (const Value& entry : list->items()) {
                    auto item = entry.as<ILineItem>();
                    const auto& product = item ? item->product() : nullptr;
                    if (!product || !product->productTags()) continue;
                    for (const Value& t : product->productTags()->items()) {
                        auto tag = t.as<ProductTag>();
                        // emplace reports whether the name is new, so a tag carried by several
                        // worn items is taken once: two items with the same theme lead to one
                        // entry.
                        if (!tag || !byName.emplace(tag->name().str(), tag).second) continue;
                        if (tag->type() && tag->type()->name().view() == "theme") themes.push_back(tag);
                    }
                }
    // No themes, no request.
    if (themes.empty()) return;
    primeProductTags(std::move(themes), PrimeType::LOCALIZED,
                     responder(&ShopController::updateProductThemeTagsAfterPrimeResult,
                               &ShopController::updateProductThemeTagsAfterPrimeFault));
}

// --- the style name

void ShopAvatarController::updateStyleName(Text name) {
    log().info("updateStyleName: {0}", {Value(name)});
    auto model = shopAvatarProxy();
    if (!model || !model->avatarStyle()) return;
    // Raised before the request and lowered by both the result and the fault handler in
    // renameStyle; a new way out of the rename has to lower it too.
    model->setIsUpdatingStyleName(true);
    // The new name goes into a separate object with the same base URI and configuration reference,
    // so the model's style keeps its old name until the rename has succeeded.
    auto renamed = std::make_shared<AvatarStyle>();
    renamed->setAvatarBaseUri(model->avatarStyle()->avatarBaseUri());
    renamed->setAvatarConfigRef(model->avatarStyle()->avatarConfigRef());
    renamed->setName(std::move(name));
    renameStyle(model->avatarStyle(), renamed);
}

void ShopAvatarController::renameStyle(const std::shared_ptr<AvatarStyle>& current,
                                       const std::shared_ptr<AvatarStyle>& renamed) {
    std::weak_ptr<ShopAvatarController> weak = weakSelf<ShopAvatarController>();
    storeRenamedStyle(current, renamed,
                      makeResponder(platform::weakly(weak,
                                                     [](ShopAvatarController* self, const Value& answer) {
                                                         auto model = self->shopAvatarProxy();
                                                         if (!model) return;
                                                         // The style from the answer replaces the model's. An
                                                         // answer without one leaves the style as it is but
                                                         // still ends the updating state.
                                                         if (auto stored = resultOf(answer).as<AvatarStyle>())
                                                             model->setAvatarStyle(stored);
                                                         model->setIsUpdatingStyleName(false);
                                                     }),
                                    platform::weakly(weak, [](ShopAvatarController* self, const Value& fault) {
                                        // The style keeps its old name.
                                        self->log().warn("onUpdateAvatarStyleFault \nfault:{0}", {fault});
                                        if (auto model = self->shopAvatarProxy()) model->setIsUpdatingStyleName(false);
                                    })));
}

void ShopAvatarController::storeRenamedStyle(const std::shared_ptr<AvatarStyle>& current,
                                             const std::shared_ptr<AvatarStyle>& renamed,
                                             std::shared_ptr<IResponder> responder) {
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    if (!user) {
        // Answering with a fault, instead of just returning, lets renameStyle's handler lower the
        // updating flag.
        responder->fault(Value(Text("no signed-on user")));
        return;
    }
    // A rename keeps the selection: the worn style stays the worn one.
    std::make_shared<AvatarDescriptionUpdate>(user->profileId())
        ->updateAvatarStyle(current, renamed, false, std::move(responder));
}

// --- after a purchase

bool ShopAvatarController::isNakedWithSpecialDanceMove() const {
    auto model = shopAvatarProxy();
    // All four are needed to decide; if one is missing the answer is no.
    if (!model || !model->specialDanceMove() || !model->avatarSelectedTemplates() || !model->avatarStyle())
        return false;
    const auto& templates = model->avatarSelectedTemplates();
    const std::string base = model->avatarStyle()->avatarBaseUri().str();
    // The style is recognised by its base URI, which must equal the look base followed by the
    // naked template name of either sex. startPostPurchaseAction then renders the look even if the
    // model reports no changes.
    return base == std::string(TEMPLATE_LOOK_BASE) + templates->nakedFemaleTemplateName().str() ||
           base == std::string(TEMPLATE_LOOK_BASE) + templates->nakedMaleTemplateName().str();
}

void ShopAvatarController::startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool,
                                                   std::shared_ptr<ArrayCollection>, std::shared_ptr<ILineItem>) {
    auto model = shopAvatarProxy();
    if (!model) return;
    // The price is worked out again and the running preview stopped before the action is created.
    model->setCurrentPrice(recalculatedPrice());
    stopPreviewAppearanceOrAnimation();
    // From here on the responder is the one followPostPurchase returns, so the failure below and
    // the action's own outcome pass through it as well.
    responder = followPostPurchase(responder);
    auto action = createPostPurchaseAction(responder);
    if (!action) {
        log().warn("the bought look cannot be stored: no post-purchase action");
        // The caller is waiting for an answer, so a missing action is reported as a fault.
        if (responder) responder->fault(Value(Text("no post-purchase action")));
        return;
    }
    // Stored before the timer is set, because the delayed start compares its action with the one
    // in the model.
    model->setPostPurchaseAction(action);
    // Only a look that differs from its stored style, or a naked template with a special dance
    // move, has to be rendered. Otherwise the existing style is stored as it is.
    if (model->hasChanges() || isNakedWithSpecialDanceMove()) {
        auto screen = action->getRenderScreen();
        if (screen)
            renderScreenCancel_ = screen->addEventListener(Text(ShopAvatarEvent::CANCEL_RENDERING),
                                                           weakly(&ShopAvatarController::cancelPostPurchase));
        auto f = facade();
        // Without a facade or a shop mediator the overlay is left out, yet the rendering still
        // goes ahead.
        if (auto mediator =
                f ? std::dynamic_pointer_cast<ShopMediator>(f->retrieveMediator(Text(ShopMediator::NAME))) : nullptr) {
            if (screen) mediator->addOverlay(screen);
            mediator->setMenuHidden(true);
            mediator->avoidInteractions();
        }
        model->setAvatarIsRendering(true);
        // The timer holds the action weakly, so it does not prolong the life of one that was
        // cancelled.
        std::weak_ptr<IPostPurchaseAction> weakAction = action;
        renderStart_ = loop().setTimeout(
            RENDER_START_DELAY_MS,
            platform::weakly(weakSelf<ShopAvatarController>(), [weakAction](ShopAvatarController* self) {
                // The start happens only if this very action is still the model's: after a cancel,
                // or with another purchase's action in its place, the comparison fails and nothing
                // is rendered.
                auto started = weakAction.lock();
                auto shown = self->shopAvatarProxy();
                // A cancel in between has cleared (and disposed) the action.
                if (shown && started && shown->postPurchaseAction() == started) started->startRendering();
            }));
    } else {
        // The unchanged look is stored by its base URI, or with an empty text when there is no
        // style.
        action->storeNewAvatar(model->avatarStyle() ? model->avatarStyle()->avatarBaseUri() : Text());
    }
    // Both marks are cleared as soon as the action is under way, on either path, without waiting
    // for its outcome.
    model->setHasChangedAvatarStyle(false);
    model->setHasChangedAppearance(false);
}

std::shared_ptr<IPostPurchaseAction> ShopAvatarController::createPostPurchaseAction(
    const std::shared_ptr<IResponder>& responder) {
    auto model = shopAvatarProxy();
    // The action's class is found by name at run time; if it is not there, the result is null and
    // the caller reports the fault.
    const ClassInfo* cls = Runtime::current().classes().findClass(POST_PURCHASE_ACTION_CLASS);
    auto object = cls ? cls->create() : nullptr;
    auto action = std::dynamic_pointer_cast<IPostPurchaseAction>(object);
    // One object has to serve both interfaces: IPostPurchaseAction for running it and this one for
    // handing it its data. If either is missing, no action is returned.
    auto setup = std::dynamic_pointer_cast<IAvatarPostPurchaseActionSetup>(object);
    if (!model || !action || !setup) return nullptr;
    // The action gets what the model holds at this moment, so it has to be created after the model
    // is up to date.
    setup->setUp(
        {.avatarConfig = model->avatarConfig(),
         .renderer = model->avatarRenderer(),
         .avatarStyle = model->avatarStyle(),
         .controller = std::dynamic_pointer_cast<IShopAvatarController>(weakSelf<ShopAvatarController>().lock()),
         .resourceBundle = getResourceBundleForShopType(),
         .responder = responder});
    return action;
}

}  // namespace kalvo
