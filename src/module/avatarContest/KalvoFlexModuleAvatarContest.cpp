#include "module/avatarContest/KalvoFlexModuleAvatarContest.h"

#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/view/AvatarContestController.h"
#include "module/avatarContest/view/AvatarContestMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModuleAvatarContest::getClassList() const {
    return {&AvatarContestProxy::classInfoStatic(), &AvatarContestMediator::classInfoStatic(),
            &AvatarContestController::classInfoStatic()};
}

}  // namespace kalvo
