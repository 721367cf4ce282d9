#pragma once

#include <string_view>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// A member of a skill-game object's context: a click on the object (which the object's mouse
// relay hands to the context) runs the declaration's script for "click", which names the game
// to open. So one object class serves every game.
class SkillBasedGameObjectMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "SkillBasedGameObjectMediator";
    static constexpr const char* CLICK_SCRIPT = "click";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override { click_ = {}; }

private:
    Subscription click_;
};

}  // namespace kalvo
