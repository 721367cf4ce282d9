/*
 * Gathers the functional-item classes and listener interfaces in one place, so that code which
 * finds them at run time needs no list of its own. One function returns class descriptors, the
 * other fills a bridge table the caller passes in.
 */
#include "module/world2/hlo/HloMembers.h"

#include "callproxy/TypeBridge.h"
#include "core/hlo/HLOUtil.h"
#include "core/hlo/IFunctionItemAmountChangeListener.h"
#include "module/world2/hlo/FunctionalItemInventoryProxy.h"
#include "module/world2/hlo/IHelpDeltaChangeListener.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryController.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryMediator.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/controller/HLONeedsPool.h"
#include "module/world2/hlo/controller/HLOPointerMediator.h"
#include "module/world2/hlo/controller/HelpObjectController.h"
#include "module/world2/hlo/controller/HelpProductCacheController.h"
#include "module/world2/hlo/controller/HomeValueRewardClickMediator.h"
#include "module/world2/hlo/controller/ProductCacheController.h"
#include "module/world2/hlo/scripting/FunctionItemAmountChangeWatcher.h"

namespace kalvo {

// Each call builds a new vector, but the pointers refer to the descriptors the classes themselves
// hand out, so the caller must not delete them. A class that declarations name has to be added
// here by hand, along with its include.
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
    // The compiler checks the template argument but not the text, so renaming an interface means
    // changing both.
    bridges.registerType<IFunctionItemAmountChangeListener>("kalvo::IFunctionItemAmountChangeListener");
    bridges.registerType<IHelpDeltaChangeListener>("kalvo::IHelpDeltaChangeListener");
}

}  // namespace kalvo
