/*
 * Decides by joint name whether a channel belongs to an animation, and rewrites its target where
 * the two follow different naming. forEachAnimation supplies the animations of a nested list to
 * try it on.
 */
#include "framework/creatorAvatar/threeDee/AnimationRetarget.h"

namespace kalvo {

namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    // The length test comes first, as the subtraction would wrap around for a shorter text.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The text without its last n characters; empty when it is shorter.
std::string_view dropLast(std::string_view s, std::size_t n) {
    return s.size() > n ? s.substr(0, s.size() - n) : "";
}

constexpr std::string_view kAnim = "-anim";
constexpr std::string_view kNode = "-node";
// What the second convention puts behind the joint's name in an animation's id.
constexpr std::size_t kSuffixLength = 10;

}  // namespace

std::optional<std::string> retargetChannel(std::string_view animationId, std::string_view target) {
    // Without a slash the whole target counts as the node.
    const std::string_view node = target.substr(0, target.find('/'));
    const bool anim = endsWith(animationId, kAnim), nodeSuffix = endsWith(node, kNode);
    // "hip-anim" with "hip-node/transform" gives "hip/matrix".
    if (anim && nodeSuffix) {
        const std::string_view joint = dropLast(node, kNode.size());
        if (dropLast(animationId, kAnim.size()) != joint) return std::nullopt;
        return std::string(joint) + "/matrix";
    }
    if (anim) {
        if (dropLast(animationId, kAnim.size()) != node) return std::nullopt;
        return std::string(target);
    }
    const std::string_view joint = dropLast(animationId, kSuffixLength);
    if (nodeSuffix) {
        if (joint != node) return std::nullopt;
        return std::string(target);
    }
    // An id of "hip-node" plus ten characters with "hip/matrix" gives "hip-node/transform".
    if (joint != std::string(node) + std::string(kNode)) return std::nullopt;
    return std::string(node) + std::string(kNode) + "/transform";
}

void forEachAnimation(std::vector<platform::threed::ColladaAnimation>& animations,
                      const std::function<void(platform::threed::ColladaAnimation&)>& visit) {
    for (auto& a : animations) {
        // The visitor may change the animation, but not the length of the list being walked.
        visit(a);
        forEachAnimation(a.children, visit);
    }
}

}  // namespace kalvo
