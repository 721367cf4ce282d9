/*
 * Puts two pets of different owners into the start room, with their saved looks, their profiles
 * and the shop products that belong to them. plant adds the pets to the PetService first, then
 * serves each look folder from disk, then completes the profiles with addresses on that same file
 * host, and last adds the dog product and the pet foods. The looks must have been saved to disk
 * beforehand, or plant throws partway.
 */
#include "support/smallworld/PetWindows.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/services/PetService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

namespace {

// A pet's saved look (PetWindows::looks(): what its owner's purchase in the pet shop rendered and
// stored), served from the owner's folder.
void servePetLook(SmallWorld& small, int32_t ownerId) {
    const std::string path = PetWindows::lookPath(ownerId);
    // The leading slash is cut because std::filesystem drops the left side when the right side of
    // "/" is absolute: without substr(1) the folder would be "/User/..." instead of one below the
    // saved looks.
    const std::filesystem::path folder = std::filesystem::path(SmallWorld::savedLooksFolder()) / path.substr(1);
    // Checked before serving, so a look not yet saved stops the set-up with the folder's name
    // instead of showing up later as a missing file.
    if (!std::filesystem::is_regular_file(folder / "swf" / "main.swf"))
        throw std::runtime_error("small world: no saved look of the pet of user " + std::to_string(ownerId) + " in " +
                                 folder.string() + " (smallworld_avatars saves the looks)");
    small.avatarFiles().serveStored(path, folder);
}

}  // namespace

const std::vector<PetWindows::Look>& PetWindows::looks() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<Look> pets{
        {kRex, kRexName, SmallWorld::kUserId, SmallWorld::kUserName, kRexType, "pet-rex-body", "pet-rex-head"},
        {kMia, kMiaName, SmallWorld::kBobbaId, "Bobba", "PCT1", "pet-mia-body", "pet-mia-head"}};
    return pets;
}

// The stamp is the same for every owner, so this gives one look folder per owner; a second pet of
// the same owner would share it.
std::string PetWindows::lookPath(int32_t ownerId) {
    return S3Service::userDir(ownerId) + "/Pets/" + kLookStamp;
}

void PetWindows::plant(TestWorld&, SmallWorld& small, PetService& pets) {
    // Beside the room's default place, where the users come in.
    pets.addPet({.id = kRex,
                 .name = kRexName,
                 .room = SmallWorld::kStartRoom,
                 .level = kRexLevel,
                 .energy = 50,
                 .place = std::pair{SmallWorld::kStartX + 80, SmallWorld::kStartY + 40}});
    pets.addPet({.id = kMia,
                 .name = kMiaName,
                 .room = SmallWorld::kStartRoom,
                 .level = 3,
                 .place = std::pair{SmallWorld::kStartX - 80, SmallWorld::kStartY + 40}});
    // The looks are served from the small world's avatar file host, in their owners' folders (an
    // own pet's look elsewhere would be reset to a shadow by the owner's client).
    std::string host = small.avatarFiles().directory("");
    // Relies on directory("") ending in exactly these four characters. What remains has no
    // trailing slash, which fits lookPath, whose result starts with one.
    host.erase(host.size() - 4);  // "/swf"
    for (const auto& look : looks()) servePetLook(small, look.ownerId);
    ProfileService& profiles = small.profileService();
    // A copy is changed and handed back with setPet; fields not assigned here keep the values the
    // service gave.
    auto rex = profiles.pet(kRex);
    rex.type = kRexType;
    rex.sku = kRexSku;
    rex.avatarDir = host + lookPath(SmallWorld::kUserId);
    profiles.setPet(rex);
    auto mia = profiles.pet(kMia);
    mia.type = "PCT1";
    mia.avatarDir = host + lookPath(SmallWorld::kBobbaId);
    profiles.setPet(mia);
    ShopService& shop = small.shopService();
    // The product Rex was bought as, which a visitor's direct purchase offers.
    ShopService::Product dog{.id = 7650, .sku = kRexSku, .type2 = "PET"};
    dog.attributes = {{"title", "Dachshund"}, {"price", "250"}};
    dog.tags = {"virtual:coins"};
    dog.image = std::string("resource:/Products/Pet/") + kRexSku + ".png";
    small.repositoryService().putPicture(dog.image, 74, 94, 0x8B5A2B);
    // Moved only after its picture is stored, since dog.image is read for that. The sku is the one
    // set in Rex's profile above, which ties the pet to this product.
    shop.addCatalogProduct(std::move(dog));
    shop.setShopConfiguration("PETFOOD", {{.id = "type:petfoodroot",
                                           .label = "Pet food",
                                           .children = {{.id = kFoodTag, .tag = kFoodTag, .label = "Food"}}}});
    // Food 1 gets id 7601, sku "PETFOOD-1" and the price kFoodPriceStep; food 2 gets 7602 and
    // twice that. The dog above holds id 7650, so kFoods must stay below 50 to keep the ids apart.
    for (int n = 1; n <= kFoods; ++n) {
        const std::string sku = "PETFOOD-" + std::to_string(n);
        ShopService::Product food{.id = 7600 + n, .sku = sku, .type2 = "PETFOOD"};
        food.attributes["title"] = "Pet food " + std::to_string(n);
        food.attributes["price"] = std::to_string(kFoodPriceStep * n);
        food.tags = {kFoodTag, "virtual:coins"};
        food.image = "resource:/Products/Shop/" + sku + ".png";
        // Each food gets its own colour: 0xC08050 for the first, 0xC08060 for the second. From the
        // twelfth on, the sum carries into the next byte.
        small.repositoryService().putPicture(food.image, 74, 94, 0xC08040 + static_cast<uint32_t>(n) * 0x000010);
        shop.addCatalogProduct(std::move(food));
    }
}

}  // namespace kalvo::testing
