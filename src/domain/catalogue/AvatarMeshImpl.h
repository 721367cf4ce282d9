#pragma once

#include <functional>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/support/BaseInterfaces.h"

namespace kalvo {

// The client class of avatar meshes: decoded mesh files under the old keys "MALE_DANCE" and
// "FEMALE_DANCE" move to "MALE_ANIMATION" and "FEMALE_ANIMATION"; validate lists what an editing
// tool must fix.
class AvatarMeshImpl : public AvatarMesh, public IValidateable {
public:
    // Shows a developer alert (text, title) when the client's alert level admits debug alerts.
    using DebugAlert = std::function<void(const Text& text, const Text& title)>;

    AvatarMeshImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What decoding writes as meshResources: a non-empty file under an old key moves (the map
    // itself is changed), then the map is stored.
    void setMigratedMeshResources(std::shared_ptr<Object> resources);
    // Set once a file under an old key was moved; it stays set.
    bool convertedFromDance() const { return convertedFromDance_; }
    void setConvertedFromDance(bool value) { convertedFromDance_ = value; }

    // The id empty and no mesh files.
    void initDefaults() override;
    // The problems, in a fixed order; a useAction reading "unset" is cleared first. A valid mesh
    // that was converted raises a debug alert asking to save its component again.
    std::shared_ptr<Array> validate() override;

    // Per runtime, set at start-up; without it the reminder is not shown.
    static void setDebugAlert(DebugAlert alert);

private:
    bool convertedFromDance_ = false;
};

}  // namespace kalvo
