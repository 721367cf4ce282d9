/*
 * Runs a two-player game window from its opening to its closing, driven by the state of the
 * context's GameWatcher. initialize connects the watcher, the controller and the sounds, asks for
 * the opponent's profile and finds the container once the window is built. State changes then
 * start the game, show a notice or mark the game as finished. Notice, result and end buttons all
 * lead through displayAfterGameAd to a close, and handleGameClose cancels an open game before the
 * window and the context go. What is requested before the container exists is remembered, retried
 * or dropped, depending on the method.
 */
#include "framework/games/controller/BaseGameMediator.h"

#include <array>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/view/GameStatusOverlayBase.h"
#include "framework/games/view/GamesSiegerPokal.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/Timer.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/sound/KalvoSound.h"
#include "uikit/view/windows/KalvoWindow.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

constexpr const char* kCreationComplete = "creationComplete";
constexpr std::string_view kWorld = texts::world::BUNDLE;
constexpr std::string_view kOkay = texts::world::keys::game_okayAfterGameButton;

// The notice of each early end of a game.
const char* noticeFor(std::string_view state) {
    if (state == GameWatcherEvent::STATE_CANCELED) return "game_opponentCanceledGame";
    if (state == GameWatcherEvent::STATE_OPPONENTLEFT) return "game_opponentLeftRoom";
    if (state == GameWatcherEvent::STATE_SELFLEFT) return "game_selfLeftRoom";
    if (state == GameWatcherEvent::STATE_TIMEOUT) return "game_opponentTimedOut";
    // Null tells onStateChanged that the state is no early end, so it goes on to test for a
    // finished game.
    return nullptr;
}

// Searches depth first and returns the first match, or null. A match nested in an earlier child
// wins over a direct child that comes later; the parent itself is not tested, and children that
// cannot hold others are skipped.
std::shared_ptr<platform::DisplayObjectContainer> findNamed(const platform::DisplayObjectContainer& parent,
                                                            std::string_view name) {
    for (int i = 0; i < parent.numChildren(); ++i) {
        auto child = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(parent.getChildAt(i));
        if (!child) continue;
        if (child->name().view() == name) return child;
        if (auto found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

DialogTextProviderPtr worldText(std::string_view key) {
    return std::make_shared<DialogTextProvider>(Text(kWorld), Text(key));
}

}  // namespace

BaseGameMediator::BaseGameMediator() : events_(std::make_shared<platform::EventDispatcher>()) {}

BaseGameMediator::~BaseGameMediator() = default;

bool BaseGameMediator::isEndedState(std::string_view state) {
    static constexpr std::array<std::string_view, 5> ended = {
        GameWatcherEvent::STATE_CANCELED, GameWatcherEvent::STATE_FINISHED, GameWatcherEvent::STATE_OPPONENTLEFT,
        GameWatcherEvent::STATE_TIMEOUT, GameWatcherEvent::STATE_SELFLEFT};
    for (auto s : ended)
        if (s == state) return true;
    return false;
}

// Each call wraps the proxy in a new stub. Callers must test the result, since a context without a
// game controller gives none.
std::optional<IGameController::Stub> BaseGameMediator::gameController() const {
    if (!gameController_) return std::nullopt;
    return IGameController::Stub(gameController_);
}

void BaseGameMediator::setWindow(std::shared_ptr<KalvoWindow> window) {
    window_ = std::move(window);
    viewComponent_ = window_ ? Value(std::static_pointer_cast<Object>(window_)) : Value();
}

// --- initialization

void BaseGameMediator::initialize() {
    gameWatcher_ = std::dynamic_pointer_cast<GameWatcher>(facade()->retrieveProxy(Text(GameWatcher::NAME)));
    gameController_ = available(contexts::GameController);
    if (gameWatcher_)
        stateListener_ = gameWatcher_->addEventListener(
            Text(GameWatcherEvent::GAME_STATE_CHANGED),
            platform::weakly(weakSelf<BaseGameMediator>(), [](BaseGameMediator* self, platform::Event& e) {
                if (auto* state = dynamic_cast<GameWatcherEvent*>(&e)) self->onStateChanged(*state);
            }));
    soundEffectManager_ = available(contexts::SoundEffect);
    // A missing controller is only reported. Setup goes on, so the window can still be built and
    // closed.
    if (!gameController_)
        if (auto errors = available<IErrorManager>(contexts::ErrorManager))
            errors->showErrorText(ErrorLevel::DEBUG, Text(NO_CONTROLLER_TEXT));
    // A profile that is already cached is set during this call, so OPPONENT_PROFILE_CHANGED can be
    // raised before the container is known.
    askOpponentProfile();
    if (!window_) return;
    // A window that is already built would not announce its creation again, so the step runs
    // directly.
    if (window_->creationCompleted()) {
        onCreationComplete();
        return;
    }
    containerListener_ =
        window_->addEventListener(Text(kCreationComplete), weakly(&BaseGameMediator::onCreationComplete));
}

void BaseGameMediator::onCreationComplete() {
    containerListener_.reset();
    if (!window_) return;
    container_ = findNamed(*window_, CONTAINER_NAME);
    if (!container_) log().warn("the game window has no part named \"container\": overlays and notices stay hidden");
    // The early notice is put up before the containerReady hook, so a game's own setup there
    // already finds it in errorPanel.
    showRememberedNotice();
    if (container_) containerReady();
}

void BaseGameMediator::showRememberedNotice() {
    if (!rememberedNotice_ || !container_) return;
    // The copy is needed: addErrorPanel takes references and resets rememberedNotice_ before it
    // uses them, which would destroy the texts it is reading.
    const Notice notice = *rememberedNotice_;
    addErrorPanel(notice.bundle, notice.key, notice.closesWindow);
}

void BaseGameMediator::askOpponentProfile() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache || !gameWatcher_) return;
    const int32_t opponent = gameWatcher_->opponent;
    // The cache either answers at once or throws ItemPendingError, and the answer then comes
    // through the responder. It is dropped if the mediator is gone or out of its context by that
    // time.
    try {
        if (auto info = cache->getBaseProfileInfo(opponent))
            setBaseProfileData(Value(std::dynamic_pointer_cast<Object>(info)));
    } catch (ItemPendingError& pending) {
        // A fault leaves the name unset: the game shows none.
        pending.addResponder(
            makeResponder(platform::weaklyGuarded(
                              weakSelf<BaseGameMediator>(), [](BaseGameMediator& self) { return self.inContext(); },
                              &BaseGameMediator::setBaseProfileData),
                          [](const Value&) {}));
    }
}

void BaseGameMediator::setBaseProfileData(const Value& result) {
    // The answer is tried in three forms: the profile itself, a result that wraps it, and last the
    // cache entry. The cache is asked whether it holds the profile first, because fetching one it
    // lacks can throw ItemPendingError.
    auto info = std::dynamic_pointer_cast<IBaseProfileInfo>(result.asObject());
    if (!info) info = std::dynamic_pointer_cast<IBaseProfileInfo>(platform::resultOf(result).asObject());
    // A loaded answer that is not the profile itself: the cache holds it by now.
    if (!info && gameWatcher_)
        if (auto cache = available<IProfileHost>(contexts::ProfileManager);
            cache && cache->hasBaseProfileInfo(gameWatcher_->opponent))
            info = cache->getBaseProfileInfo(gameWatcher_->opponent);
    // Without a profile the earlier one stays and observers hear nothing.
    if (!info) return;
    opponentBaseProfileInfo_ = std::move(info);
    events_->dispatchEvent(std::make_shared<platform::Event>(Text(OPPONENT_PROFILE_CHANGED)));
}

// --- the session's states

void BaseGameMediator::onStateChanged(GameWatcherEvent& event) {
    if (!gameWatcher_) return;
    // The state is read from the watcher, not from the event, so the newest state counts.
    const std::string_view state = gameWatcher_->state().view();
    if (state == GameWatcherEvent::STATE_RUNNING) {
        // The overlay goes before the hook, so a starting game finds its area uncovered.
        removeWaitPanel();
        startGame();
    } else if (const char* notice = noticeFor(state)) {
        // The window shows its own notice and deletes the game context when it closes.
        event.preventDefault();
        addErrorPanel(Text(kWorld), Text(notice));
        if (gameTimer_) gameTimer_->reset();
        setGameCanceled(true);
    } else if (state == GameWatcherEvent::STATE_FINISHED) {
        // The hook runs before the flag is set and still sees gameFinished() as false.
        incrementBadgeCounter();
        gameFinished_ = true;
    }
}

// The flag is stored first so that the hook can read it. Passing false also removes a shown wait
// overlay and runs the hook.
void BaseGameMediator::setGameCanceled(bool v) {
    gameCanceled_ = v;
    if (gameWaitPanel_) removeWaitPanel();
    handleGameCanceled();
}

// --- notices, overlays and dialogs

void BaseGameMediator::addErrorPanel(const Text& bundle, const Text& key, bool closesWindow) {
    // Just one notice is remembered: a later call before the container exists replaces it, and
    // onCreationComplete shows the last one.
    if (!container_) {
        rememberedNotice_ = Notice{bundle, key, closesWindow};
        return;
    }
    rememberedNotice_.reset();
    // At most one notice is up at a time; the new one takes the old one's place.
    removeErrorPanel();
    auto dialog = std::make_shared<StandardDialog>();
    dialog->setName(Text("gameNotice"));
    dialog->setCopyText(std::make_shared<DialogTextProvider>(bundle, key));
    dialog->setButtonLabelProvider(worldText(kOkay));
    if (closesWindow)
        noticeButton_ = dialog->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED),
                                                 weakly(&BaseGameMediator::displayAfterGameAd));
    errorPanel_ = dialog;
    container_->addChild(dialog);
}

void BaseGameMediator::removeErrorPanel() {
    noticeButton_.reset();
    // The member is emptied before the dialog leaves its parent, so code that runs during the
    // removal no longer sees it as the current notice.
    auto dialog = std::exchange(errorPanel_, nullptr);
    if (dialog && dialog->parent()) dialog->parent()->removeChild(dialog);
}

void BaseGameMediator::addWaitPanel() {
    // Before the window is built the call is repeated at its creation; a built window without a
    // container gets no overlay. The repeat succeeds only if onCreationComplete has already found
    // the container, so initialize must be called first.
    if (!container_) {
        if (!window_ || window_->creationCompleted()) return;
        waitPanelListener_ =
            window_->addEventListener(Text(kCreationComplete), weakly(&BaseGameMediator::addWaitPanel));
        return;
    }
    waitPanelListener_.reset();
    // The game may have started while the request waited for the window. An overlay added then
    // would have no later start to remove it.
    if (!gameWatcher_ || gameWatcher_->state().view() == GameWatcherEvent::STATE_RUNNING) return;
    auto area = std::dynamic_pointer_cast<platform::UIComponent>(container_);
    gameWaitPanel_ = std::make_shared<GameStatusOverlayBase>(area ? area->width() : 0);
    // As tall as the game area, so that no move can be pressed before the game runs: a move
    // chosen then is lost at the first round's start and the round is played for the user.
    if (area) gameWaitPanel_->setHeight(area->height());
    gameWaitPanel_->setName(Text("gameWaitPanel"));
    gameWaitPanel_->setResourceBundleName(Text(kWorld));
    gameWaitPanel_->setResourceName(Text("game_waitForOpponent"));
    container_->addChild(gameWaitPanel_);
}

void BaseGameMediator::removeWaitPanel() {
    if (gameWaitPanel_) gameWaitPanel_->removeFromParent();
    // This also withdraws a request that is still waiting for the window to be built.
    waitPanelListener_.reset();
    gameWaitPanel_.reset();
}

void BaseGameMediator::addGameEndButton() {
    if (!container_) return;
    auto button = std::make_shared<uikit::ResourceBoundedButton>(Text(kWorld), Text(kOkay));
    button->setName(Text("gameEndButton"));
    button->setStyle(Text("right"), Value(END_BUTTON_MARGIN));
    button->setStyle(Text("bottom"), Value(END_BUTTON_MARGIN));
    endButtonClick_ =
        button->addEventListener(Text(platform::MouseEvent::CLICK), weakly(&BaseGameMediator::displayAfterGameAd));
    endButton_ = button;
    container_->addChild(button);
}

// Unlike a notice, a result that comes before the container is not kept for later. A result "x"
// takes its texts from "game_xHeader" and "game_xText".
void BaseGameMediator::addGameResultOverlay(const Text& result) {
    if (!container_) {
        log().warn("the game window is not built: the result dialog of {0} is not shown", {Value(result)});
        return;
    }
    auto dialog = std::make_shared<StandardDialog>();
    dialog->setName(Text("gameResult"));
    if (result.view() == GameResult::WON)
        dialog->setDialogImageSource(Value(std::static_pointer_cast<Object>(std::make_shared<GamesSiegerPokal>())));
    dialog->setHeadline(worldText("game_" + result.str() + "Header"));
    dialog->setCopyText(worldText("game_" + result.str() + "Text"));
    dialog->setButtonLabelProvider(worldText(kOkay));
    // Subscriptions are collected, not replaced, so the button of an earlier result dialog keeps
    // working until dispose.
    resultButtons_.push_back(dialog->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED),
                                                      weakly(&BaseGameMediator::displayAfterGameAd)));
    container_->addChild(dialog);
}

void BaseGameMediator::displayAfterGameAd(platform::Event& event) {
    auto* origin = dynamic_cast<platform::DisplayObject*>(event.target());
    auto close = std::make_shared<platform::Event>(Text(platform::TitleWindow::CLOSE), true);
    // From a part of the window the close bubbles up to it; from anywhere else it is handled here.
    if (origin && window_ && window_->contains(origin)) {
        origin->dispatchEvent(close);
        return;
    }
    handleGameClose(*close);
}

// --- opening and closing

void BaseGameMediator::handleGameClose(platform::Event&) {
    // The flag is never cleared, so a close raised again while cancelling or removing the window
    // does nothing.
    if (closing_) return;
    closing_ = true;
    // Deleting the context can release the last outside reference to this mediator; the local one
    // keeps it alive until the method returns.
    auto keep = weakSelf<BaseGameMediator>().lock();
    // The state is read before cancel can change it. Without a watcher the game counts as open and
    // is cancelled.
    const bool ended = gameWatcher_ && isEndedState(gameWatcher_->state().view());
    // Without a game controller there is nobody to tell; the window still closes.
    if (!ended)
        if (auto controller = gameController()) controller->cancel();
    closeWindow();
}

void BaseGameMediator::closeWindow() {
    // The window is removed first, since deleting the context can lead to dispose, which clears
    // window_.
    if (window_)
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(window_);
    if (auto context = facade()) context->deleteContext();
}

void BaseGameMediator::doOpenView() {
    if (!window_) return;
    window_->setIsModalOnPopupFocus(true);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        gui->addWindow(window_);
        gui->moveWindowIfCloseButtonHidden(window_);
    }
}

void BaseGameMediator::addSounds(const std::vector<Text>& names) {
    if (!soundEffectManager_) return;
    ISoundEffect::Stub sounds(soundEffectManager_);
    for (const Text& name : names) {
        // Names already registered are skipped, so games can pass overlapping lists or call this
        // repeatedly.
        if (name.isNull() || name.empty() || sounds.hasSound(name)) continue;
        sounds.addSound(name, std::make_shared<KalvoSoundDescription>(name, 1, nullptr, false, nullptr));
    }
}

void BaseGameMediator::playSound(const Text& name) const {
    if (name.isNull() || name.empty() || !soundEffectManager_) return;
    ISoundEffect::Stub(soundEffectManager_).playSound(name);
}

// --- the end

void BaseGameMediator::dispose() {
    // Subscriptions are released before the objects they listen to, so nothing below calls back
    // into a half-cleared mediator. The events_ dispatcher is kept, which leaves events() valid
    // after dispose.
    endButtonClick_.reset();
    containerListener_.reset();
    waitPanelListener_.reset();
    stateListener_.reset();
    noticeButton_.reset();
    resultButtons_.clear();
    // Stopping comes before releasing, because another holder of the timer would otherwise keep it
    // running.
    if (gameTimer_) gameTimer_->stop();
    gameTimer_.reset();
    gameWatcher_.reset();
    errorPanel_.reset();
    gameController_.reset();
    soundEffectManager_.reset();
    endButton_.reset();
    container_.reset();
    gameWaitPanel_.reset();
    window_.reset();
    viewComponent_ = Value();
}

}  // namespace kalvo
