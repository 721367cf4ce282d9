/*
 * Shows a challenge record as an icon or product picture in the given image, or as a badge added
 * to the holder. Each call first clears what the previous one left, then chooses by challengeType
 * and returns the kind shown. The caller keeps the image, the holder and the badge slot and must
 * pass the same ones again, so that the old badge can be found and removed.
 */
#include "module/groups/view/ChallengePicture.h"

#include <string>

#include "domain/Groups.gen.h"
#include "domain/Profile.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "module/groups/view/BadgeDisplay.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/controls/Image.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/FIDefaultIcon.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::groups {

namespace {

// A lazy image takes its source through its own setter, which translates it.
void setSource(platform::Image& image, const Value& source) {
    if (auto* lazy = dynamic_cast<LazyImage*>(&image))
        lazy->setSource(source);
    else
        image.setSource(source);
}

}  // namespace

void removeChallengeBadge(platform::DisplayObjectContainer& holder, std::shared_ptr<BadgeDisplay>& badge) {
    // The badge is taken out only if it sits in this holder; the caller's slot is emptied in
    // either case.
    if (badge && badge->parentRaw() == &holder) holder.removeChild(badge);
    badge.reset();
}

ChallengePictureKind showChallengePicture(const Value& record, platform::Image& image,
                                          platform::DisplayObjectContainer& holder,
                                          std::shared_ptr<BadgeDisplay>& badge, const std::shared_ptr<Object>& owner,
                                          const ChallengePictureOptions& options) {
    // Done before any check, so a record that ends in None leaves no old picture or badge behind.
    setSource(image, Value::null());
    removeChallengeBadge(holder, badge);
    auto object = record.as<Object>();
    if (!object) return ChallengePictureKind::None;
    const Value type = object->get("challengeType");
    const std::string t = type.isText() ? type.asText().str() : std::string();
    using T = GroupChallengeObjectiveType;
    // Prestige counts as an icon only when the options ask for it; otherwise it ends in None.
    const bool icon = t == T::FAMEPOINTS_VALUE || t == T::DIMES_VALUE || t == T::BOOST_VALUE ||
                      t == T::SOCIALPOINTS_VALUE || t == T::HOMEVALUE_VALUE || t == T::HELP_VALUE ||
                      (options.prestigeIcon && t == T::PRESTIGE_VALUE);
    if (icon) {
        Value source = object->get("image");
        // A record without an image still shows the default icon and returns Icon.
        if (source.isNullish()) source = Value(std::static_pointer_cast<Object>(std::make_shared<FIDefaultIcon>()));
        setSource(image, source);
        return ChallengePictureKind::Icon;
    }
    if (t == T::FI_VALUE) {
        auto product = std::dynamic_pointer_cast<IProduct>(object->get("product").asObject());
        if (!product) return ChallengePictureKind::None;
        // A product without a picture still returns Product, with the image left empty.
        if (auto picture = ProductUtils::getImage(product.get(), owner)) setSource(image, Value(picture));
        return ChallengePictureKind::Product;
    }
    if (t == T::BADGE_VALUE) {
        auto server = object->get("badge").as<ServerBadge>();
        badge = std::make_shared<BadgeDisplay>();
        badge->setScaleX(options.badgeScale);
        badge->setScaleY(options.badgeScale);
        // A positive badgeUp becomes a negative y: 10 puts the badge at y = -10.
        badge->move(0, -options.badgeUp);
        // Without a badge in the record the display is still added, with no picture and the
        // one-off background, and the result is still Badge.
        if (server) {
            badge->setBadgeImage(server->image());
            badge->setIsProgressable(server->type() && server->type()->val().view() == "PROGRESSABLE");
        }
        holder.addChild(badge);
        return ChallengePictureKind::Badge;
    }
    return ChallengePictureKind::None;
}

}  // namespace kalvo::groups
