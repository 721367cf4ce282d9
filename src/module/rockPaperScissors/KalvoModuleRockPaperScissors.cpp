/*
 * Supplies the game module's class list by passing the generated table of member classes through
 * memberClassList.
 */
#include "module/rockPaperScissors/KalvoModuleRockPaperScissors.h"

#include "module/rockPaperScissors/RockPaperScissorsClientClasses.gen.h"

namespace kalvo::rockPaperScissors {

std::vector<const ClassInfo*> KalvoModuleRockPaperScissors::getClassList() const {
    return memberClassList(RockPaperScissorsClientClasses::memberClasses());
}

}  // namespace kalvo::rockPaperScissors
