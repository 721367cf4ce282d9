/*
 * Lists the class infos of the proxy, the mediator and the controller, in that order, as pointers
 * to static objects that the caller does not own.
 */
#include "module/avatarContest/KalvoFlexModuleAvatarContest.h"

#include "module/avatarContest/controller/AvatarContestController.h"
#include "module/avatarContest/controller/AvatarContestMediator.h"
#include "module/avatarContest/model/AvatarContestProxy.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModuleAvatarContest::getClassList() const {
    return {&AvatarContestProxy::classInfoStatic(), &AvatarContestMediator::classInfoStatic(),
            &AvatarContestController::classInfoStatic()};
}

}  // namespace kalvo
