/*
 * Offers a list of rooms in a modal window and turns the user's choice into a room change. The
 * strategy supplies the entries: the user's own room at once, the public rooms after a remote
 * answer, upon which the window rebuilds its buttons. The window only dispatches events; the
 * mediator listens to them, closes the dialog and calls the world controller or the stage view. It
 * also owns the toolbar button that opens the dialog. The window is created in initialize, then
 * added to and removed from the GUI manager, with roomChooserAdded_ recording which state holds.
 */
#include "module/roomchooser2/RoomChooser.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/roomchooser2/RoomChooser.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/RemoteService.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"

namespace kalvo {

// --- strategy

std::vector<RoomChooserStrategy::Entry> RoomChooserStrategy::rooms() const {
    // The first entry carries the marker CREATE_USER_ROOM in place of a room identifier;
    // roomChosen replaces it with the own room's. It is present even before the public rooms are
    // loaded.
    std::vector<Entry> out{{Text(RoomChoosenEvent::CREATE_USER_ROOM), texts::roomChooser::firstRoom()}};
    out.insert(out.end(), publicRooms_.begin(), publicRooms_.end());
    return out;
}

void RoomChooserStrategy::load(std::function<void()> done) {
    // While a request runs, and after it has succeeded, a further call returns here and its done
    // is not called.
    if (asked_) return;
    auto stub = remoteService<RoomManagementService>(RoomManagementService::NAME);
    if (!stub) return;
    // Set only when there is a service to ask, so a missing one can be tried again at a later
    // showing, and before the call goes out, so that a failure can clear it.
    asked_ = true;
    // The public rooms of the user's domain, the list the room service gives for choosing a room.
    stub->getPublicRoomDescriptionsForCurrentDomain(
        makeResponder(weakly(this, &RoomChooserStrategy::publicRoomsAnswered, std::move(done)),
                      weakly(this, &RoomChooserStrategy::publicRoomsFailed)));
}

void RoomChooserStrategy::publicRoomsAnswered(const std::function<void()>& done, const Value& answer) {
    // The answer may be a ResultEvent or the bare result, and the list an ArrayCollection or an
    // Array. Anything else gives an empty list, and elements that are not room descriptions are
    // left out.
    auto event = answer.as<ResultEvent>();
    const Value result = event ? event->result : answer;
    ValueList items;
    if (auto list = result.as<ArrayCollection>()) items = list->items();
    if (auto array = result.as<Array>()) items = array->items();
    std::vector<Entry> rooms;
    for (const Value& v : items)
        if (auto room = v.as<BaseRoomDescription>()) rooms.push_back({room->isrn(), room->name()});
    setPublicRooms(std::move(rooms));
    if (done) done();
}

void RoomChooserStrategy::publicRoomsFailed() {
    // The chooser keeps offering the own rooms; a later showing asks again.
    asked_ = false;
}

// --- window

RoomChooserWindow::RoomChooserWindow() {
    setAutomationName(Text("roomChooserWindow"));
    setTitle(texts::roomChooser::title);
    setShowCloseButton(true);
    setWidth(360);
    setHeight(320);
}

void RoomChooserWindow::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    overlay_ = std::make_shared<platform::Label>();
    overlay_->setName(Text("noAccessOverlay"));
    overlay_->setVisible(false);
    overlay_->setIncludeInLayout(false);
    column->addChild(overlay_);
    list_ = std::make_shared<platform::VBox>();
    column->addChild(list_);
    auto home = std::make_shared<platform::Button>();
    home->setLabel(texts::roomChooser::myHome);
    home->setName(Text("stageViewButton"));
    clicks_.push_back(
        home->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &RoomChooserWindow::chooseStageView)));
    column->addChild(home);
    addChild(column);
    // A message requested before the controls existed was kept in overlayText_ and is shown now;
    // the refresh below does the same for a strategy set earlier.
    if (!overlayText_.isNull() && !overlayText_.view().empty()) {
        overlay_->setText(overlayText_);
        overlay_->setVisible(true);
        overlay_->setIncludeInLayout(true);
    }
    refresh();
}

void RoomChooserWindow::setRoomChooserStrategy(std::shared_ptr<RoomChooserStrategy> strategy) {
    strategy_ = std::move(strategy);
    refresh();
}

void RoomChooserWindow::refresh() {
    // No list yet means createChildren has still to run, and it calls refresh itself at its end.
    if (!list_) return;
    list_->removeAllChildren();
    // These subscriptions belong to the buttons just removed. The home button's lies in clicks_,
    // so it survives a refresh.
    roomClicks_.clear();
    if (!strategy_) return;
    for (const auto& entry : strategy_->rooms()) {
        auto b = std::make_shared<platform::Button>();
        // A nameless room shows its identifier, so that the button is not blank.
        b->setLabel(entry.name.isNull() || entry.name.view().empty() ? entry.isrn : entry.name);
        b->setName(Text("roomButton"));
        roomClicks_.push_back(b->addEventListener(Text(platform::MouseEvent::CLICK),
                                                  weakly(this, &RoomChooserWindow::chooseRoom, entry.isrn)));
        list_->addChild(b);
    }
}

void RoomChooserWindow::showNoAccessOverlay(Text bundle, Text key, std::shared_ptr<Array> params) {
    const ValueList values = params ? params->items() : ValueList{};
    // Stored before the overlay test, so createChildren can show it if the window has not been
    // built.
    overlayText_ = localeText(bundle.view(), key.view(), Args(values));
    if (!overlay_) return;
    overlay_->setText(overlayText_);
    overlay_->setVisible(true);
    overlay_->setIncludeInLayout(true);
}

void RoomChooserWindow::chooseRoom(const Text& isrn) {
    dispatchEvent(std::make_shared<RoomChoosenEvent>(Text(RoomChoosenEvent::ROOM_CHOOSEN), isrn));
}

void RoomChooserWindow::chooseStageView() {
    dispatchEvent(std::make_shared<RoomChoosenEvent>(Text(RoomChoosenEvent::OPEN_STAGE_VIEW)));
}

// --- mediator

void RoomChooserMediator::initialize() {
    if (auto user = Contexts::available(contexts::User)) authUser_ = user->as<IUserHost>().authUser();
    worldBus_ = Contexts::available(contexts::WorldBus);
    auto context = facade();
    // Without the world bus the two interests are not registered, but the window is still created.
    if (worldBus_ && context) {
        IBus::Stub bus(worldBus_);
        bus.registerInterest(Text("showRoomChooser"), context->getContext());
        bus.registerInterest(Text("closeRoomChooser"), context->getContext());
    }
    window_ = std::make_shared<RoomChooserWindow>();
    viewComponent_ = Value(window_);
    auto strategy = std::make_shared<RoomChooserStrategy>(context);
    window_->setRoomChooserStrategy(strategy);
    // The mediator owns the window, and the window's listeners point back to the mediator; a weak
    // pointer keeps that from becoming a cycle.
    std::weak_ptr<RoomChooserMediator> weak = std::static_pointer_cast<RoomChooserMediator>(shared_from_this());
    windowEvents_.push_back(window_->addEventListener(
        Text("close"), platform::weakly(weak, [](RoomChooserMediator* m) { m->closeRoomChooser(); })));
    windowEvents_.push_back(window_->addEventListener(Text(RoomChoosenEvent::ROOM_CHOOSEN),
                                                      platform::weakly(weak, &RoomChooserMediator::roomChosen)));
    stageViewRequest_ = window_->addEventListener(Text(RoomChoosenEvent::OPEN_STAGE_VIEW),
                                                  platform::weakly(weak, &RoomChooserMediator::openStageView));
    // Must precede addToToolbar, which does nothing without a GUI manager.
    guiManager_ = Contexts::available(contexts::GuiManager);
    addToToolbar();
    if (features::on(features::mobile))
        landscape_ = features::host().addEventListener(
            Text("landscapeChanged"), platform::weakly(weak, &RoomChooserMediator::orientationChanged));
}

void RoomChooserMediator::addToToolbar() {
    if (!guiManager_) return;
    toolbarItem_ = std::make_shared<ToolbarItem>();
    if (const ClassInfo* icon = MarkgroupAssets::instance().toolbarIconByID(TOOLBAR_ICON))
        toolbarItem_->setToolbarIcon(Value(std::make_shared<ClassObject>(*icon)));
    toolbarItem_->slot = ToolbarSlotPosition::ROOM_CHOOSER;
    toolbarItem_->setAutomationName(Text("toolbarRoomChooser"));
    toolbarItem_->setLabel(texts::toolbar::itemLabel_roomChooser());
    std::weak_ptr<RoomChooserMediator> weak = std::static_pointer_cast<RoomChooserMediator>(shared_from_this());
    toolbarClick_ =
        toolbarItem_->addEventListener(Text(platform::MouseEvent::CLICK),
                                       platform::weakly(weak, [](RoomChooserMediator* m) { m->showRoomChooser(); }));
    guiManager_->as<IGuiManager>().addToolbarItem(toolbarItem_);
}

void RoomChooserMediator::dispose() {
    authUser_.reset();
    stageViewRequest_.reset();
    landscape_.reset();
    toolbarClick_.reset();
    // The GUI manager is given the item to remove, so the pointer is released only afterwards.
    if (toolbarItem_ && guiManager_) guiManager_->as<IGuiManager>().removeToolbarItem(toolbarItem_);
    toolbarItem_.reset();
}

int32_t RoomChooserMediator::ownProfileId() const {
    // authUser_ is looked up in initialize; 0 is the answer when there was no user then, or after
    // dispose.
    return authUser_ ? authUser_->profileId() : 0;
}

void RoomChooserMediator::showRoomChooser(Text localeBundle, Text localeKey, std::shared_ptr<Array> keyParameters,
                                          bool closeButtonEnabled) {
    if (!window_) return;
    // The dialog is added, and the rooms are asked for, only when it is not already marked as
    // showing; a repeated call just updates the close button and the message. The strategy keeps a
    // successful answer, so opening again sends no new request.
    if (!roomChooserAdded_) {
        if (!guiManager_) guiManager_ = Contexts::available(contexts::GuiManager);
        if (guiManager_) guiManager_->as<IGuiManager>().addModalDialog(window_);
        roomChooserAdded_ = true;
        if (auto strategy = window_->roomChooserStrategy())
            strategy->load(platform::weakly(std::weak_ptr<RoomChooserWindow>(window_), &RoomChooserWindow::refresh));
    }
    window_->setCloseButtonEnabled(closeButtonEnabled);
    const bool hasBundle = !localeBundle.isNull() && !localeBundle.view().empty();
    const bool hasKey = !localeKey.isNull() && !localeKey.view().empty();
    if (hasBundle && hasKey) window_->showNoAccessOverlay(localeBundle, localeKey, keyParameters);
}

void RoomChooserMediator::closeRoomChooser(std::shared_ptr<Event>) {
    // Returns when the dialog is not showing, so closing twice removes it once. The flag is
    // cleared before the removal, so a close event raised by the removal would also stop here.
    if (!roomChooserAdded_) return;
    roomChooserAdded_ = false;
    if (!guiManager_) guiManager_ = Contexts::available(contexts::GuiManager);
    if (guiManager_ && window_) guiManager_->as<IGuiManager>().removeModalDialog(window_);
}

void RoomChooserMediator::roomChosen(Event& event) {
    event.stopPropagation();
    // The cast relies on this handler being registered for ROOM_CHOOSEN alone, which chooseRoom
    // dispatches as a RoomChoosenEvent.
    const Text isrn = static_cast<RoomChoosenEvent&>(event).isrn;
    closeRoomChooser();
    // For the marker the target is built from the profile id: 42 gives "0-42-0". Other rooms pass
    // unchanged.
    const Text target =
        isrn.view() == RoomChoosenEvent::CREATE_USER_ROOM ? Text("0-" + std::to_string(ownProfileId()) + "-0") : isrn;
    auto bus = worldBus_ ? worldBus_ : Contexts::available(contexts::WorldBus);
    if (bus) bus->as<IWorldController>().requestRoomChange(target, true);
}

void RoomChooserMediator::openStageView() {
    // Both values are read now and captured by copy, because the callback may run later, when the
    // dialog has been closed; it does not touch the mediator. The dialog closes without waiting
    // for the stage view.
    const bool closeable = window_ && window_->closeButtonEnabled();
    const int32_t own = ownProfileId();
    Contexts::resolve({Text(contexts::StageView)}, [own, closeable](const std::vector<Value>&) {
        if (auto stageView = Contexts::available(contexts::StageView))
            stageView->as<IStageView>().openStageView(own, false, closeable);
    });
    closeRoomChooser();
}

void RoomChooserMediator::orientationChanged() {
    if (!window_) return;
    window_->setWidth(features::on(features::landscape) ? LANDSCAPE_WIDTH : PORTRAIT_WIDTH);
    // Centring applies only while the window has a parent; a hidden one just takes the new width.
    if (window_->parent()) platform::PopUpManager::centerPopUp(window_);
}

// --- icon boxes

void PrivateRoomIconBox::setIconTypes(std::shared_ptr<ArrayCollection> types) {
    // Rebuilds all labels from the items as they are now; this method does not watch the
    // collection, so later changes to it need another call. Null empties the box.
    iconTypes_ = std::move(types);
    removeAllChildren();
    if (!iconTypes_) return;
    for (const Value& type : iconTypes_->items()) {
        auto label = std::make_shared<platform::Label>();
        label->setText(platform::toDisplayText(type));
        addChild(label);
    }
}

std::shared_ptr<IPrivateRoomIconBox> PrivateRoomIconBoxFactory::createPrivateRoomIconBox() {
    return std::make_shared<PrivateRoomIconBox>();
}

void registerRoomChooserTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IPrivateRoomIconBox>("kalvo::IPrivateRoomIconBox");
}

}  // namespace kalvo
