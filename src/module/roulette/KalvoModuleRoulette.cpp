/*
 * Returns the class infos of the roulette mediator, controller and proxy, which is how the module
 * names the classes it consists of.
 */
#include "module/roulette/KalvoModuleRoulette.h"

#include "module/roulette/RouletteController.h"
#include "module/roulette/RouletteMediator.h"
#include "module/roulette/RouletteProxy.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleRoulette::getClassList() const {
    return {&RouletteMediator::classInfoStatic(), &RouletteController::classInfoStatic(),
            &RouletteProxy::classInfoStatic()};
}

}  // namespace kalvo
