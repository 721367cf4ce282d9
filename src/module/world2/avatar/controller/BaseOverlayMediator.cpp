/*
 * Manages what is drawn around an avatar: the overlay above it, the info panel, the shadow on the
 * room background and the dress-changing animation. `setContainer` builds the overlay and the
 * panel and attaches them to the clip of the avatar's own mediator, while `setRoomBackground` adds
 * the shadow separately. View port changes rescale the overlay against the zoom, and clip mouse
 * events show or hide the panel and open the profile. `dispose` takes it all down once and blocks
 * later set-up calls.
 */
#include "module/world2/avatar/controller/BaseOverlayMediator.h"

#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "core/user/ViewPort.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/events/AvatarMouseEvent.h"
#include "module/world2/avatar/overlay/BadgeIcons.h"
#include "module/world2/avatar/overlay/BasicOverlayContainer.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/images/AvatarShadow.h"

namespace kalvo {

namespace {

// Zero, NaN and infinity become 1, so that dividing by the result stays finite; a negative scale
// passes unchanged.
double usableScale(double scale) {
    return std::isfinite(scale) && scale != 0 ? scale : 1;
}

}  // namespace

// Without a User context there is no signed-in user; the view port is then never bound and both
// zooms stay 1.
void BaseOverlayMediator::initialize() {
    if (Contexts::has(contexts::User)) signedInUser_ = Contexts::get(contexts::User)->as<IUserHost>().authUser();
}

void BaseOverlayMediator::setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    if (disposed_) return;
    overlayContainer_ = layer;
    initAvatar();
    initOverlayManager();
}

// The order matters: the avatar mediator comes first because the clip and its height are read
// through it, and the overlay must exist before `bindViewPort` so that the first scaling reaches
// it. Without a clip the mouse listeners are skipped and the offset is 0.
void BaseOverlayMediator::initOverlayManager() {
    auto context = facade();
    avatarMediator_ =
        context ? std::dynamic_pointer_cast<BaseAvatarMediator>(context->retrieveMediator(Text("World2AvatarMediator")))
                : nullptr;
    overlayUI_ = createOverlayUI();
    if (overlayContainer_ && overlayUI_) overlayContainer_->addChild(overlayUI_);
    bindViewPort();
    if (auto clip = avatarMediator_ ? avatarMediator_->avatarMC() : nullptr) {
        auto on = [&](const char* type, void (BaseOverlayMediator::*handler)(Event*)) {
            clipListeners_.push_back(
                clip->addEventListener(Text(type), weakly(&BaseOverlayMediator::relayEvent, handler)));
        };
        on(AvatarMouseEvent::CLICK, &BaseOverlayMediator::onAvatarClick);
        on(AvatarMouseEvent::OVER, &BaseOverlayMediator::onAvatarRollOver);
        on(AvatarMouseEvent::OUT, &BaseOverlayMediator::rollOutPanel);
    }
    if (overlayUI_) overlayUI_->setOffset(clipHeight());
    info_ = createInfoPanel();
    // A click on the panel is handled just like a click on the avatar.
    if (info_)
        infoClick_ =
            info_->addEventListener(Text(platform::MouseEvent::CLICK),
                                    weakly(&BaseOverlayMediator::relayEvent, &BaseOverlayMediator::onAvatarClick));
    setBindings();
}

// Subclasses must supply the overlay, as they must the info panel below; the base versions throw.
std::shared_ptr<OverlayUI> BaseOverlayMediator::createOverlayUI() {
    throw Error(kAbstractCreateOverlayUI);
}

std::shared_ptr<BasicOverlayContainer> BaseOverlayMediator::createInfoPanel() {
    throw Error(kAbstractCreateInfoPanel);
}

std::shared_ptr<platform::DisplayObject> BaseOverlayMediator::avatarClip() const {
    return avatarMediator_ ? avatarMediator_->avatarMC() : nullptr;
}

double BaseOverlayMediator::clipHeight() const {
    return avatarMediator_ && avatarMediator_->avatarMC() ? avatarMediator_->avatarMC()->mcHeight() : 0;
}

// Only a change of `mcHeight` moves the overlay. The height is read again from the clip, not taken
// from the event.
void BaseOverlayMediator::clipPropertyChanged(Event& e) {
    const auto* change = dynamic_cast<const PropertyChangeEvent*>(&e);
    if (change && change->property().view() == "mcHeight" && overlayUI_) overlayUI_->setOffset(clipHeight());
}

// Applies the current view port at once, because the event reports only later changes.
void BaseOverlayMediator::bindViewPort() {
    if (!signedInUser_) return;
    keep(signedInUser_->addEventListener(Text(UserDataEventTypes::VIEWPORT_CHANGED),
                                         weakly(&BaseOverlayMediator::applyViewPort)));
    applyViewPort();
}

void BaseOverlayMediator::relayEvent(void (BaseOverlayMediator::*handler)(Event*), Event& e) {
    (this->*handler)(&e);
}

double BaseOverlayMediator::zoomX() const {
    return viewPort_ ? usableScale(viewPort_->scaleX()) : 1;
}

double BaseOverlayMediator::zoomY() const {
    return viewPort_ ? usableScale(viewPort_->scaleY()) : 1;
}

// At zoom 2 the overlay is scaled by 0.5, while the dress animation gets scale 2 and twice its
// offset. Without a view port the scales are left as they are.
void BaseOverlayMediator::applyViewPort() {
    viewPort_ = signedInUser_ ? signedInUser_->viewport() : nullptr;
    if (!viewPort_) return;
    if (overlayUI_) {
        overlayUI_->setScaleX(1 / zoomX());
        overlayUI_->setScaleY(1 / zoomY());
    }
    if (changeDress_) {
        changeDress_->setScaleX(zoomX());
        changeDress_->setScaleY(zoomY());
        changeDress_->move(changeDressX() * zoomX(), changeDressY() * zoomY());
    }
}

void BaseOverlayMediator::setRoomBackground(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    if (disposed_) return;
    roomBackground_ = layer;
    initShadow();
}

// The shadow is made once and reused when another background layer is set.
void BaseOverlayMediator::initShadow() {
    if (!avatarShadow_) avatarShadow_ = std::make_shared<AvatarShadow>(false, SHADOW_WIDTH, SHADOW_HEIGHT);
    if (roomBackground_) roomBackground_->addChild(avatarShadow_);
}

// Does nothing until a room background is set, since the shadow lives in that layer.
void BaseOverlayMediator::setShadowVisible(bool visible) {
    if (!roomBackground_) return;
    if (!avatarShadow_) initShadow();
    avatarShadow_->setVisible(visible);
}

void BaseOverlayMediator::setVisible(bool visible) {
    if (overlayUI_) overlayUI_->setVisible(visible);
    if (info_) info_->setVisible(visible);
    setShadowVisible(visible);
}

std::shared_ptr<platform::DisplayObject> BaseOverlayMediator::overlayUI() const {
    return overlayUI_;
}

// Sets the offsets instead of adding to them, so repeated calls do not pile up and 0 removes the
// brightening. The clip's transform is read first to keep its multipliers.
void BaseOverlayMediator::setClipBrightening(double offset) {
    auto clip = avatarClip();
    if (!clip) return;
    auto tint = clip->colorTransform();
    tint.redOffset = offset;
    tint.greenOffset = offset;
    tint.blueOffset = offset;
    tint.alphaOffset = 0;
    clip->setColorTransform(tint);
}

void BaseOverlayMediator::onAvatarRollOver(Event*) {
    showInfoPanel();
}

void BaseOverlayMediator::showInfoPanel() {
    setClipBrightening(ROLL_OVER_BRIGHTENING);
    // `onAvatarClick` reads this flag to tell a first touch from a click on an avatar whose panel
    // has been shown.
    showOverlayDelayed_ = true;
    if (showOverlayDelayed_ && overlayUI_ && info_) overlayUI_->addAvatarInfoOverlay(info_);
}

void BaseOverlayMediator::rollOutPanel(Event*) {
    if (overlayUI_) overlayUI_->removeAvatarInfoOverlay();
    // Once the member has left its context the clip is someone else's.
    if (facade()) setClipBrightening(0);
    showOverlayDelayed_ = false;
}

// Without a roll-over the first click shows the panel and the second closes it and opens the
// profile. Closing clears the flag, so a third click starts over with the panel. The event stops
// here and does not reach the parents.
void BaseOverlayMediator::onAvatarClick(Event* event) {
    if (event) event->stopPropagation();
    if (!showOverlayDelayed_) {
        // No roll-over came first (a touch screen): the first touch shows the panel.
        onAvatarRollOver(event);
        return;
    }
    rollOutPanel(event);
    openProfile();
}

// Any other event class, or data that is not a bool, counts as not changing.
void BaseOverlayMediator::changingAvatarDress(Event& event) {
    const auto* data = dynamic_cast<const KalvoVMDataEvent*>(&event);
    changingAvatarDress(data && data->data.isBool() && data->data.asBool());
}

void BaseOverlayMediator::changingAvatarDress(bool changing) {
    if (!overlayUI_) return;
    const std::string key(CHANGE_DRESS_KEY);
    // Taking the overlay off keeps the component and its animation for the next change of dress.
    if (!changing) {
        if (changeDressAnimation_) changeDressAnimation_->stop();
        overlayUI_->removeOverlay(key);
        return;
    }
    // Built on first use. Mouse input is switched off so that it does not take clicks meant for
    // the avatar.
    if (!changeDress_) {
        changeDress_ = std::make_shared<platform::UIComponent>();
        changeDress_->setMouseEnabled(false);
        changeDress_->setMouseChildren(false);
        changeDress_->setWidth(ChangeDressAnimation::SIZE);
        changeDress_->setHeight(ChangeDressAnimation::SIZE);
        changeDressAnimation_ = std::make_shared<ChangeDressAnimation>();
        changeDress_->addChild(changeDressAnimation_);
        // With no view port yet the scale stays at its default, and `applyViewPort` sets it later.
        if (viewPort_) {
            changeDress_->setScaleX(zoomX());
            changeDress_->setScaleY(zoomY());
        }
    }
    // The offset is multiplied as in `applyViewPort`, so a later view port change places it by the
    // same rule: 10 at zoom 2 becomes 20.
    overlayUI_->addOverlay(changeDress_, platform::Point{changeDressX() * zoomX(), changeDressY() * zoomY()}, key);
    // Frames count from 1, so each change of dress starts the animation from the beginning.
    changeDressAnimation_->gotoAndPlay(1);
}

// The flag is set before anything is released, so a nested call returns at once.
void BaseOverlayMediator::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Bindings go first, so that none of them reacts while the parts below are being taken down.
    bindings_.clear();
    if (overlayUI_) {
        if (auto parent = overlayUI_->parent()) parent->removeChild(overlayUI_);
        overlayUI_->dispose();
        overlayUI_.reset();
    }
    // The clip belongs to the avatar mediator, so only the listeners on it are dropped here and
    // the clip itself is not disposed.
    clipListeners_.clear();
    infoClick_.reset();
    if (info_) {
        info_->removeAllChildren();
        info_->dispose();
        info_.reset();
    }
    if (avatarShadow_) {
        avatarShadow_->dispose();
        if (auto parent = avatarShadow_->parent()) parent->removeChild(avatarShadow_);
        avatarShadow_.reset();
    }
    // Stopped before the last references held here are dropped, so that it does not play on if
    // something else still holds it.
    if (changeDressAnimation_) changeDressAnimation_->stop();
    changeDress_.reset();
    changeDressAnimation_.reset();
    avatarMediator_.reset();
    overlayContainer_.reset();
    roomBackground_.reset();
    viewPort_.reset();
}

}  // namespace kalvo
