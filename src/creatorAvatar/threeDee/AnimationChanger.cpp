/*
 * Keeps a shared animation table and the current render configuration for the avatar's animations,
 * and forgets its channel records when disposed.
 */
#include "creatorAvatar/threeDee/AnimationChanger.h"

#include "platform/value/Error.h"

namespace kalvo {

const ClassInfo& AnimationChanger::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.avatarCreator.threeDee::AnimationChanger",
                                 .base = &platform::EventDispatcher::classInfoStatic()});
    return info;
}

AnimationChanger::AnimationChanger(std::shared_ptr<AnimationTable> table) : animations_(std::move(table)) {}

AnimationChanger::~AnimationChanger() = default;

void AnimationChanger::setRenderConfig(std::shared_ptr<IRenderConfig> config) {
    // Compared by pointer, so the same object set again is ignored even when its contents have
    // changed.
    if (config == renderConfig_) return;
    renderConfig_ = std::move(config);
}

void AnimationChanger::mergeExtraAnimation(const platform::threed::Model&, std::string_view) {}

void AnimationChanger::revertAnimationByName(std::string_view) {}

void AnimationChanger::dispose() {
    // Only the channel records and the change counter are reset; the animation table and the
    // configuration stay.
    animationChannels_.clear();
    untouchedChannels_.clear();
    changeId_ = 0;
}

KalvoDAEChannelList AnimationChanger::readChannels(const platform::threed::ColladaDocument&) {
    return {};
}

}  // namespace kalvo
