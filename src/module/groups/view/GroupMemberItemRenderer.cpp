/*
 * Shows one group member as a table row whose parts are made once and refilled whenever the row
 * gets another member. setData stores the item and marks it as changed; commitProperties later
 * moves names, scores and icon into the parts, and updateDisplayList then places them and paints
 * background, marker and separator from the fields that step left behind. A profile picture may
 * arrive after the rest, and the lookup then runs again for whoever the row holds. Clicks leave
 * the row as events of its own, which the table around it listens for.
 */
#include "module/groups/view/GroupMemberItemRenderer.h"

#include <algorithm>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/Groups.gen.h"
#include "domain/Profile.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/BadgeDisplay.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/FIDefaultIcon.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo::groups {

namespace {

constexpr double kBadgeScale = 0.463;

// The three colour rows hold the same weights, so red, green and blue come out equal, while the
// last row passes alpha through unchanged. Pure red (255, 0, 0) becomes 0.3 * 255 = 76.5 in all
// three channels.
platform::ColorMatrixFilter greyFilter() {
    platform::ColorMatrixFilter f;
    f.matrix = {0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0};
    return f;
}

}  // namespace

GroupMemberItemRenderer::GroupMemberItemRenderer()
    : area_(std::make_shared<platform::Canvas>()),
      picture_(std::make_shared<ProfileImage>()),
      name_(std::make_shared<platform::Label>()),
      role_(std::make_shared<platform::Label>()),
      bar_(std::make_shared<ContributionBar>()),
      marker_(std::make_shared<platform::Sprite>()),
      markerText_(std::make_shared<platform::Label>()),
      iconHolder_(std::make_shared<platform::Canvas>()),
      icon_(std::make_shared<platform::CachedImage>()) {
    role_->setName(Text("role"));
    setHeight(ROW_HEIGHT);
    area_->setName(Text(ROW_BODY));
    // The turned marker and the badge may reach past their holders: nothing scrolls in a row.
    for (auto* part : {area_.get(), iconHolder_.get()}) {
        part->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        part->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    }
    // Role, bar, marker and icon lie inside this area. With their own mouse handling off, a click
    // on one of them counts as a click on the area itself.
    area_->setMouseChildren(false);
    area_->setButtonMode(true);
    area_->setUseHandCursor(true);
    picture_->setButtonMode(true);
    picture_->setUseHandCursor(true);
    name_->setStyleName(Text("whiteFont14"));
    name_->setButtonMode(true);
    name_->setUseHandCursor(true);
    role_->setStyleName(Text("whiteFont14"));
    role_->setStyle(Text("textAlign"), Value(Text("center")));
    bar_->setBarClassName(Text(ContributionBar::GREEN));
    markerText_->setStyleName(Text("whiteFont11"));
    markerText_->setStyle(Text("textAlign"), Value(Text("center")));
    markerText_->setText(texts::groups::GroupInfo_Right_Table_NewMember_Text);
    icon_->setScaleContent(true);
    // With scaling on and the proportions released, a picture fills the whole box that
    // updateDisplayList gives it, whatever its own shape.
    icon_->setMaintainAspectRatio(false);
    // The parts stay hidden until commitProperties has filled them for a first member, so a fresh
    // row shows no empty bar or marker.
    for (platform::DisplayObject* part : std::initializer_list<platform::DisplayObject*>{
             picture_.get(), name_.get(), role_.get(), bar_.get(), marker_.get(), iconHolder_.get()})
        part->setVisible(false);
}

GroupMemberItemRenderer::~GroupMemberItemRenderer() = default;

// The subscriptions are kept in listening_, which serves two further purposes: createChildren
// reads an empty vector as "not listening yet", and dispose clears it.
void GroupMemberItemRenderer::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    const auto profileClick =
        [raise = weakly(weak, &GroupMemberItemRenderer::raiseProfileClicked)](platform::Event& e) mutable {
            // Picture and name are children of the row, so their plain click would travel on to
            // the table. The table gets the profile event raised next instead.
            e.stopPropagation();
            // The click stops here even once the row is gone; only the call needs the row.
            raise();
        };
    listening_.push_back(picture_->addEventListener(Text(platform::MouseEvent::CLICK), profileClick));
    listening_.push_back(name_->addEventListener(Text(platform::MouseEvent::CLICK), profileClick));
    listening_.push_back(area_->addEventListener(
        Text(platform::MouseEvent::CLICK), weakly(weak, [](GroupMemberItemRenderer* self) {
            // A fresh event per dispatch: a bound event would be one and the same.
            self->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ITEM_CLICKED), Value::null(), true));
        })));
    listening_.push_back(
        name_->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                weakly(weak, &GroupMemberItemRenderer::styleName, "kalvoLinkWhite14Over")));
    listening_.push_back(name_->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                 weakly(weak, &GroupMemberItemRenderer::styleName, "whiteFont14")));
    listening_.push_back(area_->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                 weakly(weak, &GroupMemberItemRenderer::setOver, true)));
    listening_.push_back(area_->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                 weakly(weak, &GroupMemberItemRenderer::setOver, false)));
}

void GroupMemberItemRenderer::createChildren() {
    UIComponent::createChildren();
    // Both guards look at the state itself: listeners are added when none is held, parts when the
    // area has no parent. A repeated call therefore adds nothing twice.
    if (listening_.empty()) listenToParts();
    if (area_->parent()) return;
    addChild(area_);
    area_->addChild(role_);
    area_->addChild(bar_);
    marker_->addChild(markerText_);
    // Later children are drawn above earlier ones, so the marker must follow the bar to lie over
    // its corner.
    area_->addChild(marker_);
    iconHolder_->addChild(icon_);
    area_->addChild(iconHolder_);
    // Picture and name lie above the row area: pointing at them ends the row's highlight.
    addChild(picture_);
    addChild(name_);
}

// An item that is not a GroupMemberData leaves data_ null, which the later steps treat as a row
// without a member. The change event goes out before the properties are committed: a listener
// already sees the new member(), but own_, total_ and the texts still belong to the previous one.
void GroupMemberItemRenderer::setData(const Value& item) {
    dataValue_ = item;
    data_ = item.as<GroupMemberData>();
    dataChanged_ = true;
    dispatchEvent(std::make_shared<platform::Event>(Text("dataChange")));
    invalidateProperties();
    invalidateDisplayList();
}

// The id is read at the moment of the click because the row may have changed members since the
// listener was added. A row without a member sends 0, which GroupMemberList::profileClicked
// ignores.
void GroupMemberItemRenderer::raiseProfileClicked() {
    auto payload = makeObject();
    payload->set(Text("profileId"), Value(data_ ? data_->profileId() : 0));
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(PROFILE_CLICKED), Value(payload), true));
}

void GroupMemberItemRenderer::commitProperties() {
    UIComponent::commitProperties();
    // While the parts are not attached, dataChanged_ stays set, so the stored item is still filled
    // in by a later commit.
    if (!dataChanged_ || !area_->parent()) return;
    dataChanged_ = false;
    // The old badge goes on every data change, since chooseIcon makes a new one for badge
    // objectives and would otherwise leave the previous member's badge in a reused row.
    if (badge_) {
        iconHolder_->removeChild(badge_);
        badge_.reset();
    }
    if (!data_) {
        name_->setText(Text(""));
        role_->setText(Text(""));
        invalidateDisplayList();
        return;
    }
    lookUpProfile();
    name_->setText(data_->name().isNull() ? Text("") : data_->name());
    role_->setText(texts::resources().getString(
        Text(texts::groups::BUNDLE),
        GroupUtils::roleToLocalizationId(data_->rank() ? data_->rank()->role() : nullptr)));
    // Outside a running challenge both scores count as 0, whatever the member still carries. A
    // contribution of 40 out of 200 gives own_ = 40 and total_ = 200 while it runs, and 0 and 0
    // afterwards.
    const bool running = data_->isChallengeRunning();
    own_ = running ? data_->contribution() : 0;
    total_ = running ? data_->totalGroupScore() : 0;
    bar_->setCurrentProgressValue(own_);
    bar_->setMaxProgressValue(total_);
    marker_->setVisible(data_->isNew());
    chooseIcon();
    // The icon holder is shown here too, but updateDisplayList hides it again when no challenge is
    // running.
    for (platform::DisplayObject* part : std::initializer_list<platform::DisplayObject*>{
             iconHolder_.get(), bar_.get(), role_.get(), name_.get(), picture_.get()})
        part->setVisible(true);
    // GroupMemberList::renumber sets this flag, which is false for the last member so that no line
    // is drawn under the final row.
    separator_ = data_->lines();
    invalidateDisplayList();
}

// Tries to hand the profile to the picture at once. If it is not loaded yet, the call throws
// ItemPendingError, and the responder added below runs this same method again. The id is read from
// data_ on each run, so an answer requested for a former member leads to a lookup of the current
// one.
void GroupMemberItemRenderer::lookUpProfile() {
    const int32_t id = data_ ? data_->profileId() : 0;
    if (id == 0) return;
    auto host = host_ ? host_->profiles() : std::nullopt;
    if (!host) return;
    try {
        // Batched: the rows shown in one frame make one request.
        picture_->setProfileInfo(host->getBaseProfileInfo(id, true));
    } catch (const ItemPendingError& pending) {
        // Fills the picture of whichever member the row holds when the profile arrives.
        auto weak = platform::weakOf(this);
        // The caught error is const, so the responder is added to a copy.
        ItemPendingError wait = pending;
        // The guard skips the repeated lookup when the row has lost its member in the meantime. A
        // failed request has no handler and leaves the picture alone.
        wait.addResponder(makeResponder(weaklyGuarded(
                                            weak, [](GroupMemberItemRenderer& s) { return s.data_ != nullptr; },
                                            &GroupMemberItemRenderer::lookUpProfile),
                                        nullptr));
    }
}

// Works in two stages: the record's objective type first yields a key and a picture source, then
// icon_ is touched only if the key differs from iconKey_. Two members in turn with the same
// product sku leave iconLoads_ as it is; a different sku raises it by one.
void GroupMemberItemRenderer::chooseIcon() {
    auto record = data_ ? data_->image().as<Object>() : nullptr;
    Text key;
    Value source = Value::null();
    if (record) {
        const Value type = record->get("challengeType");
        const std::string t = type.isText() ? type.asText().str() : std::string();
        using T = GroupChallengeObjectiveType;
        if (t == T::FAMEPOINTS_VALUE || t == T::DIMES_VALUE || t == T::BOOST_VALUE || t == T::SOCIALPOINTS_VALUE ||
            t == T::HOMEVALUE_VALUE || t == T::HELP_VALUE) {
            // For these types the objective type itself is the key, and the record brings its own
            // picture.
            key = Text(t);
            source = record->get("image");
        } else if (t == T::FI_VALUE) {
            // Products are told apart by sku. Without a product the key stays null and the icon is
            // cleared below.
            auto product = std::dynamic_pointer_cast<IProduct>(record->get("product").asObject());
            if (product) {
                key = product->sku();
                if (auto image = ProductUtils::getImage(product.get(), shared_from_this())) source = Value(image);
            }
        } else if (t == T::BADGE_VALUE) {
            auto badge = record->get("badge").as<ServerBadge>();
            // A badge leaves the key null on purpose of the step below: icon_ is emptied and the
            // badge alone fills the holder. If the record has no badge object, a badge display
            // without an image is still added.
            badge_ = std::make_shared<BadgeDisplay>();
            badge_->setScaleX(kBadgeScale);
            badge_->setScaleY(kBadgeScale);
            badge_->move(0, -5);
            if (badge) {
                badge_->setBadgeImage(badge->image());
                badge_->setIsProgressable(badge->type() && badge->type()->val().view() == "PROGRESSABLE");
            }
            iconHolder_->addChild(badge_);
        }
    }
    // Reached with no record, an unknown type, a missing product or a badge. Forgetting iconKey_
    // along with the picture matters: if the same key came back later, the comparison below would
    // otherwise skip loading it.
    if (key.isNull()) {
        if (!iconKey_.isNull()) {
            icon_->setSource(Value::null());
            iconKey_ = Text();
        }
        return;
    }
    if (key == iconKey_) return;
    iconKey_ = key;
    ++iconLoads_;
    if (source.isNullish() && std::string_view(key.view()) != GroupChallengeObjectiveType::FI_VALUE)
        source = Value(std::static_pointer_cast<Object>(std::make_shared<FIDefaultIcon>()));
    icon_->setSource(source);
}

// Listeners go first, so the row no longer reacts while it is emptied. Sending null through
// setData releases the member, and the guard in lookUpProfile then turns away a profile that
// arrives late.
void GroupMemberItemRenderer::dispose() {
    listening_.clear();
    picture_->setProfileInfo(nullptr);
    setData(Value::null());
    while (numChildren() > 0) removeChildAt(0);
}

// Picture and name are placed from the left edge, role, bar and icon from the right, so extra
// width opens up in between. In a row 600 wide and 50 high the picture sits at (6, 6), the name
// starts at x = 52, the role at 302, the icon at 440 and the bar at 479. Each drawing surface is
// cleared before it is painted, because this runs again on every redraw.
void GroupMemberItemRenderer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    platform::Matrix box;
    // The box spreads the gradient over the row's own size. The highlight uses opacities 0, 1, 0,
    // so it is strongest at ratio 127, the middle, and fades out at both ends.
    box.createGradientBox(w, h);
    // The background: a dark-to-light blue-grey, or a light blue band under the pointer.
    if (over_)
        g.beginGradientFill(platform::GradientType::Linear, {0xAACCFF, 0xAACCFF, 0xAACCFF}, {0, 1, 0}, {0, 127, 255},
                            box);
    else
        g.beginGradientFill(platform::GradientType::Linear, {0x1E2833, 0x3A4A5C}, {1, 1}, {0, 255}, box);
    g.drawRect(0, 0, w, h);
    g.endFill();
    area_->setActualSize(w, h);
    picture_->setActualSize(PICTURE_SIZE, PICTURE_SIZE);
    picture_->move(6, (h - PICTURE_SIZE) / 2);
    // The name is only 20 wider than its text, since it lies above the row area: a wider label
    // would take clicks and highlighting away from the row body.
    const double nameWidth = name_->measuredWidth() + 20;
    name_->setActualSize(nameWidth, 20);
    name_->move(6 + PICTURE_SIZE + 8, (h - 20) / 2);
    role_->setActualSize(ROLE_WIDTH, 20);
    role_->move(w - ROLE_FROM_RIGHT, (h - 20) / 2);
    bar_->setActualSize(ContributionBar::DEFAULT_WIDTH, ContributionBar::DEFAULT_HEIGHT);
    const double barY = (h - ContributionBar::DEFAULT_HEIGHT) / 2;
    bar_->move(w - BAR_FROM_RIGHT, barY);
    // The "New" marker: red, outlined, a little turned, over the bar's top left.
    auto& mg = marker_->graphics();
    mg.clear();
    mg.lineStyle(1, 0x000000);
    mg.beginFill(NEW_COLOR);
    mg.drawRect(0, 0, ContributionBar::DEFAULT_WIDTH - 2, 13);
    mg.endFill();
    markerText_->setActualSize(ContributionBar::DEFAULT_WIDTH - 2, 13);
    markerText_->move(0, -2);
    marker_->setRotation(-3);
    marker_->setX(w - BAR_FROM_RIGHT + 1);
    marker_->setY(barY + 6);
    iconHolder_->setActualSize(ICON_WIDTH, ICON_HEIGHT);
    iconHolder_->move(w - ICON_FROM_RIGHT - ICON_WIDTH, (h - ICON_HEIGHT) / 2);
    icon_->setActualSize(ICON_WIDTH, ICON_HEIGHT);
    // The separator: the lowest three pixel rows, 10 pixels in from each side.
    auto& ag = area_->graphics();
    ag.clear();
    // The row area takes the pointer over its whole surface.
    ag.beginFill(0x000000, 0);
    ag.drawRect(0, 0, w, h);
    ag.endFill();
    if (separator_) {
        const uint32_t colors[3] = {0x151C24, 0x4A5B6E, 0x151C24};
        for (int i = 0; i < 3; ++i) {
            ag.beginFill(colors[i]);
            // In a row 50 high the strips lie at y = 47, 48 and 49. A row narrower than 20 gets
            // width 0 instead of a negative one.
            ag.drawRect(10, h - 3 + i, std::max(0.0, w - 20), 1);
            ag.endFill();
        }
    }
    // Both branches set opacity, filters and text, because a reused row can switch between having
    // a member and having none, and the look of the former state would otherwise remain.
    if (data_) {
        bar_->setAlpha(1);
        bar_->setFilters({});
        const bool running = data_->isChallengeRunning();
        iconHolder_->setVisible(running);
        bar_->setDisplayedProgressValue(
            running ? Text(GroupUtils::format(Value(own_)).str() + " / " + GroupUtils::format(Value(total_)).str())
                    : Text(""));
    } else {
        bar_->setFilters({greyFilter()});
        bar_->setAlpha(0.5);
        bar_->setDisplayedProgressValue(Text(""));
    }
}

// Only notes the state and asks for a redraw; the highlight itself is painted by
// updateDisplayList.
void GroupMemberItemRenderer::setOver(bool over) {
    over_ = over;
    invalidateDisplayList();
}

void GroupMemberItemRenderer::styleName(const char* style) {
    name_->setStyleName(Text(style));
}

}  // namespace kalvo::groups
