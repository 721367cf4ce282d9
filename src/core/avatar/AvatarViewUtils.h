#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class ActionDisplayData;

// The direction names of avatar animation files and effect clips.
struct AvatarDirection {
    static constexpr std::string_view NORTH = "north";
    static constexpr std::string_view NORTH_EAST = "northeast";
    static constexpr std::string_view EAST = "east";
    static constexpr std::string_view SOUTH_EAST = "southeast";
    static constexpr std::string_view SOUTH = "south";
    static constexpr std::string_view SOUTH_WEST = "southwest";
    static constexpr std::string_view WEST = "west";
    static constexpr std::string_view NORTH_WEST = "northwest";
};

// A colour-matrix effect of the value tweens: the saturation and brightness to reach, and
// whether the effect is taken off once reached.
struct ColorMatrixTweenSettings {
    double saturation;
    double brightness;
    bool remove;
};

// Avatars are rendered for five directions (south, southwest, west, northwest, north); the
// three eastern ones are drawn as mirror images of their western counterparts.
//
// Class-wide avatar view settings of the current runtime: the host of the rendered avatar
// files, and the template avatars the mobile client shows in place of avatars that were not
// rendered for it (template folder by sex value: "FEMALE", "MALE", "UNKNOWN").
class AvatarViewUtils {
public:
    static constexpr std::string_view SHARED_BASE_URL = "/Shared/AvatarTemplates/";

    AvatarViewUtils() = delete;

    // The eight viewpoints of a room.
    static constexpr uint32_t VIEWPOINT_NORTH_WEST = 0;
    static constexpr uint32_t VIEWPOINT_NORTH = 1;
    static constexpr uint32_t VIEWPOINT_NORTH_EAST = 2;
    static constexpr uint32_t VIEWPOINT_EAST = 3;
    static constexpr uint32_t VIEWPOINT_SOUTH_EAST = 4;
    static constexpr uint32_t VIEWPOINT_SOUTH = 5;
    static constexpr uint32_t VIEWPOINT_SOUTH_WEST = 6;
    static constexpr uint32_t VIEWPOINT_WEST = 7;

    // A replaced avatar is shown grey and a quarter brighter; the valid look takes the effect off.
    static constexpr ColorMatrixTweenSettings replacedAvatarColorMatrixFilter{0, 1.25, false};
    static constexpr ColorMatrixTweenSettings validAvatarColorMatrixFilter{1, 1, true};

    // The viewpoint of a direction name; south (5) for any other text.
    static uint32_t getViewpoint(std::string_view direction);
    // The file direction to draw a viewpoint from, and the horizontal scale (-1 mirrors); 8
    // draws north unmirrored, any other unknown viewpoint south.
    static std::string_view getRenderDirection(uint32_t viewpoint);
    static int32_t getScaleX(uint32_t viewpoint);
    // The direction an avatar faces, from the file direction and scale of its current animation.
    static std::string_view getDirectionFromActionDisplayData(const ActionDisplayData& data);

    // Whether an avatar's rendered files may be shown: always off the mobile client; there only
    // files rendered for it (a path with "Mobile") and the shared templates. A missing or empty
    // path is valid.
    static bool isValidAvatarPath(const Text& path);
    // The path when it is valid, else the preview of the replacement template of the sex.
    static Text validAvatarThumb(const Text& path, std::string_view sex, std::string_view size = "300");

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
