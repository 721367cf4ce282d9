#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo {

class VideoType;

// Tells which kind of video a pasted link points to and takes out its id. Made per link.
class VideoUrlParser {
public:
    static constexpr const char* NOT_PARSABLE = "Video not parsable";
    static constexpr const char* INDEXED_VIDEO = "indexed Video";

    // The kinds the caller accepts; the short-link domain is the client's setting unless given.
    explicit VideoUrlParser(std::vector<std::shared_ptr<VideoType>> allowedTypes, std::string shortLinkDomain = {});

    // The id and its kind; throws Error "Video not parsable" or "indexed Video".
    std::pair<Text, std::shared_ptr<VideoType>> parseVideoId(const Text& link) const;

private:
    bool allows(std::string_view kind) const;
    Text youtubeId(std::string_view link) const;

    std::vector<std::shared_ptr<VideoType>> allowedTypes_;
    std::string shortLinkDomain_;
};

}  // namespace kalvo
