/*
 * Puts the client's root container on the stage and turns requests about loaders, input,
 * visibility, display state, silent mode and client close into changes on it. The constructor
 * builds and attaches the container, initialize() adds the listeners that need a shared owner, and
 * the container's completion event then brings in the loader and the toolbar. Other services are
 * looked up through Contexts when they are used, and a step whose service is absent is skipped.
 * The module loader depends on a count of running loads and on the room status, so
 * showModuleLoader() and setRoomStatus() can each put it on screen. Listeners are kept as
 * subscriptions in members, which ties them to the manager's lifetime.
 */
#include "module/guimanager/controller/GuiManager.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/features/FeatureHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "module/guimanager/controller/FullScreenController.h"
#include "module/guimanager/view/ModulePreloader.h"
#include "module/guimanager/view/PreloaderViews.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/sound/SoundVolumeObject.h"

namespace kalvo {

namespace {

// A command that hands "kicked" from the world bus to the manager.
class KickedCommand : public ICommand {
public:
    // The manager is held weakly, so a command that outlives it neither keeps it alive nor calls
    // into a destroyed object.
    explicit KickedCommand(std::weak_ptr<GuiManager> manager) : manager_(std::move(manager)) {}
    std::shared_ptr<IContextFacade> facade() const override { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> f) override { facade_ = std::move(f); }
    Value execute(Args) override {
        // The lock also keeps the manager alive until kicked() returns. With the manager gone the
        // command does nothing and still returns an empty value.
        if (auto m = manager_.lock()) m->kicked();
        return Value();
    }

private:
    std::weak_ptr<GuiManager> manager_;
    std::shared_ptr<IContextFacade> facade_;
};

// Gives a new command for each create(), all sharing the same weak link to the manager. The facade
// can therefore hold the factory without owning the manager.
class KickedFactory : public ICommandFactory {
public:
    explicit KickedFactory(std::weak_ptr<GuiManager> manager) : manager_(std::move(manager)) {}
    std::shared_ptr<ICommand> create() override { return std::make_shared<KickedCommand>(manager_); }

private:
    std::weak_ptr<GuiManager> manager_;
};

// Mouse input of a container and all below it, on or off.
void setMouse(platform::InteractiveObject& object, bool on) {
    // This switch covers the object itself. Its children have a switch of their own, which exists
    // on containers alone, hence the cast below.
    object.setMouseEnabled(on);
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&object)) container->setMouseChildren(on);
}

// Accepts null, so callers can list parts that may not be set, such as the top bar.
void setVisible(const platform::DisplayObjectPtr& part, bool visible) {
    if (part) part->setVisible(visible);
}

}  // namespace
// No shared pointer owns the manager yet, so self() and weakSelf() cannot be used here. The
// listeners capture the plain this instead and depend on the destructor dropping them.
GuiManager::GuiManager() : guiContainer_(std::make_shared<GuiContainer>()) {
    guiContainer_->initialize();
    // 1. The container's own events.
    auto on = [this](const char* type, void (GuiManager::*handler)(platform::Event&)) {
        subscriptions_.push_back(
            guiContainer_->addEventListener(Text(type), [this, handler](platform::Event& e) { (this->*handler)(e); }));
    };
    // The listeners go on before the container is attached to the stage below, so an event raised
    // while attaching still finds its handler.
    subscriptions_.push_back(guiContainer_->addEventListener(Text("creationComplete"),
                                                             [this](platform::Event&) { onGuiContainerComplete(); }));
    on(GuiContainer::OPEN_IMPRINT, &GuiManager::onOpenImprint);
    subscriptions_.push_back(guiContainer_->addEventListener(Text(GuiContainer::OPEN_MODULE_INFO),
                                                             [this](platform::Event&) { openModuleInfo(); }));
    subscriptions_.push_back(guiContainer_->addEventListener(Text(GuiContainer::OPEN_STATS_INFO),
                                                             [this](platform::Event&) { openStatsInfo(); }));
    on(GuiContainer::SPORT_BETS, &GuiManager::onSportBets);

    // 2. Onto the application: the system manager's application layer, on the client's stage.
    std::shared_ptr<platform::Stage> stageNow;
    if (auto globals = KalvoVMGlobals::getInstance(); globals && globals->application())
        stageNow = globals->application()->stage();
    platform::SystemManager* sm = platform::SystemManager::topLevel();
    // An existing top-level system manager is reused. One is created only when there is none and a
    // stage is known; the member then owns it, while sm is just a borrowed pointer.
    if (!sm && stageNow) {
        ownSystemManager_ = platform::SystemManager::create(stageNow);
        sm = ownSystemManager_.get();
    }
    // With neither a system manager nor a stage, the container stays unattached and construction
    // still succeeds.
    if (sm) sm->setApplication(guiContainer_);

    // 3. The toolbar trigger map is empty from the start (toolbarTriggers_).
    // 4. The phased-instantiation watchdog.
    if (auto s = stage())
        subscriptions_.push_back(
            s->addEventListener(Text(platform::Event::ENTER_FRAME), [this](platform::Event&) { onEnterFrame(); }));
}

// Subscriptions whose handlers hold the plain this go first, before the members those handlers use
// are destroyed.
GuiManager::~GuiManager() {
    subscriptions_.clear();
    roomsAndChatListeners_.clear();
    nativeWindowListeners_.clear();
    toolbarYoutubeClicks_.reset();
}

std::vector<const InterfaceDesc*> GuiManager::listNotificationInterests() const {
    return {&IGuiManager::desc, &IChangeRoomEditingStateListener::desc, &IRoomChangeListener::desc};
}

std::shared_ptr<GuiManager> GuiManager::self() {
    return std::static_pointer_cast<GuiManager>(shared_from_this());
}

// Tries the application's stage, then the one the container sits on, then the top-level system
// manager's. The last two are plain pointers, so shared_from_this() turns them into shared
// ownership. Callers must expect null when none of the three exists.
std::shared_ptr<platform::Stage> GuiManager::stage() const {
    if (auto globals = KalvoVMGlobals::getInstance();
        globals && globals->application() && globals->application()->stage())
        return globals->application()->stage();
    if (auto* s = guiContainer_->stage()) return std::static_pointer_cast<platform::Stage>(s->shared_from_this());
    if (auto* sm = platform::SystemManager::topLevel(); sm && sm->stage())
        return std::static_pointer_cast<platform::Stage>(sm->stage()->shared_from_this());
    return nullptr;
}

// Must run once a shared pointer owns the manager, because the weak links made here come from it.
void GuiManager::initialize() {
    // A closed client shuts the GUI down.
    subscriptions_.push_back(ClientCloseDispatcher::getInstance().addEventListener(
        Text(ClientCloseDispatcher::CLOSE), [this](platform::Event&) { onClientClose(); }));
    // The layout follows the application's size.
    if (auto* sm = platform::SystemManager::topLevel())
        subscriptions_.push_back(
            sm->addEventListener(Text(platform::Event::RESIZE), [this](platform::Event&) { onApplicationResize(); }));
    // 3. The world bus relays these by name to this context.
    const Text own = facade() ? facade()->getContext() : Text(contexts::GuiManager);
    // The command is registered before the bus is asked to relay "kicked", so a relayed call
    // already has a receiver.
    if (facade()) facade()->registerCommand(Text("kicked"), std::make_shared<KickedFactory>(weakSelf<GuiManager>()));
    // Without a world bus at this moment no interest is registered, and this method does not wait
    // for the bus to appear.
    if (auto bus = Contexts::available(contexts::WorldBus)) {
        auto relay = bus->as<IBus>();
        for (const char* name : {"kicked", "changeRoomEditingState", "changeRoom"})
            relay.registerInterest(Text(name), own);
    }
    // 4. The task arrow follows the user's current task.
    Contexts::watch(contexts::UserTaskManager, weakly(&GuiManager::followTasks));
    // The kit's windows and bar entries ask this screen for what they need.
    kit::setHost(weakSelf<GuiManager>());
}

// This accessor and the similar ones below look the service up on each call and give an empty
// optional when its context is not available. Test the result before use.
std::optional<ISoundEffect::Stub> GuiManager::soundEffects() const {
    return available<ISoundEffect>(contexts::SoundEffect);
}

// Reaches the screen through its context, as another module would, instead of using this object
// directly.
std::optional<IGuiManager::Stub> GuiManager::screen() const {
    return available<IGuiManager>(contexts::GuiManager);
}

// The profile controller is looked up under the world bus context, not under one of its own.
std::optional<IProfile2Controller::Stub> GuiManager::profiles() const {
    return available<IProfile2Controller>(contexts::WorldBus);
}

std::optional<IPropertyManager::Stub> GuiManager::properties() const {
    return available<IPropertyManager>(contexts::PropertyManager);
}

// Null when there is no user host, and otherwise whatever the host gives as the authenticated
// user.
std::shared_ptr<IUserData> GuiManager::ownUser() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

std::optional<IEditorHost::Stub> GuiManager::editors() const {
    return available<IEditorHost>(contexts::EditorHost);
}

std::optional<IErrorManager::Stub> GuiManager::errors() const {
    return available<IErrorManager>(contexts::ErrorManager);
}

// Runs from the context watch set up in initialize(). The listener is bound weakly, so the task
// manager's dispatcher does not keep this manager alive.
void GuiManager::followTasks() {
    auto tasks = available<IUserTaskManager>(contexts::UserTaskManager);
    if (!tasks) return;
    auto dispatcher = tasks->dispatcher();
    if (!dispatcher) return;
    subscriptions_.push_back(dispatcher->addEventListener(
        Text("openTaskChanged"), weakly(&GuiManager::onOpenTaskChanged), weakSelf<GuiManager>()));
}

// --- start-up

void GuiManager::onGuiContainerComplete() {
    // The size at completion is kept as the starting size for the mobile resize check, see
    // onApplicationResize().
    placedWidth_ = guiContainer_->width();
    placedHeight_ = guiContainer_->height();
    // Shows nothing if hideLoader() was already called while no loader was on screen.
    showLoader();
    // 2. A custom preloader the application carried goes now.
    if (auto* sm = platform::SystemManager::topLevel())
        if (auto custom = sm->applicationLayer()->getChildByName(Text("preloaderCustom")))
            sm->applicationLayer()->removeChild(custom);
    // The toolbar's buttons open their windows.
    auto& toolbar = *guiContainer_->toolbar;
    subscriptions_.push_back(
        toolbar.addEventListener(Text(Toolbar::OPEN_VIP), [this](platform::Event& e) { onOpenVIP(e); }));
    subscriptions_.push_back(
        toolbar.addEventListener(Text(Toolbar::OPEN_INVITE), [this](platform::Event& e) { onOpenInvite(e); }));
    subscriptions_.push_back(
        toolbar.addEventListener(Text(Toolbar::OPEN_PROMOTION), [this](platform::Event& e) { onOpenPromotion(e); }));
    // The invite icon is where the invite triggers point.
    if (auto invite = toolbar.getInviteIcon()) {
        // Both trigger names form a single key joined by a bar, so a lookup has to deal with the
        // combined text and not with one name alone.
        const Text key("TRIGGER_INVITE_FRIENDS|TRIGGER_INVITE_CHAT_FRIENDS");
        // An older entry with this key is removed first, which keeps the key unique and points it
        // at the current icon.
        toolbarTriggers_.erase(std::remove_if(toolbarTriggers_.begin(), toolbarTriggers_.end(),
                                              [&](const auto& entry) { return entry.first == key; }),
                               toolbarTriggers_.end());
        toolbarTriggers_.emplace_back(key, invite);
    }
    // The client header sits among the links.
    addLink(std::make_shared<ClientHeader>());
    // A side bar may have been set before the container was complete. It goes through addSideBar()
    // now that the parts exist.
    if (sideBar_) addSideBar(sideBar_);
}

// --- the watchdog

void GuiManager::onEnterFrame() {
    auto& layout = LayoutManager::getInstance();
    // A frame without phased instantiation starts the count again, so the limit applies to an
    // unbroken run of phased frames.
    if (!layout.usePhasedInstantiation()) {
        phasedCounter_ = 0;
        return;
    }
    // The limit is tested before counting. With a limit of 3, three frames raise the counter to 1,
    // 2 and 3, and the fourth switches phasing off.
    if (phasedCounter_ >= PHASED_FRAMES_LIMIT) {
        layout.setUsePhasedInstantiation(false);
        phasedCounter_ = 0;
    } else {
        ++phasedCounter_;
    }
}

// --- stage properties

double GuiManager::stageWidth() {
    // The size comes from the system manager's screen, not from the container, and is 0 while
    // there is no system manager.
    auto* sm = platform::SystemManager::topLevel();
    return sm ? sm->screen().width : 0;
}

double GuiManager::stageHeight() {
    auto* sm = platform::SystemManager::topLevel();
    return sm ? sm->screen().height : 0;
}

double GuiManager::toolbarHeight() {
    return guiContainer_->toolbarHeight();
}

// Gives the same three names that setStageDisplayState() accepts, so a value read here can be
// written back. A missing stage reads as "normal".
Text GuiManager::stageDisplayState() {
    auto s = stage();
    switch (s ? s->displayState() : platform::StageDisplayState::Normal) {
        case platform::StageDisplayState::FullScreen:
            return Text("fullScreen");
        case platform::StageDisplayState::FullScreenInteractive:
            return Text("fullScreenInteractive");
        case platform::StageDisplayState::Normal:
            break;
    }
    return Text("normal");
}

// The stage is checked before the name: without a stage any value is ignored, and with one an
// unknown name throws.
void GuiManager::setStageDisplayState(Text value) {
    auto s = stage();
    if (!s) return;
    if (value == "normal")
        s->setDisplayState(platform::StageDisplayState::Normal);
    else if (value == "fullScreen")
        s->setDisplayState(platform::StageDisplayState::FullScreen);
    else if (value == "fullScreenInteractive")
        s->setDisplayState(platform::StageDisplayState::FullScreenInteractive);
    else
        throw Error(Text("unknown stage display state: " + value.str()));
}

void GuiManager::addStageEventHandler(Text eventName, std::shared_ptr<Function> handler) {
    auto s = stage();
    if (!s || !handler) return;
    // The event is wrapped as a shared value for the handler. Args only points at that local, so
    // the argument list is valid just for the duration of the call.
    auto sub = s->addEventListener(eventName, [handler](platform::Event& e) {
        const Value event(e.shared_from_this());
        handler->call(Args(&event, 1));
    });
    // Name and handler are stored beside the subscription because removeStageEventHandler() finds
    // the entry by these two.
    stageHandlers_.push_back({eventName, handler, std::move(sub)});
}

void GuiManager::removeStageEventHandler(Text eventName, std::shared_ptr<Function> handler) {
    // Matches the same Function object, not an equal one, so callers must keep the pointer they
    // added. One entry goes per call: a handler added twice has to be removed twice.
    for (auto it = stageHandlers_.begin(); it != stageHandlers_.end(); ++it)
        if (it->type == eventName && it->handler == handler) {
            stageHandlers_.erase(it);
            // Leaves at once, since the erase has made the loop's iterator invalid.
            return;
        }
}

// --- blocking and hiding

void GuiManager::setPointingArrowVisibility(bool visible) const {
    if (auto bubbles = Contexts::available(contexts::BubbleManager))
        bubbles->as<IBubbleManager>().setPointingArrowVisibility(visible);
}

// Input stops but everything stays visible. The pointing arrow belongs to the bubble manager, so
// it has to be switched separately.
void GuiManager::blockGui() {
    setMouse(*guiContainer_, false);
    setPointingArrowVisibility(false);
}

void GuiManager::unblockGui() {
    setMouse(*guiContainer_, true);
    setPointingArrowVisibility(true);
}

void GuiManager::hideGui() {
    auto& c = *guiContainer_;
    // The explicit conversions give the braced list one element type, as the parts are pointers to
    // different classes. The top bar may be null, which setVisible() accepts.
    for (const platform::DisplayObjectPtr& part :
         {platform::DisplayObjectPtr(c.modalWindows), platform::DisplayObjectPtr(c.windows),
          platform::DisplayObjectPtr(c.cockpit), platform::DisplayObjectPtr(c.sportBets),
          platform::DisplayObjectPtr(topBarRef_)})
        setVisible(part, false);
}

void GuiManager::showGui() {
    auto& c = *guiContainer_;
    for (const platform::DisplayObjectPtr& part :
         {platform::DisplayObjectPtr(c.windows), platform::DisplayObjectPtr(c.cockpit),
          platform::DisplayObjectPtr(c.modalWindows), platform::DisplayObjectPtr(topBarRef_)})
        setVisible(part, true);
    // Kept out of the list above because sport bets may appear only while their feature is on.
    // Showing them with the rest would reveal a disabled feature.
    c.sportBets->setVisible(features::on(features::sportBets));
}

void GuiManager::kicked() {
    // Turns off input for the children alone; the container's own mouse switch stays as it is.
    // unblockGui() sets this same switch back to true.
    guiContainer_->setMouseChildren(false);
}

// --- start-up loader

void GuiManager::showLoader() {
    // Set when a hide came before its show. The start-up work is then already over, and a loader
    // shown now might have nobody to remove it.
    if (hideLoaderCalled_) return;
    if (!preloader_) {
        // Mobile is asked first, so it decides when both features are on. The two special
        // preloaders fill the screen, while the plain bar is centred at its own size.
        if (features::on(features::mobile)) {
            preloader_ = std::make_shared<KalvoSPreloader>();
        } else if (features::on(features::isAir)) {
            preloader_ = std::make_shared<KalvoSDPreloader>();
        } else {
            preloader_ = std::make_shared<PreloaderProgressBarUiComponent>();
            preloader_->setStyle(Text("horizontalCenter"), Value(0));
            preloader_->setStyle(Text("verticalCenter"), Value(0));
        }
        if (features::on(features::mobile) || features::on(features::isAir)) {
            preloader_->setPercentWidth(100);
            preloader_->setPercentHeight(100);
        }
    }
    // A negative index means the preloader is not in the layer yet, so repeated calls add it once.
    if (guiContainer_->modal->getChildIndex(preloader_) < 0) {
        guiContainer_->modal->addChild(preloader_);
        // Lays the container out immediately, so the loader has its size and place without waiting
        // for the next layout pass.
        guiContainer_->validateNow();
    }
}

// Two cases: a loader on screen is removed and may be shown again later, whereas a hide with none
// on screen blocks later shows through the flag.
void GuiManager::hideLoader() {
    if (preloader_ && guiContainer_->modal->getChildIndex(preloader_) >= 0) {
        guiContainer_->modal->removeChild(preloader_);
        return;
    }
    hideLoaderCalled_ = true;
}

// --- module loader

void GuiManager::showModuleLoader(Text reason) {
    // Counts running loads, including those that cannot show the loader yet. Two shows give 2; the
    // first hide lowers it to 1 and leaves the loader up, the second reaches 0 and removes it.
    ++currentlyLoadingModules_;
    if (!modulePreloader_) {
        // Built on the first load and reused afterwards, so its completion event is awaited a
        // single time.
        modulePreloader_ = std::make_shared<ModulePreloader>();
        modulePreloader_->setStyle(Text("horizontalCenter"), Value(0));
        modulePreloader_->setStyle(Text("verticalCenter"), Value(0));
        moduleLoaderComplete_ = modulePreloader_->addEventListener(
            Text("creationComplete"), [this](platform::Event&) { onModulePreloaderComplete(); });
    }
    if (!reason.isNull() && !reason.empty()) {
        modulePreloader_->revs.push_back(reason);
        modulePreloader_->dispatchEvent(std::make_shared<platform::Event>(Text(ModulePreloader::REVS_CHANGE)));
    }
    auto& loaderLayer = *guiContainer_->modalLoader;
    // Outside an entered room the load is counted but not shown; setRoomStatus() adds the loader
    // once the room is entered. If it is already on screen, the modal windows below are not closed
    // again.
    if (loaderLayer.getChildIndex(modulePreloader_) >= 0 || getRoomStatus() != ROOM_ENTERED) return;
    loaderLayer.addChild(modulePreloader_);
    if (features::on(features::popupFocus) && guiContainer_->modalWindows->numChildren() > 0) {
        // The owners close them: the list is taken first, as they leave the layer meanwhile.
        const std::vector<platform::DisplayObjectPtr> modals = guiContainer_->modalWindows->contentChildren();
        for (const auto& window : modals) window->dispatchEvent(std::make_shared<platform::Event>(Text("close")));
        removeCurrentStackPopupFromScreen();
    }
}

void GuiManager::hideModuleLoader(Text reason) {
    --currentlyLoadingModules_;
    if (currentlyLoadingModules_ > 0) return;
    // Reached with 0 or less. A hide without a matching show would leave -1, and the next show
    // would then count to 0 instead of 1, so the count is set back to 0.
    currentlyLoadingModules_ = 0;
    if (!modulePreloader_) return;
    if (!reason.isNull() && !reason.empty()) {
        auto& revs = modulePreloader_->revs;
        // Removes one occurrence only, since two loads may have given the same reason. An unknown
        // reason leaves the list as it was.
        if (auto it = std::find(revs.begin(), revs.end(), reason); it != revs.end()) revs.erase(it);
        modulePreloader_->dispatchEvent(std::make_shared<platform::Event>(Text(ModulePreloader::REVS_CHANGE)));
    }
    if (guiContainer_->modalLoader->getChildIndex(modulePreloader_) >= 0)
        guiContainer_->modalLoader->removeChild(modulePreloader_);
}

// For callers that may finish before the preloader has built its children. Such hides wait in a
// list until onModulePreloaderComplete() runs them, and go straight through after that.
void GuiManager::hideModuleLoaderWhenComplete(Text reason) {
    if (modulePreloaderCompleted_) {
        hideModuleLoader(reason);
        return;
    }
    hideModulePreloaderOnComplete_.push_back(reason);
}

void GuiManager::onModulePreloaderComplete() {
    // Completion matters once, so its listener is released here.
    moduleLoaderComplete_.reset();
    modulePreloaderCompleted_ = true;
    while (!hideModulePreloaderOnComplete_.empty()) {
        // Each waiting reason is taken off the list before its hide runs, last one first. Two
        // waiting hides lower the load count by two, just as if they had been called directly.
        Text reason = hideModulePreloaderOnComplete_.back();
        hideModulePreloaderOnComplete_.pop_back();
        hideModuleLoader(reason);
    }
}

// --- room status

void GuiManager::setRoomStatus(Text status, Value extraData) {
    auto& indicator = *guiContainer_->roomStatus;
    // Null hides the indicator and selects the unnamed base state. An empty but non-null status
    // selects that state too, yet keeps the indicator visible.
    indicator.setVisible(!status.isNull());
    const Text state = status.isNull() ? Text("") : status;
    const auto& states = indicator.states();
    // A status the indicator does not know is first added as a state carrying just its name, so
    // callers may use statuses that have no look of their own.
    if (!state.empty() && std::none_of(states.begin(), states.end(), [&](const auto& s) { return s.name == state; }))
        indicator.addState(platform::State{state, Text(), {}});
    indicator.setCurrentState(state);
    indicator.extraData = std::move(extraData);
    // Catches up with loads that began before the room was entered: showModuleLoader() counted
    // them without adding the loader. The index test prevents adding it twice.
    if (currentlyLoadingModules_ > 0 && modulePreloader_ &&
        guiContainer_->modalLoader->getChildIndex(modulePreloader_) < 0 && state == ROOM_ENTERED)
        guiContainer_->modalLoader->addChild(modulePreloader_);
}

Text GuiManager::getRoomStatus() {
    // The status has no field in this class; it is read back from the indicator's view state.
    return guiContainer_->roomStatus->currentState();
}

// --- silent mode

void GuiManager::setFrameRateKeepingPhases(double rate) {
    // Phased instantiation is off while the frame rate changes and then returns to its earlier
    // setting. If it was off before, it stays off.
    auto& layout = LayoutManager::getInstance();
    const bool phased = layout.usePhasedInstantiation();
    if (phased) layout.setUsePhasedInstantiation(false);
    if (auto s = stage()) s->setFrameRate(rate);
    layout.setUsePhasedInstantiation(phased);
}

namespace {

// Returns a borrowed pointer: the facade's registration is what keeps the mediator alive, so use
// it at once and do not store it. Null when there is no facade, no such mediator, or one of
// another type.
IQualityController* qualityController(const std::shared_ptr<IContextFacade>& facade) {
    if (!facade) return nullptr;
    return dynamic_cast<IQualityController*>(facade->retrieveMediator(Text("QualityController")).get());
}

}  // namespace

void GuiManager::setSilentMode() {
    // A second call must not get past here: the ambient volume is 0 by then and would overwrite
    // the kept one.
    if (isInSilentMode_) return;
    isInSilentMode_ = true;
    if (auto* quality = qualityController(facade())) quality->setShowSuggestionWindow(false);
    setFrameRateKeepingPhases(SILENT_FRAME_RATE);
    if (auto sound = Contexts::available(contexts::SoundManager)) {
        auto manager = sound->as<ISoundManager>();
        auto volume = manager.ambientSoundVolumeObject();
        // NaN records that there was no volume to read, which 0 could not express because it is a
        // real setting. With a volume of 0.5, 0.5 is kept, 0 is set, and unsetSilentMode() puts
        // 0.5 back.
        keptAmbientVolume_ = volume ? volume->volume() : NaN;
        manager.setAmbientVolume(0);
    }
}

void GuiManager::unsetSilentMode() {
    if (!isInSilentMode_) return;
    isInSilentMode_ = false;
    setFrameRateKeepingPhases(NORMAL_FRAME_RATE);
    // The suggestion window stays off for a while after the frame rate has been raised. The
    // timer's callback is bound weakly, so it does not extend the manager's life.
    suggestionTimer_ = loop().setTimeout(SUGGESTION_DELAY_MS, weakly(&GuiManager::suggestQuality));
    if (auto sound = Contexts::available(contexts::SoundManager))
        sound->as<ISoundManager>().setAmbientVolume(std::isnan(keptAmbientVolume_) ? 0 : keptAmbientVolume_);
}

void GuiManager::suggestQuality() {
    if (auto* quality = qualityController(facade())) quality->setShowSuggestionWindow(true);
}

// --- full screen

void GuiManager::checkFullscreen() {
    if (features::on(features::isAir) || !facade()) return;
    // One controller per context: a second would invite and switch twice.
    if (facade()->retrieveMediator(Text(FullScreenController::NAME))) return;
    auto controller = std::make_shared<FullScreenController>();
    facade()->registerMediator(controller);
    // The controller keeps only a weak pointer to the manager, so registering it with the facade
    // creates no ownership cycle.
    controller->setGuiManager(self());
}

// --- raw objects and extra components

void GuiManager::addRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) {
    guiContainer_->addRawChild(view);
}

void GuiManager::removeRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) {
    guiContainer_->removeRawChild(view);
}

// Does nothing when the component is null, the name gives no container part, or that part has no
// parent.
void GuiManager::addUiInFrontOf(std::shared_ptr<platform::UIComponent> component, Text layerName) {
    if (!component) return;
    auto part = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(guiContainer_->part(layerName.view()));
    if (!part) return;
    auto parent = part->parent();
    if (!parent) return;
    // The container's own parts live in its content pane: insert through the container.
    if (parent.get() == &guiContainer_->contentPane()) {
        // The component takes the part's index and the part moves up by one: a part at 3 ends at
        // 4, with the component at 3. Index and insertion use the same object, so both follow one
        // numbering.
        guiContainer_->addChildAt(component, guiContainer_->getChildIndex(part));
    } else if (auto* container = dynamic_cast<platform::Container*>(parent.get())) {
        container->addChildAt(component, container->getChildIndex(part));
    } else if (auto* pane = dynamic_cast<platform::ContentPane*>(parent.get());
               pane && dynamic_cast<platform::Container*>(pane->parentRaw())) {
        // The condition has already proved the type, so the static cast is enough. As with the
        // container's own pane, the insertion goes through the pane's owner.
        auto* owner = static_cast<platform::Container*>(pane->parentRaw());
        owner->addChildAt(component, owner->getChildIndex(part));
    } else {
        parent->addChildAt(component, parent->getChildIndex(part));
    }
    // Remembered so that onClientClose() can hide it along with the built-in parts.
    extraUIs_.push_back(component);
}

// --- client close

void GuiManager::onClientClose() {
    // Set before any part is taken down, so code reached from the steps below already sees the
    // client as closed.
    clientClosed_ = true;
    removeSideBar();
    // The mouse is off.
    setMouse(*guiContainer_, false);
    // Every part of the GUI hides.
    auto& c = *guiContainer_;
    for (const platform::DisplayObjectPtr& part :
         {platform::DisplayObjectPtr(c.room), platform::DisplayObjectPtr(c.links),
          platform::DisplayObjectPtr(c.windows), platform::DisplayObjectPtr(c.modalWindows),
          platform::DisplayObjectPtr(c.videoWindow), platform::DisplayObjectPtr(c.cockpit),
          platform::DisplayObjectPtr(c.sportBets), platform::DisplayObjectPtr(c.bubbles),
          platform::DisplayObjectPtr(c.sidebarContainer), platform::DisplayObjectPtr(c.chatFadeOutButton),
          platform::DisplayObjectPtr(c.youtubeButton), platform::DisplayObjectPtr(c.newsButton),
          platform::DisplayObjectPtr(c.vipButton), platform::DisplayObjectPtr(c.videoToCoinsButton),
          platform::DisplayObjectPtr(topBarRef_), platform::DisplayObjectPtr(c.fullScreenEffect)})
        setVisible(part, false);
    // So do the extra components.
    while (!extraUIs_.empty()) {
        // The local copy keeps the component alive while it is hidden, after the list has given up
        // its share. The loop leaves the list empty.
        auto component = extraUIs_.back();
        extraUIs_.pop_back();
        component->setVisible(false);
    }
    dropModalStack();
}

void GuiManager::onApplicationResize() {
    // Elsewhere than on mobile the windows move at once. Mobile waits for the frame check instead.
    if (!features::on(features::mobile)) {
        repositionWindows();
        return;
    }
    // A size other than NaN means a check is pending. Further resize events then change nothing,
    // so the check compares against the size from before the first of them.
    if (!std::isnan(resizeWidth_) || !std::isnan(resizeHeight_)) return;
    // Uses the last placed size where one is known, otherwise the current one. With 800 placed and
    // two resize events in a row, the value stays 800.
    resizeWidth_ = std::isnan(placedWidth_) ? guiContainer_->width() : placedWidth_;
    resizeHeight_ = std::isnan(placedHeight_) ? guiContainer_->height() : placedHeight_;
    // Checked from the next frame on, once per frame while pending.
    if (!mobileResizeCheck_.active()) mobileResizeCheck_ = loop().onFrame([this] { checkMobileResize(); });
}

void GuiManager::updateYoutubeVisibility(const WindowsCanvas& layer) const {
    // Changes in the ordinary window layer are ignored, because the number passed on below counts
    // modal windows.
    if (&layer == guiContainer_->windows.get()) return;
    if (auto youtube = Contexts::available(contexts::Youtube))
        youtube->as<IYoutube>().updateVisibilty(guiContainer_->modalWindows->numChildren());
}

}  // namespace kalvo
