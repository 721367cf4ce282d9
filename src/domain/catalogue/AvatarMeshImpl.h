#pragma once

#include "domain/catalogue/Appearance.gen.h"

namespace kalvo {

// The client class of avatar meshes: decoded mesh files under the old keys "MALE_DANCE" and
// "FEMALE_DANCE" move to "MALE_ANIMATION" and "FEMALE_ANIMATION".
class AvatarMeshImpl : public AvatarMesh {
public:
    AvatarMeshImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What decoding writes as meshResources: the files with the old keys moved, then stored.
    void setMigratedMeshResources(std::shared_ptr<Object> resources);

    // The id empty and no mesh files.
    void initDefaults() override;
};

}  // namespace kalvo
