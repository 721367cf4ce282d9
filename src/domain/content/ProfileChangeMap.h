#pragma once

#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

class MyProfileChangedMessage;

// Writes the change map of a pushed own-profile change into the own profile. Only properties
// that the profile's class declares as sent fields are written: the keys come from outside, so
// an unknown key (or a client-only property) is ignored with a warning, as is a value the
// property cannot take.
class ProfileChangeMap {
public:
    // The keys written, in the order of the map; the caller raises the events that some of them
    // ask for ("roomSlotLimit", "intrinsicPrivileges", "payingUser").
    static std::vector<Text> apply(const MyProfileChangedMessage& message, Object& profile);
};

}  // namespace kalvo
