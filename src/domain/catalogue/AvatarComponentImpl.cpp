#include "domain/catalogue/AvatarComponentImpl.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/support/WireConvert.h"

namespace kalvo {

namespace {

void setMigratedType(Object& o, const Value& v) {
    auto type = wireFrom<std::shared_ptr<AvatarComponentType>>(v, "com.kalvo.domain::AvatarComponentType");
    if (type && type->val() == AppearanceRules::OLD_ANIMATION_TYPE) type = AvatarComponentType::AVATAR_ANIMATION;
    static_cast<AvatarComponent&>(o).setType(std::move(type));
}

// The decoder writes "type" through this entry, which replaces the wire class's own.
const PropertyInfo kProperties[] = {
    {"type", "AvatarComponentType", false,
     [](const Object& o) -> Value { return wireValue(static_cast<const AvatarComponent&>(o).type()); },
     &setMigratedType},
};

}  // namespace

const ClassInfo& AvatarComponentImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::AvatarComponentImpl",
        .alias = AvatarComponent::ALIAS,
        .base = &AvatarComponent::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AvatarComponentImpl>()); },
        .properties = kProperties,
    });
    return info;
}

void AvatarComponentImpl::initDefaults() {
    setId(Text(""));
    setMesh(std::make_shared<ObjectRef>());
    setUpcutDepth(1);
    setSex(std::make_shared<AvatarSex>());
    setType(std::make_shared<AvatarComponentType>());
    auto texture = std::make_shared<AvatarTexture>();
    texture->set(Text("file"), wireValue(std::make_shared<ResourceRef>()));
    texture->set(Text("useSeperate"), Value(false));
    setTexture(std::move(texture));
}

}  // namespace kalvo
