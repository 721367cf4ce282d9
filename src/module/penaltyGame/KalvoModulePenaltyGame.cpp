/*
 * Passes the generated table of the game's member classes through memberClassList to answer
 * getClassList.
 */
#include "module/penaltyGame/KalvoModulePenaltyGame.h"

#include "module/penaltyGame/PenaltyGameClientClasses.gen.h"

namespace kalvo::penaltyGame {

std::vector<const ClassInfo*> KalvoModulePenaltyGame::getClassList() const {
    return memberClassList(PenaltyGameClientClasses::memberClasses());
}

}  // namespace kalvo::penaltyGame
