#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::testing {

class TestWorld;

// The client's currency pictures as the test world serves them: 16 x 16, one opaque colour each,
// under "currencies/" of the client's resource folder, named by the currency in lower case.
struct CurrencyPictures {
    struct Picture {
        std::string name;
        uint32_t rgb;
    };
    static constexpr int kSide = 16;
    // "coins" gold, "dimes" silver, "group_coins" blue.
    static const std::vector<Picture>& pictures();
    // Serves each picture at resourceFolder + "currencies/" + name + ".png".
    static void serve(TestWorld& world, const std::string& resourceFolder);
};

}  // namespace kalvo::testing
