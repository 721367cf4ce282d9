#pragma once

// What the tests of the game windows share: one client runtime on a manual clock with a stage,
// the game context with its watcher, and recording neighbours: the game controller (which sets
// the watcher's end states as the real one does), the GUI manager (which puts windows on the
// stage), the error manager, the sounds, the profile cache, the task manager, the profile
// controller's badges and the notification service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/games/GameWatcher.h"
#include "framework/games/GameWatcherEvent.h"
#include "framework/games/GamesTypeBridges.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::gametest {

constexpr int32_t kOpponent = 1002;
constexpr const char* kGameContext = "com.kalvo::GameController::Game1";

// The game controller as the game windows see it: what they send, and the end states that
// finish and cancel give the watcher.
class FakeGameController : public ControllerMediator, public IGameController::Unbuilt {
public:
    explicit FakeGameController(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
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
        log_->append("finish");
        if (watcher) watcher->setState(Text(GameWatcherEvent::STATE_FINISHED));
    }
    void cancel() override {
        log_->append("cancel");
        if (watcher) watcher->setState(Text(GameWatcherEvent::STATE_CANCELED));
    }
    void timeout() override {
        log_->append("timeout");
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

    std::shared_ptr<CallLog> log_;
};

// Windows go onto the stage, as the GUI manager shows them.
class StageGuiManager : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    StageGuiManager(platform::Stage& stage, std::shared_ptr<CallLog> log) : stage_(stage), log_(std::move(log)) {}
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
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow>) override {
        log_->append("moveWindowIfCloseButtonHidden");
    }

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

// The remote-call manager: the notification service over the recording calls.
class NotificationRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit NotificationRpc(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name != "NotificationService") return nullptr;
        auto service = std::make_shared<NotificationService>();
        service->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        return service;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
};

class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() {
        registerCoreTypeBridges(TypeBridges::of(ui.runtime()));
        registerDomainTypeBridges(TypeBridges::of(ui.runtime()));
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerGamesTypeBridges(TypeBridges::of(ui.runtime()));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<testing::MapParameters>(), Value(), 0);
        facade->createContext(contexts::GuiManager, Text(), {}, {std::make_shared<StageGuiManager>(ui.stage(), log)});
        facade->createContext(contexts::ErrorManager, Text(), {},
                              {std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManager", log)});
        facade->createContext(contexts::SoundEffect, Text(), {},
                              {std::make_shared<testing::RecordingMember<ISoundEffect>>("SoundEffect", log)});
        facade->createContext(contexts::ProfileManager, Text(), {}, {profiles});
        facade->createContext(contexts::UserTaskManager, Text(), {},
                              {std::make_shared<testing::RecordingMember<IUserTaskManager>>("Tasks", log)});
        facade->createContext(contexts::ProfileController, Text(), {},
                              {std::make_shared<testing::RecordingMember<IProfile2Controller>>("Profiles", log)});
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<NotificationRpc>(rpc)});
    }
    ~GameWindowTest() override {
        ui.stage().removeChildren();
        if (facade && facade->contextExists(Text(kGameContext))) facade->deleteContext(Text(kGameContext));
        facade.reset();
        repository.reset();
    }

    void startController() { facade->createContext(contexts::GameController, Text(), {}, {controller}); }
    // The game context with the session's watcher and the game's window member.
    void startGame(std::shared_ptr<IControllerMediator> mediator, bool iInitiated = true) {
        watcher = std::make_shared<GameWatcher>(Text(game), Text("offer-1"), kOpponent, iInitiated, false);
        watcher->setState(Text(GameWatcherEvent::STATE_ACCEPTED));
        controller->watcher = watcher;
        facade->createContext(Text(kGameContext), Text(), {watcher}, {std::move(mediator)});
    }
    bool gameContextExists() { return facade->contextExists(Text(kGameContext)); }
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
        for (const auto& call : rpc->calls) {
            std::string line = call.operation;
            for (const auto& a : call.args) {
                auto result = a.as<DualPlayerGameResult>();
                line += " " + (result ? result->val().str() : platform::toDisplayText(a).str());
            }
            out.push_back(line);
        }
        return out;
    }

    testing::UITestStage ui{800, 600};
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<FakeGameController> controller = std::make_shared<FakeGameController>(log);
    std::shared_ptr<OpponentProfiles> profiles = std::make_shared<OpponentProfiles>();
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<GameWatcher> watcher;
    const char* game = "TestGame";
};

}  // namespace kalvo::gametest
