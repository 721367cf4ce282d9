/*
 * Lists the highscore mediator's class info as the one class this module provides.
 */
#include "module/highscore/KalvoModuleHighscore.h"

#include "module/highscore/HighscoreMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleHighscore::getClassList() const {
    return {&HighscoreMediator::classInfoStatic()};
}

}  // namespace kalvo
