/*
 * Lists the HLO classes for code that works with class descriptions instead of types, and gives
 * two listener interfaces the names under which a type bridge registry knows them. The two
 * functions do not call each other and keep no state here.
 */
#include "module/world2/persistence/strategies/hlo/HloMembers.h"

#include "callproxy/TypeBridge.h"
#include "core/hlo/HLOUtil.h"
#include "module/world2/persistence/strategies/hlo/FunctionalItemInventoryController.h"
#include "module/world2/persistence/strategies/hlo/FunctionalItemInventoryMediator.h"
#include "module/world2/persistence/strategies/hlo/FunctionalItemInventoryProxy.h"
#include "module/world2/persistence/strategies/hlo/HLOManager.h"
#include "module/world2/persistence/strategies/hlo/HLONeedsPool.h"
#include "module/world2/persistence/strategies/hlo/HLOPointerMediator.h"
#include "module/world2/persistence/strategies/hlo/HelpObjectController.h"
#include "module/world2/persistence/strategies/hlo/HelpProductCacheController.h"
#include "module/world2/persistence/strategies/hlo/HomeValueRewardClickMediator.h"
#include "module/world2/persistence/strategies/hlo/IFunctionItemAmountChangeListener.h"
#include "module/world2/persistence/strategies/hlo/IHelpDeltaChangeListener.h"
#include "module/world2/persistence/strategies/hlo/ProductCacheController.h"
#include "module/world2/scripting/FunctionItemAmountChangeWatcher.h"

namespace kalvo {

// Each call builds a new vector, but its elements are plain pointers to the objects that
// classInfoStatic() returns by reference, so the caller must not delete them. A class missing from
// this list is not reported, so a new member class needs its own line.
std::vector<const ClassInfo*> hloMemberClasses() {
    return {&HLOUtil::classInfoStatic(),
            &HLONeedsPool::classInfoStatic(),
            &ProductCacheController::classInfoStatic(),
            &HelpProductCacheController::classInfoStatic(),
            &FunctionalItemInventoryController::classInfoStatic(),
            &HelpObjectController::classInfoStatic(),
            &FunctionItemAmountChangeWatcher::classInfoStatic(),
            &FunctionalItemInventoryProxy::classInfoStatic(),
            &FunctionalItemInventoryMediator::classInfoStatic(),
            &HLOManager::classInfoStatic(),
            &HLOPointerMediator::classInfoStatic(),
            &HomeValueRewardClickMediator::classInfoStatic()};
}

// The string repeats the qualified name of the template argument by hand. Nothing ties the two
// together, so a renamed interface or namespace has to be changed in both.
void registerHloTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IFunctionItemAmountChangeListener>("kalvo::IFunctionItemAmountChangeListener");
    bridges.registerType<IHelpDeltaChangeListener>("kalvo::IHelpDeltaChangeListener");
}

}  // namespace kalvo
