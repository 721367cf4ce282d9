/*
 * Runs the avatar shop window from an opening to a usable preview. An opening lets the base
 * mediator open the shop, then loads the user's saved styles; a direct purchase first loads the
 * own configuration and asks for consent if the sexes differ. The chosen style and a configuration
 * then go to the controller. Until the model holds a configuration, tags and state changes are
 * parked in the mediator and replayed in createPreview or on the event it waits for. Failures end
 * in a deleted shop context, at once or after a warning the user confirms.
 */
#include "module/shopAvatar/ShopAvatarMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/avatarStyles/AvatarConfigLoader.h"
#include "core/avatarStyles/AvatarDescriptionLoader.h"
#include "core/builder/PathBuilder.h"
#include "core/user/UserData.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarTypes.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/controller/ShopMemberWiring.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/creatorAvatar/threeDee/DanceMoveManager.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "module/shopAvatar/ShopAvatarController.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/windows/ILocalModalDialogContainer.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {

constexpr const char* GENDER_CHOOSER_CLASS = "com.kalvo.module.shopAvatar::ShopAvatarGenderChooserMediator";

// Null when the event carries no object; removeConfirmation accepts null and then does nothing.
std::shared_ptr<ConfirmInfoLayer> overlayOf(KalvoVMDataEvent& event) {
    auto data = event.data.asObject();
    return data ? data->get("overlay").as<ConfirmInfoLayer>() : nullptr;
}

}  // namespace

ShopAvatarMediator::ShopAvatarMediator() = default;
ShopAvatarMediator::~ShopAvatarMediator() = default;

// The base keeps the proxy under its general type, so the cast gives null when there is none or it
// is of another type. Callers test for null before using it.
std::shared_ptr<ShopAvatarProxy> ShopAvatarMediator::avatarShopProxy() const {
    return std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
}

std::shared_ptr<IShopAvatarController> ShopAvatarMediator::avatarShopController() const {
    return std::dynamic_pointer_cast<IShopAvatarController>(shopController);
}

std::vector<const InterfaceDesc*> ShopAvatarMediator::listNotificationInterests() const {
    auto interests = ShopMediator::listNotificationInterests();
    interests.push_back(&IAvatarShop::desc);
    return interests;
}

// The members are wired and the two proxies registered before the base initialize, so they are in
// place while it runs. Without a window the method stops after the base call, and no gender
// listener is added.
void ShopAvatarMediator::initialize() {
    auto f = facade();
    if (f) {
        wireShopMembers(*f);
        // The declaration may leave out the preselections: the window brings its own.
        if (!f->retrieveProxy(Text(PreselectionProxy::CATALOG_NAME)))
            f->registerProxy(std::make_shared<PreselectionProxy>(PreselectionProxy::Type::CATALOG));
        if (!f->retrieveProxy(Text(PreselectionProxy::INVENTORY_NAME)))
            f->registerProxy(std::make_shared<PreselectionProxy>(PreselectionProxy::Type::INVENTORY));
    }
    ShopMediator::initialize();
    if (!window()) return;
    window()->setAutomationName(Text(AUTOMATION_NAME));
    changeGender_ = window()->addEventListener(
        Text(ShopAvatarEvent::CHANGE_GENDER),
        platform::weakly(weakSelf<ShopAvatarMediator>(), [](ShopAvatarMediator* self, platform::Event&) {
            // The chooser class is looked up by name at the click, so this file needs no include
            // of it. If the class is not registered, the shop stays as it is and a warning is
            // logged.
            const ClassInfo* chooser = Runtime::current().classes().findClass(GENDER_CHOOSER_CLASS);
            if (!chooser) {
                self->log().warn("the gender chooser is not built in");
                return;
            }
            // The subview is created when the strategy calls the factory, not here. The factory
            // gives null if the created object is no ShopSubviewMediator.
            self->setCurrentBrowseStrategy(
                {Text("ShopAvatarGenderChooserMediator"),
                 [chooser] { return std::dynamic_pointer_cast<ShopSubviewMediator>(chooser->create()); }});
        }));
}

// Drops the mediator's own listeners, held requests and loaders before the base takes the shop
// down. The profile id and the count of failed loads are left as they are.
void ShopAvatarMediator::dispose() {
    changeGender_ = {};
    configInitialized_ = {};
    preselectedProductTags_.reset();
    delayedState_ = Text();
    configLoader_.reset();
    descriptionLoader_.reset();
    ShopMediator::dispose();
}

// --- openings

void ShopAvatarMediator::openAvatarShopWithStyleSlotIndex(uint32_t styleSlot) {
    // The clamp keeps a large slot from turning negative, as styleSlotFor reads -1 as no slot
    // asked for. For example, 4294967295 would become -1; clamped it is 2147483647, which lies
    // beyond the styles and so opens slot 0. The slot is stored before the opening, because the
    // preview may be built during it.
    if (auto model = avatarShopProxy())
        model->setStyleSlotIndex(static_cast<int32_t>(std::min<uint32_t>(styleSlot, INT32_MAX)));
    openShop();
}

void ShopAvatarMediator::openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                                    std::shared_ptr<AvatarSex> otherSex) {
    // Stored before the opening, since directPurchaseConfigLoaded compares it with the own sex and
    // createPreview loads the naked template from it. It is stored even if the shop is blocked and
    // does not open.
    if (auto model = avatarShopProxy()) model->setOtherSex(std::move(otherSex));
    if (blockedByRendering_) return showBlockedWindow();
    ShopMediator::openShopWithDirectPurchase(std::move(skus), std::move(userName));
    afterOpening();
}

// Also the way back in for directPurchaseConfigFailed, which calls it without tags. While
// rendering blocks the shop, neither the base opening nor a load is started.
void ShopAvatarMediator::openShop(std::shared_ptr<Array> tags, bool flag) {
    if (blockedByRendering_) return showBlockedWindow();
    ShopMediator::openShop(std::move(tags), flag);
    afterOpening();
}

void ShopAvatarMediator::afterOpening() {
    auto user = authUser();
    // 0 stands for no logged-in user; the loaders and changingAvatarDress are then given this 0.
    profileId_ = user ? static_cast<uint32_t>(user->profileId()) : 0;
    if (window()) window()->setAutomationName(Text(AUTOMATION_NAME));
    if (shopProxy && !shopProxy->directPurchaseData().isNullish())
        loadOwnConfigurationForDirectPurchase();
    else
        loadAvatarDescription();
}

// --- direct purchase

void ShopAvatarMediator::loadOwnConfigurationForDirectPurchase() {
    // Kept in a member so the loader outlives this call; a further try replaces it with a new one.
    configLoader_ = std::make_shared<AvatarConfigLoader>(static_cast<int32_t>(profileId_));
    try {
        configLoader_->loadSelectedAvatarConfig(weakly(&ShopAvatarMediator::directPurchaseConfigAnswered),
                                                weakly(&ShopAvatarMediator::directPurchaseConfigFailed));
    } catch (const std::exception& e) {
        // An exception thrown at the start of the load takes the same path as a failure reported
        // later, so it counts as a try too.
        log().warn("the own configuration cannot be loaded: {0}", {Value(Text(e.what()))});
        directPurchaseConfigFailed();
    }
}

// With a maximum of 3, the first and second failures raise the count to 1 and 2 and reopen the
// shop, whose afterOpening starts the load again while the purchase data is still set. The third
// reaches 3, sets the count back to 0 and shows the warning.
void ShopAvatarMediator::directPurchaseConfigFailed() {
    // The opening is tried again a few times, then the user is told.
    if (++directPurchaseLoads_ < MAX_DIRECT_PURCHASE_LOADS) {
        openShop();
        return;
    }
    directPurchaseLoads_ = 0;
    showStorageWarning();
}

void ShopAvatarMediator::directPurchaseConfigAnswered(const Value& answer) {
    directPurchaseConfigLoaded(resultOf(answer));
}

// Anything that is not a configuration counts as a failed load, and so does a missing controller
// or model. A usable one resets the count, so a later purchase has all its tries again.
void ShopAvatarMediator::directPurchaseConfigLoaded(const Value& data) {
    auto config = std::dynamic_pointer_cast<IRenderConfig>(data.asObject());
    auto controller = avatarShopController();
    auto model = avatarShopProxy();
    if (!config || !controller || !model) return directPurchaseConfigFailed();
    directPurchaseLoads_ = 0;
    controller->setAvatarConfig(config);
    const auto& other = model->otherSex();
    // Two known sexes are compared by value, as they may be different objects. If either is
    // missing the pointers are compared, which is true just when both are null.
    const bool sameSex = other && config->sex() ? other->val() == config->sex()->val() : other == config->sex();
    if (sameSex) return loadAvatarDescription();
    auto layer = std::make_shared<ConfirmInfoLayer>();
    layer->setResourceBundleName(Text("world"));
    layer->setMessageResource(Text("DirectPurchaseSexChange"));
    layer->setWidth(SEX_CHANGE_WIDTH);
    layer->setHeight(SEX_CHANGE_HEIGHT);
    std::weak_ptr<ShopAvatarMediator> weak = weakSelf<ShopAvatarMediator>();
    layer->addButton(Text("DirectPurchaseConfirmSexChange"),
                     platform::weakly(weak, [](ShopAvatarMediator* self, KalvoVMDataEvent& event) {
                         self->removeConfirmation(overlayOf(event));
                         // Set before the description is loaded, because that call can reach
                         // createPreview at once, and there the flag decides for the naked
                         // template of the other sex.
                         if (auto shown = self->avatarShopProxy()) shown->setChangeSex(true);
                         self->loadAvatarDescription();
                     }));
    layer->addButton(Text("generalCancel"),
                     platform::weakly(weak,
                                      [](ShopAvatarMediator* self, KalvoVMDataEvent& event) {
                                          // The layer comes down first, as removeConfirmation
                                          // needs the shop container. Cancelling does not fall
                                          // back to the normal shop but ends its context.
                                          self->removeConfirmation(overlayOf(event));
                                          self->deleteShopContext();
                                      }),
                     Text("toolbar"));
    showConfirmation(layer);
}

// --- the avatar description and the style

void ShopAvatarMediator::loadAvatarDescription() {
    // The description is either there at once or handed to a handler later. An exception, a null
    // description and a later answer of another type all end like a reported fault: logged, and
    // the context deleted.
    std::weak_ptr<ShopAvatarMediator> weak = weakSelf<ShopAvatarMediator>();
    auto fault = platform::weakly(weak, [](ShopAvatarMediator* self, const Value& answer) {
        self->log().warn("AvatarDescription fault. Delete Context fault:\n{0}", {answer});
        self->deleteShopContext();
    });
    std::shared_ptr<AvatarDescription> description;
    try {
        descriptionLoader_ = std::make_shared<AvatarDescriptionLoader>(static_cast<int32_t>(profileId_));
        const bool ready = platform::readOrRetry(
            [&] { description = descriptionLoader_->getAvatarDescription(); },
            platform::weakly(weak,
                             [](ShopAvatarMediator* self, const Value& answer) {
                                 // Taken from the answer, not from the local variable above, which
                                 // is gone once the method has returned.
                                 auto later = resultOf(answer).as<AvatarDescription>();
                                 if (!later) {
                                     self->log().warn("AvatarDescription fault. Delete Context fault:\n{0}", {answer});
                                     return self->deleteShopContext();
                                 }
                                 self->descriptionArrived(later, true);
                             }),
            fault);
        // Not ready means one of the two handlers carries on later, so nothing more may be done
        // here.
        if (!ready) return;
    } catch (const std::exception& e) {
        return fault(Value(Text(e.what())));
    }
    if (!description) return fault(Value(Text("no avatar description")));
    descriptionArrived(description, false);
}

// The success check applies to a description that came later; one that was there at once goes
// straight to the preview.
void ShopAvatarMediator::descriptionArrived(const std::shared_ptr<AvatarDescription>& description, bool later) {
    createPreview(description);
    if (!later || description->success()) return;
    // The storage cannot be read: the shop shows what it could build, then warns and closes.
    log().warn("User {0} cant change his avatar, because S3 is not available.",
               {Value(static_cast<double>(profileId_))});
    showStorageWarning();
}

// Shown after the last failed direct purchase load and for a later description without success.
// Its one button closes the shop.
void ShopAvatarMediator::showStorageWarning() {
    auto layer = std::make_shared<ConfirmInfoLayer>();
    layer->setResourceBundleName(Text("shop"));
    layer->setMessageResource(Text("somethingWentWrongOnAvatarConfig"));
    std::weak_ptr<ShopAvatarMediator> weak = weakSelf<ShopAvatarMediator>();
    layer->addButton(Text("somethingWentWrongOnAvatarConfigConfirmButton"),
                     platform::weakly(weak, [](ShopAvatarMediator* self, KalvoVMDataEvent& event) {
                         self->removeConfirmation(overlayOf(event));
                         self->deleteShopContext();
                     }));
    showConfirmation(layer);
}

// The slot asked for in the model wins, then the description's selected index, then the style the
// user wears. An out-of-range choice does not move on to the next source: with 3 styles, slot 5
// gives 0 even if the selected index is 2.
int32_t ShopAvatarMediator::styleSlotFor(const AvatarDescription& description) const {
    const auto& styles = description.avatarStyles();
    const int32_t count = styles ? static_cast<int32_t>(styles->length()) : 0;
    auto model = avatarShopProxy();
    int32_t index = -1;
    if (model && model->styleSlotIndex() > -1) {
        index = model->styleSlotIndex();
    } else if (description.selectedIndex() > -1) {
        index = description.selectedIndex();
    } else {
        // The style whose files are the avatar the user wears now.
        auto user = authUser();
        auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
        // If the profile cannot be read yet this is null, the worn directory stays empty, the
        // search is skipped and slot 0 is taken.
        auto compact = extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
        const Text worn = compact ? compact->avatarDir() : Text();
        index = 0;
        for (int32_t i = 0; i < count && !worn.empty(); ++i) {
            auto style = styles->getItemAt(static_cast<std::size_t>(i)).as<AvatarStyle>();
            const std::string base = style ? style->avatarBaseUri().str() : std::string();
            // substr(3) throws on a shorter string, so a missing style or a short address is
            // passed over. The rest after the first three characters is made into a full address
            // and compared with the worn directory.
            if (base.size() < 3) continue;
            const Text address(PathBuilder::buildS3Url(Text(base.substr(3))).str() + "/swf");
            if (PathBuilder::comparePath(address, worn)) {
                index = i;
                break;
            }
        }
    }
    // A slot naming no style takes the first.
    return index >= 0 && index < count ? index : 0;
}

// Dance move and style are set before a configuration is chosen. That comes from a confirmed sex
// change, from the model if it already has one, or from a load, and just in the last case do the
// held requests wait for an event.
void ShopAvatarMediator::createPreview(const std::shared_ptr<AvatarDescription>& description) {
    auto controller = avatarShopController();
    auto model = avatarShopProxy();
    if (!controller || !model) return;
    const auto& styles = description->avatarStyles();
    const int32_t index = styleSlotFor(*description);
    // The slot is 0 for an empty list as well, so the length is tested before the item is read.
    auto style =
        styles && styles->length() > 0 ? styles->getItemAt(static_cast<std::size_t>(index)).as<AvatarStyle>() : nullptr;
    controller->setSpecialDanceMove(DanceMoveManager::getInstance().getSpecialDanceMove(index));
    // The flag tells that the slot differs from the one selected in the description: slot 2 with
    // selected index 0 gives true.
    controller->setAvatarStyle(style, index != description->selectedIndex());
    if (model->changeSex()) {
        changeSex(model->otherSex());
        replayHeldRequests();
    } else if (model->avatarConfig()) {
        controller->setAvatarConfig(model->avatarConfig());
        replayHeldRequests();
    } else {
        // The listener is added before the load starts, so an event sent during the load call is
        // not missed.
        configInitialized_ = model->dispatcher()->addEventListener(
            Text(ShopAvatarEvent::AVATAR_CONFIG_INITIALIZED),
            platform::weakly(weakSelf<ShopAvatarMediator>(), [](ShopAvatarMediator* self, platform::Event&) {
                // Cleared first, so that later configuration events do not replay again.
                self->configInitialized_ = {};
                self->replayHeldRequests();
            }));
        const auto& reference = style ? style->avatarConfigRef() : nullptr;
        if (reference)
            controller->loadAvatarConfigByUri(reference->uri());
        else
            controller->loadDefaultAvatarConfig();
    }
}

// Both held values are moved to locals and cleared before they are used, because the methods
// called here write to the same members while there is no configuration. Held tags are replayed
// before the state, since the state shown depends on what they selected.
void ShopAvatarMediator::replayHeldRequests() {
    if (preselectedProductTags_) {
        auto tags = std::move(preselectedProductTags_);
        preselectedProductTags_.reset();
        const Text held = std::move(delayedState_);
        delayedState_ = Text();
        preselectProductTagsFromActionLink(tags);
        // Taking the tags shows nothing by itself, and the opening's state was held too: show the
        // catalogue on the tags, or, when the link named none, the state the opening asked for.
        const auto& preselection = preselectionCatalogProxy();
        const bool preselected = preselection && !preselection->isEmpty();
        // Tags that selected something show the catalogue and the held state is dropped. If they
        // selected nothing, the held state is shown, or the catalogue if that is empty too.
        setCurrentState(preselected || held.empty() ? Text(ShopState::STATE_CATALOG) : held);
    } else if (!delayedState_.isNull()) {
        const Text state = std::move(delayedState_);
        delayedState_ = Text();
        setCurrentState(state);
    }
}

void ShopAvatarMediator::changeSex(std::shared_ptr<AvatarSex> sex) {
    if (auto controller = avatarShopController()) controller->loadNakedAvatarConfig(std::move(sex));
}

// --- held requests

void ShopAvatarMediator::restorePreselectionImpl(IShopTagSelectionController& controller, ShopTagSelectionProxy& model,
                                                 const std::vector<std::shared_ptr<ProductTag>>& tags) {
    // Before a configuration exists the tags go to the controller as preselected and the base does
    // not restore them. Without a shop proxy the base handles the call directly.
    auto shop = avatarShopProxy();
    if (shop && !shop->avatarConfig()) {
        controller.setPreselectedProductTags(tags);
        return;
    }
    ShopMediator::restorePreselectionImpl(controller, model, tags);
}

void ShopAvatarMediator::preselectProductTagsFromActionLink(const std::shared_ptr<Array>& tags) {
    auto shop = avatarShopProxy();
    if (shop && !shop->avatarConfig()) {
        // A new array is held, so later changes to the caller's array do not reach it. A further
        // call replaces the earlier tags, and null clears them.
        preselectedProductTags_ = tags ? makeArray(ValueList(tags->items())) : nullptr;
        return;
    }
    ShopMediator::preselectProductTagsFromActionLink(tags);
}

// Just the last state asked for is kept while there is no configuration. The flag is not kept with
// it: the replay uses the default, true.
void ShopAvatarMediator::setCurrentState(const Text& state, bool flag) {
    auto shop = avatarShopProxy();
    if (shop && !shop->avatarConfig()) {
        delayedState_ = state;
        return;
    }
    ShopMediator::setCurrentState(state, flag);
}

// --- the rendering block

void ShopAvatarMediator::changingAvatarDress(bool changing) {
    // Does nothing while the world context offers no controller. The avatar is named by the
    // profile id as text, which afterOpening sets.
    if (auto world = available<IRoomControllerImpl>(contexts::World))
        world->changingAvatarDress(Text(std::to_string(profileId_)), Text(AvatarTypes::AVATAR), changing);
}

// --- helpers

void ShopAvatarMediator::showConfirmation(std::shared_ptr<ConfirmInfoLayer> layer) {
    // Only a weak reference is kept here, so the layer lives as long as the container or a caller
    // holds it, and shownConfirmation gives null after that.
    confirmation_ = layer;
    if (auto* container = getShopContainer()) container->addWindowLocalModalDialog(layer);
}

void ShopAvatarMediator::removeConfirmation(const std::shared_ptr<ConfirmInfoLayer>& layer) {
    if (auto* container = getShopContainer(); container && layer) container->removeWindowLocalModalDialog(layer);
}

// Callers make this their last step and do not touch the mediator afterwards; new callers should
// keep to that.
void ShopAvatarMediator::deleteShopContext() {
    if (auto f = facade()) f->deleteContext();
}

}  // namespace kalvo
