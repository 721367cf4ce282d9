#include "framework/games/KalvoModuleDualPlayerGameLib.h"

#include "framework/games/BaseGameMediator.h"
#include "framework/games/GameResult.h"
#include "framework/games/GameResultOverlay.h"
#include "framework/games/GameStatusOverlayBase.h"
#include "framework/games/MoveChoosenEvent.h"
#include "framework/games/ThreeChoicesGameBaseMediator.h"
#include "framework/games/ThreeChoicesGameBaseProxy.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleDualPlayerGameLib::getClassList() const {
    return {&BaseGameMediator::classInfoStatic(),           &ThreeChoicesGameBaseMediator::classInfoStatic(),
            &ThreeChoicesGameBaseProxy::classInfoStatic(),  &GameResult::classInfoStatic(),
            &GameStatusOverlayBase::classInfoStatic(),      &GameResultOverlay::classInfoStatic(),
            &MoveChoosenEvent::classInfoStatic(),           &BaseGameMediator::classInfoStatic(),
            &BeginnerIsGameStatusOverlay::classInfoStatic()};
}

}  // namespace kalvo
