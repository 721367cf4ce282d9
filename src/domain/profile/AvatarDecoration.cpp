/*
 * Converts between a decoration integer and its four marks, and decides which marks a viewer gets
 * to see. The answer of seesAdminMarks can serve as the viewer flag of shownMarks.
 */
#include "domain/profile/AvatarDecoration.h"

#include "domain/profile/Privilege.gen.h"

namespace kalvo {

int AvatarDecoration::mark(int32_t decoration, int group) {
    if (group < 1 || group > kGroups) return 0;
    // Unsigned shifts: a group-1 mark of 128 or more makes the int negative, not the mark.
    const auto bits = static_cast<uint32_t>(decoration);
    // For 0x01020304, group 1 shifts by 24 and gives 1; group 4 shifts by 0 and gives 4.
    return static_cast<int>((bits >> (8 * (kGroups - group))) & 0xFFu);
}

AvatarDecoration::Marks AvatarDecoration::marks(int32_t decoration) {
    Marks out{};
    for (int g = 1; g <= kGroups; ++g) out[static_cast<std::size_t>(g - 1)] = mark(decoration, g);
    return out;
}

// Keeps the low eight bits of a mark, so 256 is stored as 0 and cannot spill into the neighbouring
// group.
int32_t AvatarDecoration::pack(const Marks& marks) {
    uint32_t bits = 0;
    for (int g = 1; g <= kGroups; ++g)
        bits |= (static_cast<uint32_t>(marks[static_cast<std::size_t>(g - 1)]) & 0xFFu) << (8 * (kGroups - g));
    return static_cast<int32_t>(bits);
}

bool AvatarDecoration::seesAdminMarks(const std::function<bool(std::string_view)>& hasPrivilege) {
    // Without a privilege check the viewer counts as unprivileged.
    return hasPrivilege &&
           (hasPrivilege(Privilege::ADMIN_VALUE) || hasPrivilege(Privilege::SET_ADMIN_DECORATION_VALUE));
}

AvatarDecoration::Marks AvatarDecoration::shownMarks(int32_t decoration, bool viewerSeesAdminMarks, bool ownAvatar) {
    Marks out = marks(decoration);
    if (!viewerSeesAdminMarks || ownAvatar) out[kGroups - 1] = 0;
    return out;
}

}  // namespace kalvo
