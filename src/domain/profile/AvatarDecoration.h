#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kalvo {

// The four avatar marks packed into a profile's decoration: group 1 in the highest byte down to
// group 4 in the lowest, each an unsigned mark number, 0 for no mark. Group 4 is for staff eyes
// only: shown to viewers with ADMIN or SET_ADMIN_DECORATION, never on the viewer's own avatar.
class AvatarDecoration {
public:
    static constexpr int kGroups = 4;
    using Marks = std::array<int, kGroups>;

    // The mark of group 1..4 (0 for any other group).
    static int mark(int32_t decoration, int group);
    static Marks marks(int32_t decoration);
    static int32_t pack(const Marks& marks);

    static bool seesAdminMarks(const std::function<bool(std::string_view)>& hasPrivilege);
    // The marks to show above an avatar; group 4 is cleared unless the viewer may see it.
    static Marks shownMarks(int32_t decoration, bool viewerSeesAdminMarks, bool ownAvatar);
};

}  // namespace kalvo
