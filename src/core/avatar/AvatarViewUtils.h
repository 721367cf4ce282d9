#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// Class-wide avatar view settings of the current runtime: the host of the rendered avatar
// files, and the template avatars the mobile client shows in place of avatars that were not
// rendered for it (template folder by sex value: "FEMALE", "MALE", "UNKNOWN").
class AvatarViewUtils {
public:
    static constexpr std::string_view SHARED_BASE_URL = "/Shared/AvatarTemplates/";

    AvatarViewUtils() = delete;

    static void setS3SwfUrl(Text host);
    // Null until start-up sets it for the environment.
    static Text s3SwfUrl();
    static void setMobileReplacements(std::map<std::string, Text> replacements);
    static const std::map<std::string, Text>& mobileReplacements();
    // The template folder for a sex value; null when none is set for it.
    static Text replacementTemplate(std::string_view sex);

    // "http://" or "https://" (by Mapping's https flag), the avatar host, the shared template
    // folder, the template of the sex and "/swf": where the template's animation files lie.
    static Text getReplacementAvatarSwfPath(std::string_view sex);
    // The public file-store URL of the template's preview picture of the given size.
    static Text getReplacementAvatarPreviewPath(std::string_view sex, std::string_view size = "300");
};

}  // namespace kalvo
