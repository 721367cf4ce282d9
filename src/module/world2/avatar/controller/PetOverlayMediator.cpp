/*
 * Connects a pet's model, its clip and the pointer with what is drawn around the pet. Most
 * handlers first ask roomIsEditing, which sends a roll-over to the context menu or the info panel,
 * and a click to the warning bubble or the profile window. Context events and the calls of
 * IPetOverlayMediator meet in the show methods, which feed one animation queue. Profile and
 * service lookups may answer late, so their handlers check the state again before they act.
 * Subscriptions are kept in vectors, and dispose clears them before it lets go of the pet.
 */
#include "module/world2/avatar/controller/PetOverlayMediator.h"

#include <optional>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/avatar/IAvatarRoom.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/events/World2PetActionEvent.h"
#include "module/world2/avatar/overlay/OverlayAnimationManager.h"
#include "module/world2/avatar/overlay/PetAnimationViews.h"
#include "module/world2/avatar/overlay/PetContextMenu.h"
#include "module/world2/avatar/overlay/PetInfoPanel.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/images/AvatarShadow.h"

namespace kalvo {

namespace {

const std::shared_ptr<IKalvoLogger>& petLog() {
    static const auto log = LogUtil::getLogger("com.kalvo.world2.avatar::PetOverlayMediator");
    return log;
}

// Reads the number an event carries; an event of another type than KalvoVMDataEvent gives 0, so a
// level or fame view would then be made with 0.
uint32_t numberOf(const Event& e) {
    const auto* data = dynamic_cast<const KalvoVMDataEvent*>(&e);
    return data ? platform::toUint32(data->data) : 0u;
}

// IBubble is not itself a display object here, so the cast goes across to DisplayObject. A null
// bubble, one that is no display object and one off the stage all give false.
bool onScreen(const std::shared_ptr<IBubble>& bubble) {
    auto* display = dynamic_cast<platform::DisplayObject*>(bubble.get());
    return display && display->stage() != nullptr;
}

}  // namespace

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& PetOverlayMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<PetOverlayMediator>());
                                 }});
    return info;
}

PetOverlayMediator::PetOverlayMediator() = default;

PetOverlayMediator::~PetOverlayMediator() = default;

std::vector<const InterfaceDesc*> PetOverlayMediator::listNotificationInterests() const {
    return {&IPetOverlayMediator::desc};
}

void PetOverlayMediator::initialize() {
    BaseOverlayMediator::initialize();
    auto context = facade();
    // Without a context nothing is subscribed, and the animations then come only by direct calls.
    // Feeding has no event in this list; showFeed is reached through IPetOverlayMediator.
    if (!context) return;
    // The pet controller raises these on the pet's context: the level reached, the fame gained,
    // a stroke broadcast.
    contextListeners_.push_back(
        context->addEventListener(Text("levelChanged"), weakly(&PetOverlayMediator::levelHeard)));
    contextListeners_.push_back(context->addEventListener(Text("fameChanged"), weakly(&PetOverlayMediator::fameHeard)));
    contextListeners_.push_back(context->addEventListener(Text("showStroke"), weakly(&PetOverlayMediator::showStroke)));
}

void PetOverlayMediator::levelHeard(Event& e) {
    showLevelUp(numberOf(e));
}

void PetOverlayMediator::fameHeard(Event& e) {
    showFame(numberOf(e));
}

// --- placing

void PetOverlayMediator::initAvatar() {
    auto context = facade();
    // Gives null when the proxy "Model" is missing or of another type, which is why later methods
    // test pet_ before they use it.
    pet_ =
        context ? std::dynamic_pointer_cast<World2PetAvatarImplImpl>(context->retrieveProxy(Text("Model"))) : nullptr;
}

std::shared_ptr<OverlayUI> PetOverlayMediator::createOverlayUI() {
    // Left empty when the model has no position yet; screenPositionChanged supplies it later.
    // START_OFFSET likewise serves until setBindings puts the clip's height in its place.
    std::optional<platform::Point> at;
    if (pet_ && pet_->screenPosition()) at = platform::Point{pet_->screenPosition()->x(), pet_->screenPosition()->y()};
    return std::make_shared<OverlayUI>(at, START_OFFSET);
}

std::shared_ptr<BasicOverlayContainer> PetOverlayMediator::createInfoPanel() {
    auto panel = std::make_shared<PetInfoPanel>();
    infoListeners_.push_back(
        panel->addEventListener(Text(World2PetActionEvent::DO_ACTION), weakly(&PetOverlayMediator::actionRequested)));
    infoListeners_.push_back(
        panel->addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(&PetOverlayMediator::panelRolledOut)));
    return panel;
}

void PetOverlayMediator::actionRequested(Event& e) {
    // The request is dealt with here, so it must not travel further up the display tree.
    e.stopPropagation();
    if (const auto* request = dynamic_cast<const World2PetActionEvent*>(&e)) doAction(request->subType);
}

void PetOverlayMediator::panelRolledOut(Event& e) {
    // A roll-out that bubbles up from a child, such as a button in the panel, has another target
    // than the panel and must not close it. The base version is called directly, so isOverAvatar_
    // and the menu's hide timer stay as they are.
    if (e.target() != e.currentTarget() || roomIsEditing()) return;
    BaseOverlayMediator::rollOutPanel(&e);
}

void PetOverlayMediator::setBindings() {
    auto clip = avatarMediator_ ? avatarMediator_->avatarMC() : nullptr;
    if (!clip) return;
    keep(clip->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                weakly(&PetOverlayMediator::clipPropertyChanged)));
    if (overlayUI_) overlayUI_->setOffset(clipHeight());
}

void PetOverlayMediator::setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    if (disposed_) return;
    BaseOverlayMediator::setContainer(layer);
    // The manager works on the overlayUI_ it is built with, so it is remade after the base class
    // has taken the layer, and a former manager is disposed first.
    remakeAnimations();
    if (!pet_) return;
    modelListeners_.push_back(pet_->addEventListener(
        Text("changingAvatarDress"),
        live(static_cast<void (BaseOverlayMediator::*)(Event&)>(&BaseOverlayMediator::changingAvatarDress))));
}

void PetOverlayMediator::remakeAnimations() {
    if (animations_) animations_->dispose();
    animations_ = overlayUI_ ? std::make_shared<OverlayAnimationManager>(overlayUI_) : nullptr;
}

double PetOverlayMediator::changeDressY() const {
    // With the starting offset of 150 this gives 150 - 130 = 20.
    return overlayUI_ ? overlayUI_->offset() - CHANGE_DRESS_LIFT : 0;
}

void PetOverlayMediator::setRoomBackground(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    if (disposed_) return;
    BaseOverlayMediator::setRoomBackground(layer);
    if (!pet_) return;
    modelListeners_.push_back(
        pet_->addEventListener(Text("screenPositionChanged"), live(&PetOverlayMediator::screenPositionChanged)));
    // The event tells only of later changes, so the present position is applied once by hand.
    screenPositionChanged();
}

void PetOverlayMediator::screenPositionChanged() {
    const auto& at = pet_ ? pet_->screenPosition() : nullptr;
    // A missing position is passed on as such, so neither the overlay nor the shadow is left at an
    // old place by this method.
    if (overlayUI_)
        overlayUI_->setPosition(at ? std::optional<platform::Point>(platform::Point{at->x(), at->y()}) : std::nullopt);
    if (avatarShadow_) avatarShadow_->setScreenPosition(at);
}

// --- tricks

void PetOverlayMediator::doAction(const Text& trick) {
    auto context = facade();
    auto proxy = context ? context->callProxy() : nullptr;
    if (!proxy) return;
    auto pet = proxy->as<IPetActionProvider>();
    // A null trick becomes an empty name, which matches no branch; an unknown name is ignored in
    // the same way.
    const std::string_view name = trick.isNull() ? std::string_view() : trick.view();
    if (name == "SIT")
        pet.sit();
    else if (name == "SLEEP")
        pet.sleep();
    else if (name == "BEG")
        pet.beg();
    else if (name == "DANCE")
        pet.dance();
    else if (name == "EAT")
        pet.eat();
    else if (name == "JUMP")
        pet.jump();
    else if (name == "PLAYDEAD")
        pet.playDead();
}

// --- pointer

bool PetOverlayMediator::roomIsEditing() const {
    // The model's parent is the room it stands in. No pet, no parent or a parent that is no
    // IAvatarRoom all count as not editing.
    const auto* room = pet_ ? dynamic_cast<const IAvatarRoom*>(pet_->parent().get()) : nullptr;
    return room && room->isEditing();
}

void PetOverlayMediator::onAvatarRollOver(Event*) {
    // Set before anything else, as ownerArrived relies on it to tell whether a late owner's name
    // is still wanted.
    isOverAvatar_ = true;
    if (roomIsEditing()) {
        showContextMenu();
        return;
    }
    if (!pet_ || !pet_->baseProfile()) return;
    updateInfoText();
    showInfoPanel();
}

void PetOverlayMediator::updateInfoText() {
    const auto profile = pet_ ? pet_->baseProfile() : nullptr;
    if (!profile || !info_) return;
    const Text name = profile->name().isNull() ? Text("") : profile->name();
    // Only a following pet is shown with its owner; otherwise the name alone is enough and no
    // profile is looked up.
    if (!pet_->isFollowing()) {
        info_->setText(name);
        return;
    }
    auto cache = available(contexts::ProfileManager);
    if (!cache) {
        info_->setText(name);
        return;
    }
    try {
        auto owner = IProfileHost::Stub(cache).getBaseProfileInfo(profile->owner());
        const Text ownerText = texts::world::owner();
        // A pet "Rex", an owner text "with" and an owner "Ann" would give "Rex with Ann". Null
        // parts become empty strings, but the spaces between them stay.
        info_->setText(Text(name.str() + " " + (ownerText.isNull() ? std::string() : ownerText.str()) + " " +
                            (owner && !owner->name().isNull() ? owner->name().str() : std::string())));
    } catch (ItemPendingError& pending) {
        // The owner's profile is not loaded yet: the pet's name stands in for now, and
        // ownerArrived builds the whole text again once the profile is there. If loading fails,
        // the empty handler leaves the name alone.
        info_->setText(name);
        pending.addResponder(makeResponder(live(&PetOverlayMediator::ownerArrived), [](const Value&) {}));
    } catch (const std::exception& e) {
        petLog()->debug(std::string("the pet's owner could not be named: ") + e.what());
        info_->setText(name);
    }
}

void PetOverlayMediator::ownerArrived() {
    // The pointer may have left while the owner was loading; the next roll-over builds the text
    // anyway.
    if (isOverAvatar_) updateInfoText();
}

void PetOverlayMediator::rollOutPanel(Event* event) {
    isOverAvatar_ = false;
    BaseOverlayMediator::rollOutPanel(event);
    // A running timer is not restarted, so repeated roll-outs do not put off the hiding. The delay
    // gives the pointer 250 ms to reach the menu, where menuRolledOver cancels it.
    if (contextMenu_ && !hideTimer_.pending()) restartHideTimer();
}

void PetOverlayMediator::onAvatarClick(Event* event) {
    // Nobody else hears this click.
    if (event) event->stopImmediatePropagation();
    // While showOverlayDelayed_ is not set, a click only does what a roll-over does, and neither
    // the profile window nor the bubble appears.
    if (!showOverlayDelayed_) {
        onAvatarRollOver(event);
        return;
    }
    rollOutPanel(event);
    if (roomIsEditing())
        showWarningBubble();
    else
        openPetProfile();
}

void PetOverlayMediator::openPetProfile() {
    if (!pet_) return;
    // The id is taken now and travels with the request, so the window opens for the pet that was
    // clicked.
    const Text petId = pet_->profileId();
    Contexts::resolve({Text(contexts::PetProfileController)}, live(&PetOverlayMediator::petProfileResolved, petId));
}

void PetOverlayMediator::petProfileResolved(const Text& petId, const std::vector<Value>& proxies) {
    auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
    // The controller may be resolved much later. By then the overlay may be disposed, the pet out
    // of the room or the edit mode on, and in each case no window must open.
    if (!proxy || !facade() || !pet_ || !pet_->parent() || roomIsEditing()) return;
    proxy->as<IPetProfileController>().showPetProfile(petId);
}

void PetOverlayMediator::showWarningBubble() {
    // Further clicks add no second bubble while one is on the stage; once it has gone, the next
    // click makes a new one.
    if (warningBubble_ && onScreen(warningBubble_)) return;
    auto bubbles = available(contexts::BubbleManager);
    auto clip = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(avatarClip());
    if (!bubbles || !clip) return;
    const Text text = texts::toolbar::RoomEditorHelp();
    warningBubble_ = bubbles->as<IBubbleManager>().createTimoutBubble(WARNING_SECONDS, clip, Text("auto"), Value(text),
                                                                      Value::null(), true, nullptr, true);
}

// --- the context menu of the edit mode

void PetOverlayMediator::ensureContextMenu() {
    // The menu is built on first need and kept until dispose, so its listeners are added just
    // once.
    if (contextMenu_) return;
    contextMenu_ = std::make_shared<PetContextMenu>();
    contextMenu_->setPet(pet_);
    menuListeners_.push_back(contextMenu_->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                            weakly(&PetOverlayMediator::menuRolledOver)));
    menuListeners_.push_back(contextMenu_->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                            weakly(&PetOverlayMediator::menuRolledOut)));
}

void PetOverlayMediator::menuRolledOver() {
    // Dropping the timer cancels the hiding, so the menu stays while the pointer is on it.
    hideTimer_.reset();
}

void PetOverlayMediator::menuRolledOut() {
    if (!hideTimer_.pending()) restartHideTimer();
}

void PetOverlayMediator::showContextMenu() {
    ensureContextMenu();
    // The wait counts from the first roll-over; later ones do not prolong it.
    if (showTimer_.pending()) return;
    showTimer_ = loop().setTimeout(MENU_DELAY_MS, live(&PetOverlayMediator::addContextMenu));
}

void PetOverlayMediator::addContextMenu() {
    // Added under a key, by which removeContextMenu finds it again without needing the view.
    if (overlayUI_ && contextMenu_) overlayUI_->addOverlay(contextMenu_, std::nullopt, std::string(CONTEXT_MENU_KEY));
}

void PetOverlayMediator::restartHideTimer() {
    hideTimer_ = loop().setTimeout(MENU_DELAY_MS, live(&PetOverlayMediator::removeContextMenu));
}

void PetOverlayMediator::removeContextMenu() {
    // Only takes the menu out of the overlay; contextMenu_ keeps the object for the next time.
    if (overlayUI_) overlayUI_->removeOverlay(std::string(CONTEXT_MENU_KEY));
}

// --- animations

void PetOverlayMediator::queue(const std::shared_ptr<platform::UIComponent>& view, int timeMs) {
    if (animations_ && !disposed_) animations_->queueOverlay(view, timeMs, true);
}

void PetOverlayMediator::showLevelUp(uint32_t level) {
    // Tested here as well as in queue, so no view is built when there is no manager to show it.
    if (animations_) queue(std::make_shared<PetLevelUp>(level), LEVEL_UP_MS);
}

void PetOverlayMediator::showFame(uint32_t points) {
    if (animations_) queue(std::make_shared<PetFame>(points), FAME_MS);
}

void PetOverlayMediator::showStroke() {
    if (animations_) queue(std::make_shared<PetStroke>(), STROKE_MS);
}

void PetOverlayMediator::showFeed() {
    if (animations_) queue(std::make_shared<PetFeed>(), FEED_MS);
}

// --- the end

void PetOverlayMediator::dispose() {
    if (disposed_) return;
    // Set first, so that isDisposed and queue already answer accordingly while the parts below are
    // taken down.
    disposed_ = true;
    if (animations_) animations_->dispose();
    animations_.reset();
    if (contextMenu_) {
        // Listeners and both timers go before the menu, so no pointer event or late timer reaches
        // a disposed one.
        menuListeners_.clear();
        showTimer_.reset();
        hideTimer_.reset();
        contextMenu_->dispose();
        contextMenu_.reset();
    }
    modelListeners_.clear();
    contextListeners_.clear();
    infoListeners_.clear();
    pet_.reset();
    // Comes last, after this class has dropped its own subscriptions and its hold on the model.
    BaseOverlayMediator::dispose();
}

}  // namespace kalvo
