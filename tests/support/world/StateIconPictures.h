#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::testing {

class TestWorld;

// The client's state-icon pictures as the test world serves them: one opaque colour each, under
// "hlo/stateIcons/" of the client's resource folder. States left out have no picture.
struct StateIconPictures {
    struct Picture {
        std::string state;
        int width;
        int height;
        uint32_t rgb;
    };
    // "FLOOR" green 20 x 10, "FINAL" magenta 12 x 12.
    static const std::vector<Picture>& pictures();
    // Serves each picture at resourceFolder + "hlo/stateIcons/" + state + ".png".
    static void serve(TestWorld& world, const std::string& resourceFolder);
};

}  // namespace kalvo::testing
