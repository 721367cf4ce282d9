#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class AvatarComponent;
class AvatarMesh;
class ILineItem;
class ObjectRef;
class ResourceRef;

// The slot and mesh rules shared by the avatar and pet configurations.
class AppearanceRules {
public:
    AppearanceRules() = delete;

    // The type text that older components carry for moves, and the one that replaces it.
    static constexpr std::string_view OLD_ANIMATION_TYPE = "AVATAR_DANCE";
    static constexpr std::string_view ANIMATION_TYPE = "AVATAR_ANIMATION";

    // The text of an enumeration value, a text as itself; null for none.
    static Text enumText(const Value& v);
    template <class T>
    static Text enumText(const std::shared_ptr<T>& o) {
        return enumText(o ? Value(std::static_pointer_cast<Object>(o)) : Value(nullptr));
    }

    // A component fills slot type T when its type is T, or when its type's text is the sex text,
    // "_" and T's text (FEMALE_TORSO fills TORSO of a female avatar, of no male one).
    static bool componentFillsSlot(std::string_view componentType, std::string_view slotType, std::string_view sex);
    // The avatar configuration's slot types; there is no hat slot for avatars.
    static std::span<const std::string_view> avatarSlotTypes();
    // Component types that load their own mesh whatever their layer: EXTRA, MALE_EXTRA, FEMALE_EXTRA.
    static bool avatarLoadsOwnMesh(std::string_view componentType);

    // Moves a non-empty "MALE_DANCE" or "FEMALE_DANCE" entry to "MALE_ANIMATION" or
    // "FEMALE_ANIMATION" (replacing what that held) and drops the old key; true when one moved.
    // An empty old entry stays where it is.
    static bool migrateMeshKeys(Object& meshResources);
    // The object of a mesh reference: a loading reference fetches it (and throws ItemPendingError
    // while it loads); a plain record gives what it holds.
    static Value referencedObject(ObjectRef& reference);
    // An avatar mesh's useAction becomes DANCE; anything else is left alone.
    static void markAsDanceMesh(const Value& mesh);
    // The URL check of a file reference; a plain record without the client's check counts as
    // usable when it names a file or an address.
    static bool usableFile(ResourceRef& file);

    // The eleven mesh keys an avatar tries, in order: sex_size_chest, then sex_size_M, each at
    // the depth asked and then at 1, 2 and 3; last sex_M_M at 1, 2 and 3 (the base mesh).
    static std::vector<Text> avatarMeshKeys(std::string_view sex, std::string_view size, std::string_view chest,
                                            int32_t depth);
    // The keys a pet tries: "PET_", the size, "_UPCUT" and the depth asked, then 1, 2 and 3.
    static std::vector<Text> petMeshKeys(std::string_view size, int32_t depth);
    // The mesh keys tried for a cut depth: prefix "_UPCUT" depth, then depths 1, 2 and 3.
    static std::vector<Text> meshKeyCandidates(std::string_view prefix, int32_t depth);
    // The first candidate the mesh's meshResources holds with a value (a key with null or
    // undefined is skipped); null when none (or no mesh).
    static Text firstMeshKey(const AvatarMesh* mesh, const std::vector<Text>& candidates);
    // The uri of the mesh file under a key; null when the mesh has no such entry.
    static Text meshUri(const AvatarMesh* mesh, std::string_view key);

    // The avatar component behind a worn item: its product's implementation once loaded; null
    // while there is none.
    static std::shared_ptr<AvatarComponent> componentOf(const Value& item);
};

}  // namespace kalvo
