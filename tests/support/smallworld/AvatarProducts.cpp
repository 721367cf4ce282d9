#include "support/smallworld/AvatarProducts.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "support/AvatarFigureWriter.h"
#include "support/PictureBytes.h"
#include "support/smallworld/PetWindows.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

namespace {

// Every mesh key of the medium male figure: each up-cut, at the chest sizes the shops use. A
// figure item of "body+arms" is one mesh file of both (a shirt with its sleeves).
std::vector<std::pair<const char*, const char*>> maleKeys(const char* figureItem) {
    return {{"MALE_M_M_UPCUT1", figureItem}, {"MALE_M_M_UPCUT2", figureItem}, {"MALE_M_M_UPCUT3", figureItem}};
}

const std::vector<AvatarProducts::Item>& table() {
    static const std::vector<AvatarProducts::Item> items{
        // The default figure's body parts.
        {.sku = "av-head", .id = 5101, .type = "MALE_HEAD", .z = 5, .rgb = 0xE0B090, .meshes = maleKeys("head")},
        {.sku = "av-body-shirt",
         .id = 5102,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0x3050C0,
         .meshes = maleKeys("body+arms"),
         .upcut = 1},
        {.sku = "av-legs",
         .id = 5103,
         .type = "MALE_TROUSER",
         .z = 4,
         .rgb = 0x404040,
         .meshes = {{"MALE_M_M_UPCUT1", "legs"}, {"MALE_M_M_UPCUT2", "arms"}}},
        // Garments: a dyeable shirt (green, dyed blue first), a shirt of another up-cut, one with
        // an overlay, a hat of negative depth (never drawn), glasses with their own texture.
        {.sku = "av-shirt-green",
         .id = 5111,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0x00C820,
         .meshes = maleKeys("body+arms"),
         .colors = {0x2040FF, 0xFF4020},
         .upcut = 1},
        {.sku = "av-shirt-long",
         .id = 5112,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0xC02020,
         .meshes = maleKeys("body+arms"),
         .upcut = 2},
        {.sku = "av-shirt-print",
         .id = 5113,
         .type = "MALE_TORSO",
         .z = 11,
         .rgb = 0xFFFFFF,
         .meshes = maleKeys("body+arms"),
         .upcut = 1,
         .overlay = 0x101010},
        {.sku = "av-hat-hidden", .id = 5114, .type = "MALE_HAT", .z = -1, .rgb = 0xFF00FF, .meshes = maleKeys("head")},
        {.sku = "av-glasses",
         .id = 5115,
         .type = "MALE_EXTRA",
         .z = 12,
         .rgb = 0x101010,
         .meshes = maleKeys("head"),
         .separate = true},
        // A size the figure has no mesh for: only a small figure's key.
        {.sku = "av-shirt-small",
         .id = 5116,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0x20C0C0,
         .meshes = {{"MALE_S_S_UPCUT1", "body+arms"}},
         .upcut = 1},
        // The second user's orange shirt, of the default up-cut: a whole figure of its own colour.
        {.sku = "av-shirt-orange",
         .id = 5117,
         .type = "MALE_TORSO",
         .z = 10,
         .rgb = 0xF08C1E,
         .meshes = maleKeys("body+arms"),
         .upcut = 1},
        // Trousers of the users' looks, each in a colour no other look and nothing else in a room
        // shows, so a figure is told from the others from its shirt down to its feet.
        {.sku = "av-trousers-moss",
         .id = 5118,
         .type = "MALE_TROUSER",
         .z = 4,
         .rgb = 0x1E6E3C,
         .meshes = maleKeys("legs")},
        {.sku = "av-trousers-plum",
         .id = 5119,
         .type = "MALE_TROUSER",
         .z = 4,
         .rgb = 0x6A2A8E,
         .meshes = maleKeys("legs")},
        {.sku = "av-trousers-berry",
         .id = 5120,
         .type = "MALE_TROUSER",
         .z = 4,
         .rgb = 0xB02870,
         .meshes = maleKeys("legs")},
        // Moves.
        {.sku = "av-dance", .id = 5121, .type = "AVATAR_ANIMATION", .action = "DANCE"},
        {.sku = "av-idle-a", .id = 5122, .type = "AVATAR_ANIMATION", .action = "IDLE1"},
        {.sku = "av-idle-b", .id = 5123, .type = "AVATAR_ANIMATION", .action = "IDLE1"},
        {.sku = "av-wave", .id = 5124, .type = "AVATAR_ANIMATION", .action = "WAVE"},
        // Appearance effects: the behaviour classes their files name.
        {.sku = "fx-sparkle", .id = 5131, .type = "AVATAR_APPEARANCE", .effect = "smallworld.effects::Sparkle"},
        {.sku = "fx-turn", .id = 5132, .type = "AVATAR_APPEARANCE", .effect = "smallworld.effects::Turn"},
        // A pet's body and hat.
        {.sku = "pet-body",
         .id = 5141,
         .type = "PET_TORSO",
         .z = 10,
         .rgb = 0xC08040,
         .meshes = {{"PET_M_UPCUT1", "body"}, {"PET_M_UPCUT2", "body"}, {"PET_M_UPCUT3", "body"}}},
        {.sku = "pet-hat",
         .id = 5142,
         .type = "PET_HAT",
         .z = 12,
         .rgb = 0x8040C0,
         .meshes = {{"PET_M_UPCUT1", "head"}, {"PET_M_UPCUT2", "head"}, {"PET_M_UPCUT3", "head"}}},
        // The room's pets, Rex and Mia: a body with legs in the pet's colour and a head of its own.
        {.sku = "pet-rex-body",
         .id = 5143,
         .type = "PET_TORSO",
         .z = 10,
         .rgb = PetWindows::kRexColour & 0xFFFFFFu,
         .meshes = {{"PET_M_UPCUT1", "body+arms+legs"},
                    {"PET_M_UPCUT2", "body+arms+legs"},
                    {"PET_M_UPCUT3", "body+arms+legs"}}},
        {.sku = "pet-rex-head",
         .id = 5144,
         .type = "PET_HAT",
         .z = 12,
         .rgb = PetWindows::kRexHeadColour & 0xFFFFFFu,
         .meshes = {{"PET_M_UPCUT1", "head"}, {"PET_M_UPCUT2", "head"}, {"PET_M_UPCUT3", "head"}}},
        {.sku = "pet-mia-body",
         .id = 5145,
         .type = "PET_TORSO",
         .z = 10,
         .rgb = PetWindows::kMiaColour & 0xFFFFFFu,
         .meshes = {{"PET_M_UPCUT1", "body+arms+legs"},
                    {"PET_M_UPCUT2", "body+arms+legs"},
                    {"PET_M_UPCUT3", "body+arms+legs"}}},
        {.sku = "pet-mia-head",
         .id = 5146,
         .type = "PET_HAT",
         .z = 12,
         .rgb = PetWindows::kMiaHeadColour & 0xFFFFFFu,
         .meshes = {{"PET_M_UPCUT1", "head"}, {"PET_M_UPCUT2", "head"}, {"PET_M_UPCUT3", "head"}}},
    };
    return items;
}

Value enumValue(const char* alias, const char* value) {
    return typedObject(alias, {{"val", Value(Text(value))}});
}

Value resource(const std::string& uri) {
    return typedObject("com.kalvo.domain.ResourceRef", {{"uri", Value(Text(uri))}});
}

std::string encode(TestWorld& world, const Value& v) {
    platform::Amf3Writer writer(world.classes());
    writer.writeValue(v);
    return std::string(writer.bytes().begin(), writer.bytes().end());
}

bool isPet(const AvatarProducts::Item& item) {
    return std::string_view(item.type).substr(0, 4) == "PET_";
}

// The figure items a mesh file holds: "body+arms" gives both.
std::vector<std::string> figureItems(std::string_view joined) {
    std::vector<std::string> items;
    for (std::size_t at = 0; at <= joined.size();) {
        const std::size_t plus = std::min(joined.find('+', at), joined.size());
        items.emplace_back(joined.substr(at, plus - at));
        at = plus + 1;
    }
    return items;
}

}  // namespace

const std::vector<AvatarProducts::Item>& AvatarProducts::items() {
    return table();
}

const AvatarProducts::Item& AvatarProducts::item(const std::string& sku) {
    for (const auto& i : table())
        if (sku == i.sku) return i;
    throw std::invalid_argument("no small-world avatar product " + sku);
}

std::string AvatarProducts::componentUri(const std::string& sku) {
    return "object:/Catalog/AvatarComponent/" + sku;
}

std::string AvatarProducts::meshUri(const std::string& sku) {
    return "object:/Catalog/AvatarMesh/" + sku;
}

std::string AvatarProducts::meshFileUri(const std::string& sku, const std::string& key) {
    return "resource:/Catalog/meshes/" + sku + "/" + key + ".dae";
}

namespace {

// A product's mesh file for one figure item ("body+arms": one file of both). Each item maps its
// own band of the figure's merged texture, so every garment colours the items it dresses and the
// figure shows its head, shirt and trousers apart.
std::string meshFile(const AvatarProducts::Item& item, std::string_view figureItem) {
    FigureOptions options;
    options.pet = isPet(item);
    options.items = figureItems(figureItem);
    options.texture = FigureTexture::Bands;
    return writeFigure(options);
}

// The figure items a product dresses, each once, in the order of its meshes.
std::vector<std::string> dressedItems(const AvatarProducts::Item& item) {
    std::vector<std::string> dressed;
    for (const auto& [key, figureItem] : item.meshes)
        for (auto& name : figureItems(figureItem))
            if (std::find(dressed.begin(), dressed.end(), name) == dressed.end()) dressed.push_back(std::move(name));
    return dressed;
}

constexpr int kTextureSize = 512;

// A product's texture picture: at the main texture's size, as the client lays each texture into it
// unscaled; opaque over the bands of the items the product dresses and transparent elsewhere, so
// the garments below it show there. A product without meshes colours the whole picture.
std::string texturePicture(const AvatarProducts::Item& item) {
    const auto dressed = dressedItems(item);
    const auto png = dressed.empty()
                         ? makePng(kTextureSize, kTextureSize,
                                   std::vector<uint32_t>(kTextureSize * kTextureSize, 0xFF000000u | item.rgb))
                         : writeBandPicture(kTextureSize, dressed, item.rgb);
    return std::string(png.begin(), png.end());
}

// Puts one product into the shop and its data into the repository; figures holds the mesh files
// written so far (each figure item is written once).
void plantOne(TestWorld& world, RepositoryService& repository, ShopService& shop, const AvatarProducts::Item& item,
              std::map<std::string, std::string>& figures) {
    const std::string sku = item.sku;
    if (item.effect) {
        repository.putClip("resource:/Shared/AppearanceEffects/" + sku + ".swf", item.effect);
        shop.addProduct({.id = item.id,
                         .sku = sku,
                         .type2 = "AVATAR_APPEARANCE",
                         .alias = "com.kalvo.domain.ClientAppearanceProduct"});
        return;
    }
    // The mesh object and its files.
    auto resources = makeObject();
    for (const auto& [key, figureItem] : item.meshes) {
        const std::string file = AvatarProducts::meshFileUri(sku, key);
        const std::string kind = std::string(isPet(item) ? "pet-" : "") + figureItem;
        auto written = figures.find(kind);
        if (written == figures.end()) written = figures.emplace(kind, meshFile(item, figureItem)).first;
        repository.put(file, written->second);
        resources->set(Text(key), resource(file));
    }
    std::vector<std::pair<const char*, Value>> mesh{{"id", Value(Text("mesh-" + sku))},
                                                    {"meshResources", Value(resources)}};
    if (item.action) mesh.emplace_back("useAction", enumValue("com.kalvo.domain.AvatarAction", item.action));
    repository.put(AvatarProducts::meshUri(sku),
                   encode(world, typedObject("com.kalvo.domain.AvatarMesh", std::move(mesh))));

    // The texture, with its overlay.
    const std::string picture = "resource:/Catalog/textures/" + sku + ".png";
    repository.put(picture, texturePicture(item));
    std::vector<std::pair<const char*, Value>> texture{
        {"z", Value(item.z)}, {"file", resource(picture)}, {"useSeperate", Value(item.separate)}};
    if (item.overlay != 0) {
        const std::string overlay = "resource:/Catalog/textures/" + sku + "-overlay.png";
        repository.putPicture(overlay, 4, 4, item.overlay);
        texture.emplace_back("overlay", resource(overlay));
    }

    std::vector<std::pair<const char*, Value>> component{
        {"id", Value(Text(sku))},
        {"texture", typedObject("com.kalvo.domain.AvatarTexture", std::move(texture))},
        {"type", enumValue("com.kalvo.domain.AvatarComponentType", item.type)},
        {"mesh", typedObject("com.kalvo.domain.ObjectRef",
                             {{"uri", Value(Text(AvatarProducts::meshUri(sku)))}, {"isObject", Value(true)}})},
        {"upcutDepth", Value(item.upcut)}};
    const char* alias = "com.kalvo.domain.AvatarComponent";
    if (!item.colors.empty()) {
        auto colors = std::make_shared<ArrayCollection>();
        for (int32_t c : item.colors) colors->addItem(Value(c));
        component.emplace_back("availableColors", Value(std::static_pointer_cast<Object>(colors)));
        alias = "com.kalvo.domain.ColorableAvatarComponent";
    }
    repository.put(AvatarProducts::componentUri(sku), encode(world, typedObject(alias, std::move(component))));
    shop.addProduct({.id = item.id,
                     .sku = sku,
                     .uri = AvatarProducts::componentUri(sku),
                     .type2 = item.action ? "AVATAR_ANIMATION" : item.type});
}

}  // namespace

void AvatarProducts::plant(TestWorld& world, RepositoryService& repository, ShopService& shop) {
    std::map<std::string, std::string> figures;
    for (const Item& item : table()) plantOne(world, repository, shop, item, figures);
}

std::string AvatarProducts::figureData() {
    std::string out;
    auto add = [&](const std::string& part) { out += part + '\n'; };
    for (const Item& item : table()) {
        add(std::string(item.sku) + " " + item.type + " " + std::to_string(item.z) + " " + std::to_string(item.rgb) +
            " " + std::to_string(item.upcut) + " " + std::to_string(item.overlay) + (item.separate ? " separate" : ""));
        for (int32_t c : item.colors) add(std::to_string(c));
        if (item.action) add(item.action);
        if (item.effect) add(item.effect);
        for (const auto& [key, figureItem] : item.meshes) add(std::string(key) + " " + meshFile(item, figureItem));
        // What the texture picture is made of (encoding it would cost every process that asks).
        for (const auto& name : dressedItems(item)) add("band " + name + " of " + std::to_string(kTextureSize));
    }
    return out;
}

void AvatarProducts::plantItem(TestWorld& world, RepositoryService& repository, ShopService& shop, const Item& item) {
    std::map<std::string, std::string> figures;
    plantOne(world, repository, shop, item, figures);
}

}  // namespace kalvo::testing
