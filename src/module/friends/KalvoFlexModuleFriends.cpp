#include "module/friends/KalvoFlexModuleFriends.h"

#include "module/friends/data/CooldownController.h"
#include "module/friends/view/FriendsMediator.h"
#include "module/friends/view/ask/AskFriendsMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModuleFriends::getClassList() const {
    return {&FriendsMediator::classInfoStatic(), &CooldownController::classInfoStatic(),
            &AskFriendsMediator::classInfoStatic()};
}

}  // namespace kalvo
