#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace kalvo {

class VideoData;

// Fills a VideoData from the video list answer: the first item's id, snippet.title and
// contentDetails.duration (ISO 8601, read as whole seconds). A video is refused when no item
// came back, when it is age-restricted or region-restricted, or (duration checked) longer than
// the client's setting.
class YoutubeVideoDataParser {
public:
    static void parse(const nlohmann::json& answer, VideoData& data, std::string_view requestUrl, bool checkDuration,
                      int maxDurationSeconds);
    // "PT1H2M3S" gives 3723; "P1DT1S" 86401; nullopt for anything else.
    static std::optional<int64_t> isoDurationSeconds(std::string_view text);
};

}  // namespace kalvo
