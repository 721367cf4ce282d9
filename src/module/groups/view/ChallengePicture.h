#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {
namespace platform {
class Object;
}  // namespace platform
using platform::Object;
namespace platform {
class DisplayObjectContainer;
class Image;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class BadgeDisplay;

// What an objective picture record made of a picture.
enum class ChallengePictureKind { None, Icon, Product, Badge };

struct ChallengePictureOptions {
    double badgeScale = 1;
    double badgeUp = 0;
    // A record of a prestige challenge shows its icon too.
    bool prestigeIcon = false;
};

// Shows an objective picture record (challengeType with image, product or badge) in `image`; a
// badge becomes a new badge display inside `holder`, replacing `badge`. The picture and the badge
// placed earlier are cleared first. `owner` keeps a product's image loader.
ChallengePictureKind showChallengePicture(const Value& record, platform::Image& image,
                                          platform::DisplayObjectContainer& holder,
                                          std::shared_ptr<BadgeDisplay>& badge, const std::shared_ptr<Object>& owner,
                                          const ChallengePictureOptions& options);

// Removes the badge display placed by showChallengePicture.
void removeChallengeBadge(platform::DisplayObjectContainer& holder, std::shared_ptr<BadgeDisplay>& badge);

}  // namespace kalvo::groups
