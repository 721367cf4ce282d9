#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IBaseProfileInfo;
class ResourceRefImpl;

// The picture shown for a user without one (a deleted user, one who blocks the viewer): a
// 50 x 50 grey head and shoulders on a light ground.
class BrokenProfileImage : public Sprite {
public:
    static constexpr double SIZE = 50;
    static constexpr uint32_t GROUND_COLOR = 0xE4E4E4;
    static constexpr uint32_t FIGURE_COLOR = 0x9A9A9A;
    BrokenProfileImage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A user's profile picture, by profile id or by a bound compact profile. The id binds the
// profile cache's record (batched with the frame's other requests); the record's picture
// version and the size give the picture's repository reference, whose public URL loads
// through the cache group "profile". A user without a picture shows the reference's built-in
// BrokenProfileImage; a control without profile information shows its `broken` class.
//
// Only the control sets what the image shows: setSource from outside is refused.
class ProfileImage : public platform::CachedImage {
public:
    static constexpr const char* CACHE_GROUP = "profile";
    static constexpr const char* SOURCE_REFUSED = "do not set source of ProfileImage by yourself";

    ProfileImage();
    ~ProfileImage() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The bound record's id, else the id of the last set.
    uint32_t profileId() const;
    // Binds the cache's record of the id; while it is pending the control shows nothing and
    // the previous record stays bound. The same id (stored or bound) does nothing.
    void setProfileId(uint32_t id);
    const std::shared_ptr<IBaseProfileInfo>& profileInfo() const { return profileInfo_; }
    void setProfileInfo(std::shared_ptr<IBaseProfileInfo> record);
    // The bound record's picture version, else the stored one (NaN at first). Setting it only
    // stores it: the picture changes at the next rebuild.
    double pictureVersion() const;
    void setPictureVersion(double v) { pictureVersion_ = v; }
    // "S", "M" or "L"; read at the next rebuild.
    Text size{"S"};
    const ClassInfo* broken() const { return broken_; }
    void setBroken(const ClassInfo* cls);
    // Marks the picture for rebuilding in the next properties pass.
    void handlePictureChanged(platform::Event* event = nullptr);

    // Refused: writes a trace line and changes nothing.
    void setSource(const Value& v);

    // The shared content cache the control loads through, when one is installed.
    const std::shared_ptr<Object>& contentLoader() const { return contentLoader_; }
    const Text& horizontalAlign() const { return horizontalAlign_; }
    const Text& verticalAlign() const { return verticalAlign_; }
    // The reference whose public URL the control waits for, or null.
    const std::shared_ptr<ResourceRefImpl>& pendingReference() const { return pendingReference_; }

protected:
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void profileChanged(platform::Event& e);
    void bindProfile(uint32_t id);
    void rebuild();
    void showSource(const Value& v);
    void stopWaiting();
    void onPublicUrlChanged();

    uint32_t storedId_ = 0;
    std::shared_ptr<IBaseProfileInfo> profileInfo_;
    double pictureVersion_ = NaN;
    const ClassInfo* broken_;
    std::shared_ptr<Object> contentLoader_;
    Text horizontalAlign_{"center"};
    Text verticalAlign_{"middle"};
    bool pictureChanged_ = false;
    std::shared_ptr<ResourceRefImpl> pendingReference_;
    Subscription publicUrlWatch_;
    Subscription versionWatch_;
};

using ProfileImagePtr = std::shared_ptr<ProfileImage>;

}  // namespace kalvo
