/*
 * Draws the photo booth's pictures in memory and registers them, with the catalogue naming them,
 * as files of the test world. The VIP background is served here too, but its version and the VIP
 * status reach the client through the profile data that makeVip changes, so a test of that picture
 * needs both calls.
 */
#include "support/smallworld/SnapshotCurtains.h"

#include <vector>

#include "support/PictureBytes.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::testing {

namespace {

// Copies by range, so zero bytes inside a picture stay in the string.
std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> framePng() {
    constexpr int w = 200, h = 100, border = 10;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h, 0x00000000u);
    // With these sizes columns 0-9 and 190-199 and rows 0-9 and 90-99 become opaque; the 180 x 80
    // pixels inside keep alpha 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < border || y < border || x >= w - border || y >= h - border)
                pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | SnapshotCurtains::kFrame;
    return makePng(w, h, pixels);
}

}  // namespace

void SnapshotCurtains::serve(TestWorld& world, const std::string& resourceFolder) {
    // Joined without a separator, so resourceFolder has to end in a slash.
    const std::string folder = resourceFolder + "snapshot/curtains/";
    world.addFile(folder + "beach.jpg", text(makeJpeg(120, 80, kBeach)), "image/jpeg");
    world.addFile(folder + "frame.png", text(framePng()), "image/png");
    world.addFile(folder + "stars.gif", text(makeGif()), "image/gif");
    world.addFile(folder + "gold.jpg", text(makeJpeg(60, 60, kGold)), "image/jpeg");
    world.addFile(folder + "plain.png", text(makePng(40, 30, std::vector<uint32_t>(40 * 30, 0xFF000000u | kPlain))),
                  "image/png");
    // The relative urls start at resourceFolder, not at folder. Only the first five entries have a
    // file added above.
    world.addFile(resourceFolder + "snapshot/curtains.json", R"([
  {"url": "snapshot/curtains/beach.jpg", "bkg": true},
  {"url": "snapshot/curtains/frame.png", "frg": true},
  {"url": "snapshot/curtains/stars.gif", "bkg": true, "frg": true, "scale": "tiled"},
  {"url": "snapshot/curtains/gold.jpg", "bkg": true, "vip": true},
  {"url": "snapshot/curtains/plain.png", "bkg": true, "scale": "None"},
  {"url": "snapshot/curtains/missing.png", "bkg": true},
  {"url": "https://elsewhere.kalvo.test/snapshot/curtains/beach.jpg", "bkg": true}
])",
                  "application/json");
    // The 5 in this path matches kVipBackgroundVersion; another version passed to makeVip gets no
    // picture here.
    world.addFile(kVipBackgroundPath, text(makeJpeg(160, 90, kVipBackground)), "image/jpeg");
}

void SnapshotCurtains::makeVip(TestWorld& world, ProfileService& profiles, const std::string& status, double version) {
    auto user = profiles.user(SmallWorld::kUserId);
    user.vipStatus = status;
    user.bgPictureVersion = version;
    profiles.setUser(std::move(user));
    // Built afresh rather than from the user above, so status and version have to be added to it
    // as well.
    const Value own = SmallWorld::ownProfile(SignOnService::profile(SmallWorld::kUserId, SmallWorld::kUserName));
    world.script(SignOnService::destination, "signOn", 0,
                 WorldReply::ok(withMembers(
                     own, {{"bgPictureVersion", Value(version)},
                           {"vipStatus", typedObject("com.kalvo.domain.VipStatus", {{"val", Value(Text(status))}})}})));
}

}  // namespace kalvo::testing
