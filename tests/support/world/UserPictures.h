#pragma once

#include <cstdint>
#include <string>

namespace kalvo::testing {

class RepositoryService;

// Pictures that users put into their picture frames (and their profile pictures), stored in the test world's repository
// under the names the client gives them: the user's directory, "/userImage/" and the line item id of the frame's item.
// A picture uploaded at a room save is served again by the room service once it keeps saved rooms
// (RoomManagementService::keepSavedRooms).
struct UserPictures {
    // "resource:/User/001/234/567/userImage/98765_userImage.png" for user 1234567, line item 98765.
    static std::string uriOf(int32_t profileId, int32_t lineItemId);
    // Stores a w x h picture of one opaque colour 0xRRGGBB for the frame of that user and line item;
    // gives its name.
    static std::string put(RepositoryService& repository, int32_t profileId, int32_t lineItemId, int w, int h,
                           uint32_t rgb);
    // Stores the user's profile picture in the three sizes the client asks for, one opaque colour
    // 0xRRGGBB: "resource:/User/<id in three groups>/Images/" and "small.jpg" (50 x 50),
    // "medium.jpg" (100 x 100) or "large.jpg" (200 x 200).
    static void putProfilePictures(RepositoryService& repository, int32_t profileId, uint32_t rgb);
};

}  // namespace kalvo::testing
