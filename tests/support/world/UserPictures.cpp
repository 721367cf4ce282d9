/*
 * Builds the repository names of a user's pictures from the profile id and stores single-colour
 * pictures under them. Both kinds of picture start from directoryOf, so frame and profile pictures
 * of one user share a directory. The repository passed in holds the pictures; nothing is kept
 * here.
 */
#include "support/world/UserPictures.h"

#include <cstdio>
#include <utility>

#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

namespace {

// The user's directory: the profile id in three groups of three digits.
std::string directoryOf(int32_t profileId) {
    char directory[32];
    // Zero padding keeps each group three digits wide for short ids too: 45678 gives
    // "000/045/678".
    std::snprintf(directory, sizeof directory, "%03d/%03d/%03d", profileId / 1000000 % 1000, profileId / 1000 % 1000,
                  profileId % 1000);
    return "resource:/User/" + std::string(directory);
}

}  // namespace

std::string UserPictures::uriOf(int32_t profileId, int32_t lineItemId) {
    return directoryOf(profileId) + "/userImage/" + std::to_string(lineItemId) + "_userImage.png";
}

void UserPictures::putProfilePictures(RepositoryService& repository, int32_t profileId, uint32_t rgb) {
    // The pictures are square, so the one number beside each file name serves as both width and
    // height.
    for (const auto& [file, side] :
         {std::pair{"small.jpg", 50}, std::pair{"medium.jpg", 100}, std::pair{"large.jpg", 200}})
        repository.putPicture(directoryOf(profileId) + "/Images/" + file, side, side, rgb);
}

std::string UserPictures::put(RepositoryService& repository, int32_t profileId, int32_t lineItemId, int w, int h,
                              uint32_t rgb) {
    const std::string uri = uriOf(profileId, lineItemId);
    repository.putPicture(uri, w, h, rgb);
    return uri;
}

}  // namespace kalvo::testing
