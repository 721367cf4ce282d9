#pragma once

#include <memory>

#include "domain/catalogue/Appearance.gen.h"
#include "platform/threed/Model.h"
#include "platform/value/Value.h"

namespace kalvo {

// One avatar or pet component as a 3D model: the component it shows and the mesh key it was
// built from. Every model carries one double-sided material "Material__2986" whose picture the
// renderer replaces with the composed texture; models are shown at scale 18.5.
class KalvoDAE : public platform::threed::Model {
public:
    static constexpr const char* kMaterial = "Material__2986";
    static constexpr double kScale = 18.5;
    static constexpr int kTextureSize = 512;

    KalvoDAE(std::shared_ptr<platform::threed::ColladaDocument> document, std::shared_ptr<AvatarComponent> component,
             Text meshType, bool useBuiltinAnimations);

    std::shared_ptr<AvatarComponent> avatarComponent;
    Text meshType;
    bool useBuiltinAnimations = false;
    // The mesh resource's name, for reports.
    Text fileName;

    int totalframes() const { return totalFrames(); }
    // Leaves the scene and drops the component.
    void dispose();
};

using KalvoDAEPtr = std::shared_ptr<KalvoDAE>;

}  // namespace kalvo
