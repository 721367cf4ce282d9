/*
 * Answers whether a right is held by comparing its text with the enum values in a room list and an
 * intrinsic list; either one is enough.
 */
#include "domain/profile/PrivilegeTest.h"

#include "domain/support/IEnum.h"
#include "domain/support/WireEnum.h"

namespace kalvo {

bool PrivilegeTest::listHolds(const ArrayCollection* list, std::string_view right) {
    // A missing list grants nothing, and an empty or UNSET right is never held, even if listed.
    if (!list || right.empty() || right == WireEnum::UNSET) return false;
    for (const Value& item : list->items()) {
        // Elements that are not enums are skipped.
        const auto* value = item.asPtr<IEnum>();
        if (value && !value->val().isNull() && value->val().view() == right) return true;
    }
    return false;
}

bool PrivilegeTest::hasPrivilege(std::string_view right, const ArrayCollection* roomPrivileges,
                                 const ArrayCollection* intrinsicPrivileges) {
    return listHolds(roomPrivileges, right) || listHolds(intrinsicPrivileges, right);
}

bool PrivilegeTest::hasIntristicPrivilege(std::string_view right, const ArrayCollection* intrinsicPrivileges) {
    return listHolds(intrinsicPrivileges, right);
}

bool PrivilegeTest::hasPrivilegeInRoom(std::string_view right, bool roomIsCurrent,
                                       const ArrayCollection* roomPrivileges,
                                       const ArrayCollection* intrinsicPrivileges) {
    // In any other room even intrinsic privileges do not count.
    return roomIsCurrent && hasPrivilege(right, roomPrivileges, intrinsicPrivileges);
}

}  // namespace kalvo
