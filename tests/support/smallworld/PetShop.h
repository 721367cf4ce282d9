#pragma once

#include <cstdint>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "support/smallworld/AvatarProducts.h"

namespace kalvo::testing {

class SmallWorld;
class TestWorld;

// The small world's pet shop "com.kalvo::PetShop": the PET menu, pet accessories for dogs (and one
// for cats, which a dog's shop never shows), and two of Smalla's dogs: kDressedPet with a stored
// configuration under her pets' folder, kNewPet without one, whose line item in the room that
// holds it carries its product with the default configuration.
struct PetShop {
    static constexpr const char* kContext = contexts::PetShop.data();
    static constexpr const char* kPetType = "dog";
    static constexpr const char* kDressedPet = "1001-42";
    static constexpr const char* kDressedPetName = "Rex";
    static constexpr const char* kNewPet = "1001-43";
    static constexpr const char* kNewPetName = "Bello";
    // The room whose items hold the pets (their isrn).
    static constexpr const char* kPetRoom = "0-1001-0";
    static constexpr const char* kAccessoriesTag = "type:petaccessories";
    static constexpr const char* kDogHat = "PH1";
    static constexpr const char* kDogCollar = "PC1";
    static constexpr const char* kCatBow = "PB1";
    static constexpr const char* kDogProduct = "PET-DOG";
    // Smalla's coins on the server, enough for the accessories (20 each).
    static constexpr int32_t kCoins = 100;
    // The dressed dog's current look folder and the public address (avatarDir) its profiles carry.
    static std::string dressedLook();       // "/User/000/001/001/Pets/1600000000000"
    static std::string dressedPetDir();     // ProfileService::avatarHost + dressedLook()
    static std::string dressedConfigUri();  // "object:/User/000/001/001/Pets/1001-42"
    static std::string defaultConfigUri();  // the dog product's default: "object:/Shared/Pets/DogDefault"

    // The catalogue, Smalla's kCoins and her two dogs.
    static void plant(TestWorld& world, SmallWorld& small);
    // The PET menu, the accessories (the hat and the collar for dogs of dogKind, the bow for cats)
    // and what rendering a pet's look reads, leaving Smalla's pets and money as they are.
    static void plantCatalogue(TestWorld& world, SmallWorld& small, const std::string& dogKind);
    // The stored configuration of Smalla's pet petId: the pet body wearing nothing, of the look
    // folder look.
    // The stored configuration of the pet petId of the user ownerId: the pet wearing the pet torso
    // product body, of no look folder yet.
    static void storeBody(TestWorld& world, SmallWorld& small, int32_t ownerId, const std::string& petId,
                          const std::string& body);
    // Offers a planted product in the PET menu as an accessory for pets of kind, at 20 coins.
    static void offerAccessory(SmallWorld& small, const AvatarProducts::Item& item, const std::string& kind);
    static void storeConfiguration(TestWorld& world, SmallWorld& small, const std::string& petId,
                                   const std::string& look);
};

}  // namespace kalvo::testing
