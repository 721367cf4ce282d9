/*
 * Connects the house window with its data and its controller. Window events become controller
 * calls, and property changes of the data come back as window states and a fresh name form. The
 * base class serves another user's house, whose context is deleted on closing; the derived class
 * keeps its window for the next opening and adds naming, building, deleting and the room shop.
 * Data and controller may be handed in before initialize() or are looked up there, and the window
 * exists only between initialize() and dispose(), which is why most handlers test it first.
 */
#include "module/stageView2/StageViewMediators.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/stageView2/StageViewControllers.h"
#include "module/stageView2/StageViewEvents.h"
#include "module/stageView2/StageViewWindow.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/model/SoftKeyboardUtil.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

// Strips blanks at both ends only: "  My house " becomes "My house", and a text of nothing but
// blanks becomes empty.
std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// --- another user's house

OtherStageViewMeditor::OtherStageViewMeditor() = default;
OtherStageViewMeditor::~OtherStageViewMeditor() = default;

void OtherStageViewMeditor::log(std::string_view text, std::initializer_list<Value> params) const {
    Log::instance().getLogger(loggerName())->debug(text, params);
}

std::shared_ptr<CallProxy> OtherStageViewMeditor::guiManager() const {
    return Contexts::available(contexts::GuiManager);
}

// Needs window_ to exist. The subscription goes into the given list, so that dispose() can drop a
// whole group by clearing it.
void OtherStageViewMeditor::listen(const char* type, std::function<void(Event&)> handler,
                                   std::vector<Subscription>& into) {
    into.push_back(window_->addEventListener(Text(type), std::move(handler)));
}

void OtherStageViewMeditor::initialize() {
    log("initialize");
    if (!authUser_)
        if (auto user = Contexts::available(contexts::User)) authUser_ = user->as<IUserHost>().authUser();
    // The declaration adds the data and the controller before this member; a house opened in
    // code hands them in.
    if (auto context = facade()) {
        // The window does not exist yet, so setStageViewData() only subscribes to the data here;
        // the window gets its share further down.
        if (!data_)
            if (auto data = std::dynamic_pointer_cast<IOtherStageViewData>(
                    context->retrieveProxy(Text(OtherStageViewProxy::NAME))))
                setStageViewData(data);
        if (!controller_)
            setModelController(std::dynamic_pointer_cast<IOtherStageViewController>(
                context->retrieveMediator(Text(OtherStageViewController::NAME))));
    }
    // Listeners are attached before any data is shown, so events the window raises while it takes
    // in the data already find their handlers.
    window_ = std::make_shared<StageViewWindow>();
    viewComponent_ = Value(window_);
    listen("close", weakly(&OtherStageViewMeditor::closeStageView), windowEvents_);
    listen(StageViewOpenRoomEvent::OPEN_ROOM, weakly(&OtherStageViewMeditor::openRoomOf), windowEvents_);
    listen(StageViewEvent::OPEN_ROOM_CHOOSER, weakly(&OtherStageViewMeditor::openRoomChooser), windowEvents_);
    for (const char* type : {StageViewEvent::PAGE_CHANGE, StageViewEvent::ROOMS_CHANGE})
        listen(type, weakly(&OtherStageViewMeditor::roomIconsNeeded), windowEvents_);
    // Brings the window up to date with data set earlier. The two calls are virtual, so the own
    // house runs its own versions from here, before its additional listeners are attached.
    window_->setStageViewData(data_);
    nameChanged();
    roomsChanged();
    if (features::on(features::mobile)) {
        window_->setPortrait(!features::on(features::landscape));
        landscape_ = features::host().addEventListener(Text("landscapeChanged"),
                                                       weakly(&OtherStageViewMeditor::landscapeChanged));
    }
}

void OtherStageViewMeditor::openRoomOf(Event& e) {
    openRoom(static_cast<StageViewOpenRoomEvent&>(e).isrn);
}

// The chooser is told whether this window could be closed, which has to be read before
// closeStageView(), since closing may dispose the window.
void OtherStageViewMeditor::openRoomChooser() {
    if (auto bus = Contexts::available(contexts::WorldBus))
        bus->as<IRoomChooser>().showRoomChooser(Text(), Text(), nullptr, !window_->isCloseButtonDisabled());
    closeStageView();
}

// The event ends here; the rooms it lists are passed straight on as the icon request.
void OtherStageViewMeditor::roomIconsNeeded(Event& e) {
    e.stopPropagation();
    if (controller_) controller_->retrieveRoomIconStates(static_cast<StageViewEvent&>(e).currentRooms);
}

void OtherStageViewMeditor::landscapeChanged() {
    if (!window_) return;
    window_->setPortrait(!features::on(features::landscape));
    centre();
}

// Only a window that is currently shown has a parent and can be centred.
void OtherStageViewMeditor::centre() const {
    if (window_ && window_->parent()) platform::PopUpManager::centerPopUp(window_);
}

// Subscriptions to features and data go first, so clearing the window cannot be answered by
// another update. The window is released last because taking down the dialog, the form and the
// keyboard watch still needs it. After closeStageView() some of these steps run a second time.
void OtherStageViewMeditor::dispose() {
    log("dispose");
    landscape_.reset();
    dataChanges_.reset();
    data_.reset();
    controller_.reset();
    if (window_) {
        if (auto gui = guiManager()) gui->as<IGuiManager>().removeModalDialog(window_);
        window_->setStageViewData(nullptr);
        window_->setStageViewNameUpdateForm(nullptr);
        if (auto field = window_->field_name()) SoftKeyboardUtil::unwatch(*field);
    }
    windowEvents_.clear();
    form_.reset();
    dialogClick_.reset();
    deletedOwnerDialog_.reset();
    window_.reset();
    viewComponent_ = Value();
    authUser_.reset();
}

// May be called before or after initialize(), and with null to detach. The old subscription is
// dropped before the data is replaced, so changes of the former house no longer reach this window.
void OtherStageViewMeditor::setStageViewData(std::shared_ptr<IOtherStageViewData> data) {
    dataChanges_.reset();
    data_ = std::move(data);
    if (data_) {
        dataChanges_ = data_->dispatcher()->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                             weakly(&OtherStageViewMeditor::dataPropertyChanged));
    }
    if (window_) {
        window_->setStageViewData(data_);
        nameChanged();
        roomsChanged();
    }
}

void OtherStageViewMeditor::dataPropertyChanged(Event& e) {
    dataChanged(static_cast<PropertyChangeEvent&>(e).property().view());
}

// The names must match those the data raises in its setters. Derived classes extend this method
// and call it first.
void OtherStageViewMeditor::dataChanged(std::string_view property) {
    if (property == "rooms") roomsChanged();
    if (property == "name") nameChanged();
}

void OtherStageViewMeditor::setForm(std::shared_ptr<StageViewNameUpdateForm> form) {
    form_ = std::move(form);
    if (window_) window_->setStageViewNameUpdateForm(form_);
}

// Builds a new form from the stored name instead of updating the old one, so whatever was entered
// in the old form is gone after a name change.
void OtherStageViewMeditor::nameChanged() {
    if (!data_) return;
    auto form = std::make_shared<StageViewNameUpdateForm>();
    form->initForm(data_->ownerProfileId(), data_->name());
    setForm(form);
}

// The window leaves its initial state only once there is a room list; an empty list counts, a null
// one does not.
void OtherStageViewMeditor::roomsChanged() {
    if (data_ && data_->rooms() && window_) window_->setCurrentWindowState(Text(StageViewWindow::STATE_BASE));
}

void OtherStageViewMeditor::loadStageViewData() {
    if (!window_ || !data_ || !controller_) return;
    // Set before the request: if the rooms arrive during the call, roomsChanged() switches to the
    // base state, and setting the initial state afterwards would hide them again.
    window_->setCurrentWindowState(Text(StageViewWindow::STATE_INIT));
    controller_->loadStageView(data_->ownerProfileId());
}

// Adds the window and starts loading only when it is not on display. For a window already shown,
// the call merely updates the close button and asks for the icons again.
void OtherStageViewMeditor::openStageViewWindow(bool addingBelow, bool closeButtonEnabled) {
    log("open stage view window \nisAddingBelow: {0}", {Value(addingBelow)});
    if (!window_) return;
    window_->setIsCloseButtonDisabled(!closeButtonEnabled);
    if (!window_->parent()) {
        if (auto gui = guiManager()) gui->as<IGuiManager>().addModalDialog(window_, addingBelow, false, true);
        loadStageViewData();
    }
    // Loading may have changed the window, so it is checked again. While it is still in the
    // initial state there are no rooms whose icons could be requested.
    if (!window_ || window_->currentWindowState().view() == StageViewWindow::STATE_INIT || !controller_) return;
    auto strip = window_->stageView();
    // Without a strip the request carries an empty list, not null.
    controller_->retrieveRoomIconStates(strip ? strip->getCurrentlyDisplayedRooms()
                                              : std::make_shared<ArrayCollection>());
}

void OtherStageViewMeditor::closeStageView() {
    log("close stage view.");
    if (!window_) return;
    // Runs first because the own house saves its layout here and still needs the controller for
    // it.
    beforeClose();
    auto keep = window_;  // deleting the context below disposes this member
    if (auto gui = guiManager()) gui->as<IGuiManager>().removeModalDialog(keep);
    if (auto field = keep->field_name()) SoftKeyboardUtil::unwatch(*field);
    // The own house stays in its context and can be opened again; another user's house ends with
    // its window.
    if (data_ && !data_->isOwnStageView())
        if (auto context = facade()) context->deleteContext();
}

// Until the owner's profile has arrived a click on a room does nothing, as it is not yet known
// whether the owner is deleted. For a deleted owner, users without the privilege get a dialog
// instead of the room.
void OtherStageViewMeditor::openRoom(const Text& isrn) {
    if (!data_ || !data_->ownerProfile() || !authUser_) return;
    if (data_->ownerProfile()->isDeleted() && !authUser_->hasPrivilege(Text(ADMIN_PRIVILEGE))) {
        // The dialog is already up; further clicks must not stack a second one.
        if (deletedOwnerDialog_) return;
        deletedOwnerDialog_ = std::make_shared<StandardDialog>();
        deletedOwnerDialog_->setCopyText(std::make_shared<DialogTextProvider>(Text("prfile"), Text("illegalUserText")));
        deletedOwnerDialog_->setPercentWidth(100);
        deletedOwnerDialog_->setPercentHeight(100);
        dialogClick_ = deletedOwnerDialog_->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED),
                                                             weakly(&OtherStageViewMeditor::deletedOwnerDialogClosed));
        window_->addChild(deletedOwnerDialog_);
        return;
    }
    // The room is requested before closing, since closing another user's house disposes this
    // member.
    if (auto bus = Contexts::available(contexts::WorldBus)) bus->as<IWorldController>().requestRoomChange(isrn, true);
    closeStageView();
}

void OtherStageViewMeditor::deletedOwnerDialogClosed() {
    if (!deletedOwnerDialog_) return;
    // Clearing the member first makes a repeated click return early, while the local pointer keeps
    // the dialog alive until it has been removed.
    auto dialog = std::exchange(deletedOwnerDialog_, nullptr);
    if (window_ && dialog->parent()) window_->removeChild(dialog);
    closeStageView();
}

// --- the own house

std::shared_ptr<IOwnStageViewData> OwnStageViewMediator::ownData() const {
    return std::dynamic_pointer_cast<IOwnStageViewData>(data_);
}

std::shared_ptr<IOwnStageViewController> OwnStageViewMediator::ownController() const {
    return std::dynamic_pointer_cast<IOwnStageViewController>(controller_);
}

void OwnStageViewMediator::initialize() {
    // Must come first: it creates the window that the listeners below attach to and fetches the
    // signed-in user.
    OtherStageViewMeditor::initialize();
    listen(StageViewEvent::ROOM_MOVED, weakly(&OwnStageViewMediator::roomMoved), ownEvents_);
    listen(StageViewDeleteRoomEvent::DELETE_ROOM_SLOT, weakly(&OwnStageViewMediator::deleteRoomSlot), ownEvents_);
    listen(StageViewEvent::ACCEPT_WAITING_ROOM, weakly(&OwnStageViewMediator::acceptWaitingRoomOf), ownEvents_);
    listen(StageViewEvent::ADD_ROOM, weakly(&OwnStageViewMediator::openRoomShopOf, false), ownEvents_);
    listen(StageViewEvent::INVENTORY, weakly(&OwnStageViewMediator::openRoomShopOf, true), ownEvents_);
    listen(StageViewHouseNamingEvent::INITIAL_HOUSE_NAMING, weakly(&OwnStageViewMediator::houseNamed), ownEvents_);
    listen(StageViewEvent::SHARE_CLICK, weakly(&OwnStageViewMediator::shareClicked), ownEvents_);
    auto profile = authUser_ ? authUser_->profile() : nullptr;
    window_->setIsFirstSession(profile && profile->sessionCount() == 1);
    // The four open events of the own context ("openStageViewWindow", then "Below", "Noclose").
    if (auto context = facade()) {
        for (const bool below : {false, true})
            for (const bool noClose : {false, true}) {
                // The suffixes are joined in this fixed order: below and noClose both true give
                // "openStageViewWindowBelowNoclose", which calls openStageViewWindow(true, false).
                std::string type(OwnStageViewController::OPEN_EVENT);
                if (below) type += "Below";
                if (noClose) type += "Noclose";
                openEvents_.push_back(context->addEventListener(
                    Text(type), weakly(&OwnStageViewMediator::openStageViewWindow, below, !noClose)));
            }
    }
    // The add button comes back on the frame after the build animation has ended.
    frames_ = loop().onFrame(weakly(&OwnStageViewMediator::enableAddAfterAnimation));
}

// Runs on each frame but acts only once after animationEnded() has set the flag.
void OwnStageViewMediator::enableAddAfterAnimation() {
    if (!enableAddOnNextFrame_ || !window_) return;
    enableAddOnNextFrame_ = false;
    window_->setIsAddButtonDisabled(false);
}

// Only notes the move; the layout is saved once on closing, however many rooms were moved.
void OwnStageViewMediator::roomMoved() {
    hasRoomMoved_ = true;
}

void OwnStageViewMediator::deleteRoomSlot(Event& e) {
    auto room = static_cast<StageViewDeleteRoomEvent&>(e).item.as<PlainRoomDescription>();
    auto controller = ownController();
    // An item that is not a plain room description is ignored.
    if (!room || !controller) return;
    // The slot is the third part of "0-<owner>-<slot>".
    const std::string_view id = room->isrn().view();
    // For "0-42-7" the hyphens are at 1 and 4, so the third part starts at 5. With no further
    // hyphen the length is huge and substr() cuts it at the end, giving "7"; "0-42-7-1" also gives
    // "7". An id with fewer than two hyphens leaves the slot at 0.
    const auto first = id.find('-');
    const auto second = first == std::string_view::npos ? first : id.find('-', first + 1);
    int32_t slot = 0;
    if (second != std::string_view::npos) {
        const auto third = id.substr(second + 1, id.find('-', second + 1) - second - 1);
        slot = platform::toInt32(Value(Text(third)));
    }
    controller->deleteRoomAndSlot(std::dynamic_pointer_cast<IStageViewBaseRoomDescription>(room), slot);
}

void OwnStageViewMediator::acceptWaitingRoomOf(Event& e) {
    e.stopPropagation();
    acceptWaitingRoom();
}

void OwnStageViewMediator::openRoomShopOf(bool inventory, Event& e) {
    e.stopPropagation();
    openRoomShop(inventory);
}

void OwnStageViewMediator::houseNamed(Event& e) {
    onInitialHouseNaming(static_cast<StageViewHouseNamingEvent&>(e).name);
}

void OwnStageViewMediator::shareClicked() {
    if (window_) window_->setCurrentWindowState(Text(StageViewWindow::STATE_BASE));
}

// Drops the subscriptions to window, context, form and frames before the base class releases the
// window and the data they work on.
void OwnStageViewMediator::dispose() {
    log("dispose");
    ownEvents_.clear();
    openEvents_.clear();
    formEvents_.clear();
    animationEnd_.reset();
    frames_.reset();
    OtherStageViewMeditor::dispose();
}

// The base class handles "rooms" and "name" through virtual calls, which land in the overrides
// below.
void OwnStageViewMediator::dataChanged(std::string_view property) {
    OtherStageViewMeditor::dataChanged(property);
    if (property == "isAcceptInProgress") isAcceptInProgressChanged();
}

void OwnStageViewMediator::nameChanged() {
    if (!data_) return;
    auto form = std::make_shared<StageViewNameUpdateForm>();
    // The signed-in user's id takes precedence; the id from the data is used only when no user is
    // known.
    form->initForm(authUser_ ? authUser_->profileId() : data_->ownerProfileId(), data_->name());
    setForm(form);
}

// A new list also frees the add button, which acceptWaitingRoom() may have disabled.
void OwnStageViewMediator::roomsChanged() {
    if (!data_ || !data_->rooms() || !window_) return;
    displayStageViewOrHouseNaming();
    window_->setIsAddButtonDisabled(false);
}

void OwnStageViewMediator::loadStageViewData() {
    auto data = ownData();
    auto controller = ownController();
    if (!window_ || !data || !controller) return;
    // Rooms loaded earlier are shown again without a request, so reopening the window does not
    // pass through the initial state.
    if (data->roomsLoaded()) return displayStageViewOrHouseNaming();
    window_->setCurrentWindowState(Text(StageViewWindow::STATE_INIT));
    controller->loadStageView(data->ownerProfileId());
    controller->loadUpcomingRoomList();
}

void OwnStageViewMediator::displayStageViewOrHouseNaming() {
    if (!window_ || !data_) return;
    const Text name = data_->name();
    // A house without a name asks for one before it shows its rooms. The waiting room is then
    // requested by formAnswered() once the name is stored.
    if (name.isNull() || name.view().empty()) {
        window_->setCurrentWindowState(Text(StageViewWindow::STATE_NAMING));
        return;
    }
    window_->setCurrentWindowState(Text(StageViewWindow::STATE_BASE));
    auto data = ownData();
    // Asks for a waiting room only when there is none, so repeated calls do not replace one
    // already shown.
    if (data && !data->waitingRoomDescription() && data->rooms())
        if (auto controller = ownController()) controller->displayWaitingRoom();
}

void OwnStageViewMediator::onInitialHouseNaming(const Text& entered) {
    const Text name(trimmed(entered.isNull() ? std::string_view() : entered.view()));
    // One commit at a time: the flag stays set until formAnswered() runs, and a form that fails
    // validation never sets it.
    if (isFormCommitting_ || !form_ || !form_->validateForm()) return;
    isFormCommitting_ = true;
    // Both outcomes are subscribed before commitForm(), so an answer given during that call is not
    // missed.
    for (const bool stored : {true, false})
        formEvents_.push_back(form_->addEventListener(Text(stored ? FormEvent::COMMITED : FormEvent::COMMITFAULT),
                                                      weakly(&OwnStageViewMediator::formAnswered, stored)));
    form_->setName(name);
    form_->commitForm();
}

void OwnStageViewMediator::formAnswered(bool stored) {
    // The local pointer is needed because setName() below raises a change that makes nameChanged()
    // put a new form into form_.
    auto form = form_;
    // Success and failure share this list, so the first answer also ends the wait for the other.
    formEvents_.clear();
    if (form) FormValidationUtil::removeFormValidators(*form);
    if (stored && form && data_) {
        data_->setName(form->name());
        auto data = ownData();
        if (data && !data->waitingRoomDescription())
            if (auto controller = ownController()) controller->displayWaitingRoom();
    }
    isFormCommitting_ = false;
    // Both outcomes end in the base state. After a failure the stored name is unchanged, so if it
    // is still empty, displayStageViewOrHouseNaming() asks for it again.
    if (window_) window_->setCurrentWindowState(Text(StageViewWindow::STATE_BASE));
}

void OwnStageViewMediator::acceptWaitingRoom() {
    auto controller = ownController();
    if (!controller || !window_) return;
    // Disabled before the request, so that a failure reported during the call can enable the
    // button again. On success the button returns after the animation or with a new room list.
    window_->setIsAddButtonDisabled(true);
    controller->acceptStartHandler(makeResponder(nullptr, weakly(&OwnStageViewMediator::acceptFailed)));
}

void OwnStageViewMediator::acceptFailed() {
    if (window_) window_->setIsAddButtonDisabled(false);
}

// Handles both edges of the flag: going up starts the build animation for the waiting room, going
// down ends it.
void OwnStageViewMediator::isAcceptInProgressChanged() {
    auto data = ownData();
    if (!data || !window_) return;
    if (data->isAcceptInProgress()) {
        window_->startWaitingRoomAnimation(data->waitingRoomDescription());
        return;
    }
    // Only a finished build has an accepting room and waits for the end of the animation. The
    // listener is attached before endWaitingRoomAnimation(), as the end may be reported during
    // that call.
    if (data->acceptingRoomDescription()) {
        animationEnd_ = window_->addEventListener(Text(StageViewEvent::WAITING_ROOM_ANIMATION_END),
                                                  weakly(&OwnStageViewMediator::animationEnded));
    }
    window_->endWaitingRoomAnimation();
}

void OwnStageViewMediator::animationEnded() {
    auto data = ownData();
    if (data && data->acceptingRoomDescription()) data->acceptingRoomDescription()->setFreshCreated(true);
    enableAddOnNextFrame_ = true;
    // The finished room must be cleared before the controller is asked for the next one, since a
    // waiting room still present counts as the current one elsewhere in this class.
    if (data) data->setWaitingRoomDescription(nullptr);
    if (auto controller = ownController()) controller->displayWaitingRoom();
    // Serves one build only; the next one subscribes anew in isAcceptInProgressChanged().
    animationEnd_.reset();
}

void OwnStageViewMediator::openRoomShop(bool inventory) {
    // The flag blocks a second press while the shop opener is being resolved; both the ready and
    // the failed callback clear it.
    if (isLoadingRoomShop_ || !window_) return;
    // Removes the dialog directly instead of calling closeStageView(), so no layout is saved here
    // and a noted move stays pending until the window is really closed.
    if (auto gui = guiManager()) gui->as<IGuiManager>().removeModalDialog(window_);
    isLoadingRoomShop_ = true;
    Contexts::resolve({Text(contexts::ShopOpener)}, weakly(&OwnStageViewMediator::shopOpenerReady, inventory),
                      weakly(&OwnStageViewMediator::shopOpenerFailed));
}

void OwnStageViewMediator::shopOpenerFailed() {
    // No shop to show: the stage view comes back, and a later press tries again.
    isLoadingRoomShop_ = false;
    if (!window_) return;
    if (auto gui = guiManager()) gui->as<IGuiManager>().addModalDialog(window_);
}

void OwnStageViewMediator::shopOpenerReady(bool inventory) {
    isLoadingRoomShop_ = false;
    if (!window_) return;
    // The window returns before the shop is opened, and does so even when a shop is already
    // present and nothing more is opened.
    if (auto gui = guiManager()) gui->as<IGuiManager>().addModalDialog(window_);
    auto context = facade();
    if (!context || context->retrieveMediator(Text("RoomShop"))) return;
    if (auto opener = available<IShopOpener>(contexts::ShopOpener)) opener->shopOpenerOpenRoomShop(nullptr, inventory);
}

// Saves only after a move. The flag is cleared first, so closing again without another move sends
// nothing.
void OwnStageViewMediator::beforeClose() {
    if (!hasRoomMoved_ || !controller_) return;
    hasRoomMoved_ = false;
    controller_->saveStageView();
}

// --- contexts and classes

void openOtherStageView(IContextFacade& opener, const Text& name, const std::shared_ptr<OtherStageViewProxy>& data) {
    // Data and controller are connected to the mediator before the context is created, so its
    // initialize() finds both set and skips the lookup. Controller and mediator share the same
    // data object, which is how loaded rooms reach the window.
    auto controller = std::make_shared<OtherStageViewController>();
    controller->setStageViewData(data);
    auto mediator = std::make_shared<OtherStageViewMeditor>();
    mediator->setStageViewData(data);
    mediator->setModelController(controller);
    auto child =
        opener.createContext(name, Text(OwnStageViewController::OTHER_DECLARATION), {data}, {controller, mediator});
    // Opens the window only if the context was created and is still registered under this name.
    // The arguments put it in the normal position with its close button enabled.
    if (child && opener.contextExists(name)) mediator->openStageViewWindow(false, true);
}

}  // namespace kalvo
