/*
 * Gathers what this group of classes gives to the runtime: the class descriptions of its members
 * and the type bridges of its listener interfaces. The two functions share no state and do not
 * call each other.
 */
#include "module/world2/hlo/hlo/HloMembers.h"

#include "callproxy/TypeBridge.h"
#include "core/hlo/HLOUtil.h"
#include "core/hlo/IFunctionItemAmountChangeListener.h"
#include "module/world2/hlo/hlo/FunctionalItemInventoryController.h"
#include "module/world2/hlo/hlo/FunctionalItemInventoryMediator.h"
#include "module/world2/hlo/hlo/FunctionalItemInventoryProxy.h"
#include "module/world2/hlo/hlo/HLOManager.h"
#include "module/world2/hlo/hlo/HLONeedsPool.h"
#include "module/world2/hlo/hlo/HLOPointerMediator.h"
#include "module/world2/hlo/hlo/HelpObjectController.h"
#include "module/world2/hlo/hlo/HelpProductCacheController.h"
#include "module/world2/hlo/hlo/HomeValueRewardClickMediator.h"
#include "module/world2/hlo/hlo/IHelpDeltaChangeListener.h"
#include "module/world2/hlo/hlo/ProductCacheController.h"
#include "module/world2/hlo/scripting/FunctionItemAmountChangeWatcher.h"

namespace kalvo {

// The pointers refer to the classes' static descriptions, so the caller must not delete them.
// HelpProductCacheController is listed beside its base ProductCacheController, as each has a
// description of its own.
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

void registerHloTypeBridges(TypeBridges& bridges) {
    // FunctionItemAmountChangeWatcher passes itself to the inventory's call interface as this
    // listener type, so the bridge has to be registered for the call to carry it.
    bridges.registerType<IFunctionItemAmountChangeListener>("kalvo::IFunctionItemAmountChangeListener");
    bridges.registerType<IHelpDeltaChangeListener>("kalvo::IHelpDeltaChangeListener");
}

}  // namespace kalvo
