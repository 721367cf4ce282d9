#pragma once

#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The small world's start room "1-3100-0" planted again with seats: a chair "C1" and a bed "B1",
// each with its picture and its seat part (standing 20 px in front of the seat, sitting 10 px up,
// facing east), the bed with its sleep part (lying 20 px up). The options add a chair "C2" whose
// seat part came without its sit position, and a pet basket "P1".
struct SeatRoom {
    static constexpr double kChairX = 250, kChairY = 300;
    static constexpr double kBedX = 550, kBedY = 300;
    static constexpr double kBrokenX = 400, kBrokenY = 420;
    static constexpr double kBasketX = 400, kBasketY = 180;

    bool brokenChair = false;
    bool basket = false;

    void plant(TestWorld& world, SmallWorld& small) const;
};

}  // namespace kalvo::testing
