#include "domain/catalogue/AvatarMeshImpl.h"

#include "domain/catalogue/AppearanceRules.h"
#include "domain/support/WireConvert.h"

namespace kalvo {

void AvatarMeshImpl::setMigratedMeshResources(std::shared_ptr<Object> resources) {
    if (resources) AppearanceRules::migrateMeshKeys(*resources);
    setMeshResources(std::move(resources));
}

void AvatarMeshImpl::initDefaults() {
    setId(Text(""));
    setMeshResources(makeObject());
}

}  // namespace kalvo
