#pragma once

#include <cstdint>

#include "callproxy/Contexts.gen.h"

namespace kalvo::testing {

class SmallWorld;
class TestWorld;

// The small world's photo booth "com.kalvo::Snapshot": Smalla's avatar shop data (her selected
// style "Daily" and the garments), and the stored looks of her friends Bobba (the printed shirt) and
// Cetta (the small shirt). Alice, also her friend, has no stored look: the booth
// cannot show her avatar.
struct PhotoBooth {
    static constexpr const char* kContext = contexts::Snapshot.data();
    static constexpr int32_t kBobbaLevel = 12;
    static constexpr int32_t kAliceLevel = 30;
    static constexpr int32_t kCettaLevel = 5;
    // A friend of Smalla's social network who is no user of the world.
    static constexpr int32_t kContactId = 1999;

    static void plant(TestWorld& world, SmallWorld& small);
    // Inside the signed-on client (WorldClient::in): the own friend list holds Bobba, Alice and
    // Cetta as friends in the world with their levels, the network contact and the invitation entry.
    static void putFriendList();
};

}  // namespace kalvo::testing
