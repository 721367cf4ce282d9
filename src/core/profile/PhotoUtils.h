#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class S3File;

// Web addresses of stored photo files. The photo host is class-wide per runtime.
class PhotoUtils {
public:
    PhotoUtils() = delete;

    static void setS3SwfUrl(Text host);
    // Null until start-up sets it ("production" and "fixes" only).
    static Text s3SwfUrl();

    // With a non-empty signature: the protected file-store URL of the path, signed. Else,
    // with a non-empty path: "https://" when the client runs over https (Mapping), otherwise
    // "http://", the photo host and the path. Null for an empty path.
    static Text generateUrl(const Text& path, const Text& signature = {});
    // generateUrl with the file's path and signature; null without a file.
    static Text generateUrlFromFile(const std::shared_ptr<S3File>& file);
};

}  // namespace kalvo
