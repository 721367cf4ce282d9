#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/util/Subscription.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Object.h"

namespace kalvo {

class AvatarDescription;
class AvatarStyle;
class IProfileInfo;
class ObjectRefImpl;
class UserProfileData;

// Fetches a user's avatar description (the styles and the selected one) from the repository,
// gives every style its configuration reference, fills missing avatar bases from the naked
// templates, keeps the result in the user's full profile and hands it to every waiting caller.
// When the description cannot be had, callers get a one-style substitute built from the user's
// avatar directory; its `success` says whether to trust it. Callers are never given a fault.
class AvatarDescriptionLoader : public std::enable_shared_from_this<AvatarDescriptionLoader> {
public:
    static constexpr std::string_view SHARED_BASE_URL = "/Shared/AvatarTemplates/";
    static constexpr std::string_view SELECTED_TEMPLATES = "object:/Shared/AvatarTemplates/SelectedTemplates";
    static constexpr std::string_view NULL_DESCRIPTION_CODE = "IllegalState.nullAvatarDescription";
    static constexpr std::string_view NULL_BASE_CODE = "IllegalState.nullAvatarBaseUri";

    // The full profile must be in the profile cache already (Error otherwise).
    AvatarDescriptionLoader(int32_t profileId, uint32_t unused = 0);
    ~AvatarDescriptionLoader();

    // The stored description when it is trusted and no reload is asked; otherwise a fetch
    // starts and its pending-data error is thrown. A call while a fetch runs throws that same
    // error, so every caller is answered when it settles.
    std::shared_ptr<AvatarDescription> getAvatarDescription(int32_t loadPriority = 0, bool reload = false);
    // The selected style; with none selected (or an index beyond the styles), the one whose
    // files are the user's current avatar directory, else the first. Throws the profile cache's
    // pending-data error while the compact profile loads.
    std::shared_ptr<AvatarStyle> getCurrentlySelectedAvatarStyle();
    // Fills the missing bases of description from the template list the result event carries.
    void selectedTemplatesResult(const Value& event, const std::shared_ptr<AvatarDescription>& description);

    // The repository names of the user's objects.
    static Text descriptionName(int32_t profileId);
    static Text configName(int32_t profileId, std::size_t styleIndex);
    // "s3:/" and the path of a public avatar directory without its host and its last segment.
    static Text baseUriOfAvatarDir(const Text& avatarDir);

private:
    void fetch(int32_t loadPriority);
    void arrived(uint64_t round, const Value& object);
    void complete(uint64_t round, const std::shared_ptr<AvatarDescription>& description);
    void fillBases(uint64_t round, const std::shared_ptr<AvatarDescription>& description);
    void substitute(uint64_t round, bool trusted);
    void settle(uint64_t round, const std::shared_ptr<AvatarDescription>& description);
    void sendLog(std::string_view shortMessage, std::string_view faultCode, const Text& object = {}) const;
    std::shared_ptr<IProfileInfo> profile() const;

    int32_t profileId_;
    std::shared_ptr<UserProfileData> bundle_;
    std::optional<ItemPendingError> pending_;
    int32_t lastHttpStatus_ = -1;
    uint64_t round_ = 0;
    std::shared_ptr<ObjectRefImpl> descriptionRef_;
    Subscription statusListener_;
};

}  // namespace kalvo
