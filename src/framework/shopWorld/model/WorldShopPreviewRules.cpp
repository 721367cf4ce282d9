/*
 * Answers the preview's questions about a product from its type and attributes, and compares it
 * with the own user's standing. A caller first reads the standing, which may not be there yet, and
 * passes it on to get the message of a restriction. Choosing the preview relies on the boost test,
 * and the texts shown are taken from the attributes through one helper. Nothing is kept between
 * calls.
 */
#include "framework/shopWorld/model/WorldShopPreviewRules.h"

#include <string>
#include <string_view>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "platform/value/Pending.h"
#include "texts/Shared.texts.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo::worldshoppreview {

namespace {

// A view, not a copy: use it while the product is held. A product without a type gives an empty
// view.
std::string_view typeOf(const IProduct& product) {
    return product.type2() ? product.type2()->val().view() : std::string_view();
}

// An attribute that is not text gives a null text; it is not converted.
Text attributeText(const IProduct& product, std::string_view name) {
    const Value v = ProductUtils::getAttributeValue(&product, name);
    return v.isText() ? v.asText() : Text();
}

}  // namespace

bool isBoostProduct(const IProduct& product) {
    if (!ProductUtils::hasAttributeValue(&product, "promotionName")) return false;
    const Text names = attributeText(product, "promotionName");
    // The view walks over the text held in names, which therefore has to stay in scope for the
    // whole loop.
    std::string_view rest = names.view();
    while (true) {
        const auto comma = rest.find(',');
        // On the last entry comma is npos and substr takes all that is left, so "sale,boost"
        // compares "sale", then "boost", and matches, while "sale,boosters" does not.
        if (rest.substr(0, comma) == "boost") return true;
        if (comma == std::string_view::npos) return false;
        rest.remove_prefix(comma + 1);
    }
}

PreviewKind previewKindOf(const IProduct& product) {
    const auto type = typeOf(product);
    if (type == ProductType2::ROOM_VALUE) return PreviewKind::RoomTemplate;
    if (type == ProductType2::BACKGROUND_VALUE) return PreviewKind::None;
    if (type == ProductType2::PET_VALUE) return PreviewKind::Pet;
    // The boost test comes after the room, background and pet types, so a pet with a "boost"
    // promotion still gets the pet preview.
    if (type == ProductType2::INTERACTIVE_VALUE || isBoostProduct(product)) return PreviewKind::Interactive;
    return PreviewKind::Object;
}

// An empty result means "not known yet", which differs from a default standing: level 0 without
// VIP would fail restrictions that the user may in fact meet.
std::optional<OwnStanding> readOwnStanding(const std::shared_ptr<IUserData>& user,
                                           std::optional<IProfileHost::Stub> profiles) {
    if (!user || !profiles) return std::nullopt;
    std::shared_ptr<IBaseProfileInfo> base;
    const bool loaded = platform::readIfLoaded([&] { base = profiles->getBaseProfileInfo(user->profileId()); });
    if (!loaded || !base) return std::nullopt;
    OwnStanding own;
    // A profile without a VIP status counts as not VIP, the same as one whose status is the none
    // value.
    own.vip = base->vipStatus() && base->vipStatus()->val().view() != VipStatus::NONE_VALUE;
    own.level = base->level();
    // Without a profile or a group membership groupElo keeps its 0, so the user is measured as
    // having no group rating.
    if (auto profile = user->profile())
        if (auto group = std::dynamic_pointer_cast<MyGroupMemberInfo>(profile->groupMemberInfo()))
            own.groupElo = group->groupElo();
    return own;
}

// One message at a time: a product that asks for both VIP and a level names VIP until the user has
// it, then the level.
Text restrictionMessage(const IProduct& product, const OwnStanding& own) {
    if (ProductUtils::hasPositiveAttribute(&product, "isVip") && !own.vip) return texts::shop::VIPRestriction();
    if (ProductUtils::hasAttributeIntBiggerThan(&product, "reqLevel", own.level))
        return texts::shop::LevelRestriction(attributeText(product, "reqLevel"));
    if (ProductUtils::hasAttributeIntBiggerThan(&product, "reqElo", own.groupElo))
        return texts::shop::EloRestriction(attributeText(product, "reqElo"));
    return Text();
}

// The break is added when both parts are there: "Chair" and "Oak" give "<b>Chair</b><br />Oak",
// while either alone stands without a break.
Text descriptionText(const IProduct& product) {
    std::string text;
    const bool title = ProductUtils::hasAttributeValue(&product, "title");
    const bool description = ProductUtils::hasAttributeValue(&product, "description");
    if (title) text += "<b>" + attributeText(product, "title").str() + "</b>";
    if (title && description) text += "<br />";
    if (description) text += attributeText(product, "description").str();
    return Text(text);
}

// Without a user the answer is no, so the restrictions stay in force.
bool ownUserIgnoresRestrictions(const std::shared_ptr<IUserData>& user) {
    return user && user->hasPrivilege(Text("EDIT_OBJECTS"));
}

}  // namespace kalvo::worldshoppreview
