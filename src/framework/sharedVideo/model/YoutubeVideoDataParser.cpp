/*
 * Checks a video list answer step by step and stops at the first reason to refuse the video. parse
 * reads the JSON through member and textOf, which turn missing or mistyped parts into null or an
 * empty string, so odd answers end in a refusal code or an empty title. Fields are filled along
 * the way, so a refused video may still carry its id, title and duration. isRestricted is only
 * ever set, never cleared, so callers pass a fresh VideoData.
 */
#include "framework/sharedVideo/model/YoutubeVideoDataParser.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/sharedVideo/model/VideoData.h"
#include "framework/sharedVideo/model/YoutubeRestrictedCodes.h"

namespace kalvo {

namespace {

void refuse(VideoData& data, const char* code) {
    data.isRestricted = true;
    data.restrictionCode = Text(code);
}

// The pointer refers into the given object and lives no longer than it. A key whose value is JSON
// null still counts as present.
const nlohmann::json* member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::string textOf(const nlohmann::json* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::optional<int64_t> YoutubeVideoDataParser::isoDurationSeconds(std::string_view text) {
    if (text.size() < 2 || text[0] != 'P') return std::nullopt;
    int64_t total = 0;
    // -1 means no digits are pending, which keeps a missing number apart from a real 0: "PT0S"
    // gives 0, "PTS" gives nullopt.
    int64_t number = -1;
    bool inTime = false;
    bool any = false;
    int64_t lastUnit = std::numeric_limits<int64_t>::max();  // designators come largest first
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Checked before the next digit is added, so number stays below 22 thousand million
            // and its product with a week's 604800 seconds fits in int64_t.
            if (number > std::numeric_limits<int32_t>::max()) return std::nullopt;
            number = (number < 0 ? 0 : number * 10) + (c - '0');
            continue;
        }
        if (c == 'T') {
            if (inTime || number >= 0) return std::nullopt;
            inTime = true;
            continue;
        }
        if (number < 0) return std::nullopt;
        int64_t unit = 0;
        if (!inTime && c == 'W') unit = 7 * 86400;
        if (!inTime && c == 'D') unit = 86400;
        if (inTime && c == 'H') unit = 3600;
        if (inTime && c == 'M') unit = 60;
        if (inTime && c == 'S') unit = 1;
        // A zero unit means an unknown letter or one on the wrong side of "T", as in "P1M". The
        // second test rejects repeated or rising units: "PT15S1M" fails because 60 >= 1.
        if (unit == 0 || unit >= lastUnit) return std::nullopt;
        lastUnit = unit;
        total += number * unit;
        // This limit is what lets parse narrow the result to int32_t.
        if (total > std::numeric_limits<int32_t>::max()) return std::nullopt;
        number = -1;
        any = true;
    }
    // Rejects digits left without a unit ("PT5") and text with no amount at all ("PT").
    if (number >= 0 || !any) return std::nullopt;
    return total;
}

void YoutubeVideoDataParser::parse(const nlohmann::json& answer, VideoData& data, std::string_view requestUrl,
                                   bool checkDuration, int maxDurationSeconds) {
    const nlohmann::json* items = member(answer, "items");
    if (!items || !items->is_array()) return refuse(data, YoutubeRestrictedCodes::UNKNOWN);
    if (items->empty()) return refuse(data, YoutubeRestrictedCodes::NOT_FOUND);
    const nlohmann::json& item = items->front();
    const std::string id = textOf(member(item, "id"));
    if (id.empty()) return refuse(data, YoutubeRestrictedCodes::UNKNOWN);
    // Set before the checks below so that the record of a refused video can name it.
    data.id = Text(id);
    data.url = Text(std::string(requestUrl) + id);
    const nlohmann::json* snippet = member(item, "snippet");
    data.title = Text(textOf(snippet ? member(*snippet, "title") : nullptr));
    const nlohmann::json* details = member(item, "contentDetails");
    const auto seconds = isoDurationSeconds(textOf(details ? member(*details, "duration") : nullptr));
    // Missing contentDetails ends here too, as its duration reads as an empty string.
    if (!seconds) return refuse(data, YoutubeRestrictedCodes::UNKNOWN);
    data.duration = static_cast<int32_t>(*seconds);
    if (const nlohmann::json* rating = details ? member(*details, "contentRating") : nullptr)
        if (textOf(member(*rating, "ytRating")) == "ytAgeRestricted")
            return refuse(data, YoutubeRestrictedCodes::AGE_RESTRICTED);
    if (const nlohmann::json* region = details ? member(*details, "regionRestriction") : nullptr) {
        const nlohmann::json* allowed = member(*region, "allowed");
        const nlohmann::json* blocked = member(*region, "blocked");
        // An "allowed" key refuses by its mere presence, even with an empty list, while an empty
        // "blocked" list has no effect.
        if (allowed || (blocked && blocked->is_array() && !blocked->empty()))
            return refuse(data, YoutubeRestrictedCodes::REGION_BLOCKED);
    }
    // The limit itself still passes: with 600, a video of 600 seconds is accepted and one of 601
    // refused. Being last, this code is given only when no other reason applies.
    if (checkDuration && *seconds > maxDurationSeconds) return refuse(data, YoutubeRestrictedCodes::TOO_LONG);
}

}  // namespace kalvo
