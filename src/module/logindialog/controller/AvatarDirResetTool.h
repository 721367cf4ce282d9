#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo {

class IMyProfileInfo;
class IUserData;
class ObjectRefImpl;

// Puts the signed-on user's avatar back onto the naked template of the user's sex when the
// avatar directory named in the base profile is not the user's own: the templates are fetched
// anew, the server log hears of it, the server is given the template, and the cached profiles
// get the directory it answers. One tool serves one reset and keeps itself until its answers.
class AvatarDirResetTool : public std::enable_shared_from_this<AvatarDirResetTool> {
public:
    static constexpr std::string_view TEMPLATES_URI = "object:/Shared/AvatarTemplates/SelectedTemplates";
    static constexpr std::string_view SHARED_BASE_URI = "s3:/Shared/AvatarTemplates/";
    static constexpr std::string_view FAULT_CODE = "IllegalState.invalidAvatarDir";

    // Starts the reset for the user, whose own profile is given: the session start checks the
    // directory before the user data holds the profile.
    static std::shared_ptr<AvatarDirResetTool> start(std::shared_ptr<IUserData> authUser,
                                                     std::shared_ptr<IMyProfileInfo> profile);
    AvatarDirResetTool(std::shared_ptr<IUserData> authUser, std::shared_ptr<IMyProfileInfo> profile);
    ~AvatarDirResetTool();

    // Whether an avatar directory may stay: a first-run or template directory, or one whose
    // user number (three groups before "Avatars", or before "Avatars/Mobile") is the user's and
    // whose folder is "Avatars", followed by two more parts.
    static bool isValidAvatarDir(std::string_view avatarDir, uint32_t profileId);
    // The thumbnail picture of an avatar directory: its first "/swf" becomes "/thumb", then
    // "/preview_300.png".
    static Text thumbOf(std::string_view avatarDir);
    // Writes a new avatar directory the server answered into the cached profiles of the user:
    // the compact profile's avatarDir and the full profile's avatarThumb; a profile that is not
    // loaded now is left out.
    static void applyAvatarDir(int32_t profileId, const Text& avatarDir);

    void selectedTemplatesResult(const Value& templates);
    void onSetAvatarBaseUri(const Value& event);

private:
    void resetAvatarDir();
    void sendLog();
    void finish();

    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<IMyProfileInfo> profile_;
    int32_t profileId_ = 0;
    std::shared_ptr<ObjectRefImpl> templates_;
};

}  // namespace kalvo
