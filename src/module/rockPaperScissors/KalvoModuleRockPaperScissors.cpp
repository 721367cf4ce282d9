#include "module/rockPaperScissors/KalvoModuleRockPaperScissors.h"

#include "module/rockPaperScissors/RockPaperScissorsMediator.h"
#include "module/rockPaperScissors/RockPaperScissorsProxy.h"

namespace kalvo::rockPaperScissors {

std::vector<const ClassInfo*> KalvoModuleRockPaperScissors::getClassList() const {
    return {&RockPaperScissorsProxy::classInfoStatic(), &RockPaperScissorsMediator::classInfoStatic()};
}

}  // namespace kalvo::rockPaperScissors
