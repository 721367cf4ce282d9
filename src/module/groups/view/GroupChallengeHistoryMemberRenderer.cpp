/*
 * Draws one member's line in an unfolded challenge. Setting the data fills placing, bar and
 * challenge picture straight from the entry, while name, role and profile picture come from a
 * profile lookup through the host. That lookup may have to be repeated later, so it checks each
 * time which member the row holds. Layout places everything from the left edge and from one
 * computed bar position, which the dividing lines share.
 */
#include "module/groups/view/GroupChallengeHistoryMemberRenderer.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/Groups.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/BadgeDisplay.h"
#include "module/groups/view/ChallengePicture.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo::groups {

namespace {

std::shared_ptr<platform::Label> label(const char* name, const char* style) {
    auto l = std::make_shared<platform::Label>();
    l->setName(Text(name));
    l->setStyleName(Text(style));
    l->setSelectable(false);
    return l;
}

// The role may arrive as a GroupRole, as an object with its text under "val", or as plain text. An
// object whose "val" is not text falls through to the last check, and anything unrecognised gives
// null.
std::shared_ptr<GroupRole> roleOf(const Value& v) {
    if (auto role = v.as<GroupRole>()) return role;
    if (auto object = v.as<Object>()) {
        const Value val = object->get("val");
        if (val.isText()) return std::make_shared<GroupRole>(val.asText());
    }
    if (v.isText()) return std::make_shared<GroupRole>(v.asText());
    return nullptr;
}

}  // namespace

GroupChallengeHistoryMemberRenderer::GroupChallengeHistoryMemberRenderer()
    : placing_(label("placingLabel", "whiteFontBold14")),
      name_(label("nameLabel", "whiteFontBold12")),
      rank_(label("rankLabel", "whiteFont12")),
      profileImage_(std::make_shared<ProfileImage>()),
      bar_(std::make_shared<ContributionBar>()),
      iconHolder_(std::make_shared<platform::Canvas>()),
      icon_(std::make_shared<platform::CachedImage>()) {
    profileImage_->setName(Text("profileImage"));
    bar_->setName(Text("resultBar"));
    bar_->setBarClassName(Text(ContributionBar::GREEN));
    iconHolder_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    iconHolder_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    icon_->setName(Text("iconImage"));
    icon_->setScaleContent(true);
}

GroupChallengeHistoryMemberRenderer::~GroupChallengeHistoryMemberRenderer() = default;

void GroupChallengeHistoryMemberRenderer::createChildren() {
    UIComponent::createChildren();
    // The parts are added once; a placing label that already has a parent shows that an earlier
    // call did it.
    if (placing_->parent()) return;
    addChild(placing_);
    addChild(profileImage_);
    addChild(name_);
    addChild(rank_);
    addChild(bar_);
    iconHolder_->addChild(icon_);
    addChild(iconHolder_);
}

// There is no comparison with the old entry, so setting the same record again refreshes the line
// after its contents changed.
void GroupChallengeHistoryMemberRenderer::setData(Value entry) {
    data_ = std::move(entry);
    updateInformation();
}

void GroupChallengeHistoryMemberRenderer::setPortrait(bool v) {
    if (portrait_ == v) return;
    portrait_ = v;
    invalidateDisplayList();
}

void GroupChallengeHistoryMemberRenderer::updateInformation() {
    auto entry = data_.as<Object>();
    // Name, role and picture are emptied first because the lookup fills them only when a profile
    // is there; otherwise the previous member's would stay visible meanwhile.
    name_->setText(Text(""));
    rank_->setText(Text(""));
    profileImage_->setProfileInfo(nullptr);
    if (!entry) {
        placing_->setText(Text(""));
        showChallengePicture(Value::null(), *icon_, *iconHolder_, badge_, nullptr, {});
        return;
    }
    // A placing of 3 is shown as "3.".
    placing_->setText(Text(platform::coerceText(entry->get("placing")).str() + "."));
    lines_ = platform::toBoolean(entry->get("lines"));
    auto member = entry->get("member").as<Object>();
    // A profile id of 0 stands for no profile, so nothing is looked up and the name stays empty.
    if (member && platform::toInt32(member->get("profileId")) != 0) assignBaseProfile();
    if (platform::toBoolean(entry->get("autoWin"))) {
        // Without an opponent nothing was counted.
        bar_->setCurrentProgressValue(0);
        // A maximum of 1 makes the bar 0 out of 1, which avoids a total of zero.
        bar_->setMaxProgressValue(1);
        bar_->setDisplayedProgressValue(Text(""));
    } else {
        // An entry without a member counts as a contribution of 0 against the group's total.
        const Value contribution = member ? member->get("contribution") : Value(0);
        bar_->setCurrentProgressValue(platform::toNumber(contribution));
        bar_->setMaxProgressValue(platform::toNumber(entry->get("totalScore")));
        bar_->setDisplayedProgressValue(GroupUtils::format(contribution));
    }
    showChallengePicture(entry->get("challengeImage"), *icon_, *iconHolder_, badge_, shared_from_this(),
                         {.badgeScale = BADGE_SCALE, .badgeUp = BADGE_UP, .prestigeIcon = true});
    invalidateDisplayList();
}

// Fills name, role and profile picture for the member now in data_. It reads the entry afresh on
// each call, so a repeated call works with current data, and it does nothing without a member, a
// host or a profile id.
void GroupChallengeHistoryMemberRenderer::assignBaseProfile() {
    auto entry = data_.as<Object>();
    auto member = entry ? entry->get("member").as<Object>() : nullptr;
    if (!member) return;
    const int32_t id = platform::toInt32(member->get("profileId"));
    auto host = host_ ? host_->profiles() : std::nullopt;
    if (!host || id == 0) return;
    // The repeat may come after the row is gone, so it holds the row only weakly.
    const auto weak = platform::weakOf(this);
    readOrRetry(
        [&] {
            auto profile = host->getBaseProfileInfo(id, true);
            if (!profile) return;
            // A profile may exist without a name; the label then gets empty text instead of a null
            // one.
            name_->setText(profile->name().isNull() ? Text("") : profile->name());
            rank_->setText(
                findText(texts::groups::BUNDLE, GroupUtils::roleToLocalizationId(roleOf(member->get("role")))));
            profileImage_->setProfileInfo(profile);
        },
        // The row may hold another member by then.
        weakly(weak, [id](GroupChallengeHistoryMemberRenderer* self) {
            // The id captured at the request is compared with the one in the row now: if 17 was
            // asked for and the row has since been given member 23, the late call is dropped, as
            // 23 had its own lookup.
            auto e = self->data_.as<Object>();
            auto m = e ? e->get("member").as<Object>() : nullptr;
            if (m && platform::toInt32(m->get("profileId")) == id) self->assignBaseProfile();
        }));
}

void GroupChallengeHistoryMemberRenderer::measure() {
    UIComponent::measure();
    setMeasuredHeight(ROW_HEIGHT);
    setMeasuredMinHeight(ROW_HEIGHT);
    setMeasuredWidth(400);
}

void GroupChallengeHistoryMemberRenderer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    placing_->setActualSize(30, 20);
    placing_->move(5, 15);
    profileImage_->setActualSize(35, 35);
    profileImage_->move(40, 7);
    // The bar starts 160 px before the right edge but never left of 200. A width of 400 puts it at
    // 240 and leaves 150 px for the name; a width of 300 would give 140, so 200 is used and the
    // name gets 110.
    const double barX = std::max(200.0, w - 160);
    name_->setActualSize(std::max(0.0, barX - 90), 20);
    name_->move(85, 6);
    rank_->setActualSize(std::max(0.0, barX - 90), 18);
    rank_->move(85, 26);
    bar_->setActualSize(ContributionBar::DEFAULT_WIDTH, ContributionBar::DEFAULT_HEIGHT);
    bar_->move(barX, 14);
    iconHolder_->setActualSize(30, 30);
    iconHolder_->move(barX + ContributionBar::DEFAULT_WIDTH + 10, 10);
    icon_->setWidth(30);
    icon_->setHeight(30);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x1B2430, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The background is painted in either case; only the dividing lines depend on the entry.
    if (!lines_) return;
    // The dividing lines: under the row, and before the bar and the picture.
    g.beginFill(0x000000, 1);
    // The bottom line lies inside the row, at y 49 for a height of 50. The two upright ones keep 5
    // px clear above and below, so they are 40 px high.
    g.drawRect(0, h - 1, w, 1);
    g.drawRect(barX - 6, 5, 1, h - 10);
    g.drawRect(barX + ContributionBar::DEFAULT_WIDTH + 5, 5, 1, h - 10);
    g.endFill();
}

}  // namespace kalvo::groups
