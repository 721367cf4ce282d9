/*
 * Checks the file map and action of an avatar mesh for an editing tool, and keeps note of whether
 * old dance keys were renamed on the way in. Decoding goes through setMigratedMeshResources, which
 * may set convertedFromDance_; validate reads that flag later to decide on a reminder. The alert
 * callback is shared by the meshes of one runtime, while the flag belongs to the single mesh.
 * Calling validate can change the mesh, because it clears an unset action.
 */
#include "domain/catalogue/AvatarMeshImpl.h"

#include <array>
#include <string>
#include <string_view>

#include "domain/catalogue/AppearanceRules.h"
#include "domain/support/WireConvert.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct MeshValidationState {
    AvatarMeshImpl::DebugAlert alert;
};

MeshValidationState& state() {
    return platform::perRuntime<MeshValidationState>();
}

// Whether a map holds a value under the key; a key with null or undefined holds none.
bool holds(const Object* map, std::string_view key) {
    if (!map) return false;
    const Value* v = map->members().find(key);
    return v && !v->isNullish();
}

bool hasKeyStartingWith(const Object* map, std::string_view prefix) {
    if (!map) return false;
    // The prefix test looks at keys alone, so a key whose value is null still counts here, though
    // not in holds. A map with only FEMALE_ANIMATION set to null is therefore reported as female
    // without a base mesh.
    for (const auto& entry : map->members().entries())
        if (entry.first.view().substr(0, prefix.size()) == prefix) return true;
    return false;
}

// A mesh that has keys of a sex holds one of its base meshes or its animation file.
bool holdsBaseOf(const Object* map, std::string_view sex) {
    const std::string s(sex);
    for (const std::string& key : {s + "_M_M_UPCUT1", s + "_M_M_UPCUT2", s + "_M_M_UPCUT3", s + "_ANIMATION"})
        if (holds(map, key)) return true;
    return false;
}

}  // namespace

void AvatarMeshImpl::setDebugAlert(DebugAlert alert) {
    state().alert = std::move(alert);
}

void AvatarMeshImpl::setMigratedMeshResources(std::shared_ptr<Object> resources) {
    // The keys are renamed in the caller's map before it is stored. A null map skips the renaming
    // and is stored as null, and the flag is never reset here.
    if (resources && AppearanceRules::migrateMeshKeys(*resources)) convertedFromDance_ = true;
    setMeshResources(std::move(resources));
}

void AvatarMeshImpl::initDefaults() {
    setId(Text(""));
    setMeshResources(makeObject());
}

std::shared_ptr<Array> AvatarMeshImpl::validate() {
    auto problems = makeArray();
    const Object* map = meshResources().get();
    if (id().empty()) problems->push(Value(Text("id is not set")));
    // This must come before the two checks below, so that an unset action counts as missing when
    // the mesh has an animation.
    if (useAction() && useAction()->val() == WireEnum::UNSET) setUseAction(nullptr);
    if (useAction() && useAction()->val() == AvatarAction::IDLE2_VALUE)
        problems->push(Value(Text("idle 2 not possible as action, use idle 1")));
    else if (!useAction() && (holds(map, "FEMALE_ANIMATION") || holds(map, "MALE_ANIMATION")))
        problems->push(Value(Text("useAction must be set for animations!")));
    if (hasKeyStartingWith(map, "FEMALE_") && !holdsBaseOf(map, "FEMALE"))
        problems->push(
            Value(Text("mesh seems to be female but neither of FEMALE_M_M_UPCUT1, FEMALE_M_M_UPCUT2, "
                       "FEMALE_M_M_UPCUT3, FEMALE_ANIMATION is set")));
    // FEMALE_ keys do not start with MALE_, so they cannot trigger this check; a mesh with keys of
    // both sexes goes through both.
    if (hasKeyStartingWith(map, "MALE_") && !holdsBaseOf(map, "MALE"))
        problems->push(
            Value(Text("mesh seems to be male but neither of MALE_M_M_UPCUT1, MALE_M_M_UPCUT2, "
                       "MALE_M_M_UPCUT3, MALE_ANIMATION is set")));
    if (problems->length() == 0 && convertedFromDance_ && state().alert)
        state().alert(Text("But don't forget to save corresponding AvatarComponent once again!"), Text("Everyting ok"));
    return problems;
}

}  // namespace kalvo
