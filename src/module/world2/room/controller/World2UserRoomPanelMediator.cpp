/*
 * Runs the control panel of a room: it shows the panel as a window, turns the panel's events into
 * work on the room, the shop, the share dialog and the server, and feeds the panel the room,
 * editing state and user level. Edit mode belongs to the room context: requests change the
 * context's state, and the panel follows from the resulting event. Much of the work ends in a
 * later answer, so callbacks check that the mediator is still registered or that the room they
 * need is still there. Disposing clears that registration first and lets go of the window manager
 * and room last, because closing the introduction and the panel still needs them.
 */
#include "module/world2/room/controller/World2UserRoomPanelMediator.h"

#include <set>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/mapping/Mapping.h"
#include "core/or/ResourceRefImpl.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/shop/IInventoryShopState.h"
#include "core/user/UserHost.h"
#include "core/utils/UserUtil.h"
#include "core/versioning/Versions.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/room/IRoomEditorSaving.h"
#include "module/world2/room/RoomViewMembers.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/editor/RoomItemTrashEvent.h"
#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "module/world2/room/events/DirectPurchaseEvent.h"
#include "module/world2/room/view/RoomIntroductionWindow.h"
#include "module/world2/room/view/World2UserRoomPanel.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clipboard.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ErrorManagerText.h"
#include "runtime/proxy/ObjectUtil.h"
#include "uikit/controller/ShareDialogHost.h"
#include "uikit/controller/ShopProductInfoOpener.h"
#include "uikit/view/images/YellowArrow.h"
#include "uikit/view/windows/LinkToChangedUserContentDialog.h"

namespace kalvo {

using roommodel::availableContext;
using roommodel::resultOf;

namespace {

const char* kLogger = "com.kalvo.world2.room.World2UserRoomPanelMediator";

// The slot number of a room id "<kind>-<owner>-<slot>[-<instance>]"; empty when it has none.
std::string slotOf(std::string_view isrn) {
    // For "0-17-2-5" the dashes are at 1, 4 and 6, so one character from position 5 is taken: "2".
    // Without an instance part the slot runs to the end of the id. The text is not checked to be a
    // number here.
    const auto first = isrn.find('-');
    if (first == std::string_view::npos) return {};
    const auto second = isrn.find('-', first + 1);
    if (second == std::string_view::npos) return {};
    const auto end = isrn.find('-', second + 1);
    return std::string(isrn.substr(second + 1, end == std::string_view::npos ? end : end - second - 1));
}

// An empty string does not count as digits, and signs or spaces are refused too.
bool digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Shared by every panel mediator of the run (of the runtime).
struct IntroductionSettings {
    // Set when the first room's introduction is due, so that entering the same room again in this
    // run does not bring it up a second time.
    bool firstRoomScreenDisplayed = false;
};

IntroductionSettings& introductionSettings() {
    return platform::perRuntime<IntroductionSettings>();
}

}  // namespace

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2UserRoomPanelMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(
                                         std::make_shared<World2UserRoomPanelMediator>());
                                 }});
    return info;
}

World2UserRoomPanelMediator::World2UserRoomPanelMediator() = default;

bool World2UserRoomPanelMediator::firstRoomScreenDisplayed() {
    return introductionSettings().firstRoomScreenDisplayed;
}

void World2UserRoomPanelMediator::setFirstRoomScreenDisplayed(bool v) {
    introductionSettings().firstRoomScreenDisplayed = v;
}
World2UserRoomPanelMediator::~World2UserRoomPanelMediator() = default;

// Gives null before initialisation and after disposal, so a late callback that goes through here
// finds no context and stops.
std::shared_ptr<IContextFacade> World2UserRoomPanelMediator::roomContext() const {
    return registered_ ? facade() : nullptr;
}

// --- life cycle

void World2UserRoomPanelMediator::initialize() {
    // Must come before the rest: roomContext(), fetchFunctionalItems() and levelGate() do nothing
    // until it is set, and they can be reached from within this method.
    registered_ = true;
    auto context = facade();
    // The GUI manager, and the room model of this context.
    guiManager_ = availableContext(contexts::GuiManager);
    // A room that is already set is kept. If the context has no model of this type the room stays
    // null, and the steps below check for that.
    if (!room_) room_ = std::dynamic_pointer_cast<World2RoomImpl>(context->retrieveProxy(Text("Model")));
    // The panel, made once and bound to the room.
    if (!editorViewComponent_) {
        editorViewComponent_ = std::make_shared<World2UserRoomPanel>();
        editorViewComponent_->setHost(weakSelf<World2UserRoomPanelMediator>());
        listenToPanel();
        editorViewComponent_->setRoomInfo(room_ ? room_->roomInfo() : nullptr);
        editorViewComponent_->setRoom(room_);
    }
    if (!adminProductInfoOpener_) {
        adminProductInfoOpener_ = std::make_shared<ShopProductInfoOpener>(context);
        adminProductInfoOpener_->setPanel(editorViewComponent_);
    }
    // The panel shows as a window.
    viewComponent_ = Value(std::static_pointer_cast<Object>(editorViewComponent_));
    if (guiManager_) guiManager_->as<IGuiManager>().addWindow(editorViewComponent_, true);
    // In the own room: its functional items once the room is complete, its introduction and the panel's shortcuts.
    const auto info = room_ ? room_->roomInfo() : nullptr;
    // Profile id 0 stands for nobody signed on here: it never matches an owner, and it ends the
    // method before the level is read.
    const int32_t own = roommodel::signedOnProfileId();
    if (info && own != 0 && info->owner() == own) {
        // A room that is still loading reports its completion later; one that is already complete
        // would not report again, so its items are fetched directly.
        if (room_->roomComplete()) {
            fetchFunctionalItems();
        } else {
            roomCompleteListener_ =
                room_->addEventListener(Text("complete"), weakly(&World2UserRoomPanelMediator::roomCompleted));
        }
        introduceOwnRoom();
        // Items marked for the room (a gift, say) are shown in the shop's inventory at once.
        if (auto state = roomShopState(); state && state->hasMarkedLineItems()) openShopWithInventory(true);
        shortcutClicks_ = editorViewComponent_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                                 weakly(&World2UserRoomPanelMediator::panelClicked));
    }
    // The panel follows the context's editing state, and the world hears of it.
    const bool editing = context->currentState().view() == EDITING;
    // The state is read after the shop request above, so an edit mode which that request may
    // already have started is seen. Outside edit mode the panel is left as it is, and held items
    // are not cleared at this point.
    if (editing) editorViewComponent_->goToEditing();
    reportEditingState(editing);
    // Later state changes are followed too.
    stateListener_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_ENTER_STATE),
                                               weakly(&World2UserRoomPanelMediator::contextEntersState));
    // The user's level decides whether the panel shows expanded.
    if (own == 0) return;
    if (auto cache = availableContext(contexts::ProfileManager)) {
        // The level is judged at once when the profile can be read; otherwise the answer arrives
        // in profileArrived(), which goes through the same levelGate().
        readOrRetry(
            [&] {
                if (auto profile = IProfileHost::Stub(cache).getBaseProfileInfo(own)) levelGate(profile);
            },
            weakly(&World2UserRoomPanelMediator::profileArrived));
    }
}

// Connects the panel's events to their handlers. Fixed arguments are bound here, so the panel's
// inventory button asks with the flag false, whereas marked items ask with true. The subscriptions
// are kept in panelListeners_, and clearing that list ends them together.
void World2UserRoomPanelMediator::listenToPanel() {
    const std::pair<std::string_view, std::function<void(Event&)>> listeners[] = {
        {World2UserRoomPanel::OPEN_INVENTORY, weakly(&World2UserRoomPanelMediator::openShopWithInventory, false)},
        {World2UserRoomPanel::OPEN_CATALOG, weakly(&World2UserRoomPanelMediator::openShop, nullptr, false)},
        {DirectPurchaseEvent::DIRECT_PURCHASE_ROOM, weakly(&World2UserRoomPanelMediator::panelDirectPurchase)},
        {World2UserRoomPanel::SAVE_ROOM_CHANGES, weakly(&World2UserRoomPanelMediator::saveRoomChanges)},
        {World2UserRoomPanel::DISCARD_ROOM_CHANGES, weakly(&World2UserRoomPanelMediator::discardRoomChanges)},
        {World2UserRoomPanel::TOGGLE_FRIENDS_ONLY, weakly(&World2UserRoomPanelMediator::toggleFriendsOnly)},
        {World2UserRoomPanel::START_EDIT_MODE, weakly(&World2UserRoomPanelMediator::startEditMode)},
        {World2UserRoomPanel::OPEN_SHARE_DIALOG, weakly(&World2UserRoomPanelMediator::openShareDialog)},
    };
    for (const auto& [type, listener] : listeners)
        panelListeners_.push_back(editorViewComponent_->addEventListener(Text(type), listener));
}

void World2UserRoomPanelMediator::roomCompleted() {
    // Ends the wait after the first completion, so later "complete" events of the room do not
    // fetch the items again.
    roomCompleteListener_.reset();
    fetchFunctionalItems();
}

void World2UserRoomPanelMediator::panelClicked(Event& e) {
    if (auto* click = dynamic_cast<platform::MouseEvent*>(&e))
        ownerShortcut(click->ctrlKey, click->altKey, click->shiftKey);
}

void World2UserRoomPanelMediator::contextEntersState(Event& e) {
    if (auto* state = dynamic_cast<KalvoVMEvent*>(&e)) roomEntersState(state->trgName);
}

// An answer that carries no profile casts to null and is dropped, which leaves the panel's
// expanded state as it was.
void World2UserRoomPanelMediator::profileArrived(const Value& answer) {
    if (auto profile = std::dynamic_pointer_cast<IBaseProfileInfo>(resultOf(answer).asObject())) levelGate(profile);
}

void World2UserRoomPanelMediator::panelDirectPurchase(Event& e) {
    if (auto* purchase = dynamic_cast<DirectPurchaseEvent*>(&e)) directPurchaseRoom(purchase->userName);
}

void World2UserRoomPanelMediator::dispose() {
    // Cleared first so that callbacks running during or after the teardown find the mediator
    // inactive.
    registered_ = false;
    if (adminProductInfoOpener_) adminProductInfoOpener_->dispose();
    adminProductInfoOpener_.reset();
    // Leaving the room with the introduction open counts as closing it.
    if (introductionScreen_) introductionClosed();
    shortcutClicks_.reset();
    roomCompleteListener_.reset();
    trashAnswer_.reset();
    panelListeners_.clear();
    sharePictureListeners_.clear();
    sharePicture_.reset();
    if (editorViewComponent_) {
        // A local reference keeps the panel alive through the removal steps. It is taken out of
        // the window manager only if it is still the current view component, and it is unbound
        // from its room after closing.
        auto panel = editorViewComponent_;
        panel->removeFunctionalItemBox();
        if (guiManager_ && viewComponent_.asObject() == std::static_pointer_cast<Object>(panel))
            guiManager_->as<IGuiManager>().removeWindow(panel, true);
        panel->close();
        panel->setRoomInfo(nullptr);
        panel->setRoom(nullptr);
    }
    // Without these two the room context's state events and the profile's level events would still
    // be listened to.
    stateListener_.reset();
    levelListener_.reset();
    viewComponent_ = Value();
    editorViewComponent_.reset();
    // Let go of only now, because introductionClosed() and the window removal above use the
    // manager.
    guiManager_.reset();
    room_.reset();
}

// --- edit mode

void World2UserRoomPanelMediator::startEditMode() {
    // Only the context's state changes here. The panel and the world bus learn of it through
    // contextEntersState(), so a caller must not switch the panel itself. When editing is already
    // on, nothing is set again.
    auto context = roomContext();
    if (context && context->currentState().view() != EDITING) context->setCurrentState(Text(EDITING));
}

// Follows a state change of the context. Every state other than EDITING counts as not editing, so
// it closes the panel's edit view and clears the held items. After disposal there is no panel and
// the change is ignored.
void World2UserRoomPanelMediator::roomEntersState(const Text& state) {
    if (!editorViewComponent_) return;
    const bool editing = state.view() == EDITING;
    if (editing) {
        editorViewComponent_->goToEditing();
    } else {
        editorViewComponent_->leaveEditing();
        clearHeldItems();
    }
    reportEditingState(editing);
}

// Null when the inventory is not available, so callers test the result before using it.
std::shared_ptr<IInventoryShopState> World2UserRoomPanelMediator::roomShopState() const {
    auto inventory = availableContext(contexts::Inventory);
    return inventory ? inventory->as<IInventory>().getShopState(Text("room")) : nullptr;
}

// Items held back for the bar of bought items are placed or given up once editing ends.
void World2UserRoomPanelMediator::clearHeldItems() {
    if (auto state = roomShopState()) state->clearHoldItemsList();
}

void World2UserRoomPanelMediator::reportEditingState(bool editing) {
    if (auto bus = availableContext(WORLD_BUS))
        bus->as<IChangeRoomEditingStateListener>().changeRoomEditingState(editing);
}

// --- the furniture shop

void World2UserRoomPanelMediator::openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                                             std::shared_ptr<AvatarSex>) {
    // An absent list is an empty one: the shop still opens in its direct-purchase mode.
    requestShop({ShopKind::DirectPurchase, skus ? skus : std::make_shared<Array>(), std::move(userName), false});
}

void World2UserRoomPanelMediator::openShop(std::shared_ptr<Array> tags, bool flag) {
    requestShop({ShopKind::Catalog, std::move(tags), Text(), flag});
}

void World2UserRoomPanelMediator::openShopWithInventory(bool flag) {
    requestShop({ShopKind::Inventory, nullptr, Text(), flag});
}

void World2UserRoomPanelMediator::openShopWithFunctionalItemsInventory(bool flag) {
    requestShop({ShopKind::FunctionalItems, nullptr, Text(), flag});
}

// The ways of opening the shop meet here. The request is bound into the callback by value, because
// the factory may be resolved long after the caller has returned.
void World2UserRoomPanelMediator::requestShop(ShopRequest request) {
    auto context = roomContext();
    // An open furniture shop answers the same calls itself.
    if (!context || context->retrieveMediator(Text(WORLD_SHOP))) return;
    Contexts::resolve({Text(SHOP_FACTORY)}, weakly(&World2UserRoomPanelMediator::shopFactoryResolved, request));
}

// An empty answer, or one whose first value is no call proxy, drops the request without opening
// anything.
void World2UserRoomPanelMediator::shopFactoryResolved(const ShopRequest& request, const std::vector<Value>& proxies) {
    if (auto factory = proxies.empty() ? nullptr : proxies[0].as<CallProxy>()) openShopWith(factory, request);
}

void World2UserRoomPanelMediator::openShopWith(const std::shared_ptr<CallProxy>& factory, const ShopRequest& request) {
    auto context = roomContext();
    // Disposed meanwhile, or another request opened the shop first.
    if (!context || context->retrieveMediator(Text(WORLD_SHOP))) return;
    // The shop can only be registered as a controller mediator; if the factory returns something
    // else the request ends here, before edit mode starts.
    auto member =
        std::dynamic_pointer_cast<IControllerMediator>(factory->as<IShopFurnitureFactory>().getFurnitureShopMediator());
    if (!member) return;
    // Registered before it is asked to open anything, so the shop already belongs to this context
    // when its open methods run.
    context->registerMediator(member);
    auto shop = std::dynamic_pointer_cast<IShop>(member);
    if (!shop) return;
    if (request.kind == ShopKind::DirectPurchase) {
        // Buying directly does not enter edit mode. Held items are cleared first, and the return
        // keeps this kind away from the switch below.
        clearHeldItems();
        shop->openShopWithDirectPurchase(request.list, request.userName);
        return;
    }
    // The other three kinds place furniture in the room, so the room is put into edit mode before
    // the shop opens.
    startEditMode();
    switch (request.kind) {
        case ShopKind::Inventory:
            shop->openShopWithInventory(request.flag);
            break;
        case ShopKind::FunctionalItems:
            shop->openShopWithFunctionalItemsInventory(request.flag);
            break;
        // This is the catalogue: direct purchase has returned above, and the other two kinds have
        // their own cases. The tag list may be null, as it is when the panel asks for the whole
        // shop.
        default:
            shop->openShop(request.list, request.flag);
    }
}

// Gathers the SKUs of the inventory entries reachable from the room object. Without a room the
// list is empty, not null, so the shop can still be asked to open with it.
std::shared_ptr<Array> World2UserRoomPanelMediator::directPurchaseSkus() const {
    auto skus = std::make_shared<Array>();
    if (!room_) return skus;
    ValueList links;
    ObjectUtil::getInstance().collectObjectsByType<InventoryInfo>(Value(std::static_pointer_cast<Object>(room_)),
                                                                  links);
    std::set<std::string> seen;
    for (const Value& link : links) {
        auto info = link.as<InventoryInfo>();
        if (!info || info->sku().empty()) continue;
        // The insert reports whether the SKU was new, so each is listed once, in the order found:
        // entries A, B, A give A, B.
        if (seen.insert(info->sku().str()).second) skus->push(Value(info->sku()));
    }
    return skus;
}

void World2UserRoomPanelMediator::directPurchaseRoom(const Text& userName) {
    openShopWithDirectPurchase(directPurchaseSkus(), userName);
}

// --- save and discard

namespace {

// The room editor's trash window and its answers, as the save needs them.
class EditorSaving final : public IRoomEditorSaving {
public:
    // The editor is used without a null check below, so it must not be null; editorSaving() builds
    // this only after its cast has succeeded.
    explicit EditorSaving(std::shared_ptr<World2RoomEditorMediator> editor) : editor_(std::move(editor)) {}
    bool showTrashPopupIfTrashItems(bool confirmMode) override {
        return editor_->showTrashPopupIfTrashItems(confirmMode);
    }
    Subscription watchTrashAnswers(TrashAnswer answer) override {
        // Two listeners need the same answer function, so it is shared between them rather than
        // moved into one.
        auto shared = std::make_shared<TrashAnswer>(std::move(answer));
        auto on = [shared](bool confirmed) {
            return [shared, confirmed](Event& e) {
                // Only a confirmed trash event brings a list. A denial, or an event of another
                // type, calls the answer with null.
                auto* trash = dynamic_cast<RoomItemTrashEvent*>(&e);
                // The answer may end this watch, and with it this listener.
                auto keep = shared;
                (*keep)(confirmed, trash && confirmed ? trash->inventoryInfos() : nullptr);
            };
        };
        auto confirmed =
            editor_->events().addEventListener(Text(RoomItemTrashEvent::ROOM_ITEM_TRASH_CONFIRMED), on(true));
        auto denied = editor_->events().addEventListener(Text(RoomItemTrashEvent::ROOM_ITEM_TRASH_DENIED), on(false));
        // Subscriptions can only be moved, so the pair is held by a shared pointer that the
        // cleanup function can copy. Ending the one returned subscription ends both listeners,
        // whichever answer came.
        auto both = std::make_shared<std::pair<Subscription, Subscription>>(std::move(confirmed), std::move(denied));
        return Subscription([both] {
            both->first.reset();
            both->second.reset();
        });
    }

private:
    std::shared_ptr<World2RoomEditorMediator> editor_;
};

}  // namespace

// A member that offers the saving interface itself is used directly; the room editor is wrapped in
// an adapter. Null means there is no editor in this context, and the save then goes ahead without
// a trash question.
std::shared_ptr<IRoomEditorSaving> World2UserRoomPanelMediator::editorSaving() const {
    auto member = roomContext() ? roomContext()->retrieveMediator(Text(IRoomEditorSaving::MEDIATOR_NAME)) : nullptr;
    if (auto saving = std::dynamic_pointer_cast<IRoomEditorSaving>(member)) return saving;
    if (auto editor = std::dynamic_pointer_cast<World2RoomEditorMediator>(member))
        return std::make_shared<EditorSaving>(editor);
    return nullptr;
}

// Has three outcomes: with no changes it discards, which leaves edit mode; with items in the trash
// it waits for the user's answer; otherwise it commits at once.
void World2UserRoomPanelMediator::saveRoomChanges() {
    if (!room_) return;
    const auto& form = room_->userRoomForm();
    // The room form is checked on its own, so editing only the room's form fields is enough for a
    // real save even if no item moved.
    const bool formChanged = form && !form->changedPropertyNames().empty();
    if (!room_->hasChanges() && !formChanged) {
        // Nothing to store: this only leaves edit mode.
        room_->discardRoomChanges();
        return;
    }
    auto editor = editorSaving();
    // True means the window is now open and the decision is the user's. Committing here as well
    // would save the room before the answer.
    if (editor && editor->showTrashPopupIfTrashItems(true)) {
        // One wait at a time, ended by either answer: a denied window saves nothing, and a later
        // confirmation of another window must not save the room unasked.
        trashAnswer_ = editor->watchTrashAnswers(weakly(&World2UserRoomPanelMediator::trashAnswered));
        return;
    }
    // The held items are given up before the commit, in the same order as in trashAnswered().
    clearHeldItems();
    room_->commitChanges();
}

void World2UserRoomPanelMediator::trashAnswered(bool confirmed,
                                                const std::shared_ptr<ArrayCollection>& inventoryInfos) {
    // Ends the watch before anything else, so one window gives one save. This runs inside the
    // listener being removed, which is why the adapter holds its own reference to the answer
    // function during the call.
    trashAnswer_.reset();
    if (!confirmed || !room_) return;
    clearHeldItems();
    // The confirmed window's list of inventory entries goes along with the commit; the direct save
    // has no such list to pass.
    room_->commitChanges(false, false, inventoryInfos);
}

void World2UserRoomPanelMediator::discardRoomChanges() {
    if (room_) room_->discardRoomChanges();
}

// --- friends-only

void World2UserRoomPanelMediator::setFriendsOnly(bool value) {
    // Changes only what the client shows: the room's own info and, if available, the stage view's
    // description of it. The server is told by toggleFriendsOnly(), so friendsOnlyFailed() can use
    // this method to go back without sending a new request.
    auto info = room_ ? room_->roomInfo() : nullptr;
    if (!info) return;
    info->setFriendsOnly(value);
    if (auto stage = availableContext(STAGE_VIEW))
        stage->as<IStageView>().updateRoomDescription(info->isrn(), Text("friendsOnly"), Value(value));
}

void World2UserRoomPanelMediator::toggleFriendsOnly() {
    auto info = room_ ? room_->roomInfo() : nullptr;
    if (!info) return;
    const bool value = !info->friendsOnly();
    // Shown at once, before the server has answered. A fault turns it back later, and success
    // needs no further step, hence the empty result handler.
    setFriendsOnly(value);
    auto service = remote<RoomManagementService>();
    if (!service) return;
    // The value sent is bound to the fault handler, which compares it with the flag as it stands
    // when the fault arrives.
    service->setRoomFriendsOnly(
        makeResponder([](const Value&) {}, weakly(&World2UserRoomPanelMediator::friendsOnlyFailed, value)),
        info->isrn(), value);
}

void World2UserRoomPanelMediator::friendsOnlyFailed(bool sent) {
    // The server kept the old setting: show it, unless a later toggle changed the flag again.
    auto info = room_ ? room_->roomInfo() : nullptr;
    // After sending true, a fault finds the flag still true and sets it to false. If the user has
    // switched it back to false meanwhile, the two differ and the flag is left alone. The warning
    // appears in both cases.
    if (info && info->friendsOnly() == sent) setFriendsOnly(!sent);
    ErrorManagerText::show(ErrorLevel::WARNING, FRIENDS_ONLY_FAILED, kLogger);
}

// --- share

void World2UserRoomPanelMediator::openShareDialog() {
    auto info = room_ ? room_->roomInfo() : nullptr;
    if (!info) return;
    // The room's picture: its stored thumbnail, or the template's preview for a room never saved.
    Text name;
    // Version "0" marks a room that was never saved, so it has no thumbnail of its own and the
    // preview of its template is named by SKU instead.
    if (info->version().view() != "0") {
        name = Text("resource:" + info->roomBasePath().str() + "/" + std::string(ServerRoomDescription::PIC_THUMB));
    } else {
        const Text sku = room_->inventoryInfo() ? room_->inventoryInfo()->sku() : Text();
        name = Text("resource:/RoomTemplates/Preview/" + sku.str());
    }
    // A fresh reference to it, resolved anew.
    sharePictureListeners_.clear();
    // Replaces a request still under way. Its listeners were cleared just before, so opening the
    // dialog twice in quick succession leads to one dialog, for the later request.
    sharePicture_ = std::make_shared<ResourceRefImpl>(name);
    sharePicture_->invalidate();
    // The dialog is built once the picture's public address is known, or with none.
    sharePictureListeners_.push_back(sharePicture_->addEventListener(
        Text("publicUrlChanged"), weakly(&World2UserRoomPanelMediator::sharePictureArrived, true)));
    sharePictureListeners_.push_back(sharePicture_->addEventListener(
        Text("resolveFailed"), weakly(&World2UserRoomPanelMediator::sharePictureArrived, false)));
    // Started only once both listeners are in place, so an outcome reported during this very call
    // is not missed.
    sharePicture_->resolve();
}

void World2UserRoomPanelMediator::sharePictureArrived(bool resolved) {
    // A picture arriving after the room was left is dropped.
    if (!registered_ || !sharePicture_) return;
    // The address is taken before the reference is released below. A failed picture gives a null
    // text, and the dialog is built all the same.
    const Text url = resolved ? sharePicture_->publicUrl() : Text();
    // Ending both listeners makes the first outcome the only one: a later change of the address
    // cannot build a second dialog.
    sharePictureListeners_.clear();
    sharePicture_.reset();
    buildShareDialog(url);
}

void World2UserRoomPanelMediator::buildShareDialog(const Text& pictureUrl) {
    // The post of a room update.
    auto strategy = SocialNetworkUtils::getPostStrategy(WallPostType::ROOM_UPDATED);
    // Without an active social network there is nothing to post to; the dialog still shares the link.
    if (!strategy) strategy = std::make_shared<PostStrategy>(WallPostType::ROOM_UPDATED);
    // The provider carries the dialog's texts and, if one can be taken, a snapshot of the room as
    // it looks now. That bitmap is separate from the picture address, which goes into the post.
    auto provider = std::make_shared<LinkToChangedUserContentResourceProvider>();
    provider->setSavedSuccessfullyHeadlineText(texts::toolbar::roomSavedSuccessfullyHeadline());
    provider->setShowFriendsLinkText(texts::toolbar::roomShowFriendsLinkText());
    provider->setPublishStoryOnSocialnetworkText(texts::toolbar::roomPublishStoryOnFacebook());
    provider->setCopyLinkButtonLabelText(texts::toolbar::avatarCopyLinkButton());
    auto view = std::dynamic_pointer_cast<IRoomSnapShots>(
        roomContext() ? roomContext()->retrieveMediator(Text(IRoomSnapShots::MEDIATOR_NAME)) : nullptr);
    // Without a snapshot member, or when it returns nothing, the dialog is shown without a bitmap.
    if (auto snapshot = view ? view->takeSnapShot(SHARE_SCALE, SHARE_SIZE, SHARE_SIZE) : nullptr)
        provider->setBitmap(Value(std::static_pointer_cast<Object>(snapshot)));
    provider->setDisposeBitmapOnExit(true);
    // The post's picture and its tracking.
    const std::string abbr = SocialNetworkUtils::socialNetworkInternalAbbr().str();
    strategy->imageId = pictureUrl;
    strategy->analyticsTrackPage = Text("/Client/" + abbr + "POST/UserroomOwn/Click");
    strategy->analyticsTrackingPath = Text("/js/" + abbr + "Post/UR_" + abbr);
    strategy->analyticsTrackGenlogAction = TrackUserActionType::VIRAL_HOOK_CLICK;
    strategy->analyticsTrackGenlogObject = Text("roomSave");
    strategy->analyticsTrackGenlogFunnelMeta = Text("roomSave");
    // The share dialog, with the room's slot in its link.
    shareDialog_ = std::make_shared<LinkToChangedUserContentDialog>(clientShareDialogHost());
    shareDialog_->setPublishTarget(Text("roomView"));
    shareDialog_->setResourceProvider(provider);
    shareDialog_->setPostStrategy(strategy);
    shareDialog_->setPartnerActivityPost(weakly(&World2UserRoomPanelMediator::postPartnerActivity));
    // The slot is a string of its own, so it stays valid after the view of the room id is gone.
    // Without room info the id is empty and so is the slot.
    const std::string slot = slotOf(room_ && room_->roomInfo() ? room_->roomInfo()->isrn().view() : "");
    // Slot 2 appends "/2" to the link the dialog already has. Slot 0 adds nothing, so the link
    // stays in its plain form for the owner's first room.
    if (!slot.empty() && slot != "0") shareDialog_->setVanityLink(Text(shareDialog_->vanityLink().str() + "/" + slot));
    if (guiManager_) guiManager_->as<IGuiManager>().addModalDialog(shareDialog_);
}

void World2UserRoomPanelMediator::postPartnerActivity(const Text& title, const Text& text) {
    // Sent without waiting: its answer and fault change nothing.
    if (auto profiles = remote<ProfileService>())
        profiles->postDorvasActivity(std::make_shared<FireAndForgetResponder>(), title, text);
}

// --- the room introduction and the owner's shortcuts

void World2UserRoomPanelMediator::introduceOwnRoom() {
    // Called only from initialize(), which has already checked that there is a room with info and
    // that the signed-on user owns it; neither is checked again. For profile 17 the first room's
    // id is "0-17-0".
    const Text isrn = room_->roomInfo()->isrn();
    const std::string firstRoom = "0-" + std::to_string(roommodel::signedOnProfileId()) + "-0";
    if (signedOnSessionCount() == 1 && !firstRoomScreenDisplayed() && isrn.view() == firstRoom) {
        // Set before the introduction is shown, so it counts as displayed even if the room turns
        // out to have no introduction. The return leaves the stage view's note of a created room
        // untouched.
        setFirstRoomScreenDisplayed(true);
        showRoomIntroduction();
        return;
    }
    // A room created in this run is introduced once: the stage view forgets it when asked.
    auto stage = availableContext(STAGE_VIEW);
    if (stage && stage->as<IStageView>().getAndDeleteCreatedUserRoom(isrn)) showRoomIntroduction();
}

void World2UserRoomPanelMediator::showRoomIntroduction() {
    // One introduction at a time, and only for a room that has one.
    if (introductionScreen_ || !room_) return;
    // The key names both the texts and the picture: "livingroom" leads to
    // "roomIntroduction_livingroom_Text" and "intro/roomIntro_livingroom.jpg". A room without a
    // key has no introduction.
    const Text key = room_->roomIntroScreenKey();
    if (key.isNull() || key.empty()) return;
    // Its texts come from the "world" bundle; without all three there is none.
    const std::string prefix = "roomIntroduction_" + key.str();
    auto& resources = texts::resources();
    const Text text = resources.getString(Text(texts::world::BUNDLE), Text(prefix + "_Text"));
    const Text title = resources.getString(Text(texts::world::BUNDLE), Text(prefix + "_Title"));
    const Text button = resources.getString(Text(texts::world::BUNDLE), Text(prefix + "_Button"));
    for (const Text* t : {&text, &title, &button})
        if (t->isNull() || t->empty()) return;
    // The introduction window with its picture, as a modal dialog.
    const Text picture(Versions::getVersionedResourcePath("intro/roomIntro_" + key.str() + ".jpg"));
    introductionScreen_ = std::make_shared<RoomIntroductionWindow>(key, text, title, button, picture);
    // The window's close event is what clears introductionScreen_ again; until then a further call
    // returns at the top.
    introductionClose_ = introductionScreen_->addEventListener(
        Text(RoomIntroductionWindow::CLOSE), weakly(&World2UserRoomPanelMediator::introductionClosed));
    if (guiManager_) guiManager_->as<IGuiManager>().addModalDialog(introductionScreen_, false, true);
}

void World2UserRoomPanelMediator::introductionClosed() {
    // The living room's introduction, closed, counts as the first room's welcome.
    auto window = std::move(introductionScreen_);
    introductionClose_.reset();
    // The member was emptied by the move above, so a repeated or nested close finds no window and
    // does nothing. The event is therefore logged once for each window.
    if (!window) return;
    // The key need only contain "livingroom", so variants with a prefix or suffix are logged as
    // well.
    if (window->roomIntroKey().view().find("livingroom") != std::string_view::npos) {
        if (auto analytics = availableContext(ANALYTICS))
            analytics->as<IGoogleAnalytics>().logEvent(Text("fte"), Text("first_room"), Text("welcome"));
    }
    if (guiManager_) guiManager_->as<IGuiManager>().removeModalDialog(window);
}

// Builds the page link of a user room, or a null text when the id or base does not fit. With
// "0-17-2-5" and a base "base//" the result is "base/id/17/2": trailing slashes are removed and
// the instance is left out.
Text World2UserRoomPanelMediator::publicRoomLink(std::string_view isrn, std::string_view base) {
    // "<kind>-<owner>-<slot>[-<instance>]" with the kind of user rooms, 0.
    const auto first = isrn.find('-');
    // The kind must be exactly "0"; an id such as "01-17-2" or one without a dash gives no link.
    if (first == std::string_view::npos || isrn.substr(0, first) != "0") return Text();
    const auto second = isrn.find('-', first + 1);
    if (second == std::string_view::npos) return Text();
    const std::string_view owner = isrn.substr(first + 1, second - first - 1);
    const std::string slot = slotOf(isrn);
    // Checked before the parts go into the address, so "0-17-" with its empty slot, or an owner
    // with letters, yields no link.
    if (!digits(owner) || !digits(slot)) return Text();
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    // A base that is empty, or consists of slashes only, has nothing left at this point; a link
    // built on it would have no host.
    if (base.empty()) return Text();
    return Text(std::string(base) + "/id/" + std::string(owner) + "/" + slot);
}

// Ctrl with Alt shows the introduction again, whether or not Shift is held; Ctrl with Shift copies
// the room's link. Alt is tested first, so holding all three keys does not touch the clipboard.
void World2UserRoomPanelMediator::ownerShortcut(bool ctrlKey, bool altKey, bool shiftKey) {
    if (!registered_ || !ctrlKey) return;
    if (altKey) {
        showRoomIntroduction();
        return;
    }
    if (!shiftKey) return;
    auto info = room_ ? room_->roomInfo() : nullptr;
    if (!info) return;
    const Text link = publicRoomLink(info->isrn().view(), Mapping::getInstance().userRoomPageBase.view());
    // For an id or base that gives no link the clipboard keeps what it had, instead of being
    // overwritten with empty text.
    if (link.empty()) return;
    if (Clipboard* clipboard = Clipboard::current()) clipboard->setText(link);
}

// --- functional items and the level gate

void World2UserRoomPanelMediator::fetchFunctionalItems() {
    // Checked on each call, because this also runs from the completion event and from a retry,
    // when the panel or room may already be gone.
    if (!registered_ || !room_ || !editorViewComponent_) return;
    auto controller = availableContext(FUNCTIONAL_ITEMS);
    if (!controller) return;
    const Text isrn = room_->isrn();
    // Asked again once the room's items are known, for the same room; a fault drops it.
    readOrRetry(
        [&] {
            // If the SKUs cannot be read yet, the panel is not touched and the whole fetch runs
            // again later. A null result is different: it sets an empty list on the panel.
            auto skus = IFunctionalItemInventoryController::Stub(controller).getFunctionalItemSkusByIsrn(isrn);
            editorViewComponent_->setFunctionalItemSkus(
                std::make_shared<ArrayCollection>(skus ? ValueList(skus->items()) : ValueList()));
        },
        weakly(&World2UserRoomPanelMediator::refetchFunctionalItems, std::weak_ptr<World2RoomImpl>(room_)));
}

void World2UserRoomPanelMediator::refetchFunctionalItems(const std::weak_ptr<World2RoomImpl>& asked) {
    // The room is held weakly while waiting, so the request does not keep a room alive. After
    // disposal, or with another room in place, the comparison fails and nothing is fetched.
    auto room = asked.lock();
    if (room && room == room_) fetchFunctionalItems();
}

// Sets the panel's expanded state from the user's level, and listens for level changes only as
// long as the level is too low. Reached from the first read, from a late profile answer and from
// each level change.
void World2UserRoomPanelMediator::levelGate(const std::shared_ptr<IBaseProfileInfo>& profile) {
    if (!registered_ || !editorViewComponent_ || !profile) return;
    // The minimum level itself already counts as expanded.
    const bool expanded = profile->level() >= static_cast<int32_t>(UserUtil::EXPANDED_UI_MIN_LEVEL);
    editorViewComponent_->setUiIsExpanded(expanded);
    if (expanded) {
        // Once the level is reached there is nothing more to wait for, so a later change no longer
        // affects the panel.
        levelListener_.reset();
        return;
    }
    // Each level change that still falls short comes back here; the check keeps it from adding
    // another listener.
    if (levelListener_.active()) return;
    auto events = std::dynamic_pointer_cast<WireEventSource>(profile);
    // A profile that cannot send events is judged only this once.
    if (!events) return;
    // Weak on both sides: neither the mediator nor the profile is kept alive by the other.
    levelListener_ = events->addEventListener(
        Text("hasLevelChanged"),
        weakly(&World2UserRoomPanelMediator::levelChanged, std::weak_ptr<IBaseProfileInfo>(profile)));
}

void World2UserRoomPanelMediator::levelChanged(const std::weak_ptr<IBaseProfileInfo>& profile) {
    // If the profile no longer exists the event is ignored and the panel keeps its state.
    if (auto own = profile.lock()) levelGate(own);
}

// --- what the panel asks of the world

void World2UserRoomPanelMediator::pointYellowArrowAt(const std::shared_ptr<platform::DisplayObjectContainer>& target,
                                                     double rotation) {
    // The bubble manager keeps one arrow per target, so repeated changes reuse it.
    if (auto bubbles = availableContext(contexts::BubbleManager))
        bubbles->as<IBubbleManager>().createPointingArrow(
            target, std::make_shared<ClassObject>(YellowArrow::classInfoStatic()), rotation);
}

void World2UserRoomPanelMediator::showChromelessWindow(const std::shared_ptr<platform::UIComponent>& window,
                                                       const std::shared_ptr<platform::UIComponent>& owner) {
    // The window manager is looked up afresh rather than taken from guiManager_, so this pair of
    // calls does not depend on the mediator's life cycle. Without a manager nothing is shown.
    if (auto gui = availableContext(contexts::GuiManager))
        gui->as<IGuiManager>().addChromelessWindow(window, false, owner);
}

void World2UserRoomPanelMediator::hideChromelessWindow(const std::shared_ptr<platform::UIComponent>& window) {
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().removeChromelessWindow(window, false);
}

// May be null while the profile manager is not available, so the caller has to test it.
std::shared_ptr<CallProxy> World2UserRoomPanelMediator::profiles() const {
    return availableContext(contexts::ProfileManager);
}

std::shared_ptr<CallProxy> World2UserRoomPanelMediator::functionalItemProducts() const {
    return Contexts::available(contexts::HLOFIProductCache);
}

void World2UserRoomPanelMediator::showProfile(int32_t profileId) {
    if (auto bus = availableContext(contexts::WorldBus)) bus->as<IProfile2Controller>().showProfile(profileId);
}

void World2UserRoomPanelMediator::openStageView(int32_t profileId) {
    // The stage view may still be loading: the request waits for it.
    Contexts::resolve({Text(contexts::StageView)}, [profileId](const std::vector<Value>& proxies) {
        // The callback holds only the profile id and not the mediator, so the request is still
        // carried out if the room is left while the stage view loads.
        if (auto stage = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            stage->as<IStageView>().openStageView(profileId);
    });
}

void World2UserRoomPanelMediator::openFurnitureShop() {
    // Nothing of the mediator is captured here either. This goes through the general shop opener
    // rather than requestShop(), so it neither needs the room context nor starts edit mode from
    // here.
    Contexts::resolve({Text(contexts::ShopOpener)}, [](const std::vector<Value>& proxies) {
        if (auto opener = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            opener->as<IShopOpener>().shopOpenerOpenFurnitureShop(nullptr, false, false, true);
    });
}

}  // namespace kalvo
