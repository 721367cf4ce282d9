/*
 * Runs one pet window from the start of its context to its disposal. It waits until the pet's full
 * and compact profiles are both there, takes a window from the pool, connects it to the model, the
 * pet controller and the signed-on user, and turns the window's events into chat lines, feedings,
 * purchases and room messages. The trick buttons follow later, when the window reports that their
 * panel exists. Late answers are met with weak bindings and with checks of window_, model_ or
 * disposed_, since dispose drops what they would work on.
 */
#include "module/petProfile/PetProfileMediator.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/profile/PetProfileData.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "core/user/ViewPort.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/IChatMessage.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/petProfile/DirectPurchasePetEvent.h"
#include "module/petProfile/PetProfileComponentPool.h"
#include "module/petProfile/PetProfileProxy.h"
#include "module/petProfile/PetProfileUI.h"
#include "module/petProfile/PetProfileWindow.h"
#include "module/petProfile/PetTricks.texts.h"
#include "module/petProfile/TrickButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Object.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/controller/ShopProductInfoOpener.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo {

namespace {

// The tricks' names, by command number.
constexpr texts::TextRef<0> kTrickNames[] = {texts::world::trick_0, texts::world::trick_1, texts::world::trick_2,
                                             texts::world::trick_3, texts::world::trick_4, texts::world::trick_5,
                                             texts::world::trick_6, texts::world::trick_7, texts::world::trick_8,
                                             texts::world::trick_9, texts::world::trick_10};

// Valid commands are 0 to 10, one for each table entry; -1 or 11 gives a null Text instead of
// reading outside the table.
Text trickName(int32_t command) {
    return command >= 0 && command < std::ssize(kTrickNames) ? kTrickNames[command]() : Text();
}

}  // namespace

// Both follow commands return the same icon because they share one button. An unknown command
// gives an empty name.
std::string_view PetProfileMediator::trickIcon(int32_t command) {
    switch (command) {
        case DOWN:
            return "PetProfileDown";
        case SIT:
            return "PetProfileSit";
        case WALK:
            return "PetProfileWalk";
        case COME_HERE:
            return "PetProfileComeHere";
        case PLAY_DEAD:
            return "PetProfilePlayDead";
        case FOLLOW_ME:
        case DONT_FOLLOW:
            return "PetProfileFollow";
        case JUMP:
            return "PetProfileJump";
        case BEG:
            return "PetProfileBeg";
        case SPEAK:
            return "PetProfileTalk";
        case BASKET:
            return "PetProfileBasket";
        default:
            return "";
    }
}

PetProfileMediator::PetProfileMediator() = default;
PetProfileMediator::~PetProfileMediator() = default;

// --- start

void PetProfileMediator::initialize() {
    // user_ is the user at the start and is not refreshed later, unlike authUser(), which asks the
    // host on each call. It can stay null, so the methods below check it before use.
    if (auto users = available<IUserHost>(contexts::User)) user_ = users->authUser();
    if (auto context = facade())
        model_ = std::dynamic_pointer_cast<PetProfileProxy>(context->retrieveProxy(Text(PetProfileProxy::NAME)));
    doInitalization();
}

// Starts again from the top whenever a pending profile arrives. With neither profile cached, the
// first run stops at the full one, the second at the compact one, and the third builds the window.
// The test of window_ keeps a late answer from building a second one.
void PetProfileMediator::doInitalization() {
    if (disposed_ || window_ || !model_) return;
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache) return;
    const Text petId = model_->petProfileId();
    std::shared_ptr<PetProfile> full;
    std::shared_ptr<BasePetProfile> base;
    try {
        full = cache->getPetProfile(petId);
        model_->setPetProfile(full);
        if (auto pets = available<IPetController>(contexts::PetController)) pets->updateLocalStrokeCount(full);
        // The set-up needs the compact profile too (owner, name): it waits for it like for the full one.
        base = cache->getBasePetProfile(petId);
    } catch (ItemPendingError& pending) {
        // The retry is this same method: it ignores the delivered answer and reads both profiles
        // from the cache again.
        pending.addResponder(
            makeResponder(weakly(&PetProfileMediator::doInitalization), weakly(&PetProfileMediator::initFailed)));
        return;
    }
    // The compact profile must be in the model before the window is built, because isOwnPet and
    // petName read it from there.
    model_->setPetBaseProfile(base);
    buildWindow();
}

void PetProfileMediator::initFailed() {
    // The cache reports the failure itself; without a window the context would block later clicks on the pet.
    if (!disposed_ && !window_) deleteContext();
}

// A non-zero owner id decides alone. With owner 0 the pet's profile id must start with the user's
// id and a hyphen: user 12 owns "12-3" but not "123-1", as the hyphen ends the number. Without a
// compact profile or a user the pet counts as someone else's.
bool PetProfileMediator::isOwnPet() const {
    const auto& base = model_ ? model_->petBaseProfile() : nullptr;
    if (!base || !user_) return false;
    if (base->owner() != 0) return base->owner() == user_->profileId();
    const std::string id = base->profileId().isNull() ? std::string() : base->profileId().str();
    return id.rfind(std::to_string(user_->profileId()) + "-", 0) == 0;
}

// Gives an empty text rather than null, so labels and chat lines can be put together from it
// without a further check.
Text PetProfileMediator::petName() const {
    const auto& base = model_ ? model_->petBaseProfile() : nullptr;
    return base && !base->name().isNull() ? base->name() : Text("");
}

void PetProfileMediator::buildWindow() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    auto pets = available<IPetController>(contexts::PetController);
    window_ = PetProfileComponentPool::getInstance().getProfileFromPool();
    const Text petId = model_->petProfileId();
    // This gives the presence at the start; later changes come in through watch_. A new level can
    // change which tricks are allowed, so it makes the buttons read their locks again.
    if (pets && pets->isPetRegistered(petId)) {
        model_->setIsPetInRoom(true);
        if (const auto& full = model_->petProfile())
            levelWatch_ =
                full->addEventListener(Text(PetProfile::PET_LEVEL_CHANGED), weakly(&PetProfileMediator::updateUnlocks));
    }
    if (pets) {
        const auto weak = weakSelf<PetProfileMediator>();
        // The function is kept as a member because dispose must hand the same object to
        // unwatchPet. The second argument is the presence flag, and a call with fewer than two
        // arguments is ignored.
        watch_ = std::make_shared<Function>(platform::weakly(weak, [](PetProfileMediator* self, Args args) -> Value {
            if (args.size() > 1) self->presence(platform::toBoolean(args[1]));
            return Value();
        }));
        pets->watchPet(petId, watch_);
    }
    // The card reads the signed-on user as soon as it has its pet: its host comes first.
    window_->setCardHost(weakSelf<PetProfileMediator>());
    window_->setProfileProxy(model_);
    window_->setFeedLimitSource(weakly(&PetProfileMediator::askFeedLimit));
    window_->setUserData(user_);
    window_->setIsOwnPetProfile(isOwnPet());
    if (cache) window_->setAvatarPositionDispatcher(cache->getPetProfileData(petId));
    openProfile();
    listenToWindow();
    productInfoOpener_ = std::make_shared<ShopProductInfoOpener>(facade());
    productInfoOpener_->setPanel(window_);
}

// The pet controller may still report after dispose has dropped the model, hence the check.
void PetProfileMediator::presence(bool inRoom) {
    if (model_) model_->setIsPetInRoom(inRoom);
}

void PetProfileMediator::openProfile() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui || !window_) return;
    // The window is added before it is placed, because place() looks for the stage the window is
    // on.
    gui->addWindow(window_);
    if (!features::on(features::popupFocus)) place();
    gui->moveWindowIfCloseButtonHidden(window_);
}

// Expects openProfile to have checked the GUI manager and the window. Without a pet position or a
// viewport the window is centred: 300 by 400 on a stage of 1000 by 600 lands at (350, 100). With
// both, the place is fitted to the pet's position, and a window that has no stage yet goes to the
// fixed point (400, 100).
void PetProfileMediator::place() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    const double stageWidth = gui->stageWidth(), stageHeight = gui->stageHeight();
    const auto& at = model_->currentp2D();
    const auto viewPort = user_ ? user_->viewport() : nullptr;
    if (!at || !viewPort) {
        window_->move((stageWidth - window_->width()) / 2, (stageHeight - window_->height()) / 2);
    } else if (auto* stage = window_->stage()) {
        const auto fitted =
            AvatarContextWindow::fitPerfect2Screen(*at, *viewPort, stage->stageHeight(), window_->height(), stageWidth);
        window_->move(fitted.x, fitted.y);
    } else {
        window_->move(400, 100);
    }
    window_->centered = false;
}

// The lasting subscriptions are collected in windowListening_, so that dispose can end them
// together.
void PetProfileMediator::listenToWindow() {
    auto on = [&](const char* type, auto handler) {
        windowListening_.push_back(window_->addEventListener(Text(type), weakly(handler)));
    };
    windowListening_.push_back(window_->addEventListener(
        Text("close"), [close = platform::weakly(weakSelf<PetProfileMediator>(), &PetProfileMediator::deleteContext)](
                           platform::Event& e) mutable {
            // The close stops here even once the mediator is gone.
            e.stopImmediatePropagation();
            close();
        }));
    on(KalvoWindow::MINIMIZE, &PetProfileMediator::minimize);
    // This one is kept apart because it serves once: it is dropped before the buttons are built,
    // and petTricksUICreated_ also stops a second set.
    tricksCreated_ = window_->addEventListener(
        Text(PetProfileWindow::TRICKS_CREATED),
        platform::weakly(weakSelf<PetProfileMediator>(), [](PetProfileMediator* self, platform::Event&) {
            self->tricksCreated_.reset();
            self->buildTricks();
        }));
    // The user's followed pet is watched only while the tricks are shown. Adding them also sets
    // the follow button anew, which catches up with changes made in the meantime.
    windowListening_.push_back(window_->addEventListener(Text(PetProfileWindow::TRICKS_ADDED),
                                                         weakly(&PetProfileMediator::watchFollowing, true)));
    windowListening_.push_back(window_->addEventListener(Text(PetProfileWindow::TRICKS_REMOVED),
                                                         weakly(&PetProfileMediator::watchFollowing, false)));
    on(PetProfileUI::PET_NAME_EDITED, &PetProfileMediator::announceName);
    on("feedPet", &PetProfileMediator::feedPet);
    on(DirectPurchasePetEvent::DIRECT_PURCHASE_PET.data(), &PetProfileMediator::directPurchase);
}

// --- tricks

void PetProfileMediator::buildTricks() {
    if (petTricksUICreated_ || !window_) return;
    auto pets = available<IPetController>(contexts::PetController);
    const Text petId = model_->petProfileId();
    // The loop counts on the trick constants being consecutive, with DONT_FOLLOW directly after
    // FOLLOW_ME, since the extra ++n below skips it. A further trick needs a number within these
    // bounds, an entry in kTrickNames and a case in trickIcon.
    for (int32_t n = DOWN; n <= BASKET; ++n) {
        auto button = std::make_shared<TrickButton>();
        button->trickId = n;
        button->petName = petName();
        // Without a pet controller the button shows level 0 and stays locked.
        button->setRequiredLevel(pets ? pets->getRequiredLevelForTrick(n) : 0);
        button->setTrickUnlocked(pets && pets->isTrickAllowed(n, petId));
        button->setResourceBundle(Text("world"));
        // The label comes from the resource bundle by number, "trick_3" for command 3, while the
        // button's name is made from the trick's text.
        button->setResourceName(Text("trick_" + std::to_string(n)));
        button->setName(Text(trickName(n).str() + "_BTN"));
        button->setButtonIcon(Value(Text(std::string("com.kalvo.uikit.assets::") + std::string(trickIcon(n)))));
        // The button holds its own click handler, so a strong pointer in there would keep the
        // button alive for as long as the handler exists.
        std::weak_ptr<TrickButton> weakButton = button;
        trickListening_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK),
            platform::weakly(weakSelf<PetProfileMediator>(), [weakButton](PetProfileMediator* self, platform::Event&) {
                auto clicked = weakButton.lock();
                // A locked trick's button takes no pointer: only unlocked tricks get here.
                if (clicked && clicked->trickUnlocked()) self->trickClicked(clicked);
            })));
        window_->petTricksUI()->addChild(button);
        trickButtons_.push_back(button);
        if (n == FOLLOW_ME) {
            followButton_ = button;
            // The user may already be followed by this pet, so the button's command is corrected
            // right after it is made.
            setFollowMode();
            ++n;  // DONT_FOLLOW shares the follow button
        }
    }
    window_->petTricksUI()->invalidateDisplayList();
    window_->invalidateDisplayList();
    const auto weak = weakSelf<PetProfileMediator>();
    // Until this answer arrives chat_ is null and trickClicked does nothing.
    Contexts::resolve({Text(contexts::Chat)},
                      platform::weakly(weak, [](PetProfileMediator* self, const std::vector<Value>& proxies) {
                          if (!proxies.empty()) self->chat_ = proxies.front().as<CallProxy>();
                      }));
    // The flag must be set before updateUnlocks, which returns at once without it. That pass is
    // needed for the follow button: its lock was read for FOLLOW_ME, and setFollowMode may have
    // changed it to DONT_FOLLOW since.
    petTricksUICreated_ = true;
    updateUnlocks();
}

// A level change that comes before the buttons exist can be passed over, because buildTricks reads
// the current locks itself.
void PetProfileMediator::updateUnlocks() {
    if (!petTricksUICreated_) return;
    auto pets = available<IPetController>(contexts::PetController);
    const Text petId = model_->petProfileId();
    for (const auto& button : trickButtons_)
        button->setTrickUnlocked(pets && pets->isTrickAllowed(button->trickId, petId));
}

// The button offers the opposite of the present state: if the user's followingPet is this pet's id
// it carries DONT_FOLLOW, otherwise FOLLOW_ME. The click handler sends whatever trickId holds at
// that moment. The null test keeps two missing ids from counting as a match.
void PetProfileMediator::setFollowMode() {
    if (!followButton_ || !model_) return;
    auto profile = user_ ? user_->profile() : nullptr;
    const bool follows =
        profile && !profile->followingPet().isNull() && profile->followingPet() == model_->petProfileId();
    followButton_->trickId = follows ? DONT_FOLLOW : FOLLOW_ME;
    followButton_->setResourceName(Text("trick_" + std::to_string(followButton_->trickId)));
}

void PetProfileMediator::watchFollowing(bool on) {
    // Dropping the old subscription first leaves a single listener even if the tricks are added
    // twice in a row.
    followWatch_.reset();
    if (!on) return;
    setFollowMode();
    // Changes are heard only if the profile is also an event dispatcher; otherwise the button
    // keeps the mode just set.
    auto profile = std::dynamic_pointer_cast<platform::EventDispatcher>(user_ ? user_->profile() : nullptr);
    if (profile)
        followWatch_ =
            profile->addEventListener(Text("followingPetChanged"), weakly(&PetProfileMediator::setFollowMode));
}

// A trick is given as a chat line in the user's name: for a pet called Rex it reads "Rex", a space
// and the trick's text. Once it is sent the window is minimised; if the chat, the user or the
// message class is lacking, nothing is sent and the window stays.
void PetProfileMediator::trickClicked(const std::shared_ptr<TrickButton>& button) {
    if (!chat_ || !user_) return;
    // The message class is looked up by its alias in the current runtime, so it must be registered
    // there and implement IChatMessage.
    const ClassInfo* lineClass = platform::Runtime::current().classes().classForAlias(PublicChatMessage::ALIAS);
    auto line = std::dynamic_pointer_cast<IChatMessage>(lineClass ? lineClass->create() : nullptr);
    if (!line) return;
    line->setSender(user_->name());
    line->setSenderId(user_->profileId());
    line->setMessage(Text(petName().str() + " " + trickName(button->trickId).str()));
    line->setChatColor(static_cast<int32_t>(Mapping::getInstance().randomChatColor));
    IChat::Stub(chat_).doSendMessage(line, true);
    minimize();
}

// --- feeding

void PetProfileMediator::feedPet(platform::Event& event) {
    event.stopPropagation();
    // The handler is given a plain event, so the cast checks that it carries data; an event of
    // another class leaves the product null and ends the feeding here.
    auto* request = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto product = request ? request->data.as<IProduct>() : nullptr;
    // Food costs coins: while one feeding is unanswered, another is not sent.
    if (!product || !model_ || feeding_) return;
    // A price of 50 with a balance of 50 is sent; at 51 the feeding stops here, and the billing
    // screen opens if that feature is on. Without a user the balance is not compared.
    const int32_t price = ProductUtils::readInteger(ProductUtils::getAttributeValue(product.get(), "price"));
    if (user_ && price > user_->balance()) {
        if (features::on(features::billing))
            Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
                if (auto billing = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    billing->as<IBilling>().showBillingScreen();
            });
        return;
    }
    auto pets = available<IPetController>(contexts::PetController);
    if (!pets) return;
    // Set only once the request is certain to go out, so the early returns above do not block the
    // next try. feedAnswered clears it on success and on failure.
    feeding_ = true;
    pets->feed(model_->petProfileId(), product,
               makeResponder(weakly(&PetProfileMediator::feedAnswered, true),
                             weakly(&PetProfileMediator::feedAnswered, false)));
}

// The lock is released before the window is checked, so it ends with any answer. Success minimises
// the window, the feed limit fault shows the overfed state, and other faults leave the window as
// it is.
void PetProfileMediator::feedAnswered(bool ok, const Value& answer) {
    feeding_ = false;
    if (!window_) return;
    if (ok) return minimize();
    if (faultCodeOf(answer).view() != FEED_LIMIT_EXCEEDED) return;
    // Each step down to "minutesRemaining" is checked; a fault without that detail leaves an empty
    // value, and the state changes all the same.
    Value minutes;
    if (auto fault = answer.as<FaultEvent>())
        if (auto message = fault->errorMessage())
            if (auto data = message->extendedData.asObject()) minutes = data->get("minutesRemaining");
    window_->setTimeLeftToNextFeed(platform::toInt32(minutes));
    window_->setCurrentState(Text(PetProfileWindow::OVERFEEDED_STATE));
}

// --- the room and the shop

void PetProfileMediator::announceName(platform::Event& event) {
    // The new name is read from the compact profile in the model, not from the event, so the
    // profile must already hold it when the event is sent.
    event.stopImmediatePropagation();
    const auto& base = model_ ? model_->petBaseProfile() : nullptr;
    auto messaging = available<IMessagingManager>(contexts::RPCManager);
    // Without a current room there is nobody to tell, and no message is made.
    const Text room = user_ ? user_->currentRoom() : Text();
    if (!base || !messaging || room.isNull() || room.empty()) return;
    // The map holds just the changed field, and the profile id in the message says which pet it
    // belongs to.
    auto changes = std::make_shared<Object>();
    changes->set(Text("name"), Value(base->name()));
    auto body = std::make_shared<BasePetProfileChangedMessage>();
    body->setPetProfileId(base->profileId());
    body->setChangeMap(changes);
    body->setSenderId(user_->profileId());
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(std::static_pointer_cast<Object>(body));
    message->setHeader("KalvoType", Value(Text(CHANGED_MESSAGE_TYPE)));
    messaging->sendToRoom(room, Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + room.str()), message,
                          std::make_shared<FireAndForgetResponder>());
}

// A direct purchase goes in steps: ask for the pet's sku, resolve the shop factory, then open the
// shop with that sku. The user name is copied from the event because the answer comes after this
// call has returned. A failed request ends without opening a shop.
void PetProfileMediator::directPurchase(platform::Event& event) {
    event.stopPropagation();
    auto* request = dynamic_cast<DirectPurchasePetEvent*>(&event);
    auto profiles = remote<ProfileService>();
    if (!request || !profiles || !model_) return;
    const Text userName = request->userName;
    profiles->getPetSkuByProfileId(
        makeResponder(weakly(&PetProfileMediator::skuArrived, userName), [](const Value&) {}), model_->petProfileId());
}

void PetProfileMediator::skuArrived(const Text& userName, const Value& answer) {
    const Value result = platform::resultOf(answer);
    const Text sku = result.isNullish() ? Text() : platform::coerceText(result);
    // A null result and an empty text both mean that there is nothing to buy, so no shop factory
    // is resolved.
    if (sku.isNull() || sku.empty()) return;
    const auto weak = weakSelf<PetProfileMediator>();
    Contexts::resolve(
        {Text(contexts::WorldShopFactory)},
        platform::weakly(weak, [sku, userName](PetProfileMediator* self, const std::vector<Value>& proxies) {
            auto factory = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
            // The factory can arrive after dispose while the mediator still exists, and a context
            // being taken down must not get a new member.
            auto context = !self->disposed_ ? self->facade() : nullptr;
            // The context is gone, or an earlier purchase's shop is still open in it.
            if (!factory || !context || context->retrieveMediator(Text(WORLD_SHOP))) return;
            auto member = std::dynamic_pointer_cast<IControllerMediator>(
                factory->as<IShopFurnitureFactory>().getFurnitureShopMediator());
            if (!member) return;
            // Registering comes before opening, so the shop belongs to the context by the time it
            // is asked to show the product.
            context->registerMediator(member);
            if (auto shop = std::dynamic_pointer_cast<IShop>(member)) {
                auto skus = std::make_shared<Array>(ValueList{Value(sku)});
                shop->openShopWithDirectPurchase(skus, userName);
            }
        }));
}

// --- minimise, restore, close

void PetProfileMediator::minimize() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui || !window_) return;
    // The bar item is made at the first minimising and used again afterwards, so its listeners are
    // added only once.
    if (!minimizedItem_) {
        minimizedItem_ = std::make_shared<MinimizedItem>();
        minimizedItem_->setStyle(Text("icon"), Value(Text(MINIMIZED_ICON)));
        // The user's own pet gives "petProfileOwnMinimizedItem", and pet "7-2" of another user
        // gives "petProfile7-2MinimizedItem".
        minimizedItem_->setName(
            Text("petProfile" + (isOwnPet() ? std::string("Own") : model_->petProfileId().str()) + "MinimizedItem"));
        itemListening_.push_back(
            minimizedItem_->addEventListener(Text(MinimizedItem::OPEN), weakly(&PetProfileMediator::restore)));
        itemListening_.push_back(
            minimizedItem_->addEventListener(Text(MinimizedItem::CLOSE), weakly(&PetProfileMediator::closeFromBar)));
    }
    // Set at each minimising, because the pet may have been renamed since the item was made.
    minimizedItem_->label = petName();
    minimizedItem_->textLabel()->setText(petName());
    gui->minimizeToMinimizeBar(window_, minimizedItem_);
}

// Before the first minimising there is no bar item, and the call does nothing.
void PetProfileMediator::restore() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (gui && window_ && minimizedItem_) gui->maximizeToWindow(window_, minimizedItem_);
}

// closePetProfileWindow comes this way too, so the item may be missing or not on the bar; in that
// case only the context is deleted.
void PetProfileMediator::closeFromBar() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (gui && minimizedItem_ && minimizedItem_->parent()) gui->removeMinimizedItem(minimizedItem_);
    deleteContext();
}

// A window without a parent is not on display, which is how a minimised one is told apart. A shown
// window is left alone.
void PetProfileMediator::maximizePetProfileWindow() {
    if (window_ && !window_->parent()) restore();
}

void PetProfileMediator::closePetProfileWindow() {
    closeFromBar();
}

// The close event, the bar item and a failed start all end here. The window itself is taken down
// in dispose.
void PetProfileMediator::deleteContext() {
    if (auto context = facade()) context->deleteContext();
}

// --- IPetCardHost

std::shared_ptr<CallProxy> PetProfileMediator::profileCache() {
    return available(contexts::ProfileManager);
}

std::shared_ptr<IUserData> PetProfileMediator::authUser() {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

// Without a pet controller the result is false and the responder is not called, so a caller must
// look at the return value.
bool PetProfileMediator::strokePet(const Text& petId, std::shared_ptr<IResponder> responder) {
    auto pets = available<IPetController>(contexts::PetController);
    return pets && pets->stroke(petId, std::move(responder));
}

// The shops' contexts may still have to load: they are resolved, not looked up.
void PetProfileMediator::openPetShop(const Text& petId) {
    // The callback holds the pet id and nothing of this mediator, so the shop can still open after
    // the pet window has closed.
    Contexts::resolve({Text(contexts::PetShop)}, [petId](const std::vector<Value>& proxies) {
        if (auto shop = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            shop->as<IPetShop>().openPetShopWithPetProfilId(petId);
    });
}

// The captured pointer keeps the profile alive until the gift shop has received it.
void PetProfileMediator::openPetGiftShop(std::shared_ptr<PetProfile> pet) {
    Contexts::resolve({Text(contexts::PetGiftShop)}, [pet](const std::vector<Value>& proxies) {
        if (auto shop = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            shop->as<IPetGiftShop>().setPetReceiver(pet);
    });
}

void PetProfileMediator::showProfile(int32_t profileId) {
    if (auto bus = available<IProfile2Controller>(contexts::WorldBus)) bus->showProfile(profileId);
}

// The function is called with null if the answer holds no factory, so it must check its argument.
// It is not tied to this mediator's lifetime either and has to guard what it captures.
void PetProfileMediator::withShopFactory(std::function<void(std::shared_ptr<CallProxy>)> use) {
    Contexts::resolve({Text(contexts::ShopFactory)}, [use = std::move(use)](const std::vector<Value>& proxies) {
        use(proxies.empty() ? nullptr : proxies.front().as<CallProxy>());
    });
}

void PetProfileMediator::dispose() {
    // Set first, so that a profile or shop answer arriving from now on finds the flag and stops.
    disposed_ = true;
    followWatch_.reset();
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (window_) {
        // The listeners go before the window is emptied, so the setters below cannot call back
        // into this mediator through them. The links are then cut because others may still hold
        // the window.
        windowListening_.clear();
        trickListening_.clear();
        tricksCreated_.reset();
        window_->setProfileProxy(nullptr);
        window_->setCardHost({});
        window_->setFeedLimitSource(nullptr);
        window_->setUserData(nullptr);
        window_->setAvatarPositionDispatcher(nullptr);
        window_->setAvatarPos(nullptr);
        if (const auto& panel = window_->petProfileUI()) panel->close();
        // A minimised window has no parent, so only a shown one is removed here; the bar item is
        // tested in the same way below.
        if (window_->parent() && gui) gui->removeWindow(window_);
    }
    if (minimizedItem_) {
        itemListening_.clear();
        if (minimizedItem_->parent() && gui) gui->removeMinimizedItem(minimizedItem_);
    }
    levelWatch_.reset();
    // Needs the pet id from the model and the very function given to watchPet, so it must run
    // before both are reset.
    if (watch_ && model_)
        if (auto pets = available<IPetController>(contexts::PetController))
            pets->unwatchPet(model_->petProfileId(), watch_);
    if (productInfoOpener_) productInfoOpener_->dispose();
    productInfoOpener_.reset();
    watch_.reset();
    chat_.reset();
    trickButtons_.clear();
    followButton_.reset();
    window_.reset();
    minimizedItem_.reset();
    model_.reset();
    user_.reset();
}

// The window calls this through the source set in buildWindow, and the service answers the
// window's responder directly. Without the room service no answer comes.
void PetProfileMediator::askFeedLimit(Text petProfileId, std::shared_ptr<IResponder> answer) {
    if (auto rooms = remote<RoomService>()) rooms->getCurrentFeedLimit(std::move(answer), std::move(petProfileId));
}

}  // namespace kalvo
