// smallworld_avatars OUT_DIR: saves the small world's looks the way a user saves one, so the world
// serves what the client itself writes. For each look a headless client signs on as its user in an
// in-process small world, enters the start room, dresses the look in the creator view, renders and
// uploads it into the world's storage, and the stored folder's files are written to
// OUT_DIR/<the user's avatar path>/ (swf/still.swf, swf/walk_west.swf, thumb/preview_100.png ...).
// Then each of the room's pets (PetWindows::looks()): its owner buys its head in the pet shop,
// which renders and uploads the pet's look, written to OUT_DIR/<the owner's pet look path>/.
// Exits non-zero with the reason when a save fails or does not finish.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "support/smallworld/LookSaver.h"
#include "support/smallworld/PetWindows.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/S3Service.h"

namespace {

using kalvo::testing::SmallWorld;

// Saves one look in a small world of its own (no looks yet: this world is where they are made) and
// writes its stored folder to folder; false, with the reason, when the save fails.
bool saveOne(
    const std::string& what, const std::filesystem::path& folder,
    const std::function<std::string(kalvo::testing::TestWorld&, SmallWorld&, const std::filesystem::path&)>& save) {
    const auto started = std::chrono::steady_clock::now();
    try {
        kalvo::testing::TestWorld world;
        SmallWorld small(world, false, std::string());
        kalvo::testing::S3Service storage(world);
        for (const auto& other : SmallWorld::looks())
            if (other.userId != SmallWorld::kUserId) small.addUser(other.userId, other.name);
        std::string stores = what;
        std::replace(stores.begin(), stores.end(), ' ', '-');
        const std::string base = save(world, small,
                                      std::filesystem::temp_directory_path() /
                                          ("smallworld-avatars-" + std::to_string(::getpid()) + "-" + stores));
        const std::size_t files = kalvo::app::writeStoredFolder(storage, base, folder);
        if (files == 0) throw kalvo::app::SaveFailed("the storage holds no files under " + base);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        std::cout << "smallworld_avatars: " << what << ": " << files << " files from " << base << " (" << ms << " ms)"
                  << std::endl;
        return true;
    } catch (const std::exception& e) {
        std::cerr << "smallworld_avatars: the look of " << what << " was not saved: " << e.what() << "\n";
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1]).starts_with("-")) {
        std::cerr << "usage: smallworld_avatars OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const auto& look : SmallWorld::looks())
        if (!saveOne("user " + std::to_string(look.userId), out / SmallWorld::avatarPath(look.userId).substr(1),
                     [&](kalvo::testing::TestWorld&, SmallWorld& small, const std::filesystem::path& stores) {
                         return kalvo::app::saveLook(small, look, stores);
                     }))
            return 1;
    for (const auto& pet : kalvo::testing::PetWindows::looks())
        if (!saveOne("pet " + std::string(pet.petId), out / kalvo::testing::PetWindows::lookPath(pet.ownerId).substr(1),
                     [&](kalvo::testing::TestWorld& world, SmallWorld& small, const std::filesystem::path& stores) {
                         return kalvo::app::savePetLook(world, small, pet, stores);
                     }))
            return 1;
    return 0;
}
