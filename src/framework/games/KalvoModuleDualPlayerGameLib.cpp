/*
 * Lists the class descriptions this library offers as a module, among them its mediators, proxy,
 * overlays and move event. The list is written by hand, so a new class is missing from it until it
 * is added here. The pointers refer to static descriptions, which the caller doesn't own.
 */
#include "framework/games/KalvoModuleDualPlayerGameLib.h"

#include "framework/games/controller/BaseGameMediator.h"
#include "framework/games/controller/ThreeChoicesGameBaseMediator.h"
#include "framework/games/events/MoveChoosenEvent.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/model/ThreeChoicesGameBaseProxy.h"
#include "framework/games/view/GameResultOverlay.h"
#include "framework/games/view/GameStatusOverlayBase.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleDualPlayerGameLib::getClassList() const {
    return {&BaseGameMediator::classInfoStatic(),           &ThreeChoicesGameBaseMediator::classInfoStatic(),
            &ThreeChoicesGameBaseProxy::classInfoStatic(),  &GameResult::classInfoStatic(),
            &GameStatusOverlayBase::classInfoStatic(),      &GameResultOverlay::classInfoStatic(),
            &MoveChoosenEvent::classInfoStatic(),           &BaseGameMediator::classInfoStatic(),
            &BeginnerIsGameStatusOverlay::classInfoStatic()};
}

}  // namespace kalvo
