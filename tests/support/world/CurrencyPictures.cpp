/*
 * Gives the world one flat-coloured PNG per listed currency, drawn anew on each serve call.
 */
#include "support/world/CurrencyPictures.h"

#include "support/PictureBytes.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

const std::vector<CurrencyPictures::Picture>& CurrencyPictures::pictures() {
    static const std::vector<Picture> all{{"coins", 0xE8B020}, {"dimes", 0xA8B0B8}, {"group_coins", 0x3080E0}};
    return all;
}

void CurrencyPictures::serve(TestWorld& world, const std::string& resourceFolder) {
    for (const Picture& p : pictures()) {
        // The colours are stored without alpha; the mask makes them opaque, so 0xE8B020 becomes
        // 0xFFE8B020 in each of the 256 pixels.
        const auto png = makePng(kSide, kSide, std::vector<uint32_t>(kSide * kSide, 0xFF000000u | p.rgb));
        world.addFile(resourceFolder + "currencies/" + p.name + ".png", std::string(png.begin(), png.end()),
                      "image/png");
    }
}

}  // namespace kalvo::testing
