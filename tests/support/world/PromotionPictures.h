#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::testing {

class TestWorld;

// The promotion pictures of the test world: 20 pixels high, one opaque colour each, under
// "promotions/20px promotions/" of the client's resource folder.
struct PromotionPictures {
    struct Picture {
        std::string name;
        int width;
        uint32_t rgb;
    };
    // "vip" red 20 wide, "limited" green 30 wide, "unique" blue 20 wide, "tenpercent" yellow 24 wide.
    static const std::vector<Picture>& pictures();
    // Serves each picture at resourceFolder + "promotions/20px promotions/" + name + ".png" (the
    // folder's path as the server decodes it, "/res/" say).
    static void serve(TestWorld& world, const std::string& resourceFolder);
};

}  // namespace kalvo::testing
