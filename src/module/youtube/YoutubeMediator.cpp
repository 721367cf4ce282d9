/*
 * Runs the room video window between the GUI manager, the world bus and the controller that talks
 * to the video service. The setup builds the view and the controller around one shared screen
 * state, registers for room news and puts the window back if it was left open. User clicks, room
 * news and requests from other modules then end in calls on the GUI manager, the view and the
 * controller. Whether the window is wanted (isOpen_), minimized (minimized_) or hidden for others
 * (hideHolders_) is kept apart from what is on screen. The controller gets the view's player once,
 * as soon as the view is initialized.
 */
#include "module/youtube/YoutubeMediator.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/features/FeatureHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "module/youtube/Youtube.texts.h"
#include "module/youtube/YoutubeController.h"
#include "module/youtube/YoutubePanel.h"
#include "module/youtube/YoutubeProxy.h"
#include "module/youtube/YoutubeVideoScreen.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/store/LocalStore.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"

namespace kalvo {

namespace {

// The room news the window follows, relayed by the world bus.
constexpr const char* kRoomNews[] = {"leaveBlacklisted", "currentRoomInfo", "enterRoom", "changeRoom", "leaveRoom"};
constexpr const char* kFullScreenEvent = "fullScreen";

// Looks among the toolbar icons first and falls back to the general icons under the same id. If
// neither has it, the result is an empty Value, which is passed to the button as it is.
Value toolbarIcon() {
    const ClassInfo* info = MarkgroupAssets::instance().toolbarIconByID("YouTubeToolbarIconActive");
    if (!info) info = MarkgroupAssets::instance().iconByID("YouTubeToolbarIconActive");
    return info ? Value(std::make_shared<ClassObject>(*info)) : Value();
}

// Sets the mark for the length of one of the mediator's own calls into the GUI.
class SelfChange {
public:
    // Keeps the earlier value rather than assuming false, so marks can nest: an inner mark that
    // finds true puts true back, and the outer call stays covered until its own end.
    explicit SelfChange(bool& mark) : mark_(mark), before_(mark) { mark_ = true; }
    ~SelfChange() { mark_ = before_; }
    SelfChange(const SelfChange&) = delete;
    SelfChange& operator=(const SelfChange&) = delete;

private:
    bool& mark_;
    bool before_;
};

}  // namespace

YoutubeMediator::YoutubeMediator() = default;
YoutubeMediator::~YoutubeMediator() = default;

Text YoutubeMediator::windowTitle() {
    return texts::youtube::windowTitle();
}

void YoutubeMediator::initialize() {
    // Set before anything else because registering for room news and asking for the current room
    // both pass this name to the bus.
    contextName_ = facade() ? facade()->getContext() : Text(contexts::Youtube);
    const bool mobile = features::on(features::mobile);
    // The open state of the last session (a phone always starts closed).
    if (!mobile) {
        // A store that cannot be opened is not fatal: store_ stays null, the window counts as
        // closed, and writeOpen does nothing. The same null store is what a phone runs with.
        try {
            auto globals = KalvoVMGlobals::getInstance();
            auto app = globals ? globals->application() : nullptr;
            if (app && app->localStores()) store_ = app->localStores()->getLocal(STORE, "/");
        } catch (const Error& e) {
            log().debug("no youtube store: {0}", {Value(Text(e.what()))});
        }
        isOpen_ = store_ && platform::toBoolean(store_->get(OPEN_KEY));
    }
    // The user, and the client's close, which deletes the window's context.
    if (auto users = available<IUserHost>(contexts::User)) authUser = users->authUser();
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&YoutubeMediator::clientClosed));
    // The view and the controller, which connects on entering a room when the window was left open.
    view_ = std::make_shared<YoutubePanel>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    view_->userData = authUser;
    controller_ = std::make_shared<YoutubeController>(view_, isOpen_);
    // View and controller hold the same state object, so handleRoomInfoDelivered can read the
    // allowed types through the view.
    view_->setVideoScreenState(controller_->getVideoScreenState());
    view_->isMobile = mobile;
    view_->isAir = features::on(features::isAir);
    // A view already made gives the controller its player at once; the controller joins the context.
    givePlayer();
    if (auto context = facade()) context->registerMediator(controller_);
    // A click on a name in the window shows that profile.
    listening_.push_back(view_->addEventListener(Text(YoutubePanel::SHOW_PROFILE), [this](platform::Event& e) {
        e.stopPropagation();
        // An event that carries no array is dropped. Otherwise the array's items become the
        // arguments of showProfile, one for one.
        auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
        auto args = data ? data->data.as<Array>() : nullptr;
        if (auto bus = available(contexts::WorldBus); bus && args) bus->call(Text("showProfile"), args->items());
    }));
    // The room news, then the current room.
    registerRoomNews(true);
    // Asked for after registering, so that the answer finds the interest already in place.
    if (auto bus = available<IWorldController>(contexts::WorldBus)) bus->requestCurrentRoom(contextName_);
    // The full-screen hint.
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (gui) {
        // Kept in a field because dispose must hand the same function object back to remove it. It
        // holds the mediator weakly, so the GUI manager does not keep the mediator alive through
        // it.
        fullScreenHandler_ =
            std::make_shared<Function>(platform::weakly(weakSelf<YoutubeMediator>(), [](YoutubeMediator* self, Args) {
                auto* sm = platform::SystemManager::topLevel();
                auto stage = sm ? sm->stage() : nullptr;
                if (self->view_ && stage)
                    self->view_->setIsFullScreenHintVisible(stage->displayState() !=
                                                            platform::StageDisplayState::Normal);
                return Value();
            }));
        gui->addStageEventHandler(Text(kFullScreenEvent), fullScreenHandler_);
    }
    // The minimize-bar entry, and the toolbar's button (none on a phone).
    minimizedItem_ = std::make_shared<MinimizedItem>();
    minimizedItem_->label = windowTitle();
    minimizedItem_->invalidateProperties();
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::OPEN), weakly(&YoutubeMediator::unminimizeWindow)));
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::CLOSE), weakly(&YoutubeMediator::closeWindow)));
    if (!mobile) {
        toolbarButton_ = std::make_shared<ToolbarItem>();
        toolbarButton_->setWidth(TOOLBAR_WIDTH);
        toolbarButton_->setIconHorizonalCenter(1);
        toolbarButton_->setToolbarIcon(toolbarIcon());
        toolbarButton_->setLabel(windowTitle());
        toolbarButton_->slot = ToolbarSlotPosition::YOUTUBE;
        toolbarButton_->setAutomationName(Text("toolbarYoutube"));
        listening_.push_back(toolbarButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                              weakly(&YoutubeMediator::toggleYoutubeWindow)));
        // The tooltip follows a change of language.
        localeChanges_ = texts::resources().addEventListener(
            Text(ResourceManager::CHANGE), platform::weakly(weakSelf<YoutubeMediator>(), [](YoutubeMediator* self) {
                if (self->toolbarButton_) self->toolbarButton_->setLabel(windowTitle());
            }));
        if (gui) gui->addToolbarItem(toolbarButton_);
    }
    // A window left open comes back at once.
    if (isOpen_ && gui) {
        // Adding a window can make the GUI manager report a new modal count. While the mark is
        // set, updateVisibilty ignores such reports.
        SelfChange mark(selfChange_);
        gui->addWindow(view_);
    }
    // Adding the window made its view: the controller takes its player now, or every video the
    // room sets would wait for a player for the whole session.
    givePlayer();
    // The window's own events and the application's size.
    listening_.push_back(
        view_->addEventListener(Text(KalvoWindow::MINIMIZE), weakly(&YoutubeMediator::minimizeWindow)));
    listening_.push_back(
        view_->addEventListener(Text(KalvoWindow::MAXIMIZE), weakly(&YoutubeMediator::onMaximizeClick)));
    listening_.push_back(view_->addEventListener(Text("close"), weakly(&YoutubeMediator::closeWindow)));
    if (auto* sm = platform::SystemManager::topLevel())
        listening_.push_back(sm->addEventListener(Text(platform::Event::RESIZE), weakly(&YoutubeMediator::resized)));
}

void YoutubeMediator::clientClosed() {
    if (auto context = facade()) context->deleteContext();
}

// Listeners go first, so nothing raised during the teardown comes back through them. The store is
// not written here: a window still open at the end of a session stays recorded as open and returns
// in the next one.
void YoutubeMediator::dispose() {
    listening_.clear();
    created_.reset();
    clientClose_.reset();
    localeChanges_.reset();
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && fullScreenHandler_)
        gui->removeStageEventHandler(Text(kFullScreenEvent), fullScreenHandler_);
    fullScreenHandler_.reset();
    registerRoomNews(false);
    if (view_) view_->userData.reset();
    view_.reset();
    if (controller_) {
        // Cleared before the disconnect, so that entering a room no longer counts as a reason to
        // connect.
        controller_->connectAtEnterRoom = false;
        controller_->disconnectAndStop();
    }
    controller_.reset();
    authUser.reset();
}

// Registers all five names, or takes them back. currentRoomInfo may already have been dropped by
// enterRoom, so after a room was entered, switching off unregisters just the other four. Without a
// bus nothing happens and the flag keeps its value.
void YoutubeMediator::registerRoomNews(bool on) {
    auto bus = available(contexts::WorldBus);
    if (!bus) return;
    for (const char* name : kRoomNews) {
        const bool roomInfo = std::string_view(name) == "currentRoomInfo";
        if (on) {
            bus->as<IBus>().registerInterest(Text(name), contextName_);
        } else if (!roomInfo || currentRoomInfoRegistered_) {
            bus->as<IBus>().unregisterInterest(Text(name), contextName_);
        }
    }
    currentRoomInfoRegistered_ = on;
}

// The flag makes repeated calls harmless: the first room entered drops the interest, later ones
// return at once.
void YoutubeMediator::unregisterCurrentRoomInfo() {
    if (!currentRoomInfoRegistered_) return;
    currentRoomInfoRegistered_ = false;
    if (auto bus = available(contexts::WorldBus))
        bus->as<IBus>().unregisterInterest(Text("currentRoomInfo"), contextName_);
}

// A window fading out is as good as gone: adding it again ends the fade.
bool YoutubeMediator::onScreen() const {
    return view_ && view_->parent() && !view_->closingTween;
}

// Tells whether the entry is in the bar right now, which is not the same as minimized_: while the
// window is hidden for a requester, the entry is out of the bar but minimized_ stays true.
bool YoutubeMediator::entryInBar() const {
    return minimizedItem_ && minimizedItem_->parent();
}

void YoutubeMediator::writeOpen(bool open) {
    // Without a store the open state lives in isOpen_ alone and ends with the session.
    if (!store_) return;
    store_->set(OPEN_KEY, Value(open));
    try {
        store_->flush();
    } catch (const Error& e) {
        // The open state in memory stands; the store takes it at its next flush.
        log().debug("error while flushing the youtube store: {0}\n{1}",
                    {Value(Text(e.what())), Value(Text(e.stackTrace()))});
    }
}

// --- opening and closing

void YoutubeMediator::toggleYoutubeWindow() {
    // The bar is checked first, so a click on the toolbar button brings a minimized window back
    // instead of closing it.
    if (entryInBar()) {
        unminimizeWindow();
    } else if (onScreen()) {
        closeWindow();
    } else {
        openWindow();
    }
}

void YoutubeMediator::openWindow() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui || !view_) return;
    // The full-screen switch joins the GUI manager's context only once it is asked for.
    if (auto shell = available(contexts::GuiManager); shell && shell->hasMethodName("toggleFullscreen")) {
        IFullScreenManager::Stub full(shell);
        // The call flips the mode, so it is made only while full screen is on. Otherwise it would
        // switch full screen on.
        if (full.isFullScreen()) full.toggleFullscreen();
    }
    isOpen_ = true;
    {
        SelfChange mark(selfChange_);
        gui->addWindow(view_);
    }
    // Adding the window may just have created the view. If the player was handed over earlier,
    // this does nothing.
    givePlayer();
    view_->addedManually();
    writeOpen(true);
    controller_->connectAtEnterRoom = true;
    // A view that is not ready is left alone here. If enterRoom is waiting for it, viewCreated
    // reconnects later because connectAtEnterRoom is now set. The false says that the user did not
    // ask to return to the room's video.
    if (view_->initialized()) controller_->reconnect(false);
}

// Closes the window in either form, as a bar entry or on screen. The state is reset, the
// controller stopped and the choice saved even when there is no GUI manager or the window is
// already hidden for someone else.
void YoutubeMediator::closeWindow() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (gui) {
        SelfChange mark(selfChange_);
        if (entryInBar())
            gui->removeMinimizedItem(minimizedItem_);
        else if (onScreen())
            gui->removeWindow(view_);
    }
    // With isOpen_ false, the last requester letting go in hideYoutubeWindow does not bring the
    // window back.
    isOpen_ = false;
    minimized_ = false;
    if (view_) view_->removedManually();
    if (controller_) {
        controller_->connectAtEnterRoom = false;
        controller_->disconnectAndStop();
    }
    writeOpen(false);
}

void YoutubeMediator::minimizeWindow() {
    if (!onScreen() || entryInBar()) return;
    // Taken afresh each time, since the listener for language changes updates just the toolbar
    // button.
    minimizedItem_->label = windowTitle();
    minimizedItem_->invalidateProperties();
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        SelfChange mark(selfChange_);
        // isOpen_ and the store are left as they are, so a window minimized at the end of a
        // session comes back as a full window in the next.
        minimized_ = true;
        gui->minimizeToMinimizeBar(view_, minimizedItem_);
    }
    controller_->hideVideo();
}

void YoutubeMediator::unminimizeWindow() {
    // Also returns while the entry is out of the bar for a requester. minimized_ then stays true
    // and the entry can be put back later.
    if (!entryInBar()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        SelfChange mark(selfChange_);
        gui->maximizeToWindow(view_, minimizedItem_);
    }
    minimized_ = false;
    view_->unminimized();
    controller_->unhideVideo();
}

// --- hiding for others

void YoutubeMediator::hideYoutubeWindow(Value requester, bool hide) {
    // Counts requests by keeping one entry for each hide. If A and B both hide the window and A
    // lets go, B's entry keeps it hidden; when B lets go, the list is empty and the window
    // returns. A requester that hides twice must let go twice. The controller is not told, so this
    // method does not stop the video.
    if (!view_) return;
    auto gui = available<IGuiManager>(contexts::GuiManager);
    SelfChange mark(selfChange_);
    if (hide) {
        // Recorded before the GUI check, so the hold counts even if there is nothing to take off
        // the screen.
        hideHolders_.push_back(requester);
        if (!gui) return;
        if (onScreen())
            gui->removeWindow(view_);
        else if (entryInBar())
            gui->removeMinimizedItem(minimizedItem_);
        return;
    }
    auto holder = std::find_if(hideHolders_.begin(), hideHolders_.end(),
                               [&](const Value& held) { return strictEquals(held, requester); });
    if (holder != hideHolders_.end()) hideHolders_.erase(holder);
    // Returns the window only if the user still wants it open and nobody else holds it hidden.
    if (!isOpen_ || !hideHolders_.empty() || !gui) return;
    // minimized_ decides here because the bar entry was removed when hiding and can no longer tell
    // which form the window had.
    if (minimized_) {
        if (!entryInBar()) gui->addMinimizedItem(minimizedItem_);
    } else if (!onScreen()) {
        gui->addWindow(view_);
    }
}

void YoutubeMediator::updateVisibilty(int32_t modalWindowCount) {
    if (selfChange_ || !view_) return;
    view_->updateVisibilty(modalWindowCount);
}

void YoutubeMediator::toggleMuteExternally(bool mute) {
    if (!view_) return;
    if (mute)
        view_->mute();
    else
        view_->unMute();
}

// --- rooms

void YoutubeMediator::enterRoom(Text roomId) {
    // currentRoomInfo serves to learn the room the user is in at startup. Once a room is entered,
    // it is no longer needed.
    unregisterCurrentRoomInfo();
    if (view_ && view_->initialized()) {
        givePlayer();
        handleRoomInfoDelivered();
    } else if (view_ && !waitingForView_) {
        // The flag keeps a second room entered before the view is ready from subscribing again.
        waitingForView_ = true;
        created_ = view_->addEventListener(Text("creationComplete"), weakly(&YoutubeMediator::viewCreated));
    }
    // News of the same room refreshes the controls above but does not reach the controller a
    // second time.
    if (roomId == currentRoom_) return;
    // Remembered for roomChangeCanceled: entering B while A is current leaves A here, and a cancel
    // makes A current again.
    previousRoom_ = currentRoom_;
    currentRoom_ = roomId;
    if (controller_) controller_->roomEntered(roomId);
}

void YoutubeMediator::givePlayer() {
    // Called from every place where the view may have become ready. The first call that finds
    // view, controller and an initialized view does the work, and playerGiven_ turns the rest into
    // no-ops.
    if (playerGiven_ || !view_ || !controller_ || !view_->initialized()) return;
    playerGiven_ = true;
    controller_->setScreen(view_->getVideoScreen());
}

void YoutubeMediator::viewCreated() {
    // Ends the subscription from within its own handler, as the view is created once. The player
    // is handed over before the reconnect, so that responses find it in place.
    created_.reset();
    waitingForView_ = false;
    handleRoomInfoDelivered();
    givePlayer();
    if (controller_->connectAtEnterRoom) controller_->reconnect(false);
}

void YoutubeMediator::changeRoom(Text, Text) {
    // The controls stay off until room news leads to handleRoomInfoDelivered, which sets them
    // again from the allowed types.
    if (view_) view_->setEnableControls(false);
}

void YoutubeMediator::leaveRoom(Text roomId) {
    if (controller_) controller_->leaveRoom(roomId);
    if (view_) view_->setEnableControls(false);
    // A leave that arrives after the next room was entered must not wipe it: with B current,
    // leaving A keeps B. Clearing the current room also lets the same room pass the check in
    // enterRoom when the user returns.
    if (roomId == currentRoom_) currentRoom_ = Text();
}

void YoutubeMediator::roomChangeCanceled(Text) {
    currentRoom_ = previousRoom_;
}

void YoutubeMediator::handleRoomInfoDelivered() {
    // Missing allowed types mean nothing is known yet, and the controls keep their state. A list
    // that is there but empty switches them off.
    if (!view_ || !view_->videoScreenState() || !view_->videoScreenState()->allowedTypes()) return;
    view_->setEnableControls(!view_->videoScreenState()->allowedTypes()->items().empty());
}

// --- the expanded video

void YoutubeMediator::expand() {
    if (expanded_ || !onScreen()) return;
    // Switched off before the first change of bounds and on again in unexpand after the old bounds
    // are back, so the expanded size is set only while it is off.
    view_->isPersistentLayout = false;
    // The bounds must be saved before the move and the scaling, since unexpand restores exactly
    // these four values.
    widthBefore_ = view_->width();
    heightBefore_ = view_->height();
    xBefore_ = view_->x();
    yBefore_ = view_->y();
    view_->move(EXPANDED_X, EXPANDED_Y);
    view_->setResizable(false);
    scaleExpanded();
    expanded_ = true;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addToolbarYoutubeClickHandler();
}

void YoutubeMediator::scaleExpanded() {
    // A window without a parent has nothing to be measured against and keeps its size.
    auto parent = view_ ? view_->parent() : nullptr;
    if (!parent) return;
    view_->setWidth(parent->width() - EXPANDED_WIDTH_MARGIN);
    view_->setHeight(parent->height() - EXPANDED_HEIGHT_MARGIN);
}

void YoutubeMediator::unexpand() {
    // Asks just for expanded_, not for onScreen, so the old bounds can be restored even when the
    // window is off the screen.
    if (!expanded_ || !view_) return;
    view_->setWidth(widthBefore_);
    view_->setHeight(heightBefore_);
    view_->move(xBefore_, yBefore_);
    expanded_ = false;
    view_->setResizable(true);
    view_->isPersistentLayout = true;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeToolbarYoutubeClickHandler();
}

void YoutubeMediator::onMaximizeClick() {
    if (expanded_)
        unexpand();
    else
        expand();
}

void YoutubeMediator::resized() {
    // Several resize events before the next update lead to one scaling, because rescalePending_
    // turns the later ones away.
    if (!expanded_ || !onScreen() || rescalePending_) return;
    // Scaled again at the window's next update, once the new size has reached its parent.
    rescalePending_ = true;
    view_->callLater(platform::weakly(weakSelf<YoutubeMediator>(), [](YoutubeMediator* self) {
        self->rescalePending_ = false;
        // Checked again because the window may have been unexpanded or closed between the event
        // and the update.
        if (self->expanded_ && self->onScreen()) self->scaleExpanded();
    }));
}

}  // namespace kalvo
