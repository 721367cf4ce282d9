#include "support/smallworld/PetShop.h"

#include "platform/amf/Amf3Writer.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

namespace {

std::string encode(TestWorld& world, const Value& v) {
    platform::Amf3Writer writer(world.classes());
    writer.writeValue(v);
    return std::string(writer.bytes().begin(), writer.bytes().end());
}

// A pet configuration wearing nothing, of the pet's look folder (empty: none).
Value petConfiguration(const std::string& base) {
    std::vector<std::pair<const char*, Value>> members{
        {"type", typedObject("com.kalvo.domain.AvatarType", {{"val", Value(Text("PET"))}})}};
    if (!base.empty()) members.emplace_back("avatarBaseUri", Value(Text("s3:" + base)));
    return typedObject("com.kalvo.domain.PetConfig", std::move(members));
}

}  // namespace

std::string PetShop::dressedConfigUri() {
    return "object:" + S3Service::userDir(SmallWorld::kUserId) + "/Pets/" + kDressedPet;
}

std::string PetShop::defaultConfigUri() {
    return "object:/Shared/Pets/DogDefault";
}

void PetShop::plant(TestWorld& world, SmallWorld& small) {
    ShopService& shop = small.shopService();
    RepositoryService& repository = small.repositoryService();
    shop.setShopConfiguration(
        "PET", {{.id = "type", .children = {{.id = kAccessoriesTag, .tag = kAccessoriesTag, .label = "Accessories"}}}});
    struct Accessory {
        const char* sku;
        int32_t id;
        const char* type2;
        const char* kind;
    };
    for (const Accessory& a :
         {Accessory{kDogHat, 7101, "PET_HAT", "dog"}, Accessory{kDogCollar, 7102, "PET_EXTRA", "dog"},
          Accessory{kCatBow, 7103, "PET_HAT", "cat"}}) {
        ShopService::Product p{.id = a.id,
                               .sku = a.sku,
                               .type2 = a.type2,
                               .attributes = {{"title", std::string("Item ") + a.sku}, {"price", "20"}},
                               .tags = {kAccessoriesTag, std::string("pet:") + a.kind, "virtual:coins"},
                               .image = "resource:/Products/Pet/" + std::string(a.sku) + ".png"};
        repository.putPicture(p.image, 74, 94, 0x30A0F0);
        shop.lineItemPurchases().setPrice(a.sku, 20, false);
        shop.addCatalogProduct(std::move(p));
    }
    shop.setStartPage("PET", {kDogHat, kDogCollar, kCatBow});

    // Smalla's two dogs: one dressed before, one new from the shop.
    for (const auto& [id, name] : {std::pair{kDressedPet, kDressedPetName}, std::pair{kNewPet, kNewPetName}})
        small.profileService().setPet({.id = id, .name = name, .room = kPetRoom, .type = kPetType});
    repository.put(dressedConfigUri(),
                   encode(world, petConfiguration(S3Service::userDir(SmallWorld::kUserId) + "/Pets/1600000000000")));
    repository.put(defaultConfigUri(), encode(world, petConfiguration("/Shared/Pets/DogDefault")));
    const std::string roomTag = std::string("R") + kPetRoom;
    shop.setLineItemTag(43, roomTag);
    shop.addLineItem(roomTag, 43, {.id = 7001, .sku = kDogProduct, .uri = defaultConfigUri(), .type2 = "PET"});
}

}  // namespace kalvo::testing
