#include "module/flirtGame/KalvoModuleFlirtGame.h"

#include "module/flirtGame/FlirtGameMediator.h"
#include "module/flirtGame/FlirtGameProxy.h"

namespace kalvo::flirtGame {

std::vector<const ClassInfo*> KalvoModuleFlirtGame::getClassList() const {
    return {&FlirtGameProxy::classInfoStatic(), &FlirtGameMediator::classInfoStatic()};
}

}  // namespace kalvo::flirtGame
