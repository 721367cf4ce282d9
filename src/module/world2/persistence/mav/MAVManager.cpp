/*
 * Takes a click on a counter object from the first checks to the command sent to the server.
 * mavClicked opens a bubble at the view and, below the goal, asks the room service for the lock;
 * the answer picks the bubble's state and attaches the action handlers. These increment,
 * accelerate through a dialog or invite, while a reached goal offers buying. The list open_ ties
 * bubbles to their views, and a lock answer is dropped when its bubble is no longer the listed
 * one. initialize has to run first, since no bubble opens without bubbles_.
 */
#include "module/world2/persistence/mav/MAVManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/ServiceAnswers.h"
#include "core/utils/UserTasks.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/persistence/mav/MAVBubbleContent.h"
#include "module/world2/persistence/mav/MAVModalDialogBase.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/host/PageHost.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo {

namespace {

constexpr const char* kBubbleClosed = "bubbleClosed";

// Null while the User context is not available or has no user, so callers check before use.
std::shared_ptr<IUserData> authUser() {
    auto user = Contexts::available(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

// Without a user the id is 0, so isOwnRoom then looks for rooms that begin with 0-0-.
int32_t ownId() {
    auto user = authUser();
    return user ? user->profileId() : 0;
}

bool seesDebugInfo() {
    auto user = authUser();
    return user && user->hasPrivilege(Text("SHOW_DEBUG_INFO"));
}

void showErrorText(int32_t level, std::string_view text) {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(level, Text(text));
}

// A property of the object, undefined when absent.
Value propertyOf(const World2PersistableObject& object, std::string_view name) {
    auto properties = object.properties();
    return properties && properties->has(name) ? properties->get(name) : Value();
}

// The owner-only flag: "1", as text or as a number.
bool ownerOnly(const World2PersistableObject& object) {
    const Value v = propertyOf(object, "ownerOnly");
    if (v.isNullish()) return false;
    // Text has to be exactly "1", so "true" does not count; a value of another type counts when it
    // converts to the number 1.
    return v.isText() ? v.asText() == std::string_view("1") : platform::toNumber(v) == 1;
}

bool isSetText(const Value& v) {
    return !v.isNullish() && !platform::toDisplayText(v).empty();
}

// An object without inventory info or SKU gives an empty text, not null; openBubble and rebuy test
// for that before they turn to the shop or the inventory.
Text skuOf(World2PersistableObject& object) {
    auto info = object.getRelatedInventoryInfo();
    return info && !info->sku().isNull() ? info->sku() : Text("");
}

// The uid 42 gives children.42.transients.counter. The lock query and the commands both build
// their key here, so they name the same counter.
Text counterKey(const World2PersistableObject& object) {
    return Text("children." + (object.uid().isNull() ? std::string("null") : object.uid().str()) +
                ".transients.counter");
}

// Whether the hosting page reports a connection to the social network; a failing call counts as no.
bool socialNetworkConnected() {
    auto globals = KalvoVMGlobals::getInstance();
    const auto application = globals ? globals->application() : nullptr;
    const auto& page = application ? application->page() : nullptr;
    if (!page || !page->available()) return false;
    try {
        return platform::toBoolean(page->call("fb_connectStatus", Args()));
    } catch (const std::exception&) {
        swallow("com.kalvo.world2.persistence.mav.MAVManager", "a page that cannot say counts as not connected");
        return false;
    }
}

}  // namespace

MAVManager::MAVManager() = default;
MAVManager::~MAVManager() = default;

// The room id is part of the service name: 0-7-1 gives RoomService(0-7-1). mavClicked has turned
// away objects with a null or empty id before a bubble can lead here.
std::shared_ptr<RoomService> MAVManager::roomService(const Text& isrn) const {
    return remote<RoomService>("RoomService(" + isrn.str() + ")");
}

void MAVManager::initialize() {
    disposed_ = false;
    bubbles_ = Contexts::get(contexts::BubbleManager);
}

// Afterwards mavClicked returns at once, and closeAndForget still drops entries but has no bubble
// manager to call.
void MAVManager::dispose() {
    disposed_ = true;
    bubbles_.reset();
}

// For profile 7 the prefix is 0-7-, and its closing dash keeps a room such as 0-71-3 from
// matching. An id shorter than the prefix compares unequal.
bool MAVManager::isOwnRoom(std::string_view isrn, int32_t profileId) {
    const std::string prefix = "0-" + std::to_string(profileId) + "-";
    return isrn.substr(0, prefix.size()) == prefix;
}

// Splits milliseconds into whole hours and the remaining whole minutes: 5400000 gives 1 and 30.
// Both are rounded down, and the hours are not padded.
std::pair<Text, Text> MAVManager::nextTimeToDevelop(double offsetMs) {
    const auto hours = static_cast<int64_t>(std::floor(offsetMs / 3600000));
    const auto minutes = static_cast<int64_t>(std::floor(std::fmod(offsetMs / 60000, 60)));
    std::string h = std::to_string(hours);
    std::string m = std::to_string(minutes);
    // One-digit minutes get a leading zero, so 300000 gives 0 and 05, and 3600000 gives 1 and 00.
    // A wait below one minute, such as 30000, shows 0 and 01 instead of no time at all.
    if (m.size() == 1) m = (h == "0" && m == "0") ? "01" : "0" + m;
    return {Text(h), Text(m)};
}

// A new view can be given the address of a destroyed one, so an equal pointer counts only while
// the entry's weak reference is alive. The result points into open_ and must not be used after
// entries are added or erased.
MAVManager::Open* MAVManager::openAt(const platform::DisplayObject* owner) {
    for (auto& open : open_)
        if (open.owner == owner && !open.alive.expired()) return &open;
    return nullptr;
}

const MAVManager::Open* MAVManager::openAt(const platform::DisplayObject* owner) const {
    return const_cast<MAVManager*>(this)->openAt(owner);
}

std::shared_ptr<IBubble> MAVManager::bubbleAt(const platform::DisplayObject* owner) const {
    const Open* open = openAt(owner);
    return open ? open->bubble : nullptr;
}

std::shared_ptr<MAVBubbleContent> MAVManager::contentAt(const platform::DisplayObject* owner) const {
    const Open* open = openAt(owner);
    return open ? open->content : nullptr;
}

// --- the click

void MAVManager::mavClicked(std::shared_ptr<World2PersistableObject> object,
                            std::shared_ptr<platform::DisplayObject> view) {
    if (!object || disposed_ || !view) return;
    const Text isrn = object->getIsrn();
    if (isrn.isNull() || isrn.empty() || !object->properties()) return;
    const bool own = isOwnRoom(isrn.view(), ownId());
    // A visitor's click on an owner-only object ends here without a message or a bubble.
    if (!own && ownerOnly(*object)) return;

    std::vector<std::string> missing;
    const Value goal = propertyOf(*object, "mavCounterMaxVal");
    if (goal.isNullish() || platform::toDisplayText(goal).empty() || platform::toNumber(goal) == 0)
        missing.emplace_back("mavCounterMaxVal");
    // A cost is required only of objects that name an acceleration; without a name the button is
    // never shown.
    if (isSetText(propertyOf(*object, "mavAccelName")) && propertyOf(*object, "mavAccelCost").isNullish())
        missing.emplace_back("mavAccelCost");
    if (!missing.empty()) {
        std::string names;
        for (const auto& name : missing) names += (names.empty() ? "" : ",") + name;
        // With both attributes absent the message ends in mavCounterMaxVal,mavAccelCost. Nothing
        // opens for an object set up incompletely.
        showErrorText(ErrorLevel::DEBUG, std::string(MISSING_ATTRIBUTES) + names);
        return;
    }

    // One view has one bubble at a time, so further clicks while it is open are ignored.
    if (openAt(view.get())) return;
    auto transients = object->transients();
    if (!transients) return;
    // With a goal of 10, a counter of 9 still leads to the lock query and a counter of 10 to the
    // completion bubble. The bubble has to open first, because askPropertyInfo looks up its entry
    // and gives up without one.
    if (platform::toNumber(transients->get("counter")) < platform::toNumber(goal)) {
        openBubble(object, view, false);
        askPropertyInfo(object, view);
        return;
    }
    // An owner-only object gets this far only in the owner's own room, and once its goal is
    // reached it opens no bubble.
    if (own && ownerOnly(*object)) return;
    openBubble(object, view, true);
}

void MAVManager::openBubble(const std::shared_ptr<World2PersistableObject>& object,
                            const std::shared_ptr<platform::DisplayObject>& view, bool complete) {
    // The bubble needs a container to attach to, so a view of another kind gets none.
    auto owner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(view);
    if (!owner || !bubbles_) return;
    const bool own = isOwnRoom(object->getIsrn().view(), ownId());
    // Read first: while the own profile loads its pending error leaves with nothing shown.
    const auto base = ProfileHost::getInstance()->getBaseProfileInfo(ownId());
    const int32_t level = base ? base->level() : 0;

    auto content = std::make_shared<MAVBubbleContent>();
    content->setModel(object);
    // Acceleration is offered from level 10 in any room and from level 5 in one's own: level 7
    // sees it at home but not on a visit. A missing profile counts as level 0.
    content->setAllowAccelerationDisplay(level >= 10 || (level >= 5 && own));
    auto bubble = bubbles_->as<IBubbleManager>().createBubble(owner, Text("auto"), Value(content), Value::null(), true);
    if (!bubble) return;
    Open open;
    open.alive = view;
    open.owner = view.get();
    open.bubble = bubble;
    open.content = content;
    // The handlers get the view's raw address only as a key to compare with the entries; they do
    // not dereference it.
    const platform::DisplayObject* key = view.get();
    // A bubble that closes by itself has to lose its entry too, or openAt would keep later clicks
    // on the view from opening another.
    if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(bubble.get()))
        open.closed = dispatcher->addEventListener(Text(kBubbleClosed), weakly(&MAVManager::closeAndForget, key));
    if (complete) {
        content->setCurrentState(Text(OBJECT_COMPLETE_STATE));
        open.rebuy = content->addEventListener(Text(MAVBubbleContent::REBUY_OBJECT), weakly(&MAVManager::rebuy, key));
    }
    // Listed before the owner's name is asked for, because ownerNameCame accepts a late name only
    // if contentAt finds this content.
    open_.push_back(std::move(open));
    if (complete) {
        auto container = object->parent();
        auto room = container ? container->parent() : nullptr;
        const std::string id = room && !room->isrn().isNull() ? room->isrn().str() : std::string();
        // The owner of a room is the second field of its id.
        const auto first = id.find('-');
        const auto second = first == std::string::npos ? std::string::npos : id.find('-', first + 1);
        int32_t ownerId = 0;
        if (first != std::string::npos) {
            // For 0-42-7 the dashes are at 1 and 4, which gives the two characters 42. Without a
            // second dash the field runs to the end of the id, and without any dash the owner
            // stays 0.
            const std::string field = id.substr(first + 1, second == std::string::npos ? id.npos : second - first - 1);
            ownerId = static_cast<int32_t>(platform::toNumber(Value(Text(field))));
        }
        showOwnerName(key, content, ownerId);
    }
    content->setIsOwnRoom(own);
    // The buy button stays hidden until productArrived finds that the user's domain has the
    // product.
    content->setIsObjectBuyable(false);
    const Text sku = skuOf(*object);
    if (!sku.empty()) lookUpProduct(content, sku);
}

// Sets the name at once if the profile is loaded. Otherwise ownerNameCame runs when it arrives and
// starts this method again; it holds the content weakly, so the wait does not keep a closed
// bubble's content alive.
void MAVManager::showOwnerName(const platform::DisplayObject* owner, const std::shared_ptr<MAVBubbleContent>& content,
                               int32_t ownerId) {
    try {
        readOrRetry(
            [&] {
                const auto profile = ProfileHost::getInstance()->getBaseProfileInfo(ownerId);
                if (profile) content->setMavObjectOwner(profile->name());
            },
            weakly(&MAVManager::ownerNameCame, owner, std::weak_ptr<MAVBubbleContent>(content), ownerId));
    } catch (const Error&) {
        swallow(log(), "the owner's name stays empty");
    }
}

void MAVManager::ownerNameCame(const platform::DisplayObject* owner, const std::weak_ptr<MAVBubbleContent>& content,
                               int32_t ownerId) {
    auto shown = content.lock();
    // The view may have lost its bubble or have a new one by now, so the name goes only to content
    // still listed for it.
    if (shown && contentAt(owner) == shown) showOwnerName(owner, shown, ownerId);
}

void MAVManager::lookUpProduct(const std::shared_ptr<MAVBubbleContent>& content, const Text& sku) {
    auto shop = remote<ShopService>();
    auto user = authUser();
    if (!shop || !user) return;
    shop->getProductBySkuIfAssignedInDomain(
        responder(&MAVManager::productArrived, &MAVManager::productFault, std::weak_ptr<MAVBubbleContent>(content)),
        user->currentDomain(), sku);
}

void MAVManager::productArrived(const std::weak_ptr<MAVBubbleContent>& content, const Value& answer) {
    auto shown = content.lock();
    if (!shown) return;
    auto product = std::dynamic_pointer_cast<IProduct>(resultOf(answer).asObject());
    // The product is stored before the button can appear, so rebuy finds it when the button is
    // clicked. An answer without a product leaves the button hidden.
    shown->setProduct(product);
    shown->setIsObjectBuyable(product != nullptr);
}

// The object simply stays unbuyable, as openBubble set it; only users with the debug privilege are
// told.
void MAVManager::productFault(const std::weak_ptr<MAVBubbleContent>&) {
    if (seesDebugInfo()) showErrorText(ErrorLevel::WARNING, "skuLookupFault in MAVManager");
}

// --- the lock

void MAVManager::askPropertyInfo(const std::shared_ptr<World2PersistableObject>& object,
                                 const std::shared_ptr<platform::DisplayObject>& view) {
    const Open* open = openAt(view.get());
    auto rooms = roomService(object->getIsrn());
    if (!open || !rooms) return;
    // Remembers which bubble the question was asked for, so the answer can be told apart from one
    // meant for an earlier bubble at the same view.
    const Asked asked{object, view, open->bubble, view.get()};
    rooms->getMAVPropertyInfo(responder(&MAVManager::propertyInfoAnswered, &MAVManager::propertyInfoFault, asked),
                              object->getPath(), counterKey(*object));
}

void MAVManager::propertyInfoAnswered(const Asked& asked, const Value& answer) {
    auto object = asked.object.lock();
    auto view = asked.view.lock();
    auto bubble = asked.bubble.lock();
    // If the object, its view or the bubble has gone during the call, the answer has nowhere to go
    // and is dropped.
    if (object && view && bubble) propertyInfoArrived(object, view, bubble, resultOf(answer));
}

void MAVManager::propertyInfoFault(const Asked& asked) {
    showErrorText(ErrorLevel::DEBUG, "getMAVPropertyInfoFault");
    // Closes only the bubble that asked; a newer one at the same view stays open.
    if (bubbleAt(asked.owner) == asked.bubble.lock()) closeAndForget(asked.owner);
}

void MAVManager::propertyInfoArrived(const std::shared_ptr<World2PersistableObject>& object,
                                     const std::shared_ptr<platform::DisplayObject>& view,
                                     const std::shared_ptr<IBubble>& bubble, const Value& info) {
    Open* open = openAt(view.get());
    if (!open || open->bubble != bubble) return;
    if (bubbles_)
        bubbles_->as<IBubbleManager>().addTimoutBubble(
            BUBBLE_SECONDS, std::dynamic_pointer_cast<platform::DisplayObjectContainer>(view), bubble);
    auto record = info.asObject();
    if (auto transients = object->transients(); transients && record)
        transients->set(Text("propertyId"), record->get("propertyId"));
    const double offset = record ? platform::toNumber(record->get("lockExpirationOffset")) : 0;
    // Looked up again because the calls above may run code that closes the bubble, which would
    // leave the earlier pointer dangling.
    open = openAt(view.get());
    if (!open) return;
    // Not a number counts as no lock: the server gave none.
    if (!(offset > 0)) {
        open->content->setCurrentState(Text(CHOOSE_ACTION_STATE));
        listenToActions(*open, true);
        return;
    }
    open->content->setCurrentState(Text(ACTION_COMPLETE_STATE));
    listenToActions(*open, false);
    const auto [hours, minutes] = nextTimeToDevelop(offset);
    open->content->setNextTimeToDevelop(hours, minutes);
}

// While a lock runs only the invitation is listened to; without one the increment and the
// acceleration are as well. The subscriptions are kept in the bubble's entry. The buy event is not
// handled here, since openBubble attaches it for a reached goal.
void MAVManager::listenToActions(Open& open, bool choose) {
    auto on = [&](const char* type, void (MAVManager::*handler)(const platform::DisplayObject*)) {
        open.actions.push_back(open.content->addEventListener(Text(type), weakly(handler, open.owner)));
    };
    if (choose) {
        on(MAVBubbleContent::DO_STANDARD_ACTION, &MAVManager::standardAction);
        on(MAVBubbleContent::ACCELERATE, &MAVManager::accelerate);
    }
    on(MAVBubbleContent::VIRALITY, &MAVManager::virality);
}

// --- the actions

void MAVManager::standardAction(const platform::DisplayObject* owner) {
    const Open* open = openAt(owner);
    if (!open) return;
    // Model and room ownership are read from the entry first, because closeAndForget below erases
    // it.
    auto object = open->content->model();
    const bool own = open->content->isOwnRoom();
    if (object) {
        sendCommand(object, "increment");
        // In the own room the click is repeated after a delay so that the bubble comes back with
        // the new state. By then closeAndForget has removed the entry, which would otherwise make
        // mavClicked ignore the click.
        if (own) reclick(object);
    }
    closeAndForget(owner);
}

void MAVManager::accelerate(const platform::DisplayObject* owner) {
    const Open* open = openAt(owner);
    if (!open) return;
    auto dialog = std::make_shared<AccelerateModalDialog>();
    dialog->setModel(open->content->model());
    showCentred(dialog);
    // The listener lives on the dialog, so it holds the dialog weakly; a strong pointer would make
    // a cycle that keeps the dialog alive. There is one slot, so a later dialog's subscription
    // replaces an earlier one.
    accelerated_ = dialog->addEventListener(Text(AccelerateModalDialog::DO_ACCELERATED_ACTION),
                                            weakly(&MAVManager::acceleratedAction, std::weak_ptr(dialog)));
    closeAndForget(owner);
}

void MAVManager::acceleratedAction(const std::weak_ptr<AccelerateModalDialog>& shown) {
    auto dialog = shown.lock();
    if (!dialog) return;
    // Dropped before anything is sent, so one dialog leads to one command at most.
    accelerated_.reset();
    auto object = dialog->model();
    if (object) {
        auto user = authUser();
        const double balance = user ? user->balance() : 0;
        // A balance of 50 against a cost of 80 leads to the billing screen, if that feature is on,
        // and sends nothing; a balance equal to the cost is enough. Without a user the balance
        // counts as 0.
        if (balance < platform::toNumber(propertyOf(*object, "mavAccelCost"))) {
            if (features::on(features::billing))
                Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
                    if (auto billing = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
                        billing->as<IBilling>().showBillingScreen();
                });
        } else {
            sendCommand(object, "accelerate");
        }
    }
    dialog->close();
    // In the own room the click is repeated whether or not the command was sent, so the bubble
    // returns after a refused purchase too.
    if (object && isOwnRoom(object->getIsrn().view(), ownId())) reclick(object);
}

// There are three ways to invite. With the invite feature on and the page connected, the request
// is only counted and the bubble stays open; with the feature on but no connection the standard
// dialog replaces the bubble; with the feature off the partner dialog does.
void MAVManager::virality(const platform::DisplayObject* owner) {
    const Open* open = openAt(owner);
    if (!open) return;
    auto object = open->content->model();
    const bool invite = features::on(features::featureInviteToKalvo);
    // The page is asked about its connection only when the feature is on.
    if (invite && socialNetworkConnected()) {
        sendDirectRequest(object, DIRECT_REQUEST_PATH);
        return;
    }
    std::shared_ptr<MAVModalDialogBase> dialog;
    if (invite)
        dialog = std::make_shared<ViralityStandardModalDialog>();
    else
        dialog = std::make_shared<ViralityPartnerModalDialog>();
    dialog->setModel(object);
    // The entry is gone after this call, so the model was taken from it beforehand.
    closeAndForget(owner);
    showCentred(dialog);
}

void MAVManager::rebuy(const platform::DisplayObject* owner) {
    const Open* open = openAt(owner);
    if (!open) return;
    auto object = open->content->model();
    const Text sku = object ? skuOf(*object) : Text("");
    if (!sku.empty()) {
        auto product = open->content->product();
        // SKU and product are captured by value, since the inventory may be resolved after
        // closeAndForget has erased the entry they came from.
        Contexts::resolve({Text(contexts::Inventory)}, [sku, product](const std::vector<Value>& proxies) {
            if (auto inventory = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
                inventory->as<IGenericBuyDialog>().buySku(sku, product);
        });
    }
    closeAndForget(owner);
}

// Increment and acceleration differ only in the command's name; room, path and counter key are
// built alike. The local counter is not touched here.
void MAVManager::sendCommand(const std::shared_ptr<World2PersistableObject>& object, std::string_view name) {
    auto rooms = roomService(object->getIsrn());
    if (!rooms) return;
    auto command = std::make_shared<PropertyUpdateCommand>();
    command->setCommand(Text(name));
    command->setKey(counterKey(*object));
    command->setPath(object->getPath());
    command->setArgs(std::make_shared<ArrayCollection>());
    command->setIsrn(object->getIsrn());
    // The trigger is read now and bound to the answer, so the task reported later is the one the
    // object named when the command was sent.
    const Value trigger = propertyOf(*object, "mavTriggerName");
    const Text triggerName = isSetText(trigger) ? platform::toDisplayText(trigger) : Text();
    // Refusals change nothing here: the counter stays as the server keeps it.
    rooms->updateProperty(responder(&MAVManager::commandAnswered, nullptr, triggerName), command);
}

void MAVManager::commandAnswered(const Text& trigger, const Value& answer) {
    const Value code = resultOf(answer);
    // Only a result code of 0 together with a trigger name reports the user task; a missing code
    // or any other number ends here.
    if (code.isNullish() || platform::toNumber(code) != 0 || trigger.isNull() || trigger.empty()) return;
    reportUserTask(trigger.view(), "MAVManager");
}

// --- dialogs, bubbles and repeated clicks

void MAVManager::sendDirectRequest(const std::shared_ptr<World2PersistableObject>& object, std::string_view pagePath) {
    if (!object) return;
    // The request itself goes through the social network's page; the client counts it.
    if (auto analytics = Contexts::available(contexts::Analytics))
        analytics->as<IAnalytics>().trackPage(Text(pagePath));
}

void MAVManager::showCentred(const std::shared_ptr<MAVModalDialogBase>& dialog) {
    lastDialog_ = dialog;
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui) return;
    auto& manager = *gui;
    // Its close button and its own actions take it off the stack again.
    dialog->setOnClose([](const std::shared_ptr<platform::IFlexDisplayObject>& shown) {
        // The GUI manager is looked up anew when the dialog closes, as it may no longer be
        // available by then.
        if (auto stack = Contexts::available(contexts::GuiManager)) stack->as<IGuiManager>().removeModalDialog(shown);
    });
    // The dialog is added first and measured afterwards for its position.
    manager.addModalDialog(dialog, true);
    dialog->setX((manager.stageWidth() - dialog->width()) / 2);
    // Sits 50 above the middle: a stage height of 700 and a dialog height of 300 give 150, where
    // exact centring would give 200.
    dialog->setY((manager.stageHeight() - dialog->height() - 100) / 2);
}

void MAVManager::closeAndForget(const platform::DisplayObject* owner) {
    // Matches the address alone, without asking whether the view is alive, so the entry of a
    // destroyed view can be removed as well.
    auto it = std::find_if(open_.begin(), open_.end(), [owner](const Open& o) { return o.owner == owner; });
    if (it == open_.end()) return;
    const auto bubble = it->bubble;
    // Erased before the bubble is removed: removal can raise the closed event, which calls this
    // method again, and that second call then finds no entry and returns. The copy above keeps the
    // bubble alive until it is removed.
    open_.erase(it);
    if (bubbles_ && bubble) bubbles_->as<IBubbleManager>().removeBubble(bubble);
}

// The timer holds the object weakly, so one destroyed during the wait is not clicked.
void MAVManager::reclick(const std::shared_ptr<World2PersistableObject>& object) {
    reclicks_.add(
        loop().setTimeout(RECLICK_MS, weakly(&MAVManager::clickAgain, std::weak_ptr<World2PersistableObject>(object))));
}

void MAVManager::clickAgain(const std::weak_ptr<World2PersistableObject>& clicked) {
    auto object = clicked.lock();
    auto model = std::dynamic_pointer_cast<IProxy>(object);
    auto context = model ? model->facade() : nullptr;
    // The object's context may have been taken down during the wait, and owner-only objects are
    // not clicked again. The object cannot be null here, because the context was reached through
    // it.
    if (!context || !available(context->getContext().view()) || ownerOnly(*object)) return;
    // Raised on the context and not on the view; MAVClickMediator listens to both, so the click
    // comes back through mavClicked with all its checks.
    context->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
}

}  // namespace kalvo
