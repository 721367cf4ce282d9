/*
 * Lists the class info of the one class this module contributes, the games' mediator.
 */
#include "module/skillBasedGames/KalvoModuleSkillBasedGames.h"

#include "module/skillBasedGames/controller/SkillBasedGamesMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleSkillBasedGames::getClassList() const {
    return {&SkillBasedGamesMediator::classInfoStatic()};
}

}  // namespace kalvo
