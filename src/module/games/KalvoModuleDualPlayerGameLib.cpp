/*
 * Returns the class descriptors of the game base classes, the game result, its status overlays and
 * the move event. A call builds a new vector, so the caller owns the list, but its entries are
 * addresses of the objects behind classInfoStatic() and are not the caller's to delete.
 */
#include "module/games/KalvoModuleDualPlayerGameLib.h"

#include "module/games/BaseGameMediator.h"
#include "module/games/GameResult.h"
#include "module/games/GameResultOverlay.h"
#include "module/games/GameStatusOverlayBase.h"
#include "module/games/MoveChoosenEvent.h"
#include "module/games/ThreeChoicesGameBaseMediator.h"
#include "module/games/ThreeChoicesGameBaseProxy.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleDualPlayerGameLib::getClassList() const {
    return {&BaseGameMediator::classInfoStatic(),           &ThreeChoicesGameBaseMediator::classInfoStatic(),
            &ThreeChoicesGameBaseProxy::classInfoStatic(),  &GameResult::classInfoStatic(),
            &GameStatusOverlayBase::classInfoStatic(),      &GameResultOverlay::classInfoStatic(),
            &MoveChoosenEvent::classInfoStatic(),           &BaseGameMediator::classInfoStatic(),
            &BeginnerIsGameStatusOverlay::classInfoStatic()};
}

}  // namespace kalvo
