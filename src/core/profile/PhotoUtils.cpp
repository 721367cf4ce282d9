/*
 * Builds photo URLs, signed or plain, from a path and a photo host kept per runtime.
 */
#include "core/profile/PhotoUtils.h"

#include <memory>

#include "core/builder/PathBuilder.h"
#include "core/mapping/Mapping.h"
#include "domain/Core.gen.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct PhotoState {
    Text s3SwfUrl;
};

PhotoState& state() {
    return platform::perRuntime<PhotoState>();
}

}  // namespace

void PhotoUtils::setS3SwfUrl(Text host) {
    state().s3SwfUrl = std::move(host);
}

Text PhotoUtils::s3SwfUrl() {
    return state().s3SwfUrl;
}

Text PhotoUtils::generateUrl(const Text& path, const Text& signature) {
    // The signature decides first, so a signed path uses neither the photo host nor the scheme
    // chosen below.
    if (!signature.empty()) return PathBuilder::buildS3Url(path, signature);
    if (path.empty()) return Text();
    const char* scheme = Mapping::getInstance().isHttps ? "https://" : "http://";
    // The parts are joined without a separator, so the slash between host and path must come with
    // one of them.
    return scheme + s3SwfUrl() + path;
}

Text PhotoUtils::generateUrlFromFile(const std::shared_ptr<S3File>& file) {
    if (!file) return Text();
    return generateUrl(file->path(), file->signature());
}

}  // namespace kalvo
