#pragma once

#include "domain/catalogue/Appearance.gen.h"

namespace kalvo {

// The client class of avatar components: a decoded component of the old move type
// "AVATAR_DANCE" becomes AVATAR_ANIMATION, and initDefaults gives a new component its defaults.
class AvatarComponentImpl : public AvatarComponent {
public:
    AvatarComponentImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What decoding writes as type: the old move type becomes AVATAR_ANIMATION, then stored.
    void setMigratedType(std::shared_ptr<AvatarComponentType> type);

    // The id empty, a new empty mesh reference, cut depth 1, type and sex without a value, and a
    // new texture with an empty file reference and useSeperate false.
    void initDefaults() override;
};

}  // namespace kalvo
