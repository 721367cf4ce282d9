/*
 * Shows one row of a group high-score list, either as a group's columns or as a coloured league
 * divider, depending on the type of the value it is given. setData only stores the value and marks
 * it; commitProperties then runs apply, which casts it to a group or a league and fills the labels
 * or rebuilds the divider, and updateDisplayList places the parts. The cast results are kept for
 * the pointer handlers, which use them to tell a group row from a divider. A row can be given
 * another value later, so apply sets visibility and highlight afresh on each run.
 */
#include "module/groups/view/GroupHighScoreListRenderer.h"

#include <cstdlib>
#include <string>

#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/GroupArtSupport.h"
#include "module/groups/view/GroupImageView.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::groups {

namespace {

// Pairs a league key with its colour. The views point at string literals, which live as long as
// the program.
struct LeagueLook {
    std::string_view league;
    uint32_t color;
};
constexpr LeagueLook kLeagues[] = {{"MASTER", 0x131313}, {"DIAMOND", 0x826886}, {"PLATINUM", 0xB0B5B9},
                                   {"GOLD", 0xD9BE7B},   {"SILVER", 0xCCCCCC},  {"BRONZE", 0xA2746F},
                                   {"WOOD", 0x552E19}};

// White is the starting colour; apply recolours change_ on each fill, while the other labels keep
// it.
std::shared_ptr<platform::Label> label() {
    auto l = std::make_shared<platform::Label>();
    l->setStyle(Text("color"), Value::fromUint(GroupHighScoreListRenderer::SAME_COLOR));
    return l;
}

}  // namespace

// The match is exact and case-sensitive: "GOLD" gives 0xD9BE7B, while "gold" matches nothing and
// falls through to white.
uint32_t GroupHighScoreListRenderer::leagueColor(std::string_view league) {
    for (const auto& look : kLeagues)
        if (look.league == league) return look.color;
    return 0xFFFFFF;
}

// The landscape feature decides the starting orientation and overrides the default in the class.
GroupHighScoreListRenderer::GroupHighScoreListRenderer() : portrait_(!features::on(features::landscape)) {}

GroupHighScoreListRenderer::~GroupHighScoreListRenderer() = default;

void GroupHighScoreListRenderer::createChildren() {
    // Added before the columns so that it lies behind them.
    highlight_ = std::make_shared<platform::Shape>();
    highlight_->setVisible(false);
    addChild(highlight_);
    place_ = label();
    change_ = label();
    name_ = label();
    members_ = label();
    rating_ = label();
    picture_ = std::make_shared<GroupImageView>();
    picture_->setActualWidth(40);
    picture_->setActualHeight(40);
    // The picture is for display only: its buttons are off and it takes no pointer input, so the
    // row's own click handler decides what a click does.
    picture_->setImageButtonsEnabled(false);
    picture_->setMouseEnabled(false);
    picture_->setMouseChildren(false);
    place_->setName(Text("place"));
    change_->setName(Text("change"));
    picture_->setName(Text("picture"));
    name_->setName(Text("name"));
    members_->setName(Text("members"));
    rating_->setName(Text("rating"));
    for (const auto& child : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{place_, change_, picture_,
                                                                                             name_, members_, rating_})
        addChild(child);
    // Stays empty until buildDivider fills it for the first league; apply shows it only while
    // league_ is set.
    divider_ = std::make_shared<platform::Sprite>();
    divider_->setVisible(false);
    addChild(divider_);
    // The handlers hold the row weakly, so a listener stored on the row does not keep the row
    // itself alive.
    std::weak_ptr<GroupHighScoreListRenderer> weak =
        std::static_pointer_cast<GroupHighScoreListRenderer>(shared_from_this());
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, [](GroupHighScoreListRenderer* self) {
                             // Dividers skip the hover state; their parts report the pointer
                             // instead.
                             if (!self->league_) self->setState(HOVERED);
                         })));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &GroupHighScoreListRenderer::rolledOut)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](GroupHighScoreListRenderer* self) {
                             // A divider opens nothing.
                             if (self->entry_ && !self->league_) GroupUtils::openOtherGroupById(self->entry_->id());
                         })));
    // Sets the resting state by the same rule as a leaving pointer; with no entry yet that is
    // NORMAL.
    rolledOut();
}

// Returns to the resting state, which for the shown group's row is HOVERED, so moving the pointer
// across that row does not clear its highlight.
void GroupHighScoreListRenderer::rolledOut() {
    setState(entry_ && !league_ && entry_->isActive() ? HOVERED : NORMAL);
}

// The null check allows a call before createChildren has made the highlight. The comparison is by
// characters, since state_ holds text and not the constant's pointer.
void GroupHighScoreListRenderer::setState(const char* state) {
    state_ = Text(state);
    if (highlight_) highlight_->setVisible(state_.view() == HOVERED);
}

// Touches no label, so it can be called before createChildren has made them.
void GroupHighScoreListRenderer::setData(const Value& data) {
    data_ = data;
    dataChanged_ = true;
    invalidateProperties();
}

void GroupHighScoreListRenderer::setPortrait(bool v) {
    portrait_ = v;
    invalidateDisplayList();
}

// The flag limits the refill to passes that follow setData. Without it, any other properties pass
// would run apply and reset the state of a row under the pointer.
void GroupHighScoreListRenderer::commitProperties() {
    UIComponent::commitProperties();
    if (!dataChanged_) return;
    dataChanged_ = false;
    apply();
}

void GroupHighScoreListRenderer::apply() {
    // A failed cast gives null, so a null value or an object of another type leaves both pointers
    // empty and ends in the branch for an empty row.
    entry_ = data_.isObject() ? std::dynamic_pointer_cast<GroupHighscoreData>(data_.asObject()) : nullptr;
    league_ = data_.isObject() ? std::dynamic_pointer_cast<GroupLeague>(data_.asObject()) : nullptr;
    const bool group = entry_ != nullptr;
    for (const auto& column : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{place_, change_, picture_,
                                                                                              name_, members_, rating_})
        column->setVisible(group);
    divider_->setVisible(league_ != nullptr);
    if (league_) {
        // The row may have been highlighted for its previous value, and a divider must not keep
        // that.
        setState(NORMAL);
        buildDivider();
        invalidateDisplayList();
        return;
    }
    if (!group) {
        setState(NORMAL);
        // Drops the previous group's picture; the labels keep their old text but are hidden by
        // now.
        picture_->setGroupImageUrl(Text());
        picture_->setGroupRankingCategory(nullptr);
        return;
    }
    setState(entry_->isActive() ? HOVERED : NORMAL);
    const int32_t ranking = entry_->ranking();
    // Only positive places are printed: 7 gives "7.", while 0 or less gives "-".
    place_->setText(ranking > 0 ? Text(std::to_string(ranking) + ".") : Text("-"));
    const int32_t d = entry_->rankingDifference();
    if (d > 0) {
        change_->setText(Text("\u02C4 " + std::to_string(d)));
        change_->setStyle(Text("color"), Value::fromUint(RISEN_COLOR));
    } else if (d < 0) {
        // Widened to 64 bits first, because the lowest int32 value has no positive counterpart in
        // 32 bits. For example, -3 is shown as 3 behind the falling arrow.
        change_->setText(Text("\u02C5 " + std::to_string(std::abs(static_cast<int64_t>(d)))));
        change_->setStyle(Text("color"), Value::fromUint(FALLEN_COLOR));
    } else {
        change_->setText(Text("\u02C3 "));
        change_->setStyle(Text("color"), Value::fromUint(SAME_COLOR));
    }
    picture_->setGroupImageUrl(entry_->image());
    picture_->setGroupRankingCategory(entry_->rankingCategory());
    // Names are plain text.
    name_->setText(entry_->name());
    members_->setText(
        Text(std::to_string(entry_->numberOfMembers()) + "/" + std::to_string(entry_->numberOfMaxMembers())));
    rating_->setText(Text(std::to_string(entry_->rating())));
    invalidateDisplayList();
}

void GroupHighScoreListRenderer::buildDivider() {
    // The listeners, children and part list of the previous league go together, so a row reused
    // for another league neither reports old parts nor lays them out.
    dividerListening_.clear();
    while (divider_->numChildren() > 0) divider_->removeChildAt(0);
    dividerParts_.clear();
    const std::string league = league_->val().str();
    dividerBand_ = std::make_shared<platform::Shape>();
    divider_->addChild(dividerBand_);
    auto left = makeGroupArt(league + "_small");
    dividerLabel_ = label();
    const Text name = findText(texts::groups::BUNDLE, Text(league));
    // Falls back to the league key itself when the bundle has no text for it, so the divider still
    // has a caption.
    dividerLabel_->setText(name.isNull() || name.empty() ? Text(league) : name);
    auto right = makeGroupArt(league + "_small");
    std::weak_ptr<GroupHighScoreListRenderer> weak =
        std::static_pointer_cast<GroupHighScoreListRenderer>(shared_from_this());
    for (const auto& part : {left, std::static_pointer_cast<platform::DisplayObject>(dividerLabel_), right}) {
        if (!part) continue;
        divider_->addChild(part);
        dividerParts_.push_back(part);
        std::weak_ptr<platform::DisplayObject> weakPart = part;
        // The panel listens on the list and finds the row through the event's target, so the event
        // has to travel up from the row.
        dividerListening_.push_back(part->addEventListener(
            Text(platform::MouseEvent::ROLL_OVER), weakly(weak, [weakPart](GroupHighScoreListRenderer* self) {
                // The part under the pointer travels as the event's data.
                if (auto over = weakPart.lock())
                    self->dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::LEAGUE_BAR_ROLL_OVER),
                                                                          Value(std::static_pointer_cast<Object>(over)),
                                                                          true));
            })));
        dividerListening_.push_back(part->addEventListener(
            Text(platform::MouseEvent::ROLL_OUT), weakly(weak, [](GroupHighScoreListRenderer* self) {
                // A fresh event per dispatch: a bound event would be one and the same.
                self->dispatchEvent(
                    std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::LEAGUE_BAR_ROLL_OUT), Value::null(), true));
            })));
    }
}

void GroupHighScoreListRenderer::measure() {
    setMeasuredWidth(portrait_ ? 400 : 600);
    setMeasuredHeight(ROW_HEIGHT);
}

void GroupHighScoreListRenderer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = highlight_->graphics();
    g.clear();
    g.beginFill(HIGHLIGHT_COLOR, HIGHLIGHT_ALPHA);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The columns follow the list's tabs: rank, name, members, rating.
    const double rankW = w * 0.15, nameW = w * 0.45, membersW = w * 0.2;
    // At w = 600 the columns start at 0, 90, 360 and 480. The name begins 48 after the picture's
    // left edge, 40 for the picture and 8 for a gap, and the rating takes the remaining 120.
    place_->setActualSize(rankW * 0.5, 20);
    place_->move(4, 15);
    change_->setActualSize(rankW * 0.5, 20);
    change_->move(4 + rankW * 0.5, 15);
    picture_->setActualSize(40, 40);
    picture_->move(rankW, 5);
    name_->setActualSize(std::max(0.0, nameW - 48), 20);
    name_->move(rankW + 48, 15);
    members_->setActualSize(membersW, 20);
    members_->move(rankW + nameW, 15);
    rating_->setActualSize(std::max(0.0, w - rankW - nameW - membersW), 20);
    rating_->move(rankW + nameW + membersW, 15);
    // The band is repainted on each layout because it must span the current width; apply requests
    // a layout after rebuilding the divider.
    if (league_ && dividerBand_) {
        auto& band = dividerBand_->graphics();
        band.clear();
        band.beginFill(leagueColor(league_->val().view()));
        band.drawRect(0, 0, w, h);
        band.endFill();
        double x = 8;
        for (const auto& part : dividerParts_) {
            part->setX(x);
            part->setY((h - 24) / 2);
            // With both pictures present, the parts at w = 600 stand at 8, 40 and 560: the left
            // picture, the label 520 wide, and the right picture. This relies on the order in
            // which buildDivider stored them.
            x += part == dividerParts_.front() ? 32 : w - 80;
        }
        if (dividerLabel_) dividerLabel_->setActualSize(std::max(0.0, w - 80), 24);
    }
}

}  // namespace kalvo::groups
