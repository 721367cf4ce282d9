#include "framework/creatorAvatar/threeDee/KalvoDAE.h"

#include "platform/display/BitmapData.h"

namespace kalvo {

KalvoDAE::KalvoDAE(std::shared_ptr<platform::threed::ColladaDocument> document,
                   std::shared_ptr<AvatarComponent> component, Text meshType, bool useBuiltinAnimations)
    : Model(std::move(document)),
      avatarComponent(std::move(component)),
      meshType(std::move(meshType)),
      useBuiltinAnimations(useBuiltinAnimations) {
    scale = kScale;
    // Figures, garments and the skeleton's animations are made facing +z, while the directions'
    // turns (south 90, west 180, ...) are those of a front along the model's own +x.
    frontTurn = 90;
    setMaterialBitmap(kMaterial, std::make_shared<BitmapData>(kTextureSize, kTextureSize, true, 0xFFFFFFFF));
}

void KalvoDAE::dispose() {
    removeFromParent();
    avatarComponent.reset();
    setMaterialBitmap(kMaterial, nullptr);
}

}  // namespace kalvo
