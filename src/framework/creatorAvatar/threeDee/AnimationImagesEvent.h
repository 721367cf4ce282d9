#pragma once

#include <memory>
#include <vector>

#include "framework/creatorAvatar/threeDee/AnimationFrame.h"
#include "platform/events/Event.h"

namespace kalvo {

using AnimationFrameList = std::vector<std::shared_ptr<AnimationFrame>>;
using AnimationFrameListPtr = std::shared_ptr<AnimationFrameList>;

// The images of a row so far ("frameRendered") or all of them ("renderingDone"). It carries the
// renderer's own list, not a copy, and so does a clone.
class AnimationImagesEvent : public platform::Event {
public:
    static constexpr const char* FRAME_RENDERED = "frameRendered";
    static constexpr const char* RENDERING_DONE = "renderingDone";

    AnimationImagesEvent(Text type, AnimationFrameListPtr animationFrames)
        : Event(std::move(type)), animationFrames(std::move(animationFrames)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<AnimationImagesEvent>(type(), animationFrames);
    }

    AnimationFrameListPtr animationFrames;
};

}  // namespace kalvo
