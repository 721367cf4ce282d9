#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kalvo {

class BasePetProfile;
class EmailService;
class ProfileService;

// Repairs an own pet whose look directory points outside the owner's files: the server is told
// to show it from a template directory without files (a shadow pet), the server log hears of
// it, and the room learns the new directory. One repair per call; it lives until the server's
// answer.
class PetAvatarDirResetTool {
public:
    static constexpr std::string_view SHADOW_PET_DIR = "s3:/Shared/PetTemplates/unexistingPetBaseUri";
    static constexpr std::string_view FAULT_CODE = "IllegalState.invalidPetAvatarDir";

    // senderId: the signed-on user, named in the room message. The caller hands over the services
    // it reaches; without the profile service nothing is repaired, without the mail service nothing is logged.
    static void start(const std::shared_ptr<BasePetProfile>& profile, int32_t senderId,
                      const std::shared_ptr<ProfileService>& profiles, const std::shared_ptr<EmailService>& email);
};

}  // namespace kalvo
