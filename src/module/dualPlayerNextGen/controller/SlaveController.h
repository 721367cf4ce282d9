#pragma once

#include "module/dualPlayerNextGen/controller/AbstractDualPlayerGameController.h"

namespace kalvo::dualPlayerNextGen {

// The host of a loaded game on the invited player's client: it follows the master's rounds
// and ends the game with the master's result, inverted.
class SlaveController : public AbstractDualPlayerGameController {
public:
    using AbstractDualPlayerGameController::AbstractDualPlayerGameController;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void init() override;
    void closeGame() override;

protected:
    void processControlMessage(const ControlMessage& message) override;
};

}  // namespace kalvo::dualPlayerNextGen
