#pragma once

#include <string_view>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

// How a user right is tested: by its text, never by the identity of a Privilege value. The
// holders (the signed-on user's data, the world controller, room models) pass their lists; a
// list that is not there counts as empty.
class PrivilegeTest {
public:
    // Whether an element of the list has the right's text as its val. An empty right and an
    // element made without a text ("unset") match nothing.
    static bool listHolds(const ArrayCollection* list, std::string_view right);
    // The current room's rights first, then the own profile's intrinsic rights.
    static bool hasPrivilege(std::string_view right, const ArrayCollection* roomPrivileges,
                             const ArrayCollection* intrinsicPrivileges);
    static bool hasIntristicPrivilege(std::string_view right, const ArrayCollection* intrinsicPrivileges);
    // The room-bound test: false while no room is current, even for an intrinsic right.
    static bool hasPrivilegeInRoom(std::string_view right, bool roomIsCurrent, const ArrayCollection* roomPrivileges,
                                   const ArrayCollection* intrinsicPrivileges);
};

}  // namespace kalvo
