/*
 * Passes the generated member classes of the friends module through memberClassList to its loader.
 */
#include "module/friends/KalvoFlexModuleFriends.h"

#include "module/friends/FriendsClientClasses.gen.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModuleFriends::getClassList() const {
    return memberClassList(FriendsClientClasses::memberClasses());
}

}  // namespace kalvo
