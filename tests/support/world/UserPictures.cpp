#include "support/world/UserPictures.h"

#include <cstdio>

#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

std::string UserPictures::uriOf(int32_t profileId, int32_t lineItemId) {
    // The user's directory: the profile id in three groups of three digits.
    char directory[32];
    std::snprintf(directory, sizeof directory, "%03d/%03d/%03d", profileId / 1000000 % 1000, profileId / 1000 % 1000,
                  profileId % 1000);
    return "resource:/User/" + std::string(directory) + "/userImage/" + std::to_string(lineItemId) + "_userImage.png";
}

std::string UserPictures::put(RepositoryService& repository, int32_t profileId, int32_t lineItemId, int w, int h,
                              uint32_t rgb) {
    const std::string uri = uriOf(profileId, lineItemId);
    repository.putPicture(uri, w, h, rgb);
    return uri;
}

}  // namespace kalvo::testing
