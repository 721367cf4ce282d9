#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class GameOfferPopup;
class GameWatcher;
class IContextFacade;
class IUserData;
class KalvoVMDataEvent;
namespace platform {
class AsyncMessage;
class MessageEvent;
class Timer;
}  // namespace platform

// The member "GameController" of "com.kalvo::GameController": the two-player session of this
// client. It sends and receives invitations over the user channel, shows the invitation window,
// refuses what it cannot take, runs the start handshake, makes one game context per game with
// the session's watcher, relays the games' messages and ends the session on refusal, timeout,
// cancel, the opponent leaving or a normal finish. No game server takes part.
class GameController : public ControllerMediator, public IGameController, public IOnlineStatusListener {
public:
    static constexpr std::string_view NAME = "GameController";
    static constexpr const char* OFFER_TYPE = "com.kalvo.client.GameOffer";
    static constexpr const char* GAME_TYPE = "com.kalvo.client.Game";
    static constexpr const char* GAME_CANCEL = "GameCancel";
    static constexpr const char* GAME_ACCEPTED = "GameAccepted";
    static constexpr const char* GAME_INITIALIZED = "GameInitialized";
    static constexpr const char* GAME_MESSAGE = "GameMessage";
    static constexpr const char* INVITATION_ACCEPTED = "invitationAccepted";
    static constexpr const char* INVITATION_DENIED = "invitationDenied";
    static constexpr const char* GAME_DECLARATION_PREFIX = "com.kalvo.games::";
    static constexpr int32_t INVITATION_SECONDS = 10;
    static constexpr int64_t PAUSE_MS = 30 * 60 * 1000;
    // An invited client that never answers would block every later game of the inviter.
    static constexpr int64_t INVITER_TIMEOUT_MS = 15000;

    GameController();
    ~GameController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IGameController::desc, &IOnlineStatusListener::desc};
    }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<GameWatcher> offerGame(int32_t opponentProfileId, Text game, bool loadableGame = false,
                                           int32_t minimumPlayerVersion = 9) override;
    void reject() override;
    void accept() override;
    void disable() override;
    void enable() override;
    void timeout() override;
    void finish() override;
    void cancel() override;
    void withdraw(std::shared_ptr<GameWatcher> offer) override;
    void sendMessage(Value body, Value headers) override;
    void onlineStatusUpdated(std::shared_ptr<Array> profileIds) override;

    void initializeGameContext();

    // The runtime version this client reports to an inviter's minimum (its own by default).
    void setRuntimeVersion(Text version) { runtimeVersion_ = std::move(version); }

    // What tests look at.
    const std::shared_ptr<GameWatcher>& currentGameWatcher() const { return watcher_; }
    const std::shared_ptr<IContextFacade>& currentGameContext() const { return gameContext_; }
    const std::shared_ptr<GameOfferPopup>& popUp() const { return popUp_; }
    bool paused() const;

private:
    void onOffer(platform::MessageEvent& event);
    void onGameMessage(platform::MessageEvent& event);
    void onAnswer(KalvoVMDataEvent& event);
    void onTick();
    void showInvitation(int32_t requester, const Text& game);
    void requesterNameArrived(int32_t requester, const Value& answer);
    void removePopUp();
    void endSession(const Text& reason, bool tellOpponent);
    // The state a session ends in for a reason, given how far it got.
    static Text endStateOf(const GameWatcher& session, const Text& reason);
    void ownContextComplete(const std::shared_ptr<GameWatcher>& session);
    void startIfReady();
    void send(int32_t to, const char* gameMessageType, const Text& offerId, const Text& reason = Text());
    void deliver(int32_t to, std::shared_ptr<platform::AsyncMessage> message);
    void callWorldBus(std::string_view name, ValueList arguments) const;
    void setGameInfo(const std::shared_ptr<GameWatcher>& session) const;
    void raise(const char* type, const Text& game) const;
    std::shared_ptr<IUserData> user() const;
    int32_t ownProfileId() const;
    bool blacklisted(int32_t profileId) const;
    // A loadable game may be played when the loaded product list holds it and it may be offered.
    bool loadableGamePlayable(const Text& sku) const;
    bool gameContextUses(const Text& offerId) const;
    Text gameContextName(const Text& offerId) const;

    std::shared_ptr<GameWatcher> watcher_;
    std::shared_ptr<IContextFacade> gameContext_;
    std::shared_ptr<GameOfferPopup> popUp_;
    std::shared_ptr<platform::Timer> timeoutTimer_;
    std::vector<Subscription> timerListeners_;
    Subscription popUpListener_;
    Subscription watcherListener_;
    platform::PendingTimer inviterTimeout_;
    bool opponentInitialized_ = false;
    double disabledUntil_;
    std::shared_ptr<Object> messageHandlers_;
    bool busInterest_ = false;
    Text runtimeVersion_;
};

}  // namespace kalvo
