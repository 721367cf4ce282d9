/*
 * Switches the stage between normal and interactive full screen and offers the switch to the user
 * by a teaser or a bubble. The toolbar icon and the teaser go through toggleFullscreen(), while
 * the page can only leave full screen. The stage's change event leads to onStageFullScreen(),
 * which updates isFullScreen_ and checkOnNextRoom_; the latter decides whether the next
 * enterRoom() shows an offer. The GUI manager is held weakly and gives access to stage, toolbar
 * and windows, so setGuiManager() has to come before switching can have an effect.
 */
#include "module/guimanager/controller/FullScreenController.h"

#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/user/UserHost.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserTasks.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/guimanager/GuiManager.texts.h"
#include "module/guimanager/controller/GuiManager.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/host/PageHost.h"
#include "platform/log/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo {

namespace {

constexpr const char* kFullScreenEvent = "fullScreen";
constexpr const char* kInteractiveAccepted = "fullScreenInteractiveAccepted";
constexpr const char* kNormal = "normal";
constexpr const char* kInteractive = "fullScreenInteractive";

platform::Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.guimanager.FullScreenController");
}

// Null unless globals, application and an available page are all there, so callers need a single
// check.
std::shared_ptr<PageHost> pageHost() {
    auto globals = KalvoVMGlobals::getInstance();
    if (!globals || !globals->application()) return nullptr;
    const auto& page = globals->application()->page();
    return page && page->available() ? page : nullptr;
}

}  // namespace

// --- the controller

FullScreenController::FullScreenController() : bindings_(std::make_shared<platform::EventDispatcher>()) {}

FullScreenController::~FullScreenController() = default;

void FullScreenController::initialize() {
    if (auto bus = Contexts::available(contexts::WorldBus); bus && facade()) {
        bus->as<IBus>().registerInterest(Text("enterRoom"), facade()->getContext());
        // Remembered so that dispose() takes back only a registration that was made.
        busRegistered_ = true;
    }
    if (auto page = pageHost()) {
        try {
            pageCallback_ = page->addCallback(
                Text(PAGE_CALLBACK), [exit = weakly(&FullScreenController::exitFullScreenFromPage)](Args) mutable {
                    exit();
                    return Value();
                });
        } catch (const Error& e) {
            // A page that refuses the callback costs only the exit from the page; the rest of the
            // controller works on.
            logger().warn("the page callback exitFullScreen could not be offered: {0}", {Value(e.message())});
        }
    }
}

void FullScreenController::dispose() {
    // Teaser, bubble and info window go first, because taking the windows off needs guiManager_,
    // which is reset further down.
    removeTeaser();
    removeBubble();
    closeInfoWindow();
    nextFrame_ = Subscription();
    stopListeningToStage();
    guiManager_.reset();
    if (busRegistered_ && facade())
        if (auto bus = Contexts::available(contexts::WorldBus))
            bus->as<IBus>().unregisterInterest(Text("enterRoom"), facade()->getContext());
    busRegistered_ = false;
    pageCallback_ = Subscription();
}

void FullScreenController::setIsFullScreen(bool value) {
    if (value == isFullScreen_) return;
    isFullScreen_ = value;
    // The old value can be given as !value, since an unchanged one has returned above.
    bindings_->dispatchEvent(std::make_shared<platform::PropertyChangeEvent>(
        Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), Text(platform::PropertyChangeEvent::UPDATE),
        Text("isFullScreen"), Value(!value), Value(value), this));
}

void FullScreenController::setGuiManager(const std::shared_ptr<GuiManager>& manager) {
    if (manager == guiManager_.lock()) return;
    // Must run before guiManager_ is replaced, because it removes the handlers from the manager
    // stored there. A null manager thus only detaches the controller.
    stopListeningToStage();
    guiManager_ = manager;
    if (!manager) return;
    // The function object is kept in a member, as the same one has to be handed over again to
    // remove it.
    stageHandler_ =
        std::make_shared<Function>([changed = weakly(&FullScreenController::onStageFullScreen)](Args) mutable {
            changed();
            return Value();
        });
    manager->addStageEventHandler(Text(kFullScreenEvent), stageHandler_);
    if (auto toolbar = manager->getToolbar()) {
        toolbar->updateFullscreenAvailable(true);
        // The toolbar's full-screen button switches, as the teaser's does.
        if (auto icon = toolbar->getFullscreenToolbarIcon())
            iconClicks_ = icon->addEventListener(Text(platform::MouseEvent::CLICK),
                                                 weakly(&FullScreenController::toggleFullscreen));
    }
}

void FullScreenController::stopListeningToStage() {
    auto gui = guiManager_.lock();
    if (gui && stageHandler_) gui->removeStageEventHandler(Text(kFullScreenEvent), stageHandler_);
    if (gui && acceptedHandler_) gui->removeStageEventHandler(Text(kInteractiveAccepted), acceptedHandler_);
    stageHandler_.reset();
    acceptedHandler_.reset();
    iconClicks_ = Subscription();
}

Text FullScreenController::displayState() const {
    auto gui = guiManager_.lock();
    // Without a GUI manager the stage counts as normal.
    return gui ? gui->stageDisplayState() : Text(kNormal);
}

// --- entering a room

void FullScreenController::enterRoom(Text) {
    if (!checkOnNextRoom_ || displayState() == kInteractive) return;
    // With the bubble feature or after the teaser's sessions, the bubble; before, the teaser.
    if (features::on(features::fullscreenBubble) || signedOnSessionCount() > TEASER_MAX_SESSIONS)
        showBubble();
    else
        showTeaser();
    // Only the first room after asking.
    checkOnNextRoom_ = false;
}

// Shows the bubble for session counts above BUBBLE_MIN_SESSIONS up to and including
// BUBBLE_MAX_SESSIONS. Outside that range it returns before removing anything, so an earlier
// bubble stays.
void FullScreenController::showBubble() {
    const int32_t sessions = signedOnSessionCount();
    if (sessions <= BUBBLE_MIN_SESSIONS || sessions > BUBBLE_MAX_SESSIONS) return;
    removeBubble();
    auto bubbles = Contexts::available(contexts::BubbleManager);
    auto gui = guiManager_.lock();
    if (!bubbles || !gui) return;
    auto toolbar = gui->getToolbar();
    const Text text = texts::toolbar::bubbleFullScreen();
    // Without a toolbar the owner is null, and BubbleManager then returns a bubble that it does
    // not show.
    bubble_ = bubbles->as<IBubbleManager>().createBubble(toolbar ? toolbar->getFullscreenToolbarIcon() : nullptr,
                                                         Text(BUBBLE_STYLE), Value(text), Value::null(), true);
}

void FullScreenController::removeBubble() {
    if (!bubble_) return;
    // Moved to a local first, so a nested call during the removal finds nothing left to do.
    auto bubble = std::move(bubble_);
    bubble_.reset();
    auto* shown = dynamic_cast<platform::DisplayObject*>(bubble.get());
    // A bubble no longer on the stage, for example one closed by its own button, is simply
    // forgotten.
    if (shown && shown->stage())
        if (auto bubbles = Contexts::available(contexts::BubbleManager))
            bubbles->as<IBubbleManager>().removeBubble(bubble);
}

void FullScreenController::showTeaser() {
    removeBubble();
    auto gui = guiManager_.lock();
    if (!gui) return;
    // The teaser is made once and reused while it is up, so its two listeners are not attached a
    // second time.
    if (!teaser_) {
        teaser_ = std::make_shared<FullScreenTeaser>();
        teaserSubs_.push_back(teaser_->addEventListener(Text("close"), weakly(&FullScreenController::removeTeaser)));
        teaserSubs_.push_back(teaser_->addEventListener(Text(FullScreenTeaser::ENTER_FULLSCREEN),
                                                        weakly(&FullScreenController::enterFromTeaser)));
    }
    gui->addWindow(teaser_);
}

void FullScreenController::enterFromTeaser() {
    removeTeaser();
    toggleFullscreen();
}

void FullScreenController::removeTeaser() {
    if (!teaser_) return;
    auto teaser = std::move(teaser_);
    teaser_.reset();
    teaserSubs_.clear();
    if (auto gui = guiManager_.lock()) gui->removeWindow(teaser);
}

// --- switching

void FullScreenController::reportTask() {
    reportUserTask(UserTaskTrigger::TRIGGER_FULLSCREEN, NAME);
}

void FullScreenController::toggleFullscreen() {
    // 1. The switch goes ahead also when the task report fails; the failure is raised after it.
    std::exception_ptr reportFailure;
    // Any exception is caught here and kept, whatever its type, to be raised again at the very
    // end.
    try {
        reportTask();
    } catch (...) {
        reportFailure = std::current_exception();
    }
    // 2. The teaser and the bubble go.
    removeTeaser();
    removeBubble();
    // 3. The stage switches; on the desktop full screen comes with its info window.
    if (auto gui = guiManager_.lock()) {
        // Any state other than normal is switched back to normal, not just the interactive one.
        if (displayState() == kNormal) {
            if (features::on(features::isAir)) {
                // Only one such handler exists at a time; a further attempt before the first is
                // accepted reuses it.
                if (!acceptedHandler_) {
                    acceptedHandler_ = std::make_shared<Function>(
                        [accepted = weakly(&FullScreenController::onInteractiveAccepted)](Args) mutable {
                            accepted();
                            return Value();
                        });
                    gui->addStageEventHandler(Text(kInteractiveAccepted), acceptedHandler_);
                }
                // The window is put up before the state changes, so it is already there when the
                // stage goes over to full screen.
                showInfoWindow();
            }
            gui->setStageDisplayState(Text(kInteractive));
        } else {
            gui->setStageDisplayState(Text(kNormal));
        }
    }
    if (reportFailure) std::rethrow_exception(reportFailure);
}

void FullScreenController::onStageFullScreen() {
    // The stage's present state is read instead of relying on the event, which is not passed on to
    // this method.
    if (displayState() == kNormal) {
        leftFullScreen();
        return;
    }
    setIsFullScreen(true);
    // Whoever is already in full screen needs no offer in the next room.
    checkOnNextRoom_ = false;
}

void FullScreenController::leftFullScreen() {
    // Counts each leaving, so that exitFullScreenFromPage() can tell whether these steps have
    // already run.
    ++leftCount_;
    setIsFullScreen(false);
    showBubble();
    // Leaving full screen arms the offer again for the next room entered.
    checkOnNextRoom_ = true;
    closeInfoWindow();
}

void FullScreenController::exitFullScreenFromPage() {
    auto gui = guiManager_.lock();
    if (!gui || displayState() == kNormal) return;
    // If the count is 2 here and the stage reports the change within the call below, it becomes 3
    // and nothing more is done. If it is still 2, the steps are run directly.
    const int before = leftCount_;
    gui->setStageDisplayState(Text(kNormal));
    // Where the stage has told of the change already, its steps have run.
    if (leftCount_ == before) leftFullScreen();
}

void FullScreenController::onInteractiveAccepted() {
    // The handler serves one acceptance; the next switch to full screen installs a new one.
    if (auto gui = guiManager_.lock(); gui && acceptedHandler_)
        gui->removeStageEventHandler(Text(kInteractiveAccepted), acceptedHandler_);
    acceptedHandler_.reset();
    if (!facade()) {
        closeInfoWindow();
        return;
    }
    // Closing waits for the next frame; without a facade there is no frame handler, so the window
    // closed at once above.
    nextFrame_ = facade()->registerEnterFrameHandler(weakly(&FullScreenController::closeInfoWindowNextFrame));
}

void FullScreenController::closeInfoWindowNextFrame() {
    // Ends the frame subscription, so this runs for a single frame.
    nextFrame_ = Subscription();
    closeInfoWindow();
}

void FullScreenController::showInfoWindow() {
    auto gui = guiManager_.lock();
    if (!gui) return;
    // A window still open from an earlier attempt is used again instead of stacking a second one.
    if (!infoWindow_) infoWindow_ = std::make_shared<FullScreenInfoWindow>();
    gui->addModalDialog(infoWindow_);
}

void FullScreenController::closeInfoWindow() {
    if (!infoWindow_) return;
    // The member is emptied before the dialog is removed, so closing twice, as after acceptance
    // and again on leaving, does no harm.
    auto info = std::move(infoWindow_);
    infoWindow_.reset();
    if (auto gui = guiManager_.lock()) gui->removeModalDialog(info);
}

}  // namespace kalvo
