/*
 * Gives the test world a fixed set of single-coloured promotion pictures, encoded as PNG when
 * served.
 */
#include "support/world/PromotionPictures.h"

#include "support/PictureBytes.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

const std::vector<PromotionPictures::Picture>& PromotionPictures::pictures() {
    static const std::vector<Picture> all{
        {"vip", 20, 0xFF0000}, {"limited", 30, 0x00FF00}, {"unique", 20, 0x0000FF}, {"tenpercent", 24, 0xFFFF00}};
    return all;
}

void PromotionPictures::serve(TestWorld& world, const std::string& resourceFolder) {
    for (const Picture& p : pictures()) {
        // The top byte makes each pixel opaque: 0x00FF00 becomes 0xFF00FF00.
        const std::vector<uint32_t> pixels(static_cast<std::size_t>(p.width) * 20, 0xFF000000u | p.rgb);
        const auto png = makePng(p.width, 20, pixels);
        // The folder is joined as it stands, so it must end in a slash.
        world.addFile(resourceFolder + "promotions/20px promotions/" + p.name + ".png",
                      std::string(png.begin(), png.end()), "image/png");
    }
}

}  // namespace kalvo::testing
