#pragma once

#include <cstdint>
#include <memory>

#include "uikit/view/controls/BackgroundContainer.h"

namespace kalvo {

class ProfileImage;

// An entrant's small profile picture in a 32 x 32 frame. A later id wins over an earlier one
// whose profile is still loading.
class SmallProfilePreview : public BackgroundContainer {
public:
    static constexpr double SIZE = 32;
    static constexpr double PICTURE_SIZE = 30;

    SmallProfilePreview();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t profileId() const { return profileId_; }
    void setProfileId(int32_t id);
    const std::shared_ptr<ProfileImage>& picture() const { return picture_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void showProfileOf(int32_t id);

    int32_t profileId_ = 0;
    bool profileIdChanged_ = false;
    std::shared_ptr<ProfileImage> picture_;
};

}  // namespace kalvo
