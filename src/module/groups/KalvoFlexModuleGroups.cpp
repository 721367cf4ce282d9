/*
 * Hands the framework the class descriptions of the module's mediator, controller and proxy, as
 * pointers to statics that the caller must not delete.
 */
#include "module/groups/KalvoFlexModuleGroups.h"

#include "module/groups/GroupsController.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/model/GroupsProxy.h"

namespace kalvo::groups {

std::vector<const ClassInfo*> KalvoFlexModuleGroups::getClassList() const {
    return {&GroupsMediator::classInfoStatic(), &GroupsController::classInfoStatic(), &GroupsProxy::classInfoStatic()};
}

}  // namespace kalvo::groups
