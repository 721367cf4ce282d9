/*
 * Hands the icon itself to its sprite and finds the picture's address by testing which kind of
 * reference the resource is; a null resource fails both casts and ends at the empty string.
 */
#include "core/hlo/HLOStateIconImpl.h"

#include "core/hlo/HLOStateIconSprite.h"
#include "core/or/ResourceRefImpl.h"

namespace kalvo {

std::shared_ptr<platform::DisplayObject> HLOStateIconImpl::createDisplay() {
    return HLOStateIconSprite::make(std::static_pointer_cast<HLOStateIconImpl>(shared_from_this()));
}

std::string HLOStateIconImpl::pictureUrl() const {
    if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(resource())) return ref->publicUrl().str();
    if (auto outside = std::dynamic_pointer_cast<ExternalResourceRef>(resource())) return outside->publicUrl().str();
    return {};
}

}  // namespace kalvo
