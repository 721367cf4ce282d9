#pragma once

// What the tests of the game windows share: a client under test on a stage with the game context
// and its watcher, and recording neighbours: the game controller (which sets the watcher's end
// states as the real one does), the GUI manager (which puts windows on the stage), the error
// manager, the sounds, the profile cache, the task manager, the profile controller's badges and
// the notification service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/model/GamesTypeBridges.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::gametest {

constexpr int32_t kOpponent = 1002;
inline const std::string kGameContext = std::string(contexts::GameController) + "::Game1";

// The game controller as the game windows see it: what they send, and the end states that
// finish and cancel give the watcher.
class FakeGameController : public ControllerMediator, public Recording<IGameController> {
public:
    explicit FakeGameController(std::shared_ptr<CallLog> log) : Recording<IGameController>(std::move(log)) {}
    Text getMediatorName() const override { return Text("GameController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGameController::desc}; }
    void initialize() override {}
    void dispose() override {}
    // "playerReady round 1", "playerResult 2 round 1", "playerMove 5,3", "cardChoosen 12": the
    // sub-type, the move (or the beginner, card, deck, next player or question) sent, the round.
    void sendMessage(Value body, Value headers) override {
        auto h = headers.asObject();
        auto b = body.asObject();
        std::string line = h ? platform::toDisplayText(h->get("gameMessageSubType")).str() : "?";
        for (const char* field :
             {"opponentMove", "move", "beginner", "cardId", "deck", "nextPlayer", "currentQuestion"})
            if (b && b->has(field)) line += " " + shown(b->get(field));
        if (b && b->has("currentRound")) line += " round " + platform::toDisplayText(b->get("currentRound")).str();
        sent.push_back(line);
    }
    void finish() override {
        Recording<IGameController>::finish();
        if (watcher) watcher->setState(Text(GameWatcherEvent::STATE_FINISHED));
    }
    void cancel() override {
        Recording<IGameController>::cancel();
        if (watcher) watcher->setState(Text(GameWatcherEvent::STATE_CANCELED));
    }
    void timeout() override {
        Recording<IGameController>::timeout();
        if (watcher) watcher->setState(Text(GameWatcherEvent::STATE_TIMEOUT));
    }
    std::shared_ptr<GameWatcher> watcher;
    std::vector<std::string> sent;

private:
    // A list as its items joined by commas ("5,3"), anything else as its text.
    static std::string shown(const Value& v) {
        auto list = v.as<Array>();
        if (!list) return platform::toDisplayText(v).str();
        std::string out;
        for (const Value& item : list->items()) out += (out.empty() ? "" : ",") + platform::toDisplayText(item).str();
        return out;
    }
};

// Windows go onto the stage, as the GUI manager shows them, logged by their automation names
// ("addWindow memoryWindow"); every other call is recorded.
class StageGuiManager : public ControllerMediator, public Recording<IGuiManager> {
public:
    StageGuiManager(platform::Stage& stage, std::shared_ptr<CallLog> log)
        : Recording<IGuiManager>(log), stage_(stage), log_(std::move(log)) {}
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        log_->append("addWindow " + window->automationName().str());
        stage_.addChild(window);
    }
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        log_->append("removeWindow " + window->automationName().str());
        if (window->parent()) window->parent()->removeChild(window);
    }
    double stageWidth() override { return stage_.stageWidth(); }
    double stageHeight() override { return stage_.stageHeight(); }

private:
    platform::Stage& stage_;
    std::shared_ptr<CallLog> log_;
};

// The opponent's compact profile, at once or (with `pending`) once the test answers it.
class OpponentProfiles : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    bool hasBaseProfileInfo(int32_t) override { return !pending; }
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        if (pending) throw ItemPendingError(pending);
        auto profile = std::make_shared<BaseProfileInfo>();
        profile->setProfileId(static_cast<uint32_t>(id));
        profile->setName(Text("Bobba"));
        return profile;
    }
    // Lets the profile arrive: every waiting reader is answered.
    void arrive() {
        auto state = std::exchange(pending, nullptr);
        for (const auto& responder : state->responders) responder->result(Value());
    }
    std::shared_ptr<PendingState> pending;
};

class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() {
        registerGamesTypeBridges(TypeBridges::of(ui.runtime()));
        client.shell(std::make_shared<StageGuiManager>(ui.stage(), log))
            .context(contexts::ErrorManager,
                     std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManager", log))
            .context(contexts::SoundEffect,
                     std::make_shared<testing::RecordingMember<ISoundEffect>>("SoundEffect", log))
            .context(contexts::ProfileManager, profiles)
            .context(contexts::UserTaskManager,
                     std::make_shared<testing::RecordingMember<IUserTaskManager>>("Tasks", log))
            .context(contexts::ProfileController,
                     std::make_shared<testing::RecordingMember<IProfile2Controller>>("Profiles", log))
            .rpc<NotificationService>();
    }
    ~GameWindowTest() override {
        ui.stage().removeChildren();
        if (gameContextExists()) client.facade().deleteContext(Text(kGameContext));
        client.end();
    }

    void startController() { client.context(contexts::GameController, controller); }
    // The game context with the session's watcher and the game's window member.
    void startGame(std::shared_ptr<IControllerMediator> mediator, bool iInitiated = true) {
        watcher = std::make_shared<GameWatcher>(Text(game), Text("offer-1"), kOpponent, iInitiated, false);
        watcher->setState(Text(GameWatcherEvent::STATE_ACCEPTED));
        controller->watcher = watcher;
        client.facade().createContext(Text(kGameContext), Text(), {watcher}, {std::move(mediator)});
    }
    bool gameContextExists() { return client.facade().contextExists(Text(kGameContext)); }
    void setState(const char* state) { watcher->setState(Text(state)); }
    // A game message of the opponent, as the controller queues it; without a round (as from a
    // peer that sends none) unless one is given.
    void receive(const char* subType, const Value& move = Value(), const Value& round = Value()) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("gameMessageSubType", Value(Text(subType)));
        auto body = makeObject();
        if (!move.isUndefined()) body->set(Text("opponentMove"), move);
        if (!round.isUndefined()) body->set(Text("currentRound"), round);
        message->body = Value(std::move(body));
        watcher->addMessage(message);
    }
    std::vector<std::string> posts() const {
        std::vector<std::string> out;
        for (const auto& call : client.rpcCalls().calls) {
            std::string line = call.operation;
            for (const auto& a : call.args) {
                auto result = a.as<DualPlayerGameResult>();
                line += " " + (result ? result->val().str() : platform::toDisplayText(a).str());
            }
            out.push_back(line);
        }
        return out;
    }

    testing::ClientUnderTest client{testing::ClientUnderTest::OnStage{800, 600}};
    testing::UITestStage& ui = client.ui();
    std::shared_ptr<CallLog> log = client.log();
    std::shared_ptr<FakeGameController> controller = std::make_shared<FakeGameController>(log);
    std::shared_ptr<OpponentProfiles> profiles = std::make_shared<OpponentProfiles>();
    std::shared_ptr<GameWatcher> watcher;
    const char* game = "TestGame";
};

}  // namespace kalvo::gametest
