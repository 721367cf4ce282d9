#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class BaseDialog;
class CallProxy;
class GameStatusOverlayBase;
class GameWatcher;
class GameWatcherEvent;
class IBaseProfileInfo;
class KalvoWindow;
namespace platform {
class Button;
class DisplayObjectContainer;
class Timer;
}  // namespace platform

// The base of every classic two-player game window. It ties one window to its running game: it
// follows the session's state through the context's "GameWatcher", shows the wait overlay until
// both players are ready, a notice when the game ends early, and closes the window (cancelling a
// game that is still open) and deletes the game context. Games fill the hooks.
//
// A game sets its window (with a child named "container" for the overlays and dialogs) before it
// calls initialize.
class BaseGameMediator : public Mediator {
public:
    static constexpr const char* NO_CONTROLLER_TEXT = "DAS SOLLTE NICHT SO SEIN Buhuhuu";
    static constexpr const char* CONTAINER_NAME = "container";
    static constexpr const char* OPPONENT_PROFILE_CHANGED = "opponentBaseProfileInfoChanged";
    static constexpr double END_BUTTON_MARGIN = 10;

    BaseGameMediator();
    ~BaseGameMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    // True in the states after which closing the window cancels nothing.
    static bool isEndedState(std::string_view state);

    Text bundleName;
    const std::shared_ptr<IBaseProfileInfo>& opponentBaseProfileInfo() const { return opponentBaseProfileInfo_; }
    const std::shared_ptr<GameWatcher>& gameWatcher() const { return gameWatcher_; }
    std::optional<IGameController::Stub> gameController() const;
    const std::shared_ptr<platform::Timer>& gameTimer() const { return gameTimer_; }
    bool gameFinished() const { return gameFinished_; }
    void setGameFinished(bool v) { gameFinished_ = v; }
    bool gameCanceled() const { return gameCanceled_; }
    // Also slides the wait overlay out, then the game's own clearing.
    void setGameCanceled(bool v);
    const std::shared_ptr<GameStatusOverlayBase>& gameWaitPanel() const { return gameWaitPanel_; }
    const std::shared_ptr<KalvoWindow>& window() const { return window_; }
    // Where overlays and dialogs go: the window's child "container", once the window is built.
    const std::shared_ptr<platform::DisplayObjectContainer>& gameContainer() const { return container_; }
    const std::shared_ptr<BaseDialog>& errorPanel() const { return errorPanel_; }
    const std::shared_ptr<platform::Button>& gameEndButton() const { return endButton_; }
    // Observers of the opponent's compact profile.
    platform::EventDispatcher& events() { return *events_; }

    // The steps offered to the games.
    virtual void addErrorPanel(const Text& bundle, const Text& key, bool closesWindow = true);
    void removeErrorPanel();
    void addWaitPanel();
    void removeWaitPanel();
    void addGameEndButton();
    virtual void addGameResultOverlay(const Text& result);
    // Raises a bubbling close from the event's target, so that the window's close handling runs.
    void displayAfterGameAd(platform::Event& event);
    void handleGameClose(platform::Event& event);
    void doOpenView();
    void addSounds(const std::vector<Text>& names);

protected:
    virtual void startGame() {}
    virtual void handleGameCanceled() {}
    virtual void incrementBadgeCounter() {}
    virtual void setBaseProfileData(const Value& result);
    // The window's container is there (its overlays can show): once, after the window is built.
    virtual void containerReady() {}

    void setWindow(std::shared_ptr<KalvoWindow> window);
    void setGameTimer(std::shared_ptr<platform::Timer> timer) { gameTimer_ = std::move(timer); }
    std::shared_ptr<CallProxy> soundEffectManager() const { return soundEffectManager_; }
    // Plays a registered sound; nothing for an unset name or without the sound context.
    void playSound(const Text& name) const;

private:
    void onStateChanged(GameWatcherEvent& event);
    void onCreationComplete();
    void showRememberedNotice();
    void askOpponentProfile();
    void closeWindow();

    std::shared_ptr<IBaseProfileInfo> opponentBaseProfileInfo_;
    std::shared_ptr<GameWatcher> gameWatcher_;
    std::shared_ptr<CallProxy> gameController_;
    std::shared_ptr<CallProxy> soundEffectManager_;
    std::shared_ptr<platform::Timer> gameTimer_;
    bool gameFinished_ = false;
    bool gameCanceled_ = false;
    std::shared_ptr<GameStatusOverlayBase> gameWaitPanel_;
    std::shared_ptr<KalvoWindow> window_;
    std::shared_ptr<platform::DisplayObjectContainer> container_;
    std::shared_ptr<BaseDialog> errorPanel_;
    struct Notice {
        Text bundle;
        Text key;
        bool closesWindow;
    };
    std::optional<Notice> rememberedNotice_;
    std::shared_ptr<platform::Button> endButton_;
    std::shared_ptr<platform::EventDispatcher> events_;
    Subscription stateListener_;
    Subscription containerListener_;
    Subscription waitPanelListener_;
    Subscription noticeButton_;
    Subscription endButtonClick_;
    std::vector<Subscription> resultButtons_;
    bool closing_ = false;
};

}  // namespace kalvo
