#include "module/penaltyGame/KalvoModulePenaltyGame.h"

#include "module/penaltyGame/PenaltyGameMediator.h"
#include "module/penaltyGame/PenaltyGameProxy.h"

namespace kalvo::penaltyGame {

std::vector<const ClassInfo*> KalvoModulePenaltyGame::getClassList() const {
    return {&PenaltyGameProxy::classInfoStatic(), &PenaltyGameMediator::classInfoStatic()};
}

}  // namespace kalvo::penaltyGame
