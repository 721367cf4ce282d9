#pragma once

#include <memory>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo::dualPlayerNextGen {

// A press of one of the test controls that a loaded game can ask its window for.
class DualPlayerDummyControlEvent : public platform::Event {
public:
    static constexpr const char* START_SLAVE_ROUND = "startSlaveRound";
    static constexpr const char* START_MASTER_ROUND = "startMasterRound";
    static constexpr const char* START_DOUBLE_ROUND = "startDoubleRound";
    static constexpr const char* WIN = "win";
    static constexpr const char* LOSE = "lose";
    static constexpr const char* DRAW = "draw";

    explicit DualPlayerDummyControlEvent(Text type, bool bubbles = false) : Event(std::move(type), bubbles) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    platform::EventPtr clone() const override {
        return std::make_shared<DualPlayerDummyControlEvent>(type(), bubbles());
    }
};

}  // namespace kalvo::dualPlayerNextGen
