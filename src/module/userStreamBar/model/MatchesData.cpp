/*
 * Gives a match row its profile id as a signed member too.
 */
#include "module/userStreamBar/model/MatchesData.h"

namespace kalvo {

MatchesItemWrapper::MatchesItemWrapper(uint32_t profileId) : UserStreamBarItemWrapper(profileId) {
    members().set(Text("profileId"), Value(static_cast<int32_t>(profileId)));
}

}  // namespace kalvo
