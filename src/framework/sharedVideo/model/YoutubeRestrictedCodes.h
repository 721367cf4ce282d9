#pragma once

namespace kalvo {

// Why a looked-up video must not be played; each code is also a key of the "world" texts.
struct YoutubeRestrictedCodes {
    // The look-up failed (no answer, or an answer that could not be read).
    static constexpr const char* UNKNOWN = "youtubeRestricted_unknown";
    static constexpr const char* NOT_FOUND = "youtubeRestricted_notFound";
    // Longer than the settings allow a user without the broadcast right.
    static constexpr const char* TOO_LONG = "youtubeRestricted_tooLong";
    static constexpr const char* AGE_RESTRICTED = "youtubeRestricted_ageRestricted";
    // Only some regions may watch it: not everybody in the room could.
    static constexpr const char* REGION_BLOCKED = "youtubeRestricted_regionBlocked";
};

}  // namespace kalvo
