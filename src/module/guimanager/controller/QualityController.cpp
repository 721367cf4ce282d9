/*
 * Chooses the stage's drawing quality from a stored choice, a toolbar click or the answer to a
 * dialog, and measures the frame rate to decide when to show that dialog. Frames run from the
 * stage's "enterFrame" through onFrame() and addValue(), whose events make the controller send
 * figures to analytics or open the dialog. The user's choices meet in setQuality(). During a
 * render current_ holds the render quality and afterRender_ the one to return to, so
 * hasAfterRender_ tells which of the two is the user's. initialize() makes the analytic and
 * dispose() drops it, so code in between must allow for a null one.
 */
#include "module/guimanager/controller/QualityController.h"

#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/UserTask.gen.h"
#include "module/guimanager/GuiManager.texts.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/Toolbar.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo {

namespace {

// The quality is one key in a store that other settings share. Renaming either constant would
// leave choices already stored unread.
constexpr const char* kStoreName = "globalVolume";
constexpr const char* kQualityKey = "quality";

platform::Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.guimanager.QualityController");
}

bool known(const Text& name) {
    return name == "best" || name == "high" || name == "medium" || name == "low";
}

// Anything that is not one of the three tested names becomes High, "high" itself included, so
// names have to be checked with known() beforehand where that matters.
platform::StageQuality toStage(const Text& name) {
    if (name == "best") return platform::StageQuality::Best;
    if (name == "medium") return platform::StageQuality::Medium;
    if (name == "low") return platform::StageQuality::Low;
    return platform::StageQuality::High;
}

// An empty result stands for "no choice": no store, no such key, or a value that is not text. The
// name itself is not checked here.
Text storedQuality(const std::shared_ptr<platform::LocalStore>& store) {
    if (!store) return Text();
    const Value v = store->get(kQualityKey);
    return v.isText() ? v.asText() : Text();
}

}  // namespace

// --- frame-rate analytic

void FramerateAnalytic::watchFramerate() {
    // A second call during a watch must not reset the running second or dropReported_. A new watch
    // resets both but keeps values_ and sinceLog_, so older values still count towards the mean
    // and the next log.
    if (watching_) return;
    watching_ = true;
    dropReported_ = false;
    frames_ = 0;
    secondStart_ = platform::EventLoop::current().getTimer();
    if (stage_) frameSub_ = stage_->addEventListener(Text("enterFrame"), [this](platform::Event&) { onFrame(); });
}

void FramerateAnalytic::unwatchFramerate() {
    watching_ = false;
    frameSub_ = Subscription();
}

void FramerateAnalytic::onFrame() {
    ++frames_;
    const int32_t now = platform::EventLoop::current().getTimer();
    const int32_t elapsed = now - secondStart_;
    // A value is taken at the first frame at or after 1000 ms, so the real elapsed time is the
    // divisor: 12 frames in 1250 ms give 12 * 1000 / 1250 = 9.6. A long stall yields one low
    // value, not several.
    if (elapsed < 1000) return;
    const double fps = frames_ * 1000.0 / elapsed;
    frames_ = 0;
    secondStart_ = now;
    addValue(fps);
}

void FramerateAnalytic::addValue(double fps) {
    values_.push_back(fps);
    if (values_.size() > kKeep) values_.erase(values_.begin());
    // The log goes out before the drop test, and its listener may end the watch; the test of
    // watching_ below then prevents a drop event after that.
    if (++sinceLog_ >= kLogEvery) {
        sinceLog_ = 0;
        dispatchEvent(std::make_shared<platform::Event>(Text("framerateLog")));
    }
    if (!watching_ || dropReported_ || values_.size() < static_cast<size_t>(kDropWindow)) return;
    double sum = 0;
    for (size_t i = values_.size() - kDropWindow; i < values_.size(); ++i) sum += values_[i];
    // The limit is exclusive. The values 12, 11, 9, 8, 7 add up to 47, a mean of 9.4, and are
    // reported; 12, 11, 10, 9, 8 give exactly 10 and are not.
    if (sum / kDropWindow < kDropBelow) {
        dropReported_ = true;
        dispatchEvent(std::make_shared<platform::Event>(Text("framerateDropped")));
    }
}

Text FramerateAnalytic::getLastValues(size_t count) const {
    std::string out;
    // A count beyond what is kept returns all values, since the subtraction would wrap around in
    // an unsigned type. Values are rounded: 9.4 and 23.96 come out as "9,24".
    const size_t from = values_.size() > count ? values_.size() - count : 0;
    for (size_t i = from; i < values_.size(); ++i) {
        if (!out.empty()) out += ",";
        out += std::to_string(static_cast<int>(std::lround(values_[i])));
    }
    return Text(out);
}

// --- controller
QualityController::QualityController()
    : current_(features::on(features::mobile) && !features::on(features::tablet) ? "low" : "high") {}

QualityController::~QualityController() = default;

std::vector<const InterfaceDesc*> QualityController::listNotificationInterests() const {
    return {&IQualityController::desc};
}

// The toolbar of the GUI manager beside this member: a kit object, which no call proxy carries.
std::shared_ptr<IToolBar> QualityController::toolbarOf() const {
    // Null before the member has a facade, and also when the GUI manager is not registered, so
    // callers test the result.
    if (!facade()) return nullptr;
    auto gui = std::dynamic_pointer_cast<GuiManager>(facade()->retrieveMediator(Text(GuiManager::NAME)));
    return gui ? gui->getToolbar() : nullptr;
}

// The stage the GUI manager lays out: the application's, else the top-level system manager's.
std::shared_ptr<platform::Stage> QualityController::stage() const {
    if (auto globals = KalvoVMGlobals::getInstance();
        globals && globals->application() && globals->application()->stage())
        return globals->application()->stage();
    // The system manager hands out its stage without ownership; shared_from_this() turns that into
    // a shared owner, which works only for a stage already held by a shared_ptr.
    if (auto* sm = platform::SystemManager::topLevel(); sm && sm->stage())
        return std::static_pointer_cast<platform::Stage>(sm->stage()->shared_from_this());
    return nullptr;
}

void QualityController::initialize() {
    // 1. The toolbar's quality icon switches between high and low.
    if (auto toolbar = std::dynamic_pointer_cast<platform::EventDispatcher>(toolbarOf())) {
        toolbarSub_ = toolbar->addEventListener(Text(Toolbar::CHANGE_QUALITY), [this](platform::Event& e) {
            e.stopPropagation();
            // Any quality but "high" switches up, so "medium" goes to "high" and not to "low".
            if (current_ == "high") {
                setQuality(Text("low"));
                trackPage("/Client/framerate/icon/toLow");
            } else {
                setQuality(Text("high"));
                trackPage("/Client/framerate/icon/toHigh");
            }
        });
    }
    // 2. The same named store as the ambient volume.
    suggestions_ = true;
    // If this fails, store_ stays null. The rest then runs as if nothing had been chosen, and
    // setQuality() skips the write.
    try {
        auto globals = KalvoVMGlobals::getInstance();
        auto app = globals ? globals->application() : nullptr;
        if (app && app->localStores()) store_ = app->localStores()->getLocal(kStoreName, "/");
    } catch (const Error& e) {
        logger().debug("error while reading globalVolume shared object: {0}", {Value(Text(e.what()))});
    }
    updateIcon();
    // 3. The frame rate is watched and logged until the store holds a quality.
    analytic_ = std::make_shared<FramerateAnalytic>(stage());
    // With "high" already stored the watch still starts, so one log of 60 values, about a minute's
    // worth, is sent before the watch ends here. The report comes first because it reads the
    // analytic's values.
    logSub_ = analytic_->addEventListener(Text("framerateLog"), [this](platform::Event&) {
        report(TrackUserActionType::FRAMERATE_LOG);
        if (storeHoldsQuality() && analytic_) analytic_->unwatchFramerate();
    });
    // 4. A stored quality applies; without one, a drop of the frame rate suggests low.
    const Text stored = storedQuality(store_);
    // A stored "best" or "medium" matches no branch: current_ keeps its default, and no drop
    // listener is added because a choice exists.
    if (stored.empty()) {
        dropSub_ = analytic_->addEventListener(Text("framerateDropped"), [this](platform::Event&) { onDropped(); });
        trackPage("/Client/framerate/cookie/not_set");
    } else if (stored == "high") {
        current_ = Text("high");
        trackPage("/Client/framerate/cookie/high");
    } else if (stored == "low") {
        current_ = Text("low");
        trackPage("/Client/framerate/cookie/low");
    }
    // Has to follow step 4, as the answer depends on current_: with "low" in force there is
    // nothing lower to suggest and no watch starts. The listeners are in place by now.
    if (showSuggestionWindow()) analytic_->watchFramerate();
    // 5. The icon again: the stored choice read in 4 may have changed the quality shown in 2.
    applyToStage(current_);
    updateIcon();
}

// The listeners capture a plain this, so they go before the rest. The watch is stopped explicitly
// because analytic() may have given out another owner that keeps the analytic alive.
void QualityController::dispose() {
    dropSub_ = Subscription();
    logSub_ = Subscription();
    toolbarSub_ = Subscription();
    if (analytic_) analytic_->unwatchFramerate();
    analytic_.reset();
    removeWindow();
}

bool QualityController::showSuggestionWindow() {
    return suggestions_ && current_ != "low" && !features::on(features::isAir);
}

void QualityController::setShowSuggestionWindow(bool value) {
    // initialize() sets this flag to true, so a value passed earlier does not last. Without an
    // analytic only the flag changes.
    suggestions_ = value;
    if (!analytic_) return;
    if (showSuggestionWindow())
        analytic_->watchFramerate();
    else
        analytic_->unwatchFramerate();
}

// Saves the user's quality and raises the stage: "low" moves to afterRender_ while current_
// becomes "high". Calls must alternate with discardRenderQuality(), since a second one in a row
// would save "high" as the quality to return to. Nothing is stored, and the icon needs no update
// as it follows afterRender_.
void QualityController::applyRenderQuality() {
    afterRender_ = current_;
    hasAfterRender_ = true;
    if (current_ != RENDER_QUALITY) {
        current_ = Text(RENDER_QUALITY);
        applyToStage(current_);
    }
}

// Without a render in progress this just refreshes the icon, so an extra call does no harm to the
// quality.
void QualityController::discardRenderQuality() {
    if (hasAfterRender_) {
        current_ = afterRender_;
        hasAfterRender_ = false;
        afterRender_ = Text();
        auto s = stage();
        if (s && s->quality() != toStage(current_)) applyToStage(current_);
    }
    updateIcon();
}

void QualityController::setQuality(const Text& name) {
    if (!known(name)) return;
    if (hasAfterRender_) {
        // The stage keeps the render quality until the render is over.
        afterRender_ = name;
        updateIcon();
    } else {
        current_ = name;
        auto s = stage();
        // The stage and icon are left alone when the stage already draws at this quality, as when
        // the user declines the suggestion while on "high".
        if (s && s->quality() != toStage(current_)) {
            applyToStage(current_);
            updateIcon();
        }
    }
    // Compares with the store, not with the previous quality: choosing "high" with nothing stored
    // still writes it, and that is what ends the watch and later suggestions.
    if (store_ && storedQuality(store_) != current_) {
        store_->set(kQualityKey, Value(current_));
        try {
            store_->flush();
        } catch (const Error& e) {
            // The choice stays in the store's memory and goes out with its next flush.
            logger().debug("error while flushing shared object: {0}", {Value(Text(e.what()))});
        }
    }
}

void QualityController::applyToStage(const Text& name) {
    if (auto s = stage()) s->setQuality(toStage(name));
}

void QualityController::updateIcon() {
    auto toolbar = toolbarOf();
    if (!toolbar) return;
    // The icon has two states, so "medium" and "best" both show as high.
    const Text& inForce = hasAfterRender_ ? afterRender_ : current_;
    toolbar->setIsHighQuality(inForce != "low");
}

void QualityController::trackPage(const char* path) {
    if (auto analytics = Contexts::available(contexts::Analytics)) analytics->as<IAnalytics>().trackPage(Text(path));
}

bool QualityController::storeHoldsQuality() const {
    // Any non-empty text counts, even a name that known() refuses.
    return !storedQuality(store_).empty();
}

// Sends up to 60 frame rates together with "room;count". Without a signed-in user the defaults
// stand and the text is "unknown;0".
void QualityController::report(const std::shared_ptr<TrackUserActionType>& kind) {
    Text room("unknown");
    int count = 0;
    if (auto user = Contexts::available(contexts::User)) {
        if (auto authUser = user->as<IUserHost>().authUser()) {
            room = authUser->currentRoom();
            if (auto* profiles = runtime().instance<IProfileHost>())
                if (auto ids = profiles->roomUserProfileIds()) count = static_cast<int>(ids->length());
        }
    }
    auto analytics = Contexts::available(contexts::Analytics);
    if (!analytics || !analytic_) return;
    analytics->as<IAnalytics>().trackGenlog(kind, analytic_->getLastValues(60),
                                            Text(room.str() + ";" + std::to_string(count)));
}

void QualityController::onDropped() {
    // The analytic reports a drop once per watch, but a restarted watch can report again; the
    // window_ test keeps a second dialog from opening over the first.
    if (!showSuggestionWindow() || window_) return;
    window_ = std::make_shared<QualitySuggestionWindow>();
    windowSubs_.push_back(window_->addEventListener(Text(QualitySuggestionWindow::CONFIRM), [this](platform::Event&) {
        setQuality(Text("low"));
        removeWindow();
        trackPage("/Client/framerate/dialog/confirm");
    }));
    windowSubs_.push_back(window_->addEventListener(Text(QualitySuggestionWindow::CANCEL), [this](platform::Event&) {
        // Declining is stored as a choice too, so the next initialize() adds no drop listener and
        // the question is not repeated.
        setQuality(Text("high"));
        removeWindow();
        trackPage("/Client/framerate/dialog/cancel");
    }));
    Contexts::get(contexts::GuiManager)->as<IGuiManager>().addModalDialog(window_);
    report(TrackUserActionType::FRAMERATE_TRIGGER);
}

void QualityController::removeWindow() {
    if (!window_) return;
    // The local pointer keeps the dialog alive for the call below, while window_ is already empty,
    // so a nested call to this method returns at once.
    auto window = window_;
    window_.reset();
    windowSubs_.clear();
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(window);
}

}  // namespace kalvo
