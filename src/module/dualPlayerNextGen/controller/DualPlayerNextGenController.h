#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class ClientDualPlayerGameProduct;
class GameWatcher;
class GameWatcherEvent;
class IBaseProfileInfo;
class LazyImage;
class QueuedURLLoader;
namespace platform {
class DisplayObject;
class Event;
class Sprite;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::dualPlayerNextGen {

class AbstractDualPlayerGameController;
class ControlMessage;
class DualPlayerNextGenProxy;
class GameMessage;
class IDualPlayerFrame;
class IDualPlayerGame;

// Ties one loadable game session to its game: it fetches the opponent's profile, the product
// and the game file for the window's start, makes the host (master on the offering client,
// slave on the invited one), relays the host's messages to the other client and back (keeping
// the last of each kind that arrives before the host exists), follows the session's states and
// reports the result once per client.
class DualPlayerNextGenController : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "DualPlayerNextGenController";
    static constexpr std::string_view SUB_TYPE_HEADER = "gameMessageSubType";
    static constexpr std::string_view GAME_MESSAGE = "dpGameMessage";
    static constexpr std::string_view CONTROL_MESSAGE = "dpControlMessage";
    static constexpr std::string_view GAME_LOAD_ERROR = "GameLoadError";
    static constexpr std::string_view MEDIATOR_NAME = "DualPlayerNextGenMediator";
    static constexpr std::string_view TRACE_PREFIX = "DualPlayerTraceEvent.TRACE: ";
    static constexpr double PICTURE_SIZE = 130;
    static constexpr int32_t DUMMY_ROUND_SECONDS = 10;

    explicit DualPlayerNextGenController(std::function<void()> startCallback = {});
    ~DualPlayerNextGenController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    void initialize() override;
    void dispose() override;

    // Each returns at once or throws a pending-data error to add a responder to.
    std::shared_ptr<IBaseProfileInfo> retrieveEnemyBaseProfileInfo();
    std::shared_ptr<ClientDualPlayerGameProduct> retrieveDualPlayerGameProduct();
    std::shared_ptr<platform::DisplayObject> retrieveGame();
    // Makes and starts the host; nothing after closeGame or for an object that is no game.
    void initGame(const std::shared_ptr<platform::DisplayObject>& game, std::weak_ptr<IDualPlayerFrame> frame);
    void processStoredMessage();
    // Ends the session (a session that has a result is already finished) and abandons a start
    // still waiting for data.
    void closeGame();
    void processDummyControl(std::string_view type);

    // The names of bundle "dualPlayerNextGen" listed in its "inGameResources" with their texts,
    // then the product's game attributes over them.
    std::shared_ptr<Object> buildResources() const;
    // The factor a profile picture of that size is scaled by to fit 130 × 130.
    static double pictureScale(double width, double height);

    const std::shared_ptr<DualPlayerNextGenProxy>& proxy() const { return proxy_; }
    const std::shared_ptr<AbstractDualPlayerGameController>& host() const;
    bool closed() const { return closed_; }
    // The last message of each kind that arrived before the host existed.
    const std::shared_ptr<GameMessage>& storedFirstControlMessage() const { return storedFirstControlMessage_; }
    const std::shared_ptr<GameMessage>& storedFirstGameMessage() const { return storedFirstGameMessage_; }
    bool resultReported() const { return resultReported_; }
    const std::shared_ptr<platform::Sprite>& playerImageSprite() const { return playerImageSprite_; }
    const std::shared_ptr<platform::Sprite>& opponentImageSprite() const { return opponentImageSprite_; }

private:
    void handleStateChanges(GameWatcherEvent& event);
    void handleGameMessages();
    void onSendGameMessage(platform::Event& event);
    void onGameTrace(platform::Event& event);
    void onGameClose();
    void onGameComplete();
    void onGameError(const Text& description);
    void retryProduct();
    void retryGame();
    void failGame(const Value& fault);
    void triggerResultTaskAndNotification(const Text& result);
    void finishSession();
    void showPanel(std::string_view key);
    void loadProfileImage(const char* name, int32_t profileId, const Value& pictureVersion);
    void onImageLoaded(const std::shared_ptr<LazyImage>& image);
    void send(const std::shared_ptr<GameMessage>& message);
    std::shared_ptr<GameMessage> messageOf(const Value& subType, const Value& body) const;

    std::function<void()> startCallback_;
    std::shared_ptr<DualPlayerNextGenProxy> proxy_;
    std::shared_ptr<GameWatcher> watcher_;
    std::shared_ptr<GameMessage> storedFirstControlMessage_;
    std::shared_ptr<GameMessage> storedFirstGameMessage_;
    std::shared_ptr<platform::Sprite> playerImageSprite_;
    std::shared_ptr<platform::Sprite> opponentImageSprite_;
    std::shared_ptr<QueuedURLLoader> gameLoader_;
    std::shared_ptr<platform::DisplayObject> loadedGame_;
    std::vector<std::shared_ptr<LazyImage>> images_;
    Subscription stateChanged_;
    Subscription messageAvailable_;
    Subscription sendListener_;
    Subscription traceListener_;
    Subscription closeListener_;
    std::vector<Subscription> loaderEvents_;
    std::vector<Subscription> imageEvents_;
    bool closed_ = false;
    bool resultReported_ = false;
    bool replaying_ = false;
};

}  // namespace kalvo::dualPlayerNextGen
