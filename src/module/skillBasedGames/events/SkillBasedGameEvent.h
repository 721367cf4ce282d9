#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo {

// What the skill games' entry window asks of its mediator: a start, its closing, a developer
// finish, the developer mock score lists and a new points requirement.
class SkillBasedGameEvent : public platform::Event {
public:
    static constexpr const char* START_CLICK = "startClick";
    static constexpr const char* CANCEL_CLICK = "cancelClick";
    static constexpr const char* FINISH_CLICK = "finishClick";
    static constexpr const char* MOCK_HIGHSCORE = "mockHighscore";
    static constexpr const char* CHANGE_POINTS_REQUIRED = "changePointsRequired";

    explicit SkillBasedGameEvent(Text type, int32_t status = 0, int32_t score = 0, bool bubbles = false,
                                 bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), status(status), score(score) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override {
        return std::make_shared<SkillBasedGameEvent>(type(), status, score, bubbles(), cancelable());
    }

    int32_t status = 0;
    int32_t score = 0;
};

}  // namespace kalvo
