#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class IResponder;
}  // namespace platform
using platform::IResponder;
class RouletteProxy;
class RouletteService;
namespace platform {
class AsyncMessage;
}

// The member "RouletteController" of the roulette context: the table's remote service and every
// change of the table state. It ends the table's session (deletes the context) when the user
// leaves the table's room; disposal gives a held-back win free and leaves the table once entered.
class RouletteController : public ControllerMediator, public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "RouletteController";
    static constexpr const char* NO_ISRN = "No isrn set!";

    RouletteController();
    ~RouletteController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IRoomChangeListener
    void enterRoom(Text) override {}
    void changeRoom(Text currentRoomId, Text nextRoomId) override;
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text roomId) override;
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}

    void setIsrn(Text isrn);
    // The table settings: minStake, maxStake and currency are copied.
    void setProperties(const Value& settings);
    void enter(std::shared_ptr<IResponder> responder);
    void add(uint32_t amount, std::shared_ptr<ArrayCollection> fields, std::shared_ptr<IResponder> responder,
             bool useLastRoundId = false);
    void remove(uint32_t amount, std::shared_ptr<ArrayCollection> fields, std::shared_ptr<IResponder> responder,
                bool useLastRoundId = false);
    void clear(std::shared_ptr<IResponder> responder, bool useLastRoundId = false);
    void setHistory(std::vector<int32_t> history);
    // Replaces the round id only when none is stored or the offered one is greater.
    void setRoundId(double roundId);
    void setHasEntered(bool entered);
    // Appends the number to the history (dropping its oldest) and keeps it as the last.
    void setLastWinNumber(int32_t number);
    // Gives a held-back win free, then holds this one back from the shown balance.
    void setPendingWinAmount(int32_t amount);
    void setLastWinnerProfileIds(std::vector<int32_t> ids);
    void setPendingFirstRoundWinMessageEvent(std::shared_ptr<platform::AsyncMessage> message);

    std::shared_ptr<RouletteProxy> rouletteProxy;

private:
    std::shared_ptr<RouletteService> service();
    double sentRoundId(bool useLastRoundId) const;
    void addToPendingDelta(int32_t delta);
    void leaveTable(const Text& roomLeft);

    std::shared_ptr<RouletteService> service_;
};

}  // namespace kalvo
