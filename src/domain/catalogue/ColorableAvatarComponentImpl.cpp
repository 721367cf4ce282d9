/*
 * Fills a new colourable component with empty parts, so that its mesh, sex, texture and type are
 * not null, and derives a starting configuration from its colour list.
 */
#include "domain/catalogue/ColorableAvatarComponentImpl.h"

#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "platform/value/Coerce.h"

namespace kalvo {

void ColorableAvatarComponentImpl::initDefaults() {
    setId(Text(""));
    setMesh(std::make_shared<ObjectRef>());
    setSex(std::make_shared<AvatarSex>());
    auto texture = std::make_shared<AvatarTexture>();
    setTexture(texture);
    setAvailableColors(std::make_shared<ArrayCollection>());
    texture->setFile(std::make_shared<ResourceRef>());
    setType(std::make_shared<AvatarComponentType>());
}

Value ColorableAvatarComponentImpl::createDefaultConfig() {
    auto config = std::make_shared<ColorableAvatarComponentConfiguration>();
    // The length is tested before item 0 is read, since initDefaults leaves the list empty. With
    // the colours 5 and 9 the configuration gets 5.
    if (availableColors() && availableColors()->length() > 0)
        config->setColor(toInt32(availableColors()->getItemAt(0)));
    return Value(std::static_pointer_cast<Object>(config));
}

}  // namespace kalvo
