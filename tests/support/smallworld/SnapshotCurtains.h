#pragma once

#include <cstdint>
#include <string>

namespace kalvo::testing {

class ProfileService;
class TestWorld;

// The photo booth's files in the test world: the curtain catalogue "snapshot/curtains.json" with
// its pictures under the client's resource folder, and the own VIP background picture of Smalla.
//
// The catalogue, in order:
//   beach.jpg   JPEG 120 x 80 in kBeach, a background
//   frame.png   PNG 200 x 100, a kFrame border 10 wide round a transparent middle, a foreground
//   stars.gif   the 2 x 2 GIF (red, green / blue, transparent), both kinds, "tiled"
//   gold.jpg    JPEG 60 x 60 in kGold, a VIP-only background
//   plain.png   PNG 40 x 30 in kPlain, a background with the "scale" "None" (so: "zoom")
//   missing.png a background whose file is not there (its load fails)
//   an entry whose url leaves the resource folder ("https://..."), which is never fetched
struct SnapshotCurtains {
    static constexpr uint32_t kBeach = 0x2080E0;
    static constexpr uint32_t kFrame = 0xE02020;
    static constexpr uint32_t kGold = 0xE0C020;
    static constexpr uint32_t kPlain = 0x20C040;
    static constexpr uint32_t kVipBackground = 0x804020;
    static constexpr int kVipBackgroundVersion = 5;
    // Smalla's VIP background picture, JPEG 160 x 90 in kVipBackground, on the world's host.
    static constexpr const char* kVipBackgroundPath = "/User/000/001/001/Background/AvatarContext/5.jpg";
    static constexpr int kOfferedEntries = 5;

    // Serves the catalogue and its pictures below resourceFolder ("/client/resourceBase/") and
    // the VIP background picture.
    static void serve(TestWorld& world, const std::string& resourceFolder);
    // Gives Smalla VIP status and the background picture's version in her compact profile and in
    // the own profile her sign-on answers from now on, keeping the rest of her.
    static void makeVip(TestWorld& world, ProfileService& profiles, const std::string& status = "VIP",
                        double version = kVipBackgroundVersion);
};

}  // namespace kalvo::testing
