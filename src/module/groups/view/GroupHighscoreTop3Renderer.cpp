/*
 * Shows one ranked member with picture, rank and name, and reacts to the mouse over it. setData
 * stores the member and reads its profile through the host, which fills picture and name, while
 * setRank fills the corner on its own. Rolling over either part asks the host's bubble manager for
 * a bubble with bubbleText, and a click raises an OpenProfile request. The host has to be set
 * before the member: setHost only stores the pointer, and setting the same member again reads
 * nothing.
 */
#include "module/groups/view/GroupHighscoreTop3Renderer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Groups.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo::groups {

namespace {}  // namespace

// Gives only the last part of the asset's class name; setRank puts the package in front. Rank 2
// gives IconContestSilver, while 0 and 4 give nullptr, which setRank turns into a null picture
// source.
const char* GroupHighscoreTop3Renderer::getRankIcon(uint32_t rank) {
    switch (rank) {
        case 1:
            return "IconContestGold";
        case 2:
            return "IconContestSilver";
        case 3:
            return "IconContestBronze";
        default:
            return nullptr;
    }
}

// The parts exist from construction on, so setData and setRank can fill them before createChildren
// has put them on display.
GroupHighscoreTop3Renderer::GroupHighscoreTop3Renderer()
    : area_(std::make_shared<platform::Canvas>()),
      profileImage_(std::make_shared<ProfileImage>()),
      rankImage_(std::make_shared<platform::Image>()),
      rankLabel_(std::make_shared<platform::Label>()),
      name_(std::make_shared<platform::Label>()) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    area_->setName(Text("pictureArea"));
    area_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    area_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    area_->setButtonMode(true);
    profileImage_->setName(Text("profileImage"));
    rankImage_->setName(Text("rankImage"));
    rankImage_->setScaleContent(true);
    rankLabel_->setName(Text("rankLabel"));
    rankLabel_->setStyleName(Text("whiteFontBold12"));
    rankLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    rankLabel_->setSelectable(false);
    name_->setName(Text("nameLabel"));
    name_->setStyleName(Text("whiteFontBold14"));
    name_->setTruncateToFit(true);
    name_->setSelectable(false);
    name_->setButtonMode(true);
}

GroupHighscoreTop3Renderer::~GroupHighscoreTop3Renderer() = default;

// The handlers hold the renderer weakly: it owns the parts and the parts hold the handlers, so a
// strong reference would close a cycle and keep them all alive.
void GroupHighscoreTop3Renderer::listenToParts() {
    const auto weak = platform::weakOf(this);
    for (platform::UIComponent* part :
         {static_cast<platform::UIComponent*>(area_.get()), static_cast<platform::UIComponent*>(name_.get())}) {
        listening_.push_back(part->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                    weakly(weak, &GroupHighscoreTop3Renderer::rolledOver)));
        listening_.push_back(part->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                    weakly(weak, &GroupHighscoreTop3Renderer::closeBubble)));
        listening_.push_back(part->addEventListener(Text(platform::MouseEvent::CLICK),
                                                    weakly(weak, &GroupHighscoreTop3Renderer::clicked)));
    }
}

void GroupHighscoreTop3Renderer::createChildren() {
    Canvas::createChildren();
    if (listening_.empty()) listenToParts();
    if (area_->parent()) return;
    area_->addChild(profileImage_);
    area_->addChild(rankImage_);
    area_->addChild(rankLabel_);
    addChild(area_);
    addChild(name_);
}

void GroupHighscoreTop3Renderer::setData(std::shared_ptr<GroupChallengeMember> member) {
    // Compares pointers, not contents: another object for the same person reads the profile again,
    // while the same object with changed values doesn't.
    if (member == data_) return;
    data_ = std::move(member);
    fetchBaseProfileInfo();
    invalidateDisplayList();
}

void GroupHighscoreTop3Renderer::setRank(uint32_t rank) {
    rank_ = rank;
    const char* icon = getRankIcon(rank);
    rankImage_->setSource(icon ? Value(Text(std::string("com.kalvo.uikit.assets::") + icon)) : Value::null());
    rankLabel_->setText(Text(std::to_string(rank)));
}

void GroupHighscoreTop3Renderer::fetchBaseProfileInfo() {
    // The old profile, picture and name go first, so the previous member isn't left on show during
    // the read, or when there is no member or host.
    profile_.reset();
    profileImage_->setProfileInfo(nullptr);
    name_->setText(Text(""));
    if (!data_) return;
    auto host = host_ ? host_->profiles() : std::nullopt;
    if (!host) return;
    const int32_t id = data_->profileId();
    const auto weak = platform::weakOf(this);
    // The guard below also demands a set data_, because an expired weak pointer locks to null and
    // would otherwise equal an empty data_. A repeat for a member since replaced is dropped;
    // setData has called this method for the new one.
    const std::weak_ptr<GroupChallengeMember> asked = data_;
    readOrRetry(
        [&] {
            profile_ = host->getBaseProfileInfo(id, true);
            profileImage_->setProfileInfo(profile_);
            name_->setText(profile_ && !profile_->name().isNull() ? profile_->name() : Text(""));
        },
        // Taken only while the same member is still shown.
        weaklyGuarded(
            weak,
            // The member asked for is compared with the one shown, not held.
            [asked](GroupHighscoreTop3Renderer& s) { return s.data_ && s.data_ == asked.lock(); },
            &GroupHighscoreTop3Renderer::fetchBaseProfileInfo));
}

// Picks one of three texts: with the badge if there is a top challenger entry, showRewardInfo is
// on and the badge title is non-empty text; with the fame points alone if only the title is
// lacking; without a reward otherwise. The objective's value is the key of its text.
Text GroupHighscoreTop3Renderer::bubbleText() const {
    if (!data_) return Text();
    const Value rankText(Text(texts::groups::Group_HighScore_Rank().str() + std::to_string(rank_)));
    const Value contribution(platform::numberToString(data_->contribution()));
    const Value objective(lastGroupChallengeObjectiveType
                              ? findText(texts::groups::BUNDLE, Text(lastGroupChallengeObjectiveType->val().view()))
                              : Text(""));
    auto top = data_->topChallenger();
    if (top && showRewardInfo) {
        const Value fame = top->get("famepoints");
        const Value badge = top->get("badgeTitle");
        if (badge.isText() && !badge.asText().empty())
            return texts::groups::Group_HighScoreBadge_Bubble(rankText, contribution, objective, fame, badge);
        return texts::groups::Group_HighScore_Bubble(rankText, contribution, objective, fame);
    }
    return texts::groups::Group_HighScore_Bubble_noreward(rankText, contribution, objective);
}

void GroupHighscoreTop3Renderer::rolledOver() {
    if (!data_) {
        closeBubble();
        return;
    }
    // One bubble serves both parts, so an open one is kept. A new one is attached to the profile
    // picture even when the mouse entered the name.
    if (bubble_) return;
    auto bubbles = host_ ? host_->bubbleManager() : std::nullopt;
    if (!bubbles) return;
    bubble_ = bubbles->createBubble(profileImage_, Text("auto"), Value(bubbleText()));
}

void GroupHighscoreTop3Renderer::closeBubble() {
    if (!bubble_) return;
    // bubble_ is emptied before the manager is called, so a nested call finds nothing left to
    // close.
    auto bubble = std::exchange(bubble_, nullptr);
    if (auto bubbles = host_ ? host_->bubbleManager() : std::nullopt) bubbles->removeBubble(bubble);
}

void GroupHighscoreTop3Renderer::clicked() {
    if (!data_) return;
    raiseRequest(*this, OpenProfile{static_cast<int32_t>(data_->profileId()), false});
}

void GroupHighscoreTop3Renderer::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    area_->setActualSize(AREA_SIZE, AREA_SIZE);
    area_->move(0, 0);
    // The picture sits on a black square, the rank in the corner.
    auto& g = area_->graphics();
    g.clear();
    g.beginFill(0x000000, 1);
    g.drawRect(0, 0, 37, 37);
    g.endFill();
    // The picture area lays its parts out itself: they keep explicit sizes.
    profileImage_->setWidth(35);
    profileImage_->setHeight(35);
    profileImage_->move(1, 1);
    rankImage_->setWidth(30);
    rankImage_->setHeight(25);
    // With AREA_SIZE 46 the rank picture starts at 16, 21 and ends flush with the lower right
    // corner; the number starts two pixels lower.
    rankImage_->move(AREA_SIZE - 30, AREA_SIZE - 25);
    rankLabel_->setWidth(30);
    rankLabel_->setHeight(20);
    rankLabel_->move(AREA_SIZE - 30, AREA_SIZE - 23);
    // The name takes the width left beside the area and a gap of 6, up to 180: a width of 200
    // gives 148, and below 52 the inner max gives 0 instead of a negative size.
    name_->setActualSize(std::min(NAME_WIDTH, std::max(0.0, w - AREA_SIZE - 6)), 22);
    name_->move(AREA_SIZE + 6, 12);
}

}  // namespace kalvo::groups
