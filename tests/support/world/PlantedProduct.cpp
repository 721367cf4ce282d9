/*
 * Builds a placeable product's stored objects and puts them in the repository in AMF3 form. A
 * PlantedProduct is plain data filled by the caller, by threeFacings or by
 * plantPersistableProduct, and plantProduct turns it into one container per facing plus a
 * component that refers to them by URI. Facing names tie it together: each is the reference's key,
 * the container's attitude and the URI's last segment, so they must differ within a product.
 */
#include "support/world/PlantedProduct.h"

#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

Value PlantedProduct::object(const std::string& uid, const std::string& tooltip) {
    // The object has no children, and both frontier points coincide at (0, 0), so it carries no
    // picture and its frontier has no length.
    std::vector<std::pair<const char*, Value>> members{
        {"uid", Value(Text(uid))},
        {"type", Value(Text("Object"))},
        {"position", RoomBuilder::point(0, 0)},
        {"children", RoomBuilder::list({})},
        {"frontier", RoomBuilder::list({RoomBuilder::point(0, 0), RoomBuilder::point(0, 0)})}};
    // Without a tooltip the member is left out altogether, not written as null.
    if (!tooltip.empty()) members.emplace_back("tooltip", Value(Text(tooltip)));
    return typedObject("com.kalvo.domain.World2Object", std::move(members));
}

PlantedProduct PlantedProduct::threeFacings() {
    PlantedProduct product;
    // The numbers are anchorX and anchorY; boundary stays empty, so plantProduct writes its
    // default square.
    product.facings = {{"N", {object("A"), object("B")}, 0, 0},
                       {"E", {object("A"), object("B")}, -10, 0},
                       {"W", {object("A"), object("B")}, 5, 5}};
    product.heldFacing = "W";
    return product;
}

void plantPersistableProduct(RepositoryService& repository, const platform::ClassRegistry& classes,
                             const std::string& uri, const std::string& ptype, const std::string& picture, int width,
                             int height, uint32_t colour) {
    repository.putPicture(picture, width, height, colour);
    // Dividing by 2.0 keeps the half of an odd width: 25 gives 12.5. A 30 x 50 picture gets the
    // offset (-15, -50), which puts its bottom centre on the object's origin, and a frontier from
    // (-15, 0) to (15, 0).
    const double half = width / 2.0;
    Value part = typedObject("com.kalvo.domain.World2Part",
                             {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                              {"offset", RoomBuilder::point(-half, -height)}});
    Value object =
        typedObject("com.kalvo.domain.World2PersistableObject",
                    {{"uid", Value(Text("A"))},
                     {"type", Value(Text("PersistableObject"))},
                     {"ptype", Value(Text(ptype))},
                     {"position", RoomBuilder::point(0, 0)},
                     {"children", RoomBuilder::list({part})},
                     {"frontier", RoomBuilder::list({RoomBuilder::point(-half, 0), RoomBuilder::point(half, 0)})}});
    PlantedProduct product;
    product.uri = uri;
    product.facings.push_back({"N", {object}, 0, 0});
    plantProduct(repository, classes, product);
}

void plantProduct(RepositoryService& repository, const platform::ClassRegistry& classes,
                  const PlantedProduct& product) {
    auto references = makeObject();
    for (const auto& facing : product.facings) {
        const std::string uri = product.facingUri(facing.name);
        // The reference is set before the failing facing is sorted out below, so the component
        // names that facing too and a client can ask for its container.
        references->set(Text(facing.name), typedObject("com.kalvo.domain.ObjectRef", {{"uri", Value(Text(uri))}}));
        const Value container = typedObject(
            "com.kalvo.domain.World2ObjectContainer",
            {{"uid", Value(Text(facing.name + "X"))},
             {"attitude", Value(Text(facing.name))},
             {"objects", RoomBuilder::list(facing.objects)},
             {"boundary",
              RoomBuilder::list(facing.boundary.empty() ? RoomBuilder::rectangle(-20, -20, 40, 40) : facing.boundary)},
             {"contextMenuAnchor", RoomBuilder::point(facing.anchorX, facing.anchorY)}});
        // This comes before the hold, so a facing named as both failing and held is registered as
        // failing and not held.
        if (facing.name == product.failingFacing) {
            repository.putFailing(uri);
            continue;
        }
        if (facing.name == product.heldFacing) repository.hold(uri);
        repository.put(uri, RoomBuilder::bytes(container, classes));
    }
    const Value component = typedObject("com.kalvo.domain.World2ObjectComponent",
                                        {{"attitudeReferences", Value(references)}, {"id", Value(Text("lamp"))}});
    repository.put(product.uri, RoomBuilder::bytes(component, classes));
}

}  // namespace kalvo::testing
