#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/smallworld/PetWindows.h"
#include "support/smallworld/SmallWorld.h"

namespace kalvo::testing {
class S3Service;
class TestWorld;
}  // namespace kalvo::testing

namespace kalvo::app {

// Why a look was not saved: the failure's text ("uploadOperationFailed: ..."), a time-out, or the
// step that did not come.
struct SaveFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Saves a look of the small world the way its user does: a headless client (local stores in
// the folder stores, removed afterwards) signs on as the look's user, enters the start room,
// dresses the default figure in the look's garments in the creator view on its stage, and renders
// and uploads it into the world's storage. Gives the upload base path of the stored folder; throws
// SaveFailed when the save fails or does not finish within maxSaveClockMs of clock time.
std::string saveLook(testing::SmallWorld& small, const testing::SmallWorld::Look& look,
                     const std::filesystem::path& stores, int64_t maxSaveClockMs = 600000);

// Saves a pet's look the way its owner does: a headless client signed on as the owner opens the
// pet shop on the pet (stored wearing look.body), tries on look.head, buys it, and the shop renders
// and uploads the pet's look into the world's storage. Gives the upload base path of the stored
// folder; throws SaveFailed as saveLook does.
std::string savePetLook(testing::TestWorld& world, testing::SmallWorld& small, const testing::PetWindows::Look& look,
                        const std::filesystem::path& stores, int64_t maxSaveClockMs = 600000);

// Writes the stored files below base into folder (emptied first), each at its place under base;
// the number written.
std::size_t writeStoredFolder(const testing::S3Service& storage, const std::string& base,
                              const std::filesystem::path& folder);

}  // namespace kalvo::app
