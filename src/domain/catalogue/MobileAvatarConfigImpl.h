#pragma once

#include "domain/catalogue/AvatarConfigImpl.h"

namespace kalvo {

// The avatar configuration on mobile devices: what decoding yields for avatar configurations when
// the client started with the feature "mobile" on. Items tagged "exmobile" never reach its slot
// lists (appearance effects and defaults stay whole).
class MobileAvatarConfigImpl : public AvatarConfigImpl {
public:
    static constexpr std::string_view EXCLUDE_TAG = "exmobile";

    MobileAvatarConfigImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // True once the filter took an item out; never reset.
    bool hasMobileExcludes() const { return hasMobileExcludes_; }

protected:
    void filterSlot(std::size_t slot, const std::shared_ptr<ArrayCollection>& list) override;

private:
    bool hasMobileExcludes_ = false;
};

}  // namespace kalvo
