#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kalvo::testing {

class RepositoryService;
class ShopService;
class TestWorld;

// The small world's avatar and pet products: clothing, body parts, moves and appearance effects,
// each a product of the shop ("getProductsBySku") whose implementation object lies in the object
// repository, with its texture picture, its mesh object and its mesh files (box figures of the
// client's skeleton). Effect products have no implementation: their files are clip files under
// the effect folder, naming a behaviour class that a test registers.
class AvatarProducts {
public:
    struct Item {
        const char* sku;
        int32_t id;
        const char* type;  // the component type, or "AVATAR_APPEARANCE" for an effect
        int32_t z = 0;
        uint32_t rgb = 0x808080;  // the texture's colour
        // Mesh key -> figure items ("body", "head", "arms", "legs", or several joined by "+": one
        // mesh file of them all); none: no mesh.
        std::vector<std::pair<const char*, const char*>> meshes = {};
        std::vector<int32_t> colors = {};  // a colourable component's colours
        bool separate = false;
        int32_t upcut = 0;
        const char* action = nullptr;  // a move's action
        const char* effect = nullptr;  // an effect's behaviour class
        uint32_t overlay = 0;          // 0: none; else an opaque overlay picture of this colour
    };

    // The products, by sku order of the table: see the .cpp for each one's role.
    static const std::vector<Item>& items();
    static const Item& item(const std::string& sku);
    // "object:/Catalog/AvatarComponent/<sku>", "object:/Catalog/AvatarMesh/<sku>".
    static std::string componentUri(const std::string& sku);
    static std::string meshUri(const std::string& sku);
    // "resource:/Catalog/meshes/<sku>/<mesh key>.dae": every product has mesh files of its own.
    static std::string meshFileUri(const std::string& sku, const std::string& key);

    // Puts every product into the shop and its data into the repository.
    static void plant(TestWorld& world, RepositoryService& repository, ShopService& shop);
    // What a figure dressed in the products is made of (each product's fields, its mesh files as
    // planted and the bands its texture picture colours): the key of a cache of figures made from
    // them changes with it.
    static std::string figureData();
    // Puts one more product of this form into the shop and its data into the repository.
    static void plantItem(TestWorld& world, RepositoryService& repository, ShopService& shop, const Item& item);
};

}  // namespace kalvo::testing
