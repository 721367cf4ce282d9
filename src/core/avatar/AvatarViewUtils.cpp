/*
 * Translates between viewpoints, direction names and mirrored drawing, and builds the paths of the
 * template avatars that stand in for others on the mobile client. The direction part is pure table
 * lookup. The path part reads two settings, the host and the templates by sex, which live in one
 * state object per runtime and have to be set before the replacement paths are asked for.
 */
#include "core/avatar/AvatarViewUtils.h"

#include <array>
#include <utility>

#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "domain/room/Avatars.gen.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct AvatarViewState {
    Text s3SwfUrl;
    std::map<std::string, Text> mobileReplacements;
};

AvatarViewState& state() {
    return platform::perRuntime<AvatarViewState>();
}

// Indexed by viewpoint: the file direction and the scale it is drawn with.
constexpr std::array<std::pair<std::string_view, int32_t>, 9> kRendering = {{
    {AvatarDirection::NORTH_WEST, 1},
    {AvatarDirection::NORTH, -1},
    {AvatarDirection::NORTH_WEST, -1},
    {AvatarDirection::WEST, -1},
    {AvatarDirection::SOUTH_WEST, -1},
    {AvatarDirection::SOUTH, 1},
    {AvatarDirection::SOUTH_WEST, 1},
    {AvatarDirection::WEST, 1},
    {AvatarDirection::NORTH, 1},
}};

// Indexed by viewpoint: the direction name.
constexpr std::array<std::string_view, 8> kDirections = {
    AvatarDirection::NORTH_WEST, AvatarDirection::NORTH, AvatarDirection::NORTH_EAST, AvatarDirection::EAST,
    AvatarDirection::SOUTH_EAST, AvatarDirection::SOUTH, AvatarDirection::SOUTH_WEST, AvatarDirection::WEST,
};

bool contains(const Text& text, std::string_view part) {
    return text.view().find(part) != std::string_view::npos;
}

}  // namespace

// Linear search whose index is the viewpoint, so the order of kDirections must match the VIEWPOINT
// constants: "east" is found at 3.
uint32_t AvatarViewUtils::getViewpoint(std::string_view direction) {
    for (uint32_t v = 0; v < kDirections.size(); ++v)
        if (kDirections[v] == direction) return v;
    return VIEWPOINT_SOUTH;
}

// Viewpoint 3 (east) gives "west" here and -1 from getScaleX. Both read the same row, so a caller
// must pass them the same viewpoint. The table has nine rows, so 9 is the first number that falls
// back to south.
std::string_view AvatarViewUtils::getRenderDirection(uint32_t viewpoint) {
    return viewpoint < kRendering.size() ? kRendering[viewpoint].first : AvatarDirection::SOUTH;
}

int32_t AvatarViewUtils::getScaleX(uint32_t viewpoint) {
    return viewpoint < kRendering.size() ? kRendering[viewpoint].second : 1;
}

// Within a pair of mirrored directions only the scale decides, whichever of the two names the data
// carries: "west" with -1 is east, with 1 west. Any scale other than exactly 1 counts as mirrored.
// North and south ignore the scale, since both kinds of north are drawn from the same file
// direction.
std::string_view AvatarViewUtils::getDirectionFromActionDisplayData(const ActionDisplayData& data) {
    const std::string_view direction = data.direction().view();
    const bool unmirrored = data.scaleX() == 1;
    if (direction == AvatarDirection::NORTH) return AvatarDirection::NORTH;
    if (direction == AvatarDirection::NORTH_WEST || direction == AvatarDirection::NORTH_EAST)
        return unmirrored ? AvatarDirection::NORTH_WEST : AvatarDirection::NORTH_EAST;
    if (direction == AvatarDirection::WEST || direction == AvatarDirection::EAST)
        return unmirrored ? AvatarDirection::WEST : AvatarDirection::EAST;
    if (direction == AvatarDirection::SOUTH_WEST || direction == AvatarDirection::SOUTH_EAST)
        return unmirrored ? AvatarDirection::SOUTH_WEST : AvatarDirection::SOUTH_EAST;
    return AvatarDirection::SOUTH;
}

bool AvatarViewUtils::isValidAvatarPath(const Text& path) {
    // Off the mobile feature the test ends before the path is searched. The two markers match
    // anywhere in the path, with upper and lower case told apart.
    return path.empty() || !features::on(features::mobile) || contains(path, "Mobile") ||
           contains(path, "Shared/AvatarTemplates");
}

Text AvatarViewUtils::validAvatarThumb(const Text& path, std::string_view sex, std::string_view size) {
    return isValidAvatarPath(path) ? path : getReplacementAvatarPreviewPath(sex, size);
}

void AvatarViewUtils::setS3SwfUrl(Text host) {
    state().s3SwfUrl = std::move(host);
}

Text AvatarViewUtils::s3SwfUrl() {
    return state().s3SwfUrl;
}

void AvatarViewUtils::setMobileReplacements(std::map<std::string, Text> replacements) {
    state().mobileReplacements = std::move(replacements);
}

// The reference stays bound to the map of this runtime; a later setMobileReplacements changes what
// it shows and ends iterators into it.
const std::map<std::string, Text>& AvatarViewUtils::mobileReplacements() {
    return state().mobileReplacements;
}

Text AvatarViewUtils::replacementTemplate(std::string_view sex) {
    const auto& map = state().mobileReplacements;
    // find, unlike operator[], adds no entry for an unknown sex value.
    auto it = map.find(std::string(sex));
    return it == map.end() ? Text() : it->second;
}

Text AvatarViewUtils::getReplacementAvatarSwfPath(std::string_view sex) {
    const char* scheme = Mapping::getInstance().isHttps ? "https://" : "http://";
    // The host must come without a scheme and without a closing slash, because the scheme is put
    // in front here and SHARED_BASE_URL starts with a slash of its own.
    return scheme + s3SwfUrl() + SHARED_BASE_URL + replacementTemplate(sex) + "/swf";
}

Text AvatarViewUtils::getReplacementAvatarPreviewPath(std::string_view sex, std::string_view size) {
    // Template "t1" and size "300" give "/Shared/AvatarTemplates/t1/thumb/preview_300.png" as the
    // path to build from.
    return PathBuilder::buildS3Url(Text(std::string(SHARED_BASE_URL)) + replacementTemplate(sex) + "/thumb/preview_" +
                                   size + ".png");
}

}  // namespace kalvo
