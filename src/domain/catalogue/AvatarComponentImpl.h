#pragma once

#include "domain/catalogue/Appearance.gen.h"
#include "domain/support/BaseInterfaces.h"

namespace kalvo {

// The client class of avatar components. A component decoded with the old move type
// "AVATAR_DANCE" becomes an animation component whose mesh serves DANCE, whichever of type and
// mesh is decoded first; validate lists what an editing tool must fix.
class AvatarComponentImpl : public AvatarComponent, public IValidateable {
public:
    AvatarComponentImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What decoding writes as type: the old move type is renamed in place to AVATAR_ANIMATION
    // and marks the component (and its mesh) as a dance; any other value clears the mark.
    void setMigratedType(std::shared_ptr<AvatarComponentType> type);
    // What decoding writes as mesh: a dance component's new mesh is marked as a dance mesh.
    void setMigratedMesh(std::shared_ptr<ObjectRef> mesh);
    // Whether the component was stored with the old move type; follows the last decoded type.
    bool isOldDance() const { return isOldDance_; }

    // The id empty, a new empty mesh reference, cut depth 1, type and sex without a value, and a
    // new texture with an empty file reference and useSeperate false.
    void initDefaults() override;
    // The problems, in a fixed order; an animation component first loses its texture.
    std::shared_ptr<Array> validate() override;

private:
    // The mesh object's useAction becomes DANCE; while it loads, once it arrives, if the
    // reference is still this component's mesh.
    void markDanceMesh(const std::shared_ptr<ObjectRef>& mesh);

    bool isOldDance_ = false;
};

}  // namespace kalvo
