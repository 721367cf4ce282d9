#include "domain/catalogue/AppearanceRules.h"

#include <array>
#include <string>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/IProduct.h"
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

std::string_view AppearanceRules::migratedComponentType(std::string_view type) {
    return type == OLD_ANIMATION_TYPE ? ANIMATION_TYPE : type;
}

void AppearanceRules::migrateMeshKeys(Object& meshResources) {
    for (std::string_view sex : {std::string_view("MALE"), std::string_view("FEMALE")}) {
        const std::string oldKey = std::string(sex) + "_DANCE";
        const Value* old = meshResources.members().find(oldKey);
        if (!old) continue;
        Value moved = *old;
        meshResources.members().remove(oldKey);
        meshResources.members().set(Text(std::string(sex) + "_ANIMATION"), std::move(moved));
    }
}

std::vector<Text> AppearanceRules::meshKeyCandidates(std::string_view prefix, int32_t depth) {
    std::vector<Text> out;
    const std::string base = std::string(prefix) + "_UPCUT";
    out.emplace_back(base + std::to_string(depth));
    for (int d = 1; d <= 3; ++d) out.emplace_back(base + std::to_string(d));
    return out;
}

Text AppearanceRules::firstMeshKey(const AvatarMesh* mesh, const std::vector<Text>& candidates) {
    if (!mesh || !mesh->meshResources()) return Text();
    const auto& members = mesh->meshResources()->members();
    for (const Text& key : candidates)
        if (members.find(key.view())) return key;
    return Text();
}

Text AppearanceRules::meshUri(const AvatarMesh* mesh, std::string_view key) {
    if (!mesh || !mesh->meshResources()) return Text();
    const Value* v = mesh->meshResources()->members().find(key);
    if (!v || !v->isObject() || !v->asObject()) return Text();
    Value uri = v->asObject()->get("uri");
    return uri.isNullish() ? Text() : coerceText(uri);
}

std::shared_ptr<AvatarComponent> AppearanceRules::componentOf(const Value& item) {
    if (!item.isObject()) return nullptr;
    const auto* lineItem = dynamic_cast<const ILineItem*>(item.asObject().get());
    if (!lineItem || !lineItem->product() || !lineItem->product()->productImpl()) return nullptr;
    // Read by name, so a client reference class that loads its data answers.
    Value data = lineItem->product()->productImpl()->get("data");
    return data.isObject() ? std::dynamic_pointer_cast<AvatarComponent>(data.asObject()) : nullptr;
}

}  // namespace kalvo
