/*
 * Fills the small world with what its pet shop reads: a menu with accessories, the files for
 * rendering a pet and, through plant, two dogs, one with a stored look and one without. Each pet
 * configuration is built by petConfiguration, encoded as AMF3 and put into the repository under an
 * "object:" key. plant runs plantCatalogue before it adds balance, profiles and line item, while
 * plantCatalogue alone leaves pets and money untouched. No state is kept here; it all goes into
 * the world and the services reached through small.
 */
#include "support/smallworld/PetShop.h"

#include <algorithm>
#include <cctype>

#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "support/AnimationFileWriter.h"
#include "support/AvatarFigureWriter.h"
#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/EmoteFiles.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

namespace {

// AMF3 is binary, so the string is built from the iterator pair: its length counts, and zero bytes
// inside do not end it.
std::string encode(TestWorld& world, const Value& v) {
    platform::Amf3Writer writer(world.classes());
    writer.writeValue(v);
    return std::string(writer.bytes().begin(), writer.bytes().end());
}

// A pet configuration of the small world's pet body wearing nothing, of the pet's look folder
// (empty: none).
Value petConfiguration(const std::string& base, const std::string& bodySku = "pet-body") {
    // The torso reference names the body's component by uri, so a configuration for another
    // bodySku differs in this one entry; for the default it is componentUri("pet-body").
    auto body = std::make_shared<platform::ArrayCollection>();
    body->addItem(
        typedObject("com.kalvo.domain.ObjectRef",
                    {{"uri", Value(Text(AvatarProducts::componentUri(bodySku)))}, {"isObject", Value(true)}}));
    std::vector<std::pair<const char*, Value>> members{
        {"type", typedObject("com.kalvo.domain.AvatarType", {{"val", Value(Text("PET"))}})},
        {"size", typedObject("com.kalvo.domain.PetSize", {{"val", Value(Text("M"))}})},
        {"defaultTorsoReferences", Value(std::static_pointer_cast<Object>(body))}};
    // The member is left out entirely when there is no look folder, rather than written as a bare
    // "s3:". For the dressed dog it becomes "s3:/User/000/001/001/Pets/1600000000000".
    if (!base.empty()) members.emplace_back("avatarBaseUri", Value(Text("s3:" + base)));
    return typedObject("com.kalvo.domain.PetConfig", std::move(members));
}

// What rendering a pet's look reads from the client's resources: the pets' animation archive (pet
// configurations name no kind, so "aniPet.zip") and one template per animation of the pets' table,
// holding as many images as the animation renders frames.
void servePetRendering(TestWorld& world) {
    const std::string base = std::string(EmoteFiles::kClientResourceBase) + "petComponents/";
    const auto archive = petArchive();
    world.addFile(base + "aniPet.zip", std::string(archive.begin(), archive.end()), "application/zip");
    // The names must match the animations of the pets' table and the numbers their frame counts:
    // "walk" is served as walk.swf with 20 images. A change to an animation's length has to be
    // made here too.
    const std::pair<const char*, int> rows[] = {{"petMain", 15}, {"walk", 20}, {"eat", 2},  {"playdead", 2},
                                                {"beg", 2},      {"jump", 8},  {"dance", 3}};
    for (const auto& [name, images] : rows) {
        const auto bytes = writePetTemplate(images);
        world.addFile(base + name + ".swf", std::string(bytes.begin(), bytes.end()), "application/x-shockwave-flash");
    }
}

// Product tags are lower case: the shop asks for "pet:" and the pet's kind that way.
std::string lowerCase(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can give.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::string PetShop::dressedLook() {
    return S3Service::userDir(SmallWorld::kUserId) + "/Pets/1600000000000";
}

// The same folder as the stored configuration names with "s3:" in front, here with the avatar host
// in front, so the profile and the configuration of the dressed dog point to one look.
std::string PetShop::dressedPetDir() {
    return ProfileService::avatarHost + dressedLook();
}

std::string PetShop::dressedConfigUri() {
    return "object:" + S3Service::userDir(SmallWorld::kUserId) + "/Pets/" + kDressedPet;
}

std::string PetShop::defaultConfigUri() {
    return "object:/Shared/Pets/DogDefault";
}

// The catalogue is planted for kPetType, the same kind both dogs' profiles get, so that the dog
// accessories carry the tag "pet:dog" their shop asks for.
void PetShop::plant(TestWorld& world, SmallWorld& small) {
    plantCatalogue(world, small, kPetType);
    small.shopService().lineItemPurchases().setBalance(SmallWorld::kUserId, kCoins, 0);

    // Smalla's two dogs: one dressed before, one new from the shop.
    ShopService& shop = small.shopService();
    RepositoryService& repository = small.repositoryService();
    small.profileService().setPet(
        {.id = kDressedPet, .name = kDressedPetName, .room = kPetRoom, .type = kPetType, .avatarDir = dressedPetDir()});
    // No avatarDir and no configuration under the owner's folder: this dog's configuration comes
    // through its line item, whose uri is the default one stored below.
    small.profileService().setPet({.id = kNewPet, .name = kNewPetName, .room = kPetRoom, .type = kPetType});
    storeConfiguration(world, small, kDressedPet, dressedLook());
    // The default configuration gives its own path, without "object:", as its look folder.
    repository.put(defaultConfigUri(), encode(world, petConfiguration("/Shared/Pets/DogDefault")));
    const std::string roomTag = std::string("R") + kPetRoom;
    // The tag and the line item below must agree on both the number 43 and roomTag, here
    // "R0-1001-0", for the item to belong to the room that holds the pets.
    shop.setLineItemTag(43, roomTag);
    shop.addLineItem(roomTag, 43, {.id = 7001, .sku = kDogProduct, .uri = defaultConfigUri(), .type2 = "PET"});
}

void PetShop::storeConfiguration(TestWorld& world, SmallWorld& small, const std::string& petId,
                                 const std::string& look) {
    // For kDressedPet this key equals dressedConfigUri(), so the two have to be changed together.
    small.repositoryService().put("object:" + S3Service::userDir(SmallWorld::kUserId) + "/Pets/" + petId,
                                  encode(world, petConfiguration(look)));
}

void PetShop::storeBody(TestWorld& world, SmallWorld& small, int32_t ownerId, const std::string& petId,
                        const std::string& body) {
    // The empty base makes petConfiguration leave out avatarBaseUri: the pet has a body but no
    // rendered look yet.
    small.repositoryService().put("object:" + S3Service::userDir(ownerId) + "/Pets/" + petId,
                                  encode(world, petConfiguration(std::string(), body)));
}

void PetShop::offerAccessory(SmallWorld& small, const AvatarProducts::Item& item, const std::string& kind) {
    ShopService& shop = small.shopService();
    // The tags place the product: kAccessoriesTag under the menu's entry, "pet:" plus the kind for
    // the pets it suits. The kind may come in any case; "PCT1" gives "pet:pct1".
    ShopService::Product p{.id = item.id,
                           .sku = item.sku,
                           .uri = AvatarProducts::componentUri(item.sku),
                           .type2 = item.type,
                           .attributes = {{"title", std::string("Item ") + item.sku}, {"price", "20"}},
                           .tags = {kAccessoriesTag, "pet:" + lowerCase(kind), "virtual:coins"},
                           .image = "resource:/Products/Pet/" + std::string(item.sku) + ".png"};
    small.repositoryService().putPicture(p.image, 74, 94, 0x30A0F0);
    // Must stay equal to the "price" attribute above: that one is the product's text, this one is
    // the price set for purchases.
    shop.lineItemPurchases().setPrice(item.sku, 20, false);
    // Last, because the move empties p, while the picture above still needs p.image.
    shop.addCatalogProduct(std::move(p));
}

void PetShop::plantCatalogue(TestWorld& world, SmallWorld& small, const std::string& dogKind) {
    ShopService& shop = small.shopService();
    shop.setShopConfiguration(
        "PET", {{.id = "type", .children = {{.id = kAccessoriesTag, .tag = kAccessoriesTag, .label = "Accessories"}}}});
    struct Accessory {
        const char* sku;
        int32_t id;
        const char* type2;
        const char* kind;
    };
    // Each accessory a figure part of the pet's head (AvatarProducts: its component, mesh and texture).
    const std::vector<std::pair<const char*, const char*>> headMeshes{
        {"PET_M_UPCUT1", "head"}, {"PET_M_UPCUT2", "head"}, {"PET_M_UPCUT3", "head"}};
    // The kind pointers come from dogKind, which outlives the loop, so they stay valid. The cat's
    // bow keeps "cat" whatever dogKind is; passing "cat" as dogKind would therefore offer all
    // three to cats.
    for (const Accessory& a :
         {Accessory{kDogHat, 7101, "PET_HAT", dogKind.c_str()},
          Accessory{kDogCollar, 7102, "PET_EXTRA", dogKind.c_str()}, Accessory{kCatBow, 7103, "PET_HAT", "cat"}}) {
        // All three share meshes, depth and colour and differ by sku, id and type alone, so ids
        // and skus must stay distinct.
        const AvatarProducts::Item item{
            .sku = a.sku, .id = a.id, .type = a.type2, .z = 12, .rgb = 0x40C080, .meshes = headMeshes};
        AvatarProducts::plantItem(world, small.repositoryService(), shop, item);
        offerAccessory(small, item, a.kind);
    }
    // The cat's bow is listed on purpose beside the dog items: its "pet:cat" tag is what keeps it
    // out of a dog's shop.
    shop.setStartPage("PET", {kDogHat, kDogCollar, kCatBow});
    servePetRendering(world);
}

}  // namespace kalvo::testing
