#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/or/ResourceRefImpl.h"
#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo {

// The one place that turns ids into repository paths, file-store URLs and picture references.
// Every operation is class-wide; the file-store bases and the reference cache belong to the
// current runtime, so two clients in one process do not share them.
class PathBuilder {
public:
    static constexpr std::string_view LARGE = "L";
    static constexpr std::string_view MEDIUM = "M";
    static constexpr std::string_view SMALL = "S";

    // Built-in pictures shown where no picture file exists.
    static constexpr std::string_view BrokenProfileImage = "BrokenProfileImage";
    static constexpr std::string_view BrokenEventImage = "BrokenEventImage";
    static constexpr std::string_view DefaultTaskTeaser = "DefaultTaskTeaser";

    PathBuilder() = delete;

    // "ddd/ddd/ddd". Ids of 1,000,000,000 and more give a longer first group instead of
    // failing; negative ids are taken as their unsigned 32-bit form.
    static std::string idGroups(int32_t id);
    // "/User/" and the id groups, without a closing "/".
    static Text buildUserDir(int32_t profileId);
    // Null for an empty path.
    static Text buildS3Url(const Text& path, const Text& query = {});
    static bool comparePath(const Text& a, const Text& b);

    static std::shared_ptr<ResourceRefImpl> buildTaskImageReference(int32_t taskId);
    static std::shared_ptr<ResourceRefImpl> buildEventImageReference(int32_t eventId, const Value& version,
                                                                     std::string_view size = LARGE);
    // Every shared reference of the event's stored pictures made so far, whatever its version
    // and size, so that all of them can be invalidated once the pictures changed.
    static std::vector<std::shared_ptr<ResourceRefImpl>> eventImageReferences(int32_t eventId);
    static std::shared_ptr<ResourceRefImpl> buildProfileImageReference(int32_t profileId, const Value& version,
                                                                       std::string_view size = LARGE);
    static std::shared_ptr<ResourceRefImpl> buildRoomImageReference(const Text& roomBasePath, const Text& templateSku,
                                                                    const Value& version);
    static std::shared_ptr<ResourceRefImpl> buildTaskTeaserImageReference(const Text& teaserName);
    // Null for anything but a user room id ("0-<owner>-<slot>"), and while the user-page site
    // is not set.
    static Text buildUserRoomVanityURLFromIsrn(const Text& roomId);

    // Framework-private: set once the login has the common links.
    static void setS3Bases(Text publicBase, Text protectedBase);
    static const Text& s3PublicBase();
    static const Text& s3ProtectedBase();
    // Framework-private: the operator's user-page site (a setting of the environment);
    // user-room page addresses are built on it.
    static void setUserRoomPageBase(Text base);
    static const Text& userRoomPageBase();

    // "large.jpg", "medium.jpg" or "small.jpg"; Error for another size.
    static std::string_view fileOfSize(std::string_view size);
};

}  // namespace kalvo
