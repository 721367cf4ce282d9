/*
 * Shows one challenge of a group's history as a header row, with result text, score bar and
 * picture, that opens to a list of members. setData() writes the header at once and fills the
 * picture and the member list from the item's image record, again when the item reports a changed
 * one. The details check box holds the open state, which measure() and updateDisplayList() both
 * read, so a change of it needs a new layout of the row and its parent.
 */
#include "module/groups/view/ExpandingItemRenderer.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "module/groups/model/GroupChallengeHistoryData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/BadgeDisplay.h"
#include "module/groups/view/ChallengePicture.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/GroupChallengeHistoryMemberList.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "module/groups/view/TwistyCheckBoxSkin.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::groups {

namespace {

// False for a missing enum, so callers need no null check.
bool is(const std::shared_ptr<WireEnum>& e, std::string_view value) {
    return e && e->val().view() == value;
}

}  // namespace

// The parts are made here rather than in createChildren(), so the setters can already write to
// them before the row has its children.
ExpandingItemRenderer::ExpandingItemRenderer()
    : portrait_(!features::on(features::landscape)),
      result_(std::make_shared<platform::Label>()),
      iconHolder_(std::make_shared<platform::Canvas>()),
      icon_(std::make_shared<platform::CachedImage>()),
      bar_(std::make_shared<ContributionBar>()),
      showDetails_(std::make_shared<CheckBox>()),
      members_(std::make_shared<GroupChallengeHistoryMemberList>()) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    result_->setName(Text("resultText"));
    result_->setStyleName(Text("whiteFontBold12"));
    result_->setSelectable(false);
    iconHolder_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    iconHolder_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    icon_->setName(Text("iconImage"));
    icon_->setScaleContent(true);
    bar_->setName(Text("resultBar"));
    showDetails_->setName(Text("showDetails"));
    // Every state of the details box takes the disclosure skin, whatever the style sheet gives.
    for (const char* state : {"up", "over", "down", "disabled", "upAndSelected", "overAndSelected", "downAndSelected",
                              "disabledAndSelected"})
        showDetails_->setStyle(Text(std::string(state) + "Skin"),
                               platform::classValue(TwistyCheckBoxSkin::classInfoStatic()));
    members_->setName(Text("historyList"));
    // Closed at first: hidden and also left out of the layout, so the list takes no room.
    members_->setVisible(false);
    members_->setIncludeInLayout(false);
}

ExpandingItemRenderer::~ExpandingItemRenderer() = default;

void ExpandingItemRenderer::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    members_->setHost(host_);
}

void ExpandingItemRenderer::listenToParts() {
    // The listeners bind the row weakly, so the subscriptions it stores do not keep it alive.
    const auto weak = platform::weakOf(this);
    listening_.push_back(
        showDetails_->addEventListener(Text("change"), weakly(weak, &ExpandingItemRenderer::detailsToggled)));
    listening_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                          weakly(weak, &ExpandingItemRenderer::setState, HOVERED)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &ExpandingItemRenderer::setState, NORMAL)));
}

void ExpandingItemRenderer::createChildren() {
    Canvas::createChildren();
    if (listening_.empty()) listenToParts();
    if (result_->parent()) return;
    addChild(result_);
    iconHolder_->addChild(icon_);
    addChild(iconHolder_);
    addChild(bar_);
    addChild(showDetails_);
    addChild(members_);
}

void ExpandingItemRenderer::setData(std::shared_ptr<GroupChallengeHistoryData> item) {
    data_ = std::move(item);
    // Ends the subscription to the previous item, so a reused row no longer reacts to that item's
    // images.
    imageListening_.reset();
    updateInformationOnHeader();
    if (data_) {
        const auto weak = platform::weakOf(this);
        imageListening_ = data_->addEventListener(Text(GroupChallengeHistoryData::CHALLENGE_IMAGE_CHANGED),
                                                  weakly(weak, &ExpandingItemRenderer::onChallengeImageChanged));
    }
    // Called directly as well, since the item may already have its image before the listener is
    // added.
    onChallengeImageChanged();
}

void ExpandingItemRenderer::setPortrait(bool v) {
    portrait_ = v;
    members_->setPortrait(v);
    invalidateDisplayList();
}

const Text& ExpandingItemRenderer::resultText() const {
    return result_->text();
}

void ExpandingItemRenderer::updateInformationOnHeader() {
    resultKey_ = Text();
    if (!data_) {
        result_->setText(Text(""));
        return;
    }
    const GroupChallengeHistoryData& d = *data_;
    // The end read as a date of the local time zone.
    const auto seconds = static_cast<std::time_t>(d.timeStampTo() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts months from 0 and years from 1900, hence the offsets.
    const Value month(local.tm_mon + 1), day(local.tm_mday), year(local.tm_year + 1900);
    const bool own = d.isOwnGroup();
    // The text key joins the view and the outcome: an own group with 120 against 80 gives
    // Group_Challenge_History_Result_Win, another group's draw gives
    // Group_Challenge_History_Result_OtherView_Draw. The texts for other groups take the group's
    // name as first parameter, except for a cancelled challenge.
    const std::string prefix = own ? "Group_Challenge_History_Result_" : "Group_Challenge_History_Result_OtherView_";
    const Value group(d.groupName().isNull() ? Text("") : d.groupName());
    const Value competitor(d.competitorGroupName().isNull() ? Text("") : d.competitorGroupName());
    std::string suffix;
    std::vector<Value> parameters;
    const char* colour = nullptr;
    // The order of the cases matters: a cancelled challenge or an automatic win must be caught
    // before the scores are compared, or it would be reported as a win, draw or loss by points.
    if (is(d.challengeStatus(), ChallengeStatus::CANCELED_VALUE)) {
        suffix = "Cancelled";
        parameters = {month, day, year};
    } else if (d.isAutoWin()) {
        colour = ContributionBar::GREEN;
        suffix = "AutoWin";
        parameters = own ? std::vector<Value>{month, day, year} : std::vector<Value>{group, month, day, year};
    } else {
        const uint32_t ours = d.groupScore(), theirs = d.competitorGroupScore();
        colour = ours > theirs    ? ContributionBar::GREEN
                 : ours == theirs ? ContributionBar::AMBER
                                  : ContributionBar::RED;
        suffix = ours > theirs ? "Win" : ours == theirs ? "Draw" : "Lose";
        const auto& mine = d.challengeContrahentStatus();
        const auto& other = d.competitorChallengeContrahentStatus();
        // Disqualification overrides the scores: with 50 against 200, an active group still wins
        // over a disqualified one. If both are disqualified the result is a loss. Another pair, or
        // a missing status, leaves the result by score.
        if (mine && other) {
            using S = ChallengeContrahentStatus;
            if (is(mine, S::ACTIVE_VALUE) && is(other, S::DISQUALIFIED_VALUE)) {
                colour = ContributionBar::GREEN;
                suffix = "DisqualifiedWin";
            } else if (is(mine, S::DISQUALIFIED_VALUE) &&
                       (is(other, S::DISQUALIFIED_VALUE) || is(other, S::ACTIVE_VALUE))) {
                colour = ContributionBar::RED;
                suffix = "DisqualifiedLose";
            }
        }
        parameters = own ? std::vector<Value>{month, day, year, competitor}
                         : std::vector<Value>{group, month, day, year, competitor};
    }
    resultKey_ = Text(prefix + suffix);
    // Group and challenge names stay plain text.
    result_->setText(findText(texts::groups::BUNDLE, resultKey_, Args(parameters)));
    // A cancelled challenge has no colour; the bar ignores the null name and keeps the pictures it
    // has.
    bar_->setBarClassName(colour ? Text(colour) : Text());
    bar_->setCurrentProgressValue(d.groupScore());
    // The larger score is the full length: 50 against 200 fills a quarter of the bar, 200 against
    // 50 all of it. Two zero scores give 0 / 0, which the bar shows as empty.
    bar_->setMaxProgressValue(std::max<uint32_t>(d.groupScore(), d.competitorGroupScore()));
    bar_->setDisplayedProgressValue(d.isAutoWin() ? Text("")
                                                  : GroupUtils::format(Value(static_cast<double>(d.groupScore()))));
}

// Runs from setData() and from the item's event. shared_from_this() requires the row to be held by
// a shared pointer already.
void ExpandingItemRenderer::onChallengeImageChanged() {
    const Value record = data_ ? data_->challengeImage() : Value::null();
    // Every objective lists its members; prestige shows its icon, pet and unknown ones nothing.
    showChallengePicture(record, *icon_, *iconHolder_, badge_, shared_from_this(),
                         {.badgeScale = BADGE_SCALE, .badgeUp = BADGE_UP, .prestigeIcon = true});
    // The member entries carry the image record, so they are built only when there is one.
    if (!record.isNullish()) onImage();
}

// Wraps each member in an object together with what its line needs from the whole challenge. The
// placing is the position in the list counted from 1, so it relies on the order the members arrive
// in. The lines flag is false for the last member alone: with three members, true, true, false.
void ExpandingItemRenderer::onImage() {
    auto entries = std::make_shared<platform::ArrayCollection>();
    const auto& members = data_ ? data_->members() : nullptr;
    const std::size_t n = members ? members->length() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto entry = makeObject();
        entry->set(Text("placing"), Value(Text(std::to_string(i + 1))));
        entry->set(Text("member"), members->getItemAt(i));
        entry->set(Text("totalScore"), Value(static_cast<double>(data_->groupScore())));
        entry->set(Text("challengeImage"), data_->challengeImage());
        entry->set(Text("lines"), Value(i + 1 < n));
        entry->set(Text("autoWin"), Value(data_->isAutoWin()));
        entries->addItem(Value(std::static_pointer_cast<Object>(entry)));
    }
    // The height the full list would need; memberListHeight() caps it.
    dynamicMemberListHeight_ = static_cast<double>(n) * MEMBER_HEIGHT;
    members_->setData(entries);
    invalidateSize();
    // The number of members can change the height of an open row, so the parent has to lay out
    // again too.
    invalidateParentSizeAndDisplayList();
}

double ExpandingItemRenderer::memberListHeight() const {
    return std::min(dynamicMemberListHeight_, constMemberListHeight);
}

bool ExpandingItemRenderer::expanded() const {
    return showDetails_->selected();
}

void ExpandingItemRenderer::detailsToggled() {
    members_->setVisible(expanded());
    members_->setIncludeInLayout(expanded());
    invalidateSize();
    invalidateDisplayList();
    invalidateParentSizeAndDisplayList();
}

void ExpandingItemRenderer::resetView() {
    showDetails_->setSelected(false);
    // Called directly, so the list closes whether or not setSelected() raises a change event.
    detailsToggled();
}

void ExpandingItemRenderer::setState(const char* state) {
    if (state_.view() == state) return;
    state_ = Text(state);
    invalidateDisplayList();
}

void ExpandingItemRenderer::measure() {
    Canvas::measure();
    // The header plus, when open, the capped list height. The same value serves as the minimum,
    // and both replace what Canvas::measure() found.
    const double h = HEADER_HEIGHT + (expanded() ? memberListHeight() : 0);
    setMeasuredHeight(h);
    setMeasuredMinHeight(h);
    setMeasuredWidth(500);
}

void ExpandingItemRenderer::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    showDetails_->setActualSize(TwistyCheckBoxSkin::SIZE, TwistyCheckBoxSkin::SIZE);
    showDetails_->move(10, (HEADER_HEIGHT - TwistyCheckBoxSkin::SIZE) / 2);
    // At w = 500 the bar starts at 340, the text runs from 36 to 330 and the icon from 450 to 480.
    // Below a width of 360 the bar stays at 200 and no longer follows the right edge.
    const double barX = std::max(200.0, w - 160);
    result_->setActualSize(std::max(0.0, barX - 46), 40);
    result_->move(36, 8);
    bar_->setActualSize(ContributionBar::DEFAULT_WIDTH, ContributionBar::DEFAULT_HEIGHT);
    bar_->move(barX, 14);
    iconHolder_->setActualSize(30, 30);
    iconHolder_->move(barX + ContributionBar::DEFAULT_WIDTH + 10, 10);
    icon_->setWidth(30);
    icon_->setHeight(30);
    // Has to agree with the height measure() reserves for the list.
    members_->setActualSize(w, expanded() ? memberListHeight() : 0);
    members_->move(0, HEADER_HEIGHT);
    // Each state has its own background behind the header: the row under the pointer is lighter.
    auto& g = graphics();
    g.clear();
    g.beginFill(state_.view() == HOVERED ? 0x3A4A5C : 0x26313E, 1);
    g.drawRect(0, 0, w, HEADER_HEIGHT);
    g.endFill();
    // The outline takes the whole height, so it also encloses the open list, while the fill above
    // covers just the header.
    g.lineStyle(1, 0x000000, 1);
    g.drawRect(0, 0, w, h);
}

}  // namespace kalvo::groups
