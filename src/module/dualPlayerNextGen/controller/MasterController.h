#pragma once

#include <memory>
#include <optional>

#include "module/dualPlayerNextGen/controller/AbstractDualPlayerGameController.h"
#include "module/dualPlayerNextGen/controller/IMasterController.h"
#include "module/dualPlayerNextGen/model/DoubleRoundFinishData.h"

namespace kalvo::dualPlayerNextGen {

// The host of a loaded game on the client that sent the offer: it starts every round, waits
// for the slave's reports and commits the result.
class MasterController : public AbstractDualPlayerGameController, public IMasterController {
public:
    using AbstractDualPlayerGameController::AbstractDualPlayerGameController;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void init() override;
    void closeGame() override;
    void finishRound() override;
    void startMasterRound(int32_t seconds, RoundCallback callback, Text roundId = {}) override;
    void startSlaveRound(int32_t seconds, RoundCallback callback, Text roundId = {}) override;
    void startDoubleRound(int32_t seconds, DoubleRoundCallback callback, Text roundId = {}) override;
    void commitGameResult(Text result) override;

    bool isSlaveRunningRound() const { return isSlaveRunningRound_; }
    const std::optional<DoubleRoundFinishData>& doubleRoundFinishData() const { return doubleRoundFinishData_; }

protected:
    void onOwnRoundTimerComplete() override;
    void processControlMessage(const ControlMessage& message) override;

private:
    bool refusesStart() const;
    void onSlaveRoundComplete(bool timedOut);
    void checkDoubleRoundFinishData();
    // The round's callback, cleared before it runs, so that the game may start the next round from it.
    void completeRound(bool timedOut);

    RoundCallback roundCallback_;
    DoubleRoundCallback doubleRoundCallback_;
    std::optional<DoubleRoundFinishData> doubleRoundFinishData_;
    bool isSlaveRunningRound_ = false;
};

}  // namespace kalvo::dualPlayerNextGen
