#include "domain/catalogue/AvatarComponentImpl.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/support/WireConvert.h"

namespace kalvo {

void AvatarComponentImpl::setMigratedType(std::shared_ptr<AvatarComponentType> type) {
    if (type && type->val() == AppearanceRules::OLD_ANIMATION_TYPE) type = AvatarComponentType::AVATAR_ANIMATION;
    setType(std::move(type));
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
