#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IRouletteGameField;
class IUserData;
class MinimizedItem;
class RouletteController;
class RouletteProxy;
class RouletteWindow;
namespace platform {
class AsyncMessage;
class EventDispatcher;
class UIComponent;
}  // namespace platform

// The member "RouletteMediator" of the roulette context: the window with the table's betting
// field, the table's entry once the user is known to be in its room, the pushed results (a win is
// held back from the shown balance until the wheel has stopped), the bets the field announces,
// and the avatars' bet levels and win animations.
class RouletteMediator : public Mediator, public IRoulette, public IUpdateOnlineStateListener {
public:
    static constexpr std::string_view NAME = "RouletteMediator";
    static constexpr const char* GAME_FIELD_NAME = "com.kalvo.module.roulette.rouletteObject::PlayingField_Adapter";
    static constexpr const char* NOT_FOUND = " not found, object needs part which contains this class!";
    static constexpr const char* WIN_MESSAGE = "com.kalvo.service.room.message.RouletteWinMessage";
    static constexpr const char* NO_MORE_BETS_MESSAGE = "com.kalvo.service.room.message.RienNeVaPlusMessage";
    static constexpr const char* ROULETTE_READY = "rouletteReady";
    static constexpr const char* ROUND_END = "roundEnd";

    RouletteMediator();
    ~RouletteMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRoulette::desc, &IUpdateOnlineStateListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IRoulette
    void openRouletteWindow(Text roomId, Value settings, std::shared_ptr<platform::DisplayObject> tableView,
                            std::shared_ptr<platform::EventDispatcher> notifier) override;
    std::shared_ptr<Array> getRouletteHistory() override;
    int32_t getLastWinNumber() override;
    int32_t getWinDelay() override;
    Text getCurrency() override;

    // --- IUpdateOnlineStateListener
    void updateOnlineStateCalled(Text roomId) override;

    // The field class a table view's parts name, or null.
    static const ClassInfo* fieldClassOf(const std::shared_ptr<platform::DisplayObject>& tableView);

    std::shared_ptr<RouletteController> rouletteController;
    std::shared_ptr<RouletteProxy> rouletteProxy;

    // What tests look at.
    const std::shared_ptr<RouletteWindow>& window() const { return window_; }
    const std::shared_ptr<platform::UIComponent>& fieldView() const { return fieldView_; }
    bool isOpen() const { return isOpen_; }
    bool isTestMode() const { return isTestMode_; }
    bool wheelTurning() const { return winTimer_.pending(); }
    const std::shared_ptr<MinimizedItem>& minimizedItem() const { return minimizedItem_; }

private:
    void enter();
    void onEnterResult(const Value& answer);
    void onEnterFault(const Value& info);
    Value onWinMessage(Args args);
    Value onNoMoreBets(Args args);
    void handleResult(const std::shared_ptr<platform::AsyncMessage>& message);
    void wheelStopped();
    void onBalanceChanged();
    void onDimesChanged();
    void onBetAdd();
    void onBetDelete();
    void onClear();
    void onBetResult(uint32_t id, const Value&);
    void onBetFault(uint32_t id, const Value&);
    void onClearResult(const Value&);
    void onClearFault(const Value&);
    bool useLastRoundId(int action) const;
    void minimize();
    void restore();
    void deleteOwnContext();
    int32_t shownBalance() const;
    // Whether the user holds "SHOW_DEBUG_INFO" or "ADMIN": sees the test field and enter faults.
    bool seesDebugInfo() const;
    void callAvatars(std::string_view operation, Value argument) const;

    bool isOpen_ = false;
    bool isTestMode_ = false;
    std::shared_ptr<platform::EventDispatcher> facadeDispatcher_;
    std::shared_ptr<platform::UIComponent> fieldView_;
    std::shared_ptr<IRouletteGameField> field_;
    std::shared_ptr<RouletteWindow> window_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<Object> handlers_;
    Text handlersRoom_;
    bool waitingForPresence_ = false;
    // The requests sent, by the field's ids: each goes out once.
    std::set<uint32_t> sentBets_;
    std::set<uint32_t> sentRemovals_;
    platform::PendingTimer winTimer_;
    std::vector<Subscription> listening_;
    std::vector<Subscription> fieldListeners_;
};

}  // namespace kalvo
