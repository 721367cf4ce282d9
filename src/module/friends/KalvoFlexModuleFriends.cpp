#include "module/friends/KalvoFlexModuleFriends.h"

#include "module/friends/view/FriendsMediator.h"

namespace kalvo {

// The cool-down store and the asking of friends come with this module too; they are listed once
// they are built.
std::vector<const ClassInfo*> KalvoFlexModuleFriends::getClassList() const {
    return {&FriendsMediator::classInfoStatic()};
}

}  // namespace kalvo
