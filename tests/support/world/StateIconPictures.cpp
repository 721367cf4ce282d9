/*
 * Serves a small fixed set of one-colour PNG icons as files of the test world.
 */
#include "support/world/StateIconPictures.h"

#include "support/PictureBytes.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

const std::vector<StateIconPictures::Picture>& StateIconPictures::pictures() {
    static const std::vector<Picture> all{{"FLOOR", 20, 10, 0x00FF00}, {"FINAL", 12, 12, 0xFF00FF}};
    return all;
}

void StateIconPictures::serve(TestWorld& world, const std::string& resourceFolder) {
    for (const Picture& p : pictures()) {
        const std::vector<uint32_t> pixels(static_cast<std::size_t>(p.width) * p.height, 0xFF000000u | p.rgb);
        const auto png = makePng(p.width, p.height, pixels);
        // The folder is joined as it is, so it must bring its own closing slash: "res/" gives
        // "res/hlo/stateIcons/FLOOR.png", "res" would give "reshlo/stateIcons/FLOOR.png".
        world.addFile(resourceFolder + "hlo/stateIcons/" + p.state + ".png", std::string(png.begin(), png.end()),
                      "image/png");
    }
}

}  // namespace kalvo::testing
