#include "domain/catalogue/AvatarMeshImpl.h"

#include "domain/catalogue/AppearanceRules.h"
#include "domain/support/WireConvert.h"

namespace kalvo {

namespace {

void setMigratedResources(Object& o, const Value& v) {
    auto resources = wireFrom<std::shared_ptr<Object>>(v, "map");
    if (resources) AppearanceRules::migrateMeshKeys(*resources);
    static_cast<AvatarMesh&>(o).setMeshResources(std::move(resources));
}

// The decoder writes "meshResources" through this entry, which replaces the wire class's own.
const PropertyInfo kProperties[] = {
    {"meshResources", "map", false,
     [](const Object& o) -> Value { return wireValue(static_cast<const AvatarMesh&>(o).meshResources()); },
     &setMigratedResources},
};

}  // namespace

const ClassInfo& AvatarMeshImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::AvatarMeshImpl",
        .alias = AvatarMesh::ALIAS,
        .base = &AvatarMesh::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AvatarMeshImpl>()); },
        .properties = kProperties,
    });
    return info;
}

void AvatarMeshImpl::initDefaults() {
    setId(Text(""));
    setMeshResources(makeObject());
}

}  // namespace kalvo
