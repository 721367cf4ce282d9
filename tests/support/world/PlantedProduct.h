#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo::platform {
class ClassRegistry;
}

namespace kalvo::testing {

class RepositoryService;

// A placeable product as the repository holds it: its object component at uri, whose
// attitudeReferences name one stored container per facing at uri + "/" + the facing. The
// container of heldFacing (if any) is served only once the test releases it; that of failingFacing
// never is.
struct PlantedProduct {
    // One stored facing: its container's objects, context-menu anchor and boundary.
    struct Facing {
        std::string name;
        ValueList objects;
        double anchorX = 0;
        double anchorY = 0;
        // The container's footprint, which the floor loses; none: a 40 x 40 square round its place.
        ValueList boundary = {};
    };

    std::string uri = "object:/Products/Lamp";
    std::vector<Facing> facings;
    std::string heldFacing;
    // The facing whose container's content cannot be fetched (404).
    std::string failingFacing;

    std::string facingUri(const std::string& facing) const { return uri + "/" + facing; }
    // A room object of a facing as the repository stores it.
    static Value object(const std::string& uid, const std::string& tooltip = {});
    // The product with facings "N", "E" and "W" of two objects each ("A" and "B"), the anchors
    // differing from facing to facing, "W" held.
    static PlantedProduct threeFacings();
};

// Stores the component and its facings' containers (holding the held one).
void plantProduct(RepositoryService& repository, const platform::ClassRegistry& classes, const PlantedProduct& product);

// A persisted item's product: one facing "N" whose one object "A" (a World2PersistableObject of
// persistence type ptype) shows one width x height picture of colour 0xRRGGBB standing on the
// item's place. The picture is stored at picture.
void plantPersistableProduct(RepositoryService& repository, const platform::ClassRegistry& classes,
                             const std::string& uri, const std::string& ptype, const std::string& picture, int width,
                             int height, uint32_t colour);

}  // namespace kalvo::testing
