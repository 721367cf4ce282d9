/*
 * Registers the client classes of this catalogue area in one pass, entering each class in the
 * registry first and then binding the alias it declares to that same class.
 */
#include "domain/catalogue/CatalogueClientClasses.h"

#include "domain/catalogue/AvatarComponentImpl.h"
#include "domain/catalogue/AvatarMeshImpl.h"
#include "domain/catalogue/PetConfigImpl.h"

namespace kalvo {

void CatalogueClientClasses::registerAll(ClassRegistry& registry) {
    for (const ClassInfo* cls : {&AvatarComponentImpl::classInfoStatic(), &AvatarMeshImpl::classInfoStatic(),
                                 &PetConfigImpl::classInfoStatic()}) {
        registry.registerClass(*cls);
        registry.registerAlias(cls->declaredAlias(), *cls);
    }
}

}  // namespace kalvo
