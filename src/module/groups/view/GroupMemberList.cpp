/*
 * Keeps a sortable table of group members with three clickable headings and a menu of actions on
 * one member. The collection it is given is sorted in place and handed to the list, whose rows
 * report clicks back as events: a row click opens the menu, a profile click asks for the profile.
 * Menu actions send requests, and a new role or a removal is applied to the local collection once
 * the reply arrives. The chosen member is held from opening the menu to the action, and a Change
 * value carries it on from the action to the reply.
 */
#include "module/groups/view/GroupMemberList.h"

#include <algorithm>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/DropDownMenu.h"
#include "module/groups/view/GroupMemberItemRenderer.h"
#include "module/groups/view/GroupMemberTabView.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/WeakResponder.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::groups {

namespace {

// Gives null for an item of another type, so callers test the result before using it.
std::shared_ptr<GroupMemberData> memberAt(const platform::ArrayCollection& list, std::size_t i) {
    return list.getItemAt(i).as<GroupMemberData>();
}

// A member without a rank counts as role 0, for which the menu offers nothing and demote refuses
// to act.
uint32_t roleIdOf(const GroupMemberData& m) {
    return m.rank() ? m.rank()->id() : 0;
}

// Keeps the new order of the collection's items and announces it as one refresh.
void reorder(platform::ArrayCollection& list, std::vector<std::shared_ptr<GroupMemberData>> members) {
    ValueList items;
    items.reserve(members.size());
    for (auto& m : members) items.emplace_back(std::static_pointer_cast<Object>(std::move(m)));
    // The collection object stays the same and only its source is replaced, so the list that holds
    // it as data provider needs no new one after sorting.
    list.setSource(std::make_shared<Array>(std::move(items)));
}

}  // namespace

GroupMemberList::GroupMemberList()
    : memberTab_(std::make_shared<GroupMemberTabView>()),
      rankTab_(std::make_shared<GroupMemberTabView>()),
      contributionTab_(std::make_shared<GroupMemberTabView>()),
      list_(std::make_shared<platform::List>()),
      menu_(std::make_shared<DropDownMenu>()) {
    memberTab_->setName(Text("memberTab"));
    rankTab_->setName(Text("rankTab"));
    contributionTab_->setName(Text("contributionTab"));
    memberTab_->setText(texts::groups::GroupInfo_Right_Table_Member());
    rankTab_->setText(texts::groups::GroupInfo_Right_Table_GroupRank());
    contributionTab_->setText(texts::groups::GroupInfo_Right_Table_Contribution());
    list_->setRowHeight(GroupMemberItemRenderer::ROW_HEIGHT);
    // Rows from this first factory have no host and so look up no profiles; setHost puts another
    // factory in its place.
    list_->setItemRenderer(
        [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<GroupMemberItemRenderer>()); });
    menu_->setVisible(false);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

GroupMemberList::~GroupMemberList() = default;

void GroupMemberList::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    // The rows are made again, each with the host.
    list_->setItemRenderer([host = host_] {
        auto row = std::make_shared<GroupMemberItemRenderer>();
        row->setHost(host);
        return std::static_pointer_cast<platform::UIComponent>(row);
    });
}

void GroupMemberList::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    // The three headings share one handler method and differ only in the order bound to it.
    const auto onTab = [weak](Order order) { return weakly(weak, &GroupMemberList::tabClicked, order); };
    listening_.push_back(memberTab_->addEventListener(Text(GroupMemberTabView::TAB_CLICKED_EVENT), onTab(Order::Name)));
    listening_.push_back(rankTab_->addEventListener(Text(GroupMemberTabView::TAB_CLICKED_EVENT), onTab(Order::Role)));
    listening_.push_back(
        contributionTab_->addEventListener(Text(GroupMemberTabView::TAB_CLICKED_EVENT), onTab(Order::Contribution)));
    listening_.push_back(list_->addEventListener(
        Text(GroupMemberItemRenderer::ITEM_CLICKED), weakly(weak, [](GroupMemberList* self, platform::Event& e) {
            // The event's target is the row that raised it, which is how the table learns the
            // member without asking the list for an index.
            auto* row = dynamic_cast<GroupMemberItemRenderer*>(e.target());
            if (!row) return;
            // The menu points at the pointer.
            auto* stage = self->stage();
            // Stage coordinates are turned into the table's own, in which the menu is placed.
            // Without a stage the menu falls back to the point (0, 0).
            const auto at = stage ? self->globalToLocal({stage->mouseX(), stage->mouseY()}) : platform::Point{};
            self->openMenuFor(row->member(), at.x, at.y);
        })));
    listening_.push_back(list_->addEventListener(
        Text(GroupMemberItemRenderer::PROFILE_CLICKED), weakly(weak, [](GroupMemberList* self, platform::Event& e) {
            auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
            auto payload = event ? event->data.as<Object>() : nullptr;
            if (payload) self->profileClicked(platform::toInt32(payload->get("profileId")));
        })));
    // Scrolling moves the rows away from under the menu, which would then point at another member.
    listening_.push_back(
        list_->addEventListener(Text(platform::Event::SCROLL), weakly(weak, &GroupMemberList::resetDropDownMenu)));
    // A click in the table outside a row body closes the menu.
    listening_.push_back(addEventListener(
        Text(platform::MouseEvent::CLICK), weakly(weak, [](GroupMemberList* self, platform::Event& e) {
            // Walks up from the clicked object through its parents. A click on a row body has
            // already opened the menu through the row's own event by the time it arrives here, so
            // without this check the menu would close at once. Clicks inside the menu are left
            // alone too, since its items close it themselves.
            for (auto* at = dynamic_cast<platform::DisplayObject*>(e.target()); at; at = at->parent().get())
                if (dynamic_cast<GroupMemberItemRenderer*>(at) ||
                    at == static_cast<platform::DisplayObject*>(self->menu_.get()))
                    return;
            self->resetDropDownMenu();
        })));
}

void GroupMemberList::createChildren() {
    Canvas::createChildren();
    if (listening_.empty()) listenToParts();
    if (list_->parent()) return;
    addChild(memberTab_);
    addChild(rankTab_);
    addChild(contributionTab_);
    addChild(list_);
    // Added last so that it lies above the list; openMenuFor moves it to the top again.
    addChild(menu_);
}

// The headings follow the row layout: name on the left taking the spare width, rank ending 141
// before the right edge, contribution flush with that edge. At a width of 600 the name heading is
// 303 wide and the rank heading ends at 459.
void GroupMemberList::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    const double nameWidth = std::max(0.0, w - 297);
    memberTab_->setActualSize(nameWidth, TAB_HEIGHT);
    memberTab_->move(0, 0);
    rankTab_->setActualSize(RANK_TAB_WIDTH, TAB_HEIGHT);
    rankTab_->move(w - 141 - RANK_TAB_WIDTH, 0);
    contributionTab_->setActualSize(CONTRIBUTION_TAB_WIDTH, TAB_HEIGHT);
    contributionTab_->move(w - CONTRIBUTION_TAB_WIDTH, 0);
    const bool mobile = features::on(features::mobile);
    // On mobile the list shrinks by one pixel on every side, which keeps it inside the outline
    // drawn below.
    const double inset = mobile ? 1 : 0;
    list_->setActualSize(w - 2 * inset, std::max(0.0, h - TAB_HEIGHT - 2 * inset));
    list_->move(inset, TAB_HEIGHT + inset);
    auto& g = graphics();
    g.clear();
    g.lineStyle(1, 0x000000);
    // One less in width and height keeps the right and bottom lines within the table's bounds; the
    // limit of 0 covers a table lower than its headings.
    g.drawRect(0, TAB_HEIGHT, w - 1, std::max(0.0, h - TAB_HEIGHT - 1));
}

// Passing the collection already held does nothing, so changes made inside it are not sorted again
// from here. A new one is ordered by role in the direction roleFlag_ currently holds, and null
// empties the table.
void GroupMemberList::setData(std::shared_ptr<platform::ArrayCollection> members) {
    if (members == data_) return;
    data_ = std::move(members);
    if (data_) sortBy(Order::Role);
    show();
}

// The list gets an empty collection in place of null. The sort marks are cleared as well, so code
// that wants to keep a mark must not end with this call.
void GroupMemberList::show() {
    renumber();
    list_->setDataProvider(data_ ? data_ : std::make_shared<platform::ArrayCollection>());
    clearMarks();
}

void GroupMemberList::clearMarks() {
    memberTab_->setSort(Text());
    rankTab_->setSort(Text());
    contributionTab_->setSort(Text());
}

// Every member but the last gets a separator: with three members the flags are true, true, false.
// It has to run after each change of order or length, because the last row may then be another
// member.
void GroupMemberList::renumber() {
    if (!data_) return;
    const std::size_t n = data_->length();
    for (std::size_t i = 0; i < n; ++i)
        if (auto m = memberAt(*data_, i)) m->setLines(i + 1 < n);
}

// Copies the members out, sorts the copy and writes it back into the same collection. Items that
// are not GroupMemberData are left out of the copy and so drop out of the collection.
void GroupMemberList::sortBy(Order order) {
    if (!data_) return;
    std::vector<std::shared_ptr<GroupMemberData>> members;
    for (std::size_t i = 0; i < data_->length(); ++i)
        if (auto m = memberAt(*data_, i)) members.push_back(std::move(m));
    // Each order ends with the profile id, so that sorting is well defined whatever the data.
    const auto byId = [](const GroupMemberData& a, const GroupMemberData& b) { return a.profileId() < b.profileId(); };
    switch (order) {
        case Order::Role: {
            // The flag turns only the role comparison round; within a role the larger contribution
            // comes first either way. With the flag off, members of role 2 with 10, role 3 with 5
            // and role 2 with 40 end up as role 3, then 40, then 10.
            const bool lowestFirst = roleFlag_;
            std::stable_sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
                const uint32_t ra = roleIdOf(*a), rb = roleIdOf(*b);
                if (ra != rb) return lowestFirst ? ra < rb : ra > rb;
                if (a->contribution() != b->contribution()) return a->contribution() > b->contribution();
                return byId(*a, *b);
            });
            break;
        }
        case Order::Name: {
            // Only the name comparison changes direction; members of equal name stay in ascending
            // id order.
            const bool ascending = nameFlag_;
            std::stable_sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
                const int c = Text::compareUtf16(a->name(), b->name());
                if (c != 0) return ascending ? c < 0 : c > 0;
                return byId(*a, *b);
            });
            break;
        }
        case Order::Contribution: {
            const bool ascending = contributionFlag_;
            std::stable_sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
                if (a->contribution() != b->contribution())
                    return ascending ? a->contribution() < b->contribution() : a->contribution() > b->contribution();
                return byId(*a, *b);
            });
            break;
        }
    }
    reorder(*data_, std::move(members));
    renumber();
}

void GroupMemberList::tabClicked(Order order) {
    resetDropDownMenu();
    // Any member carries the group's total, so the first one is enough to look at. Leaving here
    // keeps the direction flag and the marks as they were.
    if (order == Order::Contribution) {
        // Nothing to order while the group has no challenge score.
        auto first = data_ && data_->length() > 0 ? memberAt(*data_, 0) : nullptr;
        if (!first || first->totalGroupScore() == 0) return;
    }
    bool& flag = order == Order::Role ? roleFlag_ : order == Order::Name ? nameFlag_ : contributionFlag_;
    // The direction is kept separately for each heading and flipped before sorting, so repeated
    // clicks on one heading alternate, and returning to a heading turns round its own last order.
    flag = !flag;
    clearMarks();
    auto& tab = order == Order::Role ? rankTab_ : order == Order::Name ? memberTab_ : contributionTab_;
    tab->setSort(Text(flag ? GroupMemberTabView::SORT_DESC : GroupMemberTabView::SORT_ASC));
    // sortBy alone is enough, as the list already holds this collection; show would erase the mark
    // just set.
    sortBy(order);
}

// --- the viewer

int32_t GroupMemberList::viewerProfileId() const {
    // Gives 0 when there is no host or no user, a value chat and the menu rules compare member ids
    // with.
    auto user = host_ ? host_->ownUser() : nullptr;
    return user ? user->profileId() : 0;
}

// Gives 0 without a viewer, which menuEntriesFor takes as having no menu at all.
uint32_t GroupMemberList::viewerRoleId() const {
    return viewer_ ? GroupUtils::roleToId(viewer_->groupRole()) : 0;
}

bool GroupMemberList::showsOwnGroup() const {
    // Missing ids are ruled out first, so that two unknown groups are not taken for the same one.
    if (!viewer_ || viewer_->groupId().isNull() || groupId_.isNull()) return false;
    return viewer_->groupId() == groupId_;
}

// Asks the host for the user's current membership instead of relying on viewer_, which may be
// older. A missing or empty id on the user's side, or a missing group here, counts as no match. A
// refusal is not silent: it also dispatches RELOAD_INFO, so call this only when an action is about
// to be sent.
bool GroupMemberList::mayActOnOwnGroup() {
    auto user = host_ ? host_->ownUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    auto own = profile ? profile->groupMemberInfo() : nullptr;
    const Text ownGroup = own ? own->groupId() : Text();
    if (!ownGroup.isNull() && !groupId_.isNull() && !ownGroup.view().empty() && ownGroup == groupId_) return true;
    dispatchEvent(std::make_shared<platform::Event>(Text(RELOAD_INFO)));
    return false;
}

// --- the menu

std::vector<GroupMemberList::MenuEntry> GroupMemberList::menuEntriesFor(const GroupMemberData& member) const {
    // The rules narrow step by step: no menu for oneself or when either role is unknown, Chat for
    // any other member, and group actions only in the viewer's own group on someone of lower role.
    // A viewer above the member role but below co-leader gets Chat and Kick, without the role
    // changes.
    const uint32_t t = roleIdOf(member);
    const uint32_t v = viewerRoleId();
    if (t == 0 || member.profileId() == viewerProfileId() || v == 0) return {};
    std::vector<MenuEntry> entries{MenuEntry::Chat};
    if (!showsOwnGroup() || t >= v) return entries;
    using U = GroupUtils;
    if (v == U::GROUP_MEMBER_ROLE_ID_MEMBER) return entries;
    // Promotion raises by one, so a co-leader may use it only where the result stays below their
    // own role: with viewer role v, a member at v - 2 qualifies and one at v - 1 does not. The
    // leader is exempt and can raise someone to leader. As v is not 0 here, v - 1 cannot wrap.
    if (v >= U::GROUP_MEMBER_ROLE_ID_CO_LEADER && (t < v - 1 || v == U::GROUP_MEMBER_ROLE_ID_LEADER))
        entries.push_back(MenuEntry::Promote);
    // The target must be above the member role, so one step down never goes below it.
    if (t > U::GROUP_MEMBER_ROLE_ID_MEMBER && v >= U::GROUP_MEMBER_ROLE_ID_CO_LEADER)
        entries.push_back(MenuEntry::Demote);
    entries.push_back(MenuEntry::Kick);
    return entries;
}

bool GroupMemberList::menuShown() const {
    return menu_->visible() && !menu_->rows().empty();
}

// Only hides the menu. Its rows and the chosen member stay, which lets a menu item close the menu
// first and run its action afterwards.
void GroupMemberList::resetDropDownMenu() {
    menu_->setVisible(false);
}

void GroupMemberList::openMenuFor(const std::shared_ptr<GroupMemberData>& member, double x, double y) {
    resetDropDownMenu();
    if (!member) return;
    // The member is held weakly and may vanish before an action runs, so the role and kick actions
    // lock it first. The id is stored beside it because chat needs nothing else.
    chosen_ = member;
    chosenProfileId_ = member->profileId();
    const auto entries = menuEntriesFor(*member);
    if (entries.empty()) return;
    auto items = std::make_shared<platform::ArrayCollection>();
    const auto weak = platform::weakOf(this);
    for (const MenuEntry entry : entries) {
        // Label and action travel together, so an entry cannot show one thing and do another. The
        // last branch below handles Kick.
        struct Shown {
            Text label;
            void (GroupMemberList::*action)();
        };
        const Shown shown =
            entry == MenuEntry::Chat ? Shown{texts::groups::GroupInfo_Right_Menu_Chat(), &GroupMemberList::chat}
            : entry == MenuEntry::Promote
                ? Shown{texts::groups::GroupInfo_Right_Menu_Promote(), &GroupMemberList::promote}
            : entry == MenuEntry::Demote ? Shown{texts::groups::GroupInfo_Right_Menu_Demote(), &GroupMemberList::demote}
                                         : Shown{texts::groups::GroupInfo_Right_Menu_Kick(), &GroupMemberList::kick};
        // Copied out so that the menu item's handler can keep it after this pass of the loop has
        // ended.
        const auto action = shown.action;
        items->addItem(
            Value(std::make_shared<GroupDropDownMenuItem>(shown.label, weakly(weak, [action](GroupMemberList* self) {
                                                              self->resetDropDownMenu();
                                                              (self->*action)();
                                                          }))));
    }
    menu_->setMenuData(items);
    // Subtracting the tip's offset puts the menu's pointer level with the clicked point, 6 to its
    // right.
    menu_->move(x + 6, y - DropDownMenu::POINTER_TIP_Y);
    menu_->setVisible(true);
    setChildIndex(menu_, numChildren() - 1);
}

// Uses the same request as profileClicked, with the flag set to true for chat. Id 0 and the
// viewer's own id are ignored.
void GroupMemberList::chat() {
    const int32_t id = chosenProfileId_;
    if (id == 0 || id == viewerProfileId()) return;
    raiseRequest(*this, OpenProfile{id, true});
}

void GroupMemberList::profileClicked(int32_t profileId) {
    if (profileId == 0) return;
    raiseRequest(*this, OpenProfile{profileId, false});
}

// Promotes by one step and relies on role ids being consecutive. An ordinary step is sent at once,
// while a step to leader first goes out as an event with a confirmHandler and is sent when that
// handler is called.
void GroupMemberList::promote() {
    auto member = chosen_.lock();
    if (!member) return;
    const Change change{member->profileId(), member, roleIdOf(*member) + 1};
    if (change.roleId != GroupUtils::GROUP_MEMBER_ROLE_ID_LEADER) {
        sendRoleChange(true, change);
        return;
    }
    const auto weak = platform::weakOf(this);
    // The change is captured by value, so choosing another member in the meantime does not alter
    // what gets confirmed.
    auto confirm = std::make_shared<Function>(weakly(weak, [change](GroupMemberList* self) {
        self->sendRoleChange(true, change);
        return Value();
    }));
    auto payload = makeObject();
    payload->set(Text("profileId"), Value(change.profileId));
    payload->set(Text("confirmHandler"), Value(std::static_pointer_cast<Object>(confirm)));
    dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::PROMOTE_USER_GROUP), Value(payload), true));
}

void GroupMemberList::demote() {
    auto member = chosen_.lock();
    // Role 0 must be refused: the id is unsigned, and 0 - 1 would wrap to 4294967295.
    if (!member || roleIdOf(*member) == 0) return;
    sendRoleChange(false, {member->profileId(), member, roleIdOf(*member) - 1});
}

// Both directions pass through here, so the membership check is made right before sending, even
// when a confirmation came in between. Local ranks are untouched until the success handler runs; a
// new leader needs a separate one because a second member changes as well.
void GroupMemberList::sendRoleChange(bool up, const Change& change) {
    if (!mayActOnOwnGroup()) return;
    const bool leader = up && change.roleId == GroupUtils::GROUP_MEMBER_ROLE_ID_LEADER;
    // A refused change leaves the table as it was; nothing is shown.
    auto done = leader ? responder(this, &GroupMemberList::promotedToLeader, nullptr, change)
                       : responder(this, &GroupMemberList::roleChanged, nullptr, change);
    const auto role = GroupUtils::idToRole(change.roleId);
    raiseRequest(*this, ChangeRole{static_cast<uint32_t>(change.profileId), role ? role->val() : Text(), up},
                 std::move(done));
}

// The reply may come after the member or the collection has gone, and is then dropped. Otherwise
// the table returns to role order and show clears the marks, since another heading may have
// carried one.
void GroupMemberList::roleChanged(const Change& change) {
    auto member = change.member.lock();
    if (!member || !data_) return;
    member->setRank(std::make_shared<GroupRankData>(change.roleId, GroupUtils::idToRole(change.roleId)));
    sortBy(Order::Role);
    show();
}

void GroupMemberList::promotedToLeader(const Change& change) {
    auto member = change.member.lock();
    if (!member || !data_) return;
    // The former leader steps down to co-leader before the new one is set. In the reverse order
    // this search could find the newly promoted member and demote them instead.
    for (std::size_t i = 0; i < data_->length(); ++i) {
        auto m = memberAt(*data_, i);
        if (m && roleIdOf(*m) == GroupUtils::GROUP_MEMBER_ROLE_ID_LEADER) {
            m->setRank(
                std::make_shared<GroupRankData>(GroupUtils::GROUP_MEMBER_ROLE_ID_CO_LEADER,
                                                GroupUtils::idToRole(GroupUtils::GROUP_MEMBER_ROLE_ID_CO_LEADER)));
            break;
        }
    }
    member->setRank(std::make_shared<GroupRankData>(GroupUtils::GROUP_MEMBER_ROLE_ID_LEADER,
                                                    GroupUtils::idToRole(GroupUtils::GROUP_MEMBER_ROLE_ID_LEADER)));
    sortBy(Order::Role);
    show();
    // Sent last, so a listener finds both ranks and the row order already updated.
    dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::PROMOTE_TO_LEADER)));
}

// Sends no request itself: it dispatches an event whose confirmHandler does so when called. The
// handler holds the table weakly and does nothing once the table is gone.
void GroupMemberList::kick() {
    auto member = chosen_.lock();
    if (!member) return;
    const Change change{member->profileId(), member, roleIdOf(*member)};
    const auto weak = platform::weakOf(this);
    auto confirm = std::make_shared<Function>(weakly(weak, [weak, change](GroupMemberList* self) {
        // Checked on confirmation and not when the question is raised, as the user's group may
        // have changed while it was open.
        if (!self->mayActOnOwnGroup()) return Value();
        raiseRequest(*self, KickMember{change.profileId},
                     makeResponder(weakly(weak, &GroupMemberList::kicked, change), [](const Value&) {}));
        return Value();
    }));
    auto payload = makeObject();
    payload->set(Text("profileId"), Value(change.profileId));
    payload->set(Text("confirmHandler"), Value(std::static_pointer_cast<Object>(confirm)));
    dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::KICK_USER_FROM_GROUP), Value(payload), true));
}

void GroupMemberList::kicked(const Change& change) {
    auto member = change.member.lock();
    if (!member || !data_) return;
    // Looks for the same object, not an equal id, and stops after removing it because the later
    // indexes have shifted. If the member is no longer in the collection, nothing is removed.
    for (std::size_t i = 0; i < data_->length(); ++i)
        if (memberAt(*data_, i) == member) {
            data_->removeItemAt(i);
            break;
        }
    // The marks stay: the rows are in role order again all the same.
    sortBy(Order::Role);
    // Set directly instead of through show, which would clear the marks.
    list_->setDataProvider(data_);
}

}  // namespace kalvo::groups
