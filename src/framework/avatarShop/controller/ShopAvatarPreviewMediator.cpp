/*
 * Shows the shop's avatar or pet in a canvas, drawn by a renderer that lives in a child context of
 * the preview. AvatarPreviewSupport holds the shared path: initialize registers the undress
 * mediator and creates the context, initializeAvatarRenderer waits until both context and canvas
 * are ready and then passes the renderer to the controller. From then on the renderer's events
 * lock and unlock purchasing and show the canvas as busy, and a failed save cancels the
 * post-purchase action. The avatar shop's mediator adds the style name, the model's busy state and
 * a delayed end of the busy display; the pet shop's base adds little more than the undress
 * listener.
 */
#include "framework/avatarShop/controller/ShopAvatarPreviewMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/Friends.gen.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/avatarShop/controller/UndressMediator.h"
#include "framework/avatarShop/model/BaseShopAvatarProxy.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "framework/avatarShop/view/AvatarPreviewCanvas.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/IShopClients.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Listens on the model for changes of one property.
Subscription onModelChange(BaseShopAvatarProxy& model, std::string_view property, std::function<void()> handler) {
    // The model reports changes of its various properties under one event type, so the handler
    // filters by name. The name is copied into the listener, as a string_view could outlive its
    // text.
    return model.dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        [property = std::string(property), handler = std::move(handler)](platform::Event& event) {
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            if (change && change->property().view() == property) handler();
        });
}

}  // namespace

// --- shared steps

IAvatarPreviewCanvas* AvatarPreviewSupport::preview() const {
    // Null without a panel or with a panel of another kind; the callers test for it.
    return dynamic_cast<IAvatarPreviewCanvas*>(panel_.get());
}

std::shared_ptr<IBaseShopAvatarController> AvatarPreviewSupport::avatarController() const {
    // The framework's base class holds the general controller type, so a shop with another
    // controller gives null here and the steps that need it are skipped.
    return std::dynamic_pointer_cast<IBaseShopAvatarController>(shopController);
}

std::shared_ptr<BaseShopAvatarProxy> AvatarPreviewSupport::avatarModel() const {
    return std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy);
}

void AvatarPreviewSupport::initialize() {
    // The framework's own preview shows a product title, which this one has no panel for.
    ShopSubviewMediator::initialize();
    auto own = facade();
    if (!own) return;
    undress_ = std::make_shared<UndressMediator>();
    // Controller and model are set before registering, so that the mediator has both from the
    // moment it joins the facade.
    undress_->setShopController(shopController);
    undress_->setShopProxy(shopProxy);
    own->registerMediator(undress_);
    rendererContext_ =
        own->createContext(Text(own->getContextUri().str() + RENDERER_CONTEXT_SUFFIX), Text(RENDERER_DECLARATION));
    // An already initialized context sends no further completion notice, so the renderer is looked
    // up at once; otherwise the listener below waits for it.
    if (rendererContext_ && rendererContext_->initialized()) {
        initializeAvatarRenderer();
    } else if (rendererContext_) {
        // The declaration's scripts add the renderer right after the completion notice: look a
        // turn later.
        contextComplete_ =
            rendererContext_->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE),
                                               [initialize = weakly(&AvatarPreviewSupport::initializeAvatarRenderer)](
                                                   platform::Event&) { loop().later(initialize); });
    }
    // Does not wait for the renderer, which may still be loading: what is set up here must work
    // without it.
    initializeShopSpecifics();
    if (auto controller = avatarController()) controller->setCurrentPurchaseButtonLabel(texts::world::changeNow());
}

void AvatarPreviewSupport::initializeAvatarRenderer() {
    // Reached directly, from the completed context and from the created canvas, in varying order.
    // The test of renderer_ makes calls after the first success do nothing, and disposed_ stops a
    // delayed one after the shop has closed.
    if (disposed_ || !facade() || !rendererContext_ || renderer_) return;
    auto* canvas = dynamic_cast<platform::UIComponent*>(preview());
    if (canvas && !canvas->creationCompleted()) {
        // A second call during the wait must not subscribe again.
        if (!panelComplete_.active())
            // After the canvas's own creation handlers.
            panelComplete_ = canvas->addEventListener(
                Text("creationComplete"), weakly(&AvatarPreviewSupport::initializeAvatarRenderer), false, -1);
        return;
    }
    panelComplete_ = {};
    renderer_ = std::dynamic_pointer_cast<IAvatarRenderer>(rendererContext_->retrieveMediator(Text(RENDERER_MEMBER)));
    // renderer_ stays null and the context listener is kept, so a later completion notice can try
    // again.
    if (!renderer_) {
        log().warn("the shop preview has no renderer in {0}", {Value(rendererContext_->getContextUri())});
        return;
    }
    contextComplete_ = {};
    renderer_->setBlockMouseRotation(true);
    renderer_->setIsShopPreview(true);
    // The subclass sets up the renderer before a listener is attached, so events caused by this
    // setup do not touch the purchase button or the busy display.
    prepareRenderer(*renderer_);
    rendererListeners_.push_back(
        renderer_->addEventListener(Text(IAvatarRenderer::IS_RENDERING), weakly(&AvatarPreviewSupport::onRendering)));
    rendererListeners_.push_back(renderer_->addEventListener(Text(IAvatarRenderer::IS_RENDERING_COMPLETE),
                                                             weakly(&AvatarPreviewSupport::onRenderingComplete)));
    rendererListeners_.push_back(renderer_->addEventListener(Text(IAvatarRenderer::UPLOAD_OPERATION_FAILED),
                                                             weakly(&AvatarPreviewSupport::onUploadOperationFailed)));
    // Passed on after the listeners are in place, so that a rendering the controller starts at
    // once also locks purchasing.
    if (auto controller = avatarController()) controller->setAvatarRenderer(renderer_);
    showRendererViews(*renderer_);
}

void AvatarPreviewSupport::showRendererViews(IAvatarRenderer& renderer) {
    // Just the render view; the avatar shop overrides this to add the layers behind and before it.
    if (auto* canvas = preview()) canvas->setAvatarPreview(renderer.getRenderView());
}

void AvatarPreviewSupport::onRendering() {
    // The renderer may still speak while its context is being deleted.
    if (disposed_) return;
    // Purchasing stays off while the look is being drawn, and onRenderingComplete turns it on
    // again.
    if (auto controller = avatarController()) controller->setIsPurchaseEnabled(false);
    // Before the busy display is switched on: the avatar shop stops its pending timer here, which
    // would otherwise switch it off in the middle of the new rendering.
    renderingStarted();
    if (auto* canvas = preview()) canvas->setAvatarIsRendering(true);
}

void AvatarPreviewSupport::onRenderingComplete() {
    if (disposed_) return;
    if (auto controller = avatarController()) controller->setIsPurchaseEnabled(true);
    // The purchase is free at once, but when the busy display ends is up to this hook, which the
    // avatar shop delays.
    renderingComplete();
}

void AvatarPreviewSupport::renderingComplete() {
    if (auto* canvas = preview()) canvas->setAvatarIsRendering(false);
}

void AvatarPreviewSupport::onUploadOperationFailed() {
    if (disposed_) return;
    // The post-purchase action listens with a higher priority, so it has already answered the shop
    // when it is cleared here.
    cancelPostPurchase();
    // The failed save may not be followed by a completed rendering, so the button is unlocked here
    // as well.
    if (auto controller = avatarController()) controller->setIsPurchaseEnabled(true);
}

void AvatarPreviewSupport::cancelPostPurchase() {
    if (auto own = facade()) {
        // The overlay belongs to the shop window's mediator, found by its name in the same facade;
        // without one, the rest of the clean-up still runs.
        if (auto* overlays = dynamic_cast<IShopOverlayClient*>(own->retrieveMediator(Text("ShopMediator")).get()))
            overlays->removeOverlay();
    }
    clearPostPurchaseAction();
    if (auto* canvas = preview()) canvas->setAvatarIsRendering(false);
}

void AvatarPreviewSupport::dispose() {
    ShopSubviewMediator::dispose();
    // Before the child context is deleted, so that an action still at work can cancel its job on a
    // renderer that exists.
    cancelPostPurchase();
    // Set before deleteContext: the renderer's listeners are cleared after it, and their handlers
    // rely on this flag to ignore what the renderer sends meanwhile.
    disposed_ = true;
    // Moved out first, so that undress_ is already null while the removal runs; a mediator without
    // a facade was not registered and needs none.
    if (auto undress = std::move(undress_); undress && undress->facade())
        undress->facade()->removeMediator(Text(UndressMediator::NAME));
    contextComplete_ = {};
    panelComplete_ = {};
    if (auto child = std::move(rendererContext_)) child->deleteContext();
    rendererListeners_.clear();
    renderer_.reset();
}

void AvatarPreviewSupport::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    ShopPreviewMediator::setPanel(std::move(panel));
    // The switch exists on the concrete canvas, not on the interface, hence the cast to the class.
    if (auto* shown = dynamic_cast<AvatarPreviewCanvas*>(panel_.get()))
        shown->setAnimationPreviewEnabled(animationPreviewEnabled());
}

bool AvatarPreviewSupport::animationPreviewEnabled() {
    // The mapping's switch is enough by itself; otherwise the signed-in user needs one of the two
    // privileges, and without a user the preview stays off.
    if (Mapping::getInstance().analyzeAnimations) return true;
    auto user = Contexts::available(contexts::User);
    auto data = user ? user->as<IUserHost>().authUser() : nullptr;
    return data && (data->hasPrivilege(Text("EDIT_OBJECTS")) || data->hasPrivilege(Text("SHOW_DEBUG_INFO")));
}

ShopSubviewMediator::UIFactory AvatarPreviewSupport::previewCanvasClass() {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<AvatarPreviewCanvas>()); };
}

void AvatarPreviewSupport::resetUndressItem(const std::shared_ptr<ILineItem>& lineItem) {
    if (!undress_ || !undress_->canvas()) return;
    // Handled by the panel like a click on the item's tile.
    undress_->canvas()->dispatchEvent(
        std::make_shared<InventoryItemEvent>(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM),
                                             std::dynamic_pointer_cast<IProductItem>(lineItem), true, true));
    // Must follow the event, so that the look is rebuilt after the item has left the panel.
    undress_->updateAvatarConfig();
}

Subscription AvatarPreviewSupport::listenForUndress(platform::UIComponent& panel) {
    // The subscription ends with the returned object, so the caller has to keep it for as long as
    // the panel is shown.
    return panel.addEventListener(Text(AvatarPreviewCanvas::OPEN_SHOP_UNDRESS),
                                  platform::weakly(weakSelf<AvatarPreviewSupport>(), [](AvatarPreviewSupport* self) {
                                      // Tested at the time of the click: the panel can be set
                                      // before initialize has made the mediator, and dispose takes
                                      // it away again.
                                      if (self->undress_) self->undress_->openShopUndressPanel();
                                  }));
}

// --- the avatar shop's preview

ShopSubviewMediator::UIFactory ShopAvatarPreviewMediator::UIClass() const {
    return previewCanvasClass();
}

AvatarPreviewCanvas* ShopAvatarPreviewMediator::canvas() const {
    return dynamic_cast<AvatarPreviewCanvas*>(panel_.get());
}

void ShopAvatarPreviewMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // Dropped before the panel changes, so that a replaced canvas no longer reaches this mediator.
    panelListeners_.clear();
    AvatarPreviewSupport::setPanel(std::move(panel));
    auto* shown = canvas();
    // Clearing the panel, or setting one of another kind, ends here with no listeners left.
    if (!shown) return;
    shown->setIsNameEditable(true);
    shown->setDisplayGenderChangeButton(true);
    auto weak = weakSelf<ShopAvatarPreviewMediator>();
    panelListeners_.push_back(listenForUndress(*shown));
    panelListeners_.push_back(shown->addEventListener(
        Text(AvatarStyleNameChangeEvent::STYLE_NAME_CHANGE),
        platform::weakly(weak, [](ShopAvatarPreviewMediator* self, platform::Event& event) {
            // The rename is the preview's alone: nothing above the canvas sees it.
            event.stopImmediatePropagation();
            auto* change = dynamic_cast<AvatarStyleNameChangeEvent*>(&event);
            if (!change) return;
            // The controller is looked up at each rename and not captured, so the listener follows
            // a controller that is set later.
            if (auto controller = std::dynamic_pointer_cast<IShopAvatarController>(self->shopController))
                controller->updateStyleName(change->styleName);
        })));
}

void ShopAvatarPreviewMediator::initializeShopSpecifics() {
    if (auto model = avatarModel(); model && canvas()) {
        // Kept with the base class's watchers, unlike the canvas listeners, which setPanel renews.
        changeWatchers.push_back(
            onModelChange(*model, "avatarStyle", weakly(&ShopAvatarPreviewMediator::showStyleName)));
        changeWatchers.push_back(
            onModelChange(*model, "avatarIsRendering", weakly(&ShopAvatarPreviewMediator::showModelBusy)));
        // The watchers report changes from now on, so the present values have to be shown once by
        // hand.
        showStyleName();
        showModelBusy();
    }
}

void ShopAvatarPreviewMediator::initialize() {
    AvatarPreviewSupport::initialize();
    // After the shared set-up, but possibly before the renderer has arrived.
    if (auto controller = std::dynamic_pointer_cast<IShopAvatarController>(shopController))
        controller->loadSelectedTemplates();
}

void ShopAvatarPreviewMediator::showStyleName() {
    auto model = std::dynamic_pointer_cast<ShopAvatarProxy>(shopProxy);
    auto* shown = canvas();
    if (!model || !shown) return;
    // A model without a style clears the name instead of leaving the previous one on the canvas.
    shown->setAvatarName(model->avatarStyle() ? model->avatarStyle()->name() : Text());
}

void ShopAvatarPreviewMediator::showModelBusy() {
    auto model = avatarModel();
    // Sets the same busy display as the renderer's events do, so whichever comes last decides what
    // is shown.
    if (auto* shown = canvas(); model && shown) shown->setAvatarIsRendering(model->avatarIsRendering());
}

void ShopAvatarPreviewMediator::showRendererViews(IAvatarRenderer& renderer) {
    auto* shown = canvas();
    // Without the avatar canvas there are no layers to fill, and the shared version shows the
    // render view alone.
    if (!shown) return AvatarPreviewSupport::showRendererViews(renderer);
    // The two appearance layers exist on this renderer class; another renderer shows its view
    // without them.
    auto* creator = dynamic_cast<AvatarCreatorMediator*>(&renderer);
    if (creator) shown->setAppearanceBackground(creator->appearanceBackground());
    shown->setAvatarPreview(renderer.getRenderView());
    if (creator) shown->setAppearanceForeground(creator->appearanceForeground());
}

void ShopAvatarPreviewMediator::renderingStarted() {
    // Dropping the handle stops the timer left by the previous rendering.
    idle_ = {};
}

void ShopAvatarPreviewMediator::renderingComplete() {
    // The busy display ends after a pause instead of at once. A rendering that starts within
    // IDLE_DELAY_MS drops the timer, so a quick series of renderings shows as one busy period
    // without flicker.
    idle_ = loop().setTimeout(
        IDLE_DELAY_MS, platform::weakly(weakSelf<ShopAvatarPreviewMediator>(), [](ShopAvatarPreviewMediator* self) {
            if (auto* shown = self->preview()) shown->setAvatarIsRendering(false);
        }));
}

void ShopAvatarPreviewMediator::clearPostPurchaseAction() {
    auto model = avatarModel();
    auto controller = avatarController();
    // The controller is called just when there is an action to end, so cancelling without a
    // purchase leaves it undisturbed.
    if (model && controller && model->postPurchaseAction()) controller->setPostPurchaseAction(nullptr);
}

void ShopAvatarPreviewMediator::resetLineItem(std::shared_ptr<ILineItem> lineItem) {
    // The general reset comes first and is all that happens while the undress panel has no canvas.
    ShopPreviewMediator::resetLineItem(lineItem);
    auto undress = undressMediator();
    if (!undress || !undress->canvas()) return;
    // Handled by the panel like a click on the item's tile.
    undress->canvas()->dispatchEvent(
        std::make_shared<InventoryItemEvent>(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM),
                                             std::dynamic_pointer_cast<IProductItem>(lineItem), true, true));
    // As in resetUndressItem, the look is rebuilt after the event has taken the item out.
    undress->updateAvatarConfig();
}

void ShopAvatarPreviewMediator::avoidInteractions() {
    // Stays in force until restoreInteractions, so the two calls must come in pairs.
    if (auto* shown = canvas()) shown->setCanInteract(false);
}

void ShopAvatarPreviewMediator::restoreInteractions() {
    // The canvas lives as long as the shop: the model turns again once the rendering has ended.
    if (auto* shown = canvas()) shown->setCanInteract(true);
}

void ShopAvatarPreviewMediator::dispose() {
    // While panel_ still gives the canvas, ahead of the shared clean-up.
    if (auto* shown = canvas()) shown->close();
    panelListeners_.clear();
    // Stops a pending end of the busy display, which has no canvas to act on once the preview is
    // closed.
    idle_ = {};
    AvatarPreviewSupport::dispose();
}

// --- the base of the pet shop's preview

void BaseShopAvatarPreviewMediator::initialize() {
    log().info("initialize");
    AvatarPreviewSupport::initialize();
}

void BaseShopAvatarPreviewMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    panelListeners_.clear();
    AvatarPreviewSupport::setPanel(std::move(panel));
    // Needs no avatar canvas, as a plain component is enough to listen on; a null panel is left
    // without a listener.
    if (panel_) panelListeners_.push_back(listenForUndress(*panel_));
}

void BaseShopAvatarPreviewMediator::dispose() {
    log().info("dispose");
    // Ends the undress listener before the shared clean-up removes the mediator it would open.
    panelListeners_.clear();
    AvatarPreviewSupport::dispose();
}

}  // namespace kalvo
