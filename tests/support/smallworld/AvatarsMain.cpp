// smallworld_avatars OUT_DIR: saves the small world's looks the way a user saves one, so the world
// serves what the client itself writes. For each look a headless client signs on as its user in an
// in-process small world, enters the start room, dresses the look in the creator view, renders and
// uploads it into the world's storage, and the stored folder's files are written to
// OUT_DIR/<the user's avatar path>/ (swf/still.swf, swf/walk_west.swf, thumb/preview_100.png ...).
// Exits non-zero with the reason when a save fails or does not finish.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "support/smallworld/LookSaver.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/services/S3Service.h"

int main(int argc, char** argv) {
    using kalvo::testing::SmallWorld;
    if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1]).starts_with("-")) {
        std::cerr << "usage: smallworld_avatars OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const auto& look : SmallWorld::looks()) {
        const auto started = std::chrono::steady_clock::now();
        try {
            kalvo::testing::TestWorld world;
            // No looks yet: this world is where they are made.
            SmallWorld small(world, false, std::string());
            kalvo::testing::S3Service storage(world);
            for (const auto& other : SmallWorld::looks())
                if (other.userId != SmallWorld::kUserId) small.addUser(other.userId, other.name);
            const std::string base = kalvo::app::saveLook(
                small, look,
                std::filesystem::temp_directory_path() /
                    ("smallworld-avatars-" + std::to_string(::getpid()) + "-" + std::to_string(look.userId)));
            const std::size_t files =
                kalvo::app::writeStoredFolder(storage, base, out / SmallWorld::avatarPath(look.userId).substr(1));
            if (files == 0) throw kalvo::app::SaveFailed("the storage holds no files under " + base);
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                    .count();
            std::cout << "smallworld_avatars: user " << look.userId << ": " << files << " files from " << base << " ("
                      << ms << " ms)" << std::endl;
        } catch (const std::exception& e) {
            std::cerr << "smallworld_avatars: the look of user " << look.userId << " was not saved: " << e.what()
                      << "\n";
            return 1;
        }
    }
    return 0;
}
