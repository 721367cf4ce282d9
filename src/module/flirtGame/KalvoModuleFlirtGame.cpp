/*
 * Hands out the question game's class list, built from the generated table of member classes.
 */
#include "module/flirtGame/KalvoModuleFlirtGame.h"

#include "module/flirtGame/FlirtGameClientClasses.gen.h"

namespace kalvo::flirtGame {

std::vector<const ClassInfo*> KalvoModuleFlirtGame::getClassList() const {
    return memberClassList(FlirtGameClientClasses::memberClasses());
}

}  // namespace kalvo::flirtGame
