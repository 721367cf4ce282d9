#include "core/avatar/AvatarViewUtils.h"

#include "core/builder/PathBuilder.h"
#include "core/mapping/Mapping.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

struct AvatarViewState {
    Text s3SwfUrl;
    std::map<std::string, Text> mobileReplacements;
};

AvatarViewState& state() {
    return Runtime::current().lazy<AvatarViewState>([] { return std::make_shared<AvatarViewState>(); });
}

}  // namespace

void AvatarViewUtils::setS3SwfUrl(Text host) {
    state().s3SwfUrl = std::move(host);
}

Text AvatarViewUtils::s3SwfUrl() {
    return state().s3SwfUrl;
}

void AvatarViewUtils::setMobileReplacements(std::map<std::string, Text> replacements) {
    state().mobileReplacements = std::move(replacements);
}

const std::map<std::string, Text>& AvatarViewUtils::mobileReplacements() {
    return state().mobileReplacements;
}

Text AvatarViewUtils::replacementTemplate(std::string_view sex) {
    const auto& map = state().mobileReplacements;
    auto it = map.find(std::string(sex));
    return it == map.end() ? Text() : it->second;
}

Text AvatarViewUtils::getReplacementAvatarSwfPath(std::string_view sex) {
    const char* scheme = Mapping::getInstance().isHttps ? "https://" : "http://";
    return scheme + s3SwfUrl() + SHARED_BASE_URL + replacementTemplate(sex) + "/swf";
}

Text AvatarViewUtils::getReplacementAvatarPreviewPath(std::string_view sex, std::string_view size) {
    return PathBuilder::buildS3Url(Text(std::string(SHARED_BASE_URL)) + replacementTemplate(sex) + "/thumb/preview_" +
                                   size + ".png");
}

}  // namespace kalvo
