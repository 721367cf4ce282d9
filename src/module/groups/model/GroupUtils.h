#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo {
class GroupRole;
class ProfileSearchRequest;
namespace platform {
class BitmapData;
}
}  // namespace kalvo

namespace kalvo::groups {

// The group tools every view shares: role ids and texts, the picture encoding of group pictures
// and the compact forms of numbers and durations.
class GroupUtils {
public:
    // Rank order: promoting adds 1, demoting takes 1.
    static constexpr uint32_t GROUP_MEMBER_ROLE_ID_NONE = 0;
    static constexpr uint32_t GROUP_MEMBER_ROLE_ID_MEMBER = 1;
    static constexpr uint32_t GROUP_MEMBER_ROLE_ID_OFFICER = 2;
    static constexpr uint32_t GROUP_MEMBER_ROLE_ID_CO_LEADER = 3;
    static constexpr uint32_t GROUP_MEMBER_ROLE_ID_LEADER = 4;
    // The sides of the three sizes the group server keeps, smallest first.
    static constexpr uint32_t PICTURE_SIDES[3] = {40, 110, 150};
    static constexpr int JPEG_QUALITY = 100;

    // The key of the role's text in the bundle "groups"; null is NONE's, an unknown role "".
    static Text roleToLocalizationId(const std::shared_ptr<GroupRole>& role);
    // 0 to 4; null and unknown roles 0.
    static uint32_t roleToId(const std::shared_ptr<GroupRole>& role);
    // Ids beyond 4 give NONE.
    static std::shared_ptr<GroupRole> idToRole(uint32_t id);

    // The picture fitted into maxWidth x maxHeight (never enlarged; a side never below one pixel)
    // on opaque white, smoothed, as JPEG at quality 100.
    static std::vector<uint8_t> resizeAndCompress(const std::shared_ptr<platform::BitmapData>& picture,
                                                  uint32_t maxWidth, uint32_t maxHeight);
    // The size resizeAndCompress gives.
    static std::pair<int, int> fittedSize(int width, int height, uint32_t maxWidth, uint32_t maxHeight);

    // 998, "0.9K", "1.5K", "1.2M", ..., "---" from 999,999,999,999 on (NaN too); a value that is not
    // a number, or below 1, is "0". The separator is the toolbar's "currencySeperator".
    static Text format(const Value& value);
    // The same with the separator given.
    static Text format(const Value& value, std::string_view separator);
    // "dd:hh:mm:ss"; the days wrap at 9.
    static Text formatTime(uint32_t seconds);

    // The member search of a group invitation: the nickname, any age from 0 to 120, with or
    // without a picture, either sex; asked for as the first page of SEARCH_PAGE_SIZE.
    static constexpr int32_t SEARCH_PAGE_SIZE = 10;
    static std::shared_ptr<ProfileSearchRequest> memberSearchRequest(const Text& nickname);

    // Opens the window of another group through the groups entry, loaded when needed.
    static void openOtherGroupById(const Text& groupId);
};

}  // namespace kalvo::groups
