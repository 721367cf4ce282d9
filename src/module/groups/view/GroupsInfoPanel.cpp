/*
 * Combines the group's members, the user's own membership and the current challenge into a member
 * table, an info box, a challenge box and an invitation box. The setters store their data and pass
 * it to the parts. Setting the group info ends in setMembers, which builds the rows at once or
 * first waits for the running challenge's picture. Since buildRows reads the stored challenge, the
 * challenge data has to be set before the group info. Clicks and events from the parts are handled
 * here or dispatched again for the owner.
 */
#include "module/groups/view/GroupsInfoPanel.h"

#include <utility>

#include "domain/Groups.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/model/GroupRankData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/ChallengeStatusView.h"
#include "module/groups/view/DropDownMenu.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/GroupMemberItemRenderer.h"
#include "module/groups/view/GroupMemberList.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "module/groups/view/InviteUserView.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::groups {

namespace {

// A challenge without a status counts as not running.
bool isRunning(const GroupChallengeData& c) {
    return c.challengeStatus() && c.challengeStatus()->val().view() == ChallengeStatus::RUNNING_VALUE;
}

// Accepts a role in two forms: a finished GroupRole, or a plain object whose "val" is text, from
// which a new GroupRole is made. Anything else gives null.
std::shared_ptr<GroupRole> roleOf(const Value& v) {
    if (auto role = v.as<GroupRole>()) return role;
    if (auto object = v.as<Object>()) {
        const Value val = object->get("val");
        if (val.isText()) return std::make_shared<GroupRole>(val.asText());
    }
    return nullptr;
}

}  // namespace

GroupsInfoPanel::GroupsInfoPanel()
    : rows_(std::make_shared<platform::ArrayCollection>()),
      leftBoxIn_(std::make_shared<InfoLeftBoxIn>()),
      headline_(std::make_shared<platform::Label>()),
      groupMemberBox_(std::make_shared<platform::VBox>()),
      memberList_(std::make_shared<GroupMemberList>()),
      challengeStatus_(std::make_shared<ChallengeStatusView>()),
      inviteUserView_(std::make_shared<InviteUserView>()) {
    challengeStatus_->setName(Text("challengeStatusView"));
    inviteUserView_->setName(Text("inviteUserView"));
    // The invitation box starts hidden and locked; updateInviteRight opens it once both the
    // membership and the group info allow it.
    inviteUserView_->setVisible(false);
    inviteUserView_->setAllowedToInvite(false);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    leftBoxIn_->setName(Text("leftBoxIn"));
    headline_->setText(texts::groups::GroupInfo_Right_Headline);
    headline_->setStyleName(Text("whiteFontBold20"));
    headline_->setStyle(Text("textAlign"), Value(Text("right")));
    headline_->setSelectable(false);
    groupMemberBox_->setName(Text("groupMemberBox"));
    memberList_->setName(Text("groupMemberList"));
    memberList_->setPercentWidth(100);
    memberList_->setPercentHeight(100);
    groupMemberBox_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    groupMemberBox_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

GroupsInfoPanel::~GroupsInfoPanel() = default;

void GroupsInfoPanel::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    leftBoxIn_->setHost(host_);
    memberList_->setHost(host_);
    challengeStatus_->setHost(host_);
    inviteUserView_->setHost(host_);
}

void GroupsInfoPanel::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    // The picture changed in the info box: the challenge box shows the own group's new one.
    listening_.push_back(leftBoxIn_->addEventListener(
        Text(GroupImageView::IMAGE_CHANGED), weakly(weak, [](GroupsInfoPanel* self, platform::Event& e) {
            // An event of another class is ignored. Data that holds no ByteArray makes groupImage_
            // null, and that null is passed on too, so the challenge box follows a removal as well
            // as a change.
            auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
            if (!data) return;
            self->groupImage_ = data->data.as<platform::ByteArray>();
            self->challengeStatus_->setGroupImageByteArray(self->groupImage_);
        })));
    listening_.push_back(memberList_->addEventListener(
        Text(GroupsViewEvent::PROMOTE_TO_LEADER), weakly(weak, [](GroupsInfoPanel* self) {
            // A fresh event per dispatch: a bound event would be one and the same.
            self->dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::PROMOTE_TO_LEADER)));
        })));
    listening_.push_back(memberList_->addEventListener(
        Text(GroupMemberList::RELOAD_INFO), weakly(weak, [](GroupsInfoPanel* self) {
            // A fresh event per dispatch: a bound event would be one and the same.
            self->dispatchEvent(std::make_shared<platform::Event>(Text(GroupMemberList::RELOAD_INFO)));
        })));
    // A click anywhere but on a member row closes the member menu.
    listening_.push_back(addEventListener(
        Text(platform::MouseEvent::CLICK), weakly(weak, [](GroupsInfoPanel* self, platform::Event& e) {
            // Walks from the clicked object up through its parents. A label inside a member row
            // reaches the row and returns, leaving the menu alone; a click on the headline reaches
            // the top without a match and closes it. The menu itself is also exempt, or a click in
            // it would close it here.
            for (auto* at = dynamic_cast<platform::DisplayObject*>(e.target()); at; at = at->parent().get())
                if (dynamic_cast<GroupMemberItemRenderer*>(at) || at->name().view() == GroupMemberList::ROW_BODY ||
                    at == static_cast<platform::DisplayObject*>(self->memberList_->menu().get()))
                    return;
            self->resetDropDownMenu();
        })));
}

void GroupsInfoPanel::createChildren() {
    Canvas::createChildren();
    // The subscriptions and the child list have separate guards, so a repeated call neither
    // listens twice nor adds the parts twice.
    if (listening_.empty()) listenToParts();
    if (leftBoxIn_->parent()) return;
    addChild(leftBoxIn_);
    addChild(headline_);
    groupMemberBox_->addChild(memberList_);
    addChild(groupMemberBox_);
    addChild(challengeStatus_);
    addChild(inviteUserView_);
}

void GroupsInfoPanel::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // The info box ends above the challenge box, which would otherwise cover its buttons.
    leftBoxIn_->setActualSize(LEFT_WIDTH, std::max(0.0, h - CHALLENGE_BOX_HEIGHT - 5));
    leftBoxIn_->move(10, 10);
    headline_->setActualSize(w - LEFT_WIDTH - 30, 26);
    headline_->move(LEFT_WIDTH + 20, 6);
    // At w = 700 the table is 470 wide and starts at 220, which leaves 10 at the right edge.
    const double listWidth = w - LEFT_WIDTH - 30;
    const double listHeight = std::max(0.0, h - CHALLENGE_BOX_HEIGHT - 50);
    // The invitation box sits above the member table while the user may invite.
    const double inviteHeight = isAllowedToInvite_ ? 30 : 0;
    inviteUserView_->setActualSize(std::min(listWidth, 300.0), 24);
    inviteUserView_->move(LEFT_WIDTH + 20, 36);
    // The table gives up in height what it moves down, so its lower edge stays put. At h = 500
    // listHeight is 325: without the invitation box the table runs from 36 to 361, with it from 66
    // to 361.
    groupMemberBox_->setActualSize(listWidth, std::max(0.0, listHeight - inviteHeight));
    groupMemberBox_->move(LEFT_WIDTH + 20, 36 + inviteHeight);
    // The weekly challenge fills the bottom of the tab.
    challengeStatus_->setActualSize(std::max(0.0, w - 20), CHALLENGE_BOX_HEIGHT - 15);
    // At h = 500 the box starts at 380, just where the info box ends (10 + 370), and its height of
    // 110 takes it to 490.
    challengeStatus_->move(10, std::max(0.0, h - CHALLENGE_BOX_HEIGHT + 5));
}

void GroupsInfoPanel::setUserGroupMemberInfo(std::shared_ptr<MyGroupMemberInfo> info) {
    userGroupMemberInfo_ = std::move(info);
    leftBoxIn_->setUserGroupMemberInfo(userGroupMemberInfo_);
    memberList_->setUserGroupMemberInfo(userGroupMemberInfo_);
    updateInviteRight();
}

void GroupsInfoPanel::setGroupInfoData(std::shared_ptr<GroupInfoData> data) {
    groupInfoData_ = std::move(data);
    leftBoxIn_->setGroupInfoData(groupInfoData_);
    // The group id and the invite right are updated before the members, so the rows arrive last.
    // Null group info clears the id and delivers a null member list, which buildRows treats as
    // empty.
    memberList_->setGroupId(groupInfoData_ ? groupInfoData_->id() : Text());
    updateInviteRight();
    setMembers(groupInfoData_ ? groupInfoData_->members() : nullptr);
}

// Updates the challenge box only and leaves the existing rows as they are. The table takes up the
// new scores, times and picture when buildRows next runs.
void GroupsInfoPanel::setGroupChallengeData(std::shared_ptr<GroupChallengeData> data) {
    groupChallengeData_ = std::move(data);
    challengeStatus_->setGroupChallengeData(groupChallengeData_);
}

void GroupsInfoPanel::updateInviteRight() {
    const auto role = userGroupMemberInfo_ ? userGroupMemberInfo_->groupRole() : nullptr;
    const Text own = userGroupMemberInfo_ ? userGroupMemberInfo_->groupId() : Text();
    const Text shown = groupInfoData_ ? groupInfoData_->id() : Text();
    // Inviting takes a role above plain member and membership in the very group on display; a
    // leader looking at another group gets no box. The null checks keep the result from depending
    // on how two missing ids compare.
    isAllowedToInvite_ = GroupUtils::roleToId(role) > GroupUtils::GROUP_MEMBER_ROLE_ID_MEMBER && !own.isNull() &&
                         !shown.isNull() && own == shown;
    inviteUserView_->setAllowedToInvite(isAllowedToInvite_);
    inviteUserView_->setVisible(isAllowedToInvite_);
    // The top and height of the member table depend on isAllowedToInvite_, so a change needs a new
    // layout pass.
    invalidateDisplayList();
}

void GroupsInfoPanel::setMembers(std::shared_ptr<platform::ArrayCollection> delivered) {
    delivered_ = std::move(delivered);
    // Drops a wait left from an earlier delivery, whose timer could otherwise end the new wait too
    // soon.
    imageWait_.reset();
    imageTimeout_.reset();
    const auto& c = groupChallengeData_;
    // Only a running challenge without a picture delays the rows. During the wait rows_ and
    // memberIds_ still hold the previous delivery.
    if (c && isRunning(*c) && c->challengeImage().isNullish()) {
        // The rows wait for the running challenge's picture, but not for ever.
        const auto weak = platform::weakOf(this);
        imageWait_ = c->addEventListener(Text(GroupChallengeData::CHALLENGE_IMAGE_CHANGED),
                                         weakly(weak, &GroupsInfoPanel::buildRows));
        // Picture and timer compete, and whichever comes first calls buildRows. That call resets
        // both, so the loser doesn't build the rows a second time.
        imageTimeout_ = platform::EventLoop::current().setTimeout(CHALLENGE_IMAGE_WAIT_MS,
                                                                  weakly(weak, &GroupsInfoPanel::buildRows));
        return;
    }
    buildRows();
}

void GroupsInfoPanel::buildRows() {
    imageWait_.reset();
    imageTimeout_.reset();
    const auto& c = groupChallengeData_;
    const double total = c ? static_cast<double>(c->ownGroupScore()) : 0;
    const double begin = c ? c->timeChallengeBegin() : 0;
    const double end = c ? c->timeChallengeEnd() : 0;
    const bool hasStatus = c && c->challengeStatus();
    // The rows get a picture only from a challenge that has a status and isn't the next one;
    // otherwise they get an explicit null. After a timeout the picture may still be missing here.
    const Value image = hasStatus && !c->isNextChallenge() ? c->challengeImage() : Value::null();
    const bool running = c && isRunning(*c);
    ValueList rows;
    memberIds_.clear();
    const std::size_t n = delivered_ ? delivered_->length() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto member = delivered_->getItemAt(i).as<Object>();
        // Entries that aren't objects are skipped, in the rows and in memberIds_ alike.
        if (!member) continue;
        const int32_t id = platform::toInt32(member->get("profileId"));
        const double joined = platform::toNumber(member->get("joiningDate"));
        // Marks members who joined during the challenge, both ends included: with begin 1000 and
        // end 2000, joining at 1000, 1500 or 2000 counts, at 2001 doesn't. A begin of 0 marks
        // nobody, and begin == begin is false only for NaN, which rules out an unusable date.
        const bool isNew = begin != 0 && begin == begin && begin <= joined && joined <= end;
        auto role = roleOf(member->get("role"));
        auto rank = std::make_shared<GroupRankData>(GroupUtils::roleToId(role), role);
        const Value name = member->get("name");
        // The second argument is the position in the delivered order, counted from 1, and i + 1 <
        // n is true for all but the last entry. Three members get 1, 2, 3 with true, true, false.
        // A name that isn't text becomes an empty one.
        rows.emplace_back(std::make_shared<GroupMemberData>(
            id, static_cast<uint32_t>(i + 1), platform::toNumber(member->get("contribution")), total, i + 1 < n, isNew,
            name.isText() ? name.asText() : Text(""), rank, image, running));
        memberIds_.push_back(id);
    }
    // Each build makes a new collection instead of changing the old one, so a holder of the
    // earlier members() pointer keeps the earlier rows.
    rows_ = std::make_shared<platform::ArrayCollection>(std::move(rows));
    memberList_->setData(rows_);
    inviteUserView_->setGroupMemberProfileIds(memberIds_);
}

void GroupsInfoPanel::resetAddButton() {
    inviteUserView_->resetAddButton();
}

void GroupsInfoPanel::resetDropDownMenu() {
    memberList_->resetDropDownMenu();
}

// Ends a pending wait, so no rows are built for it afterwards. The stored data, the rows and the
// subscriptions in listening_ stay, and the panel can be filled again through its setters.
void GroupsInfoPanel::dispose() {
    leftBoxIn_->dispose();
    inviteUserView_->reset();
    challengeStatus_->dispose();
    imageWait_.reset();
    imageTimeout_.reset();
}

}  // namespace kalvo::groups
