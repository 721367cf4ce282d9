#include "support/smallworld/PetWindows.h"

#include <string>

#include "platform/display/BitmapData.h"
#include "platform/media/Loader.h"
#include "platform/render/PngCodec.h"
#include "support/AnimationFileWriter.h"
#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/services/PetService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"
#include "support/world/services/ShopService.h"

namespace kalvo::testing {

namespace {

// The animations a pet in a room shows: standing, walking and its tricks.
constexpr const char* kPetAnimations[] = {"main", "walk", "sit", "beg", "eat", "jump", "playdead", "lie", "sleep"};

// A pet's look in its folder: one file per animation in its "swf" folder (where the pet renderer
// stores them and the room's pet clip reads them), each with every direction under its label, two
// frames of a figure of the pet's colour standing on the origin, and the preview picture that the
// pet's card shows.
void servePetLook(TestWorld& world, const std::string& path, uint32_t colour) {
    AnimationFile file;
    for (const char* direction : AvatarFiles::kDirections)
        for (int frame = 0; frame < 2; ++frame)
            file.images.push_back(
                {frame == 0 ? direction : std::string(),
                 AnimationImage{.bitmap = nullptr, .color = colour, .width = 40, .height = 28, .x = -20, .y = -28}});
    const auto bytes = writeAnimationFile(file);
    for (const char* animation : kPetAnimations)
        world.addFile(path + "/swf/" + animation + ".swf", std::string(bytes.begin(), bytes.end()),
                      platform::Loader::kMovieContentType);
    const auto preview = platform::PngCodec::encode(platform::BitmapData(150, 150, false, colour));
    world.addFile(path + "/thumb/preview_150.png", std::string(preview.begin(), preview.end()), "image/png");
}

}  // namespace

std::string PetWindows::lookPath(int32_t ownerId) {
    return S3Service::userDir(ownerId) + "/Pets/" + kLookStamp;
}

void PetWindows::plant(TestWorld& world, SmallWorld& small, PetService& pets) {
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
    host.erase(host.size() - 4);  // "/swf"
    servePetLook(world, lookPath(SmallWorld::kUserId), kRexColour);
    servePetLook(world, lookPath(SmallWorld::kBobbaId), kMiaColour);
    ProfileService& profiles = small.profileService();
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
    shop.addCatalogProduct(std::move(dog));
    shop.setShopConfiguration("PETFOOD", {{.id = "type:petfoodroot",
                                           .label = "Pet food",
                                           .children = {{.id = kFoodTag, .tag = kFoodTag, .label = "Food"}}}});
    for (int n = 1; n <= kFoods; ++n) {
        const std::string sku = "PETFOOD-" + std::to_string(n);
        ShopService::Product food{.id = 7600 + n, .sku = sku, .type2 = "PETFOOD"};
        food.attributes["title"] = "Pet food " + std::to_string(n);
        food.attributes["price"] = std::to_string(kFoodPriceStep * n);
        food.tags = {kFoodTag, "virtual:coins"};
        food.image = "resource:/Products/Shop/" + sku + ".png";
        small.repositoryService().putPicture(food.image, 74, 94, 0xC08040 + static_cast<uint32_t>(n) * 0x000010);
        shop.addCatalogProduct(std::move(food));
    }
}

}  // namespace kalvo::testing
