#include "module/share/KalvoFlexModuleShare.h"

#include "module/share/FriendSyncMediator.h"
#include "module/share/IncentivationMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModuleShare::getClassList() const {
    return {&IncentivationMediator::classInfoStatic(), &FriendSyncMediator::classInfoStatic()};
}

}  // namespace kalvo
