#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/threed/ColladaDocument.h"

namespace kalvo {

// Where a channel of the merged timeline goes in a model's animation of id animationId. Exporters
// name things in one of two ways: animations "<joint>-anim" with nodes "<joint>" driven through
// "matrix", or animations "<joint>" plus a ten-character suffix with nodes "<joint>-node" driven
// through "transform". Gives the channel's target in the model's naming (maybe its own target),
// or none when the channel does not drive what the animation drives.
std::optional<std::string> retargetChannel(std::string_view animationId, std::string_view target);

// Every animation of a document's list and their nested animations, parents first.
void forEachAnimation(std::vector<platform::threed::ColladaAnimation>& animations,
                      const std::function<void(platform::threed::ColladaAnimation&)>& visit);

}  // namespace kalvo
