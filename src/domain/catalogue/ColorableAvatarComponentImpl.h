#pragma once

#include "domain/catalogue/Appearance.gen.h"

namespace kalvo {

// The client class of colourable avatar components (not a kind of AvatarComponentImpl: colourable
// components have neither the dance renaming nor the validation).
class ColorableAvatarComponentImpl : public ColorableAvatarComponent {
public:
    ColorableAvatarComponentImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The id empty, a new empty mesh reference, sex and type without a value, a new texture with
    // an empty file reference and no colours; the cut depth stays 0.
    void initDefaults() override;
    // A new configuration coloured with the first of availableColors; without colours it keeps
    // its default colour.
    Value createDefaultConfig() override;
};

}  // namespace kalvo
