/*
 * Decides which component fits a slot and which mesh file stands for a body shape. The key
 * builders list candidate names in order of preference, firstMeshKey picks the first one a mesh
 * holds, and meshUri turns that key into an address. The functions keep no changing state of their
 * own, but migrateMeshKeys and markAsDanceMesh alter the objects they are given.
 */
#include "domain/catalogue/AppearanceRules.h"

#include <array>
#include <string>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/IProduct.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/support/IEnum.h"
#include "platform/value/Coerce.h"

namespace kalvo {

Text AppearanceRules::enumText(const Value& v) {
    if (v.isText()) return v.asText();
    if (!v.isObject() || !v.asObject()) return Text();
    if (const auto* e = dynamic_cast<const IEnum*>(v.asObject().get())) return e->val();
    // A value of an enumeration still declared by name keeps its text among its members.
    Value val = v.asObject()->get("val");
    return val.isNullish() ? Text() : coerceText(val);
}

bool AppearanceRules::componentFillsSlot(std::string_view componentType, std::string_view slotType,
                                         std::string_view sex) {
    if (componentType == slotType) return true;
    // The length test comes first so that the index at sex.size() and both substr calls stay in
    // range. FEMALE and TORSO need 6 + 1 + 5 = 12 characters, which FEMALE_TORSO has; MALE and
    // TORSO need 10, so the same component fails there.
    return !sex.empty() && componentType.size() == sex.size() + 1 + slotType.size() &&
           componentType.substr(0, sex.size()) == sex && componentType[sex.size()] == '_' &&
           componentType.substr(sex.size() + 1) == slotType;
}

std::span<const std::string_view> AppearanceRules::avatarSlotTypes() {
    static constexpr std::array<std::string_view, 7> kTypes = {"HEAD", "HAIR",  "TROUSER",         "TORSO",
                                                               "FEET", "EXTRA", "AVATAR_ANIMATION"};
    return kTypes;
}

bool AppearanceRules::avatarLoadsOwnMesh(std::string_view componentType) {
    return componentType == "EXTRA" || componentType == "MALE_EXTRA" || componentType == "FEMALE_EXTRA";
}

bool AppearanceRules::migrateMeshKeys(Object& meshResources) {
    bool moved = false;
    for (std::string_view sex : {std::string_view("MALE"), std::string_view("FEMALE")}) {
        const std::string oldKey = std::string(sex) + "_DANCE";
        const Value* old = meshResources.members().find(oldKey);
        if (!old || old->isNullish()) continue;
        // Copied out before the removal, because old points into the member table and must not be
        // read once its entry is gone.
        Value file = *old;
        meshResources.members().remove(oldKey);
        meshResources.members().set(Text(std::string(sex) + "_ANIMATION"), std::move(file));
        moved = true;
    }
    return moved;
}

Value AppearanceRules::referencedObject(ObjectRef& reference) {
    if (auto* loading = dynamic_cast<IDataLoadingReference*>(&reference)) return loading->getData();
    return reference.data();
}

void AppearanceRules::markAsDanceMesh(const Value& mesh) {
    if (auto avatarMesh = mesh.as<AvatarMesh>())
        avatarMesh->setUseAction(std::make_shared<AvatarAction>(Text(AvatarAction::DANCE_VALUE)));
}

bool AppearanceRules::usableFile(ResourceRef& file) {
    // The wire record itself leaves checkUrl abstract; the client's reference classes answer it.
    if (&file.classInfo() == &ResourceRef::classInfoStatic()) return !file.uri().empty() || !file.publicUrl().empty();
    // Class info is compared by address above, so a subclass with class info of its own comes here
    // and is judged by its own check.
    return file.checkUrl();
}

std::vector<Text> AppearanceRules::avatarMeshKeys(std::string_view sex, std::string_view size, std::string_view chest,
                                                  int32_t depth) {
    const std::string s(sex);
    std::vector<Text> out = meshKeyCandidates(s + "_" + std::string(size) + "_" + std::string(chest), depth);
    // Chest M is the fallback for the same size; when the chest asked is already M, these four
    // keys repeat the first four.
    for (Text& key : meshKeyCandidates(s + "_" + std::string(size) + "_M", depth)) out.push_back(std::move(key));
    for (int d = 1; d <= 3; ++d) out.emplace_back(s + "_M_M_UPCUT" + std::to_string(d));
    return out;
}

std::vector<Text> AppearanceRules::petMeshKeys(std::string_view size, int32_t depth) {
    return meshKeyCandidates("PET_" + std::string(size), depth);
}

std::vector<Text> AppearanceRules::meshKeyCandidates(std::string_view prefix, int32_t depth) {
    std::vector<Text> out;
    const std::string base = std::string(prefix) + "_UPCUT";
    out.emplace_back(base + std::to_string(depth));
    // Depth 2 gives the order 2, 1, 2, 3. The repeat cannot change the outcome, since firstMeshKey
    // stops at the first match.
    for (int d = 1; d <= 3; ++d) out.emplace_back(base + std::to_string(d));
    return out;
}

Text AppearanceRules::firstMeshKey(const AvatarMesh* mesh, const std::vector<Text>& candidates) {
    if (!mesh || !mesh->meshResources()) return Text();
    const auto& members = mesh->meshResources()->members();
    for (const Text& key : candidates)
        if (const Value* v = members.find(key.view()); v && !v->isNullish()) return key;
    return Text();
}

Text AppearanceRules::meshUri(const AvatarMesh* mesh, std::string_view key) {
    if (!mesh || !mesh->meshResources()) return Text();
    const Value* v = mesh->meshResources()->members().find(key);
    // firstMeshKey accepts any value that is not null or undefined, so a key it returned may still
    // hold something other than an object, which has no uri to read.
    if (!v || !v->isObject() || !v->asObject()) return Text();
    Value uri = v->asObject()->get("uri");
    return uri.isNullish() ? Text() : coerceText(uri);
}

std::shared_ptr<AvatarComponent> AppearanceRules::componentOf(const Value& item) {
    if (!item.isObject()) return nullptr;
    const auto* lineItem = dynamic_cast<const ILineItem*>(item.asObject().get());
    // A dynamic_cast of a null pointer gives null, so an item holding an empty object also ends
    // here.
    if (!lineItem || !lineItem->product() || !lineItem->product()->productImpl()) return nullptr;
    // Read by name, so a client reference class that loads its data answers.
    Value data = lineItem->product()->productImpl()->get("data");
    return data.isObject() ? std::dynamic_pointer_cast<AvatarComponent>(data.asObject()) : nullptr;
}

}  // namespace kalvo
