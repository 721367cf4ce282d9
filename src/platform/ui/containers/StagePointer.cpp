/*
 * Registers one handler on the stage twice, captured and uncaptured, after ending what was
 * followed before.
 */
#include "platform/ui/containers/StagePointer.h"

#include "platform/display/Stage.h"

namespace kalvo::platform {

void StagePointerFollower::follow(Stage& stage, Text type, EventHandler handler) {
    reset();
    const Object* stageObject = &stage;
    atStage_ = stage.addEventListener(type, [handler, stageObject](Event& e) {
        // Events bubbling up from an object were already caught on their way down, so only the
        // stage's own pass here.
        if (e.target() == stageObject) handler(e);
    });
    captured_ = stage.addEventListener(std::move(type), std::move(handler), true);
}

}  // namespace kalvo::platform
