/*
 * Shows a group's name, picture, rank, score, member count and league bar, and lets the group's
 * leader rename it in place. The setters store their data, recompute derives the member and leader
 * flags, and refresh writes the state into the controls. A rename runs from editClicked through
 * saveClicked, checkName and sendName to renamed or renameFailed, which both close it through
 * onCancel. renameRun_ numbers the renames so that late answers can be told apart and dropped.
 * Leaving, deleting and reporting are only announced as bubbling events.
 */
#include "module/groups/view/InfoLeftBoxIn.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/Groups.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/GroupMemberList.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/WeakResponder.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/SoftKeyboardUtil.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::groups {

namespace {

// The order matters: the lookups below take the first level whose bound lies above the rating, so
// the bounds found for these names must rise from WOOD to MASTER. The names are also part of the
// text keys and the icon names.
constexpr const char* kLeagues[] = {"WOOD", "BRONZE", "SILVER", "GOLD", "PLATINUM", "DIAMOND", "MASTER"};

std::shared_ptr<platform::Button> button(const char* style, const char* name = nullptr) {
    auto b = std::make_shared<platform::Button>();
    b->setStyleName(Text(style));
    if (name) b->setName(Text(name));
    return b;
}

// Visibility and layout are switched together, so that a hidden part leaves no empty space in its
// row.
void show(platform::UIComponent& part, bool on) {
    part.setVisible(on);
    part.setIncludeInLayout(on);
}

// The membership of the signed-in user's own profile.
Text ownGroupId(const std::shared_ptr<IUserData>& user) {
    // The user, the profile and the membership may each be missing. The result is then a null
    // text, which sendName treats as having no group.
    auto profile = user ? user->profile() : nullptr;
    auto own = profile ? profile->groupMemberInfo() : nullptr;
    return own ? own->groupId() : Text();
}

}  // namespace

InfoLeftBoxIn::InfoLeftBoxIn()
    : nameText_(std::make_shared<platform::Label>()),
      groupNameInput_(std::make_shared<KalvoTextInputMX>()),
      editButton_(button("standardEditButton", "editButton")),
      saveButton_(button("saveButton", "profileEditSaveButton")),
      cancelButton_(button("cancelButton", "profileEditCancelButton")),
      groupImageView_(std::make_shared<GroupImageView>()),
      globalRankCaption_(std::make_shared<platform::Label>()),
      rankText_(std::make_shared<platform::Label>()),
      scoreText_(std::make_shared<platform::Label>()),
      membersText_(std::make_shared<platform::Label>()),
      barContainer_(std::make_shared<platform::Canvas>()),
      bar_(std::make_shared<ContributionBar>()),
      nextLeagueIcon_(std::make_shared<platform::CachedImage>()),
      reportButton_(button("standardButton")),
      leaveButton_(button("standardButton")),
      deleteButton_(button("standardButton", "deleteButton")) {
    for (const char* league : kLeagues) {
        // The lower bound of each league is read from the text bundle, under a key such as
        // "SILVER_low". A negative number is raised to 0 before the cast, which would otherwise
        // turn it into a huge unsigned bound.
        const Text low = findText(texts::groups::BUNDLE, Text(std::string(league) + "_low"));
        leagueLevels_.push_back({league, static_cast<uint32_t>(std::max(0, platform::toInt32(Value(low))))});
    }
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    // The box fits above the challenge box, whose top it must leave free for the pointer.
    setStyle(Text("verticalGap"), Value(GAP));
    nameText_->setStyleName(Text("whiteFontBold14"));
    nameText_->setStyle(Text("textAlign"), Value(Text("center")));
    groupNameInput_->setStyle(Text("borderStyle"), Value(Text("none")));
    groupNameInput_->setStyle(Text("backgroundAlpha"), Value(0.0));
    groupImageView_->setActualWidth(PICTURE_SIZE);
    groupImageView_->setActualHeight(PICTURE_SIZE);
    globalRankCaption_->setStyleName(Text("whiteFontBold14"));
    globalRankCaption_->setText(texts::groups::GroupInfo_Left_GlobalRank);
    globalRankCaption_->setToolTip(texts::groups::GroupInfo_Left_GlobalRankToolTip);
    rankText_->setStyleName(Text("whiteFontBold14"));
    rankText_->setToolTip(texts::groups::GroupInfo_Left_RankToolTip);
    scoreText_->setStyleName(Text("whiteFont14"));
    membersText_->setStyleName(Text("whiteFont14"));
    bar_->setWidth(BAR_WIDTH);
    nextLeagueIcon_->setWidth(30);
    nextLeagueIcon_->setHeight(30);
    reportButton_->setLabel(texts::groups::GroupInfo_Left_Report_Group_Button);
    leaveButton_->setLabel(texts::groups::GroupInfo_Left_LeaveButton);
    deleteButton_->setLabel(texts::groups::GroupInfo_Left_DeleteButton);
    // The input is hidden before refresh() runs, because refresh() takes its visibility as the
    // sign that a rename is open.
    show(*groupNameInput_, false);
    groupNameInput_->setEnabled(false);
    show(*saveButton_, false);
    show(*cancelButton_, false);
    SoftKeyboardUtil::watch(*groupNameInput_);
    refresh();
}

InfoLeftBoxIn::~InfoLeftBoxIn() = default;

void InfoLeftBoxIn::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    const auto on = [&](const std::shared_ptr<platform::Button>& b, void (InfoLeftBoxIn::*method)()) {
        listening_.push_back(b->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, method)));
    };
    on(editButton_, &InfoLeftBoxIn::editClicked);
    on(saveButton_, &InfoLeftBoxIn::saveClicked);
    listening_.push_back(cancelButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                         weakly(weak, &InfoLeftBoxIn::onCancel, Value())));
    // Makes a click handler that raises a bubbling event without data. The type is captured as a
    // bare pointer, which is enough because the names passed in are constants that outlive the
    // handler. For a report the button is disabled first, so that it cannot be pressed again while
    // the event is handled.
    const auto announce = [weak](const char* type, bool disableReport) {
        return weakly(weak, [type, disableReport](InfoLeftBoxIn* self) {
            if (disableReport) self->reportButton_->setEnabled(false);
            self->dispatchEvent(std::make_shared<GroupsViewEvent>(Text(type), Value::null(), true));
        });
    };
    listening_.push_back(reportButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                         announce(GroupsViewEvent::REPORT_GROUP, true)));
    listening_.push_back(leaveButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                        announce(GroupsViewEvent::LEAVE_GROUP, false)));
    listening_.push_back(deleteButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                         announce(GroupsViewEvent::DELETE_GROUP, false)));
    // The listeners sit on the container, so that the bar and the icon beside it share one bubble.
    listening_.push_back(barContainer_->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                         weakly(weak, &InfoLeftBoxIn::showNextLeagueBubble)));
    listening_.push_back(barContainer_->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                         weakly(weak, &InfoLeftBoxIn::hideNextLeagueBubble)));
    // The picture view's change goes on to the panel, with the new picture or none.
    listening_.push_back(groupImageView_->addEventListener(
        Text(GroupImageView::IMAGE_CHANGED), weakly(weak, [](InfoLeftBoxIn* self, platform::Event& e) {
            auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
            // Only events raised by the picture view itself are passed on, not those bubbling up
            // from a part inside it. The data go into a new event that starts at this box and
            // bubbles.
            if (!data || e.target() != self->groupImageView_.get()) return;
            self->dispatchEvent(
                std::make_shared<KalvoVMDataEvent>(Text(GroupImageView::IMAGE_CHANGED), data->data, true));
        })));
}

void InfoLeftBoxIn::createChildren() {
    VBox::createChildren();
    if (listening_.empty()) listenToParts();
    // A repeated call stops here, because the name label already has a parent once the rows are
    // built.
    if (nameText_->parent()) return;
    auto nameRow = std::make_shared<platform::HBox>();
    nameRow->addChild(nameText_);
    // Label and input share the row with all the name buttons. refresh() and showRenaming() decide
    // which of them take up space.
    nameRow->addChild(groupNameInput_);
    nameRow->addChild(editButton_);
    nameRow->addChild(saveButton_);
    nameRow->addChild(cancelButton_);
    addChild(nameRow);
    addChild(groupImageView_);
    auto rankRow = std::make_shared<platform::HBox>();
    rankRow->addChild(globalRankCaption_);
    rankRow->addChild(rankText_);
    addChild(rankRow);
    addChild(scoreText_);
    addChild(membersText_);
    barContainer_->addChild(bar_);
    nextLeagueIcon_->setX(BAR_WIDTH + 4);
    barContainer_->addChild(nextLeagueIcon_);
    addChild(barContainer_);
    // The buttons that show, side by side, each half the box's width.
    auto buttonRow = std::make_shared<platform::HBox>();
    buttonRow->setName(Text("buttonRow"));
    buttonRow->setPercentWidth(100);
    buttonRow->setStyle(Text("horizontalGap"), Value(0));
    for (const auto& b : {reportButton_, leaveButton_, deleteButton_}) {
        b->setPercentWidth(50);
        buttonRow->addChild(b);
    }
    addChild(buttonRow);
}

void InfoLeftBoxIn::setGroupInfoData(std::shared_ptr<GroupInfoData> data) {
    bar_->setDisplayedProgressValue(Text(""));
    groupInfoData_ = std::move(data);
    // With null data the name and the flags keep their last values, and refresh() leaves the
    // group's texts and bar as they were. With new data the flags are derived again, since another
    // group may now be shown.
    if (groupInfoData_) {
        currentName_ = groupInfoData_->name();
        recompute();
    }
    refresh();
}

void InfoLeftBoxIn::setUserGroupMemberInfo(std::shared_ptr<MyGroupMemberInfo> info) {
    // The flags are derived from both the membership and the shown group, so the two setters may
    // be called in either order; the later call settles them.
    userGroupMemberInfo_ = std::move(info);
    recompute();
    refresh();
}

void InfoLeftBoxIn::setIsMember(bool v) {
    // The value set here holds only until the next recompute(), which overwrites it from the data.
    isMember_ = v;
    refresh();
}

void InfoLeftBoxIn::setIsLeader(bool v) {
    isLeader_ = v;
    refresh();
}

void InfoLeftBoxIn::recompute() {
    const Text own = userGroupMemberInfo_ ? userGroupMemberInfo_->groupId() : Text();
    const Text shown = groupInfoData_ ? groupInfoData_->id() : Text();
    // Null or empty ids never match, so two missing ids do not make a member. A leader of group
    // "7" who looks at group "9" is neither member nor leader here, because the role counts only
    // together with membership.
    isMember_ = !own.isNull() && !shown.isNull() && !own.view().empty() && own == shown;
    const auto role = userGroupMemberInfo_ ? userGroupMemberInfo_->groupRole() : nullptr;
    isLeader_ = isMember_ && GroupUtils::roleToId(role) == GroupUtils::GROUP_MEMBER_ROLE_ID_LEADER;
}

void InfoLeftBoxIn::refresh() {
    // Safe to call at any time is not assumed of the data: the parts that depend only on the flags
    // and the name are set first, and the rest is skipped while there is no group.
    const bool editing = renaming();
    show(*nameText_, !editing);
    nameText_->setText(currentName_.isNull() ? Text("") : currentName_);
    show(*editButton_, isLeader_ && !editing);
    // Renaming, the picture and deleting act on the user's own group only.
    groupImageView_->setImageButtonsEnabled(isLeader_);
    // At most two buttons show at once, so that they fit in one row: a member leaves (a leader
    // also deletes) and only someone outside the group reports it.
    show(*reportButton_, !isMember_);
    show(*leaveButton_, isMember_);
    show(*deleteButton_, isLeader_);
    if (!groupInfoData_) return;
    groupImageView_->setGroupId(groupInfoData_->id());
    groupImageView_->setGroupImageUrl(groupInfoData_->imageUrl());
    groupImageView_->setGroupRankingCategory(groupInfoData_->rankingCategory());
    const Value rank(groupInfoData_->globalRankingString());
    rankText_->setText(texts::groups::GroupInfo_Left_Rank(rank));
    scoreText_->setText(
        Text(texts::groups::GroupInfo_Left_Score().str() + " " + std::to_string(groupInfoData_->rating())));
    const Value counts[2] = {Value(static_cast<double>(groupInfoData_->amountMembers())),
                             Value(static_cast<double>(groupInfoData_->numberOfCurrentSlots()))};
    membersText_->setText(texts::groups::GroupInfo_Left_Members(counts[0], counts[1]));
    // With bounds of 0, 100 and 300, say, a rating of 150 gives the bar a current value of 50 and
    // a maximum of 200, and the icon shows the league that starts at 300.
    const uint32_t r = groupInfoData_->rating();
    bar_->setCurrentProgressValue(getBarCurrent(r));
    bar_->setMaxProgressValue(getBarHigh(r));
    const std::string icon = getNextLeagueImage(r);
    nextLeagueIcon_->setSource(icon.empty() ? Value::null() : Value(Text("com.kalvo.uikit.assets::" + icon)));
    nextLeagueIcon_->setVisible(!icon.empty());
}

// --- the league bar

std::optional<InfoLeftBoxIn::LeagueLevel> InfoLeftBoxIn::getPrevLeagueLevel(uint32_t rating) const {
    // The comparison is strict, so a rating equal to a bound has reached that league: with bounds
    // 0, 100 and 300, a rating of 100 returns the level at 100. Below the first bound the first
    // level itself is returned, and from the last bound on there is no result.
    for (std::size_t i = 0; i < leagueLevels_.size(); ++i)
        if (leagueLevels_[i].bound > rating) return i == 0 ? leagueLevels_[0] : leagueLevels_[i - 1];
    return std::nullopt;
}

std::optional<InfoLeftBoxIn::LeagueLevel> InfoLeftBoxIn::getNextLeagueLevel(uint32_t rating) const {
    for (const auto& level : leagueLevels_)
        if (level.bound > rating) return level;
    return std::nullopt;
}

uint32_t InfoLeftBoxIn::getBarCurrent(uint32_t rating) const {
    const auto reached = getPrevLeagueLevel(rating);
    // Below the first bound the returned level lies above the rating. The min keeps the unsigned
    // subtraction from wrapping: for rating 4 and bound 10 it gives 4 - 4 = 0. In the top league
    // the whole rating is returned.
    return reached ? rating - std::min(rating, reached->bound) : rating;
}

uint32_t InfoLeftBoxIn::getBarHigh(uint32_t rating) const {
    const auto reached = getPrevLeagueLevel(rating);
    const auto next = getNextLeagueLevel(rating);
    // In the top league there is neither a next nor a previous level, so the maximum is the rating
    // itself and the bar is full: 5000 of 5000. Below the first bound both levels are the same,
    // and the result is 0.
    const uint32_t high = next ? next->bound : rating;
    const uint32_t low = reached ? reached->bound : 0;
    return high > low ? high - low : 0;
}

std::string InfoLeftBoxIn::getNextLeagueImage(uint32_t rating) const {
    const auto next = getNextLeagueLevel(rating);
    // An empty name tells refresh() to hide the icon. That happens in the top league, where
    // nothing comes next, and while WOOD is still ahead. Otherwise the name is built from the
    // league, as in "SILVER_highscore".
    if (!next || next->league == "WOOD") return {};
    return next->league + "_highscore";
}

void InfoLeftBoxIn::showNextLeagueBubble() {
    // An open bubble is kept, so repeated pointer events do not stack several. In the top league
    // there is nothing to announce.
    if (bubble_ || !groupInfoData_) return;
    const uint32_t r = groupInfoData_->rating();
    const auto next = getNextLeagueLevel(r);
    if (!next) return;
    auto bubbles = host_ ? host_->bubbleManager() : std::nullopt;
    if (!bubbles) return;
    // The next bound is strictly above the rating, so this unsigned difference is at least 1: for
    // bound 300 and rating 150 the bubble names 150 points.
    const Value parameters[2] = {Value(static_cast<double>(next->bound - r)), Value(Text(next->league))};
    const Text text = isMember_ ? texts::groups::nextLeagueBubbleOwn(parameters[0], parameters[1])
                                : texts::groups::nextLeagueBubbleOther(parameters[0], parameters[1]);
    bubble_ = bubbles->createBubble(barContainer_, Text("auto"), Value(text));
}

void InfoLeftBoxIn::hideNextLeagueBubble() {
    if (!bubble_) return;
    // The member is emptied before the manager is called, so a nested call finds nothing left to
    // remove. If the manager is gone, the reference is simply dropped.
    auto open = std::exchange(bubble_, nullptr);
    if (auto bubbles = host_ ? host_->bubbleManager() : std::nullopt) bubbles->removeBubble(open);
}

// --- renaming

bool InfoLeftBoxIn::renaming() const {
    // The input's visibility is the single record of an open rename, so anything that shows or
    // hides it also changes this state.
    return groupNameInput_->visible();
}

void InfoLeftBoxIn::showRenaming(bool on) {
    show(*groupNameInput_, on);
    groupNameInput_->setEnabled(on);
    show(*saveButton_, on);
    show(*cancelButton_, on);
    // This comes last, because refresh() reads the new visibility to swap the label and the edit
    // button.
    refresh();
}

void InfoLeftBoxIn::editClicked() {
    if (!isLeader_) return;
    // The number rises when a rename opens and again when it closes. If it opens as run 1 and is
    // sent, a cancel moves it to 2, and the answer still carrying 1 is ignored.
    ++renameRun_;
    groupNameInput_->setText(currentName_.isNull() ? Text("") : currentName_);
    showRenaming(true);
    const int end = static_cast<int>(groupNameInput_->text().utf16Length());
    // The caret goes behind the last character. The position is counted in UTF-16 units, like the
    // length, and is set after the text it refers to.
    groupNameInput_->setSelection(end, end);
    groupNameInput_->setFocus();
}

void InfoLeftBoxIn::saveClicked() {
    if (!renaming()) return;
    const Text typed = groupNameInput_->text();
    // An unchanged name closes the rename without asking the filter or the server.
    if (typed == currentName_) {
        onCancel();
        return;
    }
    checkName(typed);
}

void InfoLeftBoxIn::checkName(Text name) {
    auto badwords = host_ ? host_->badwords() : std::nullopt;
    // With no filter at hand the name goes straight to sendName. This differs from a filter whose
    // list could not be loaded, which stops the rename further down.
    if (!badwords) {
        sendName(std::move(name));
        return;
    }
    Text filtered;
    try {
        filtered = badwords->matchBadwords(name);
    } catch (ItemPendingError& pending) {
        // The list is loading: the same text is checked again when it is here.
        const auto weak = platform::weakOf(this);
        const int run = renameRun_;
        // Only the rename still open takes the answer.
        const auto stillRenaming = [run](InfoLeftBoxIn& s) { return s.renameRun_ == run && s.renaming(); };
        pending.addResponder(makeResponder(weaklyGuarded(weak, stillRenaming, &InfoLeftBoxIn::checkName, name),
                                           weaklyGuarded(weak, stillRenaming, &InfoLeftBoxIn::showGroupFault)));
        return;
    }
    // Without the list nothing is sent: renaming stays open and the user is told.
    if (badwords->badwordsUnavailable()) {
        showGroupFault();
        return;
    }
    // The filter returns the text after its changes, so an unchanged result means that nothing
    // matched. On a match only an event goes out and the input stays open, so that the user can
    // correct the name.
    if (filtered == name) {
        sendName(std::move(name));
        return;
    }
    dispatchEvent(std::make_shared<GroupsViewEvent>(Text(GroupsViewEvent::UPDATE_GROUP_NAME_CONTAIN_BAD_WORD),
                                                    Value::null(), true));
}

void InfoLeftBoxIn::sendName(Text name) {
    // The server renames the caller's group: a window of another group never sends.
    const Text own = ownGroupId(host_ ? host_->ownUser() : nullptr);
    // The id is compared with the user's current profile rather than with the flags of this box,
    // which may be out of date by now. On a mismatch the rename closes and the bubbling event asks
    // for the group's data to be loaded again.
    if (!groupInfoData_ || own.isNull() || own != groupInfoData_->id()) {
        onCancel();
        dispatchEvent(std::make_shared<platform::Event>(Text(GroupMemberList::RELOAD_INFO), true));
        return;
    }
    // The run number and the name are handed to the responder now, so the answer is matched to the
    // rename that sent it, whatever the input holds by then.
    raiseRequest(*this, RenameGroup{name},
                 responder(this, &InfoLeftBoxIn::renameAnswered, &InfoLeftBoxIn::renameRefused, renameRun_, name));
}

void InfoLeftBoxIn::renameAnswered(int run, Text name) {
    // An answer to a rename the user has since cancelled changes nothing.
    if (run == renameRun_) renamed(std::move(name));
}

void InfoLeftBoxIn::renameRefused(int run, const Text&, const Value& info) {
    if (run == renameRun_) renameFailed(info);
}

void InfoLeftBoxIn::renamed(Text name) {
    // The new name is stored before onCancel(), which copies currentName_ back into the input and,
    // through refresh(), into the label. In the other order the old name would stay on screen.
    currentName_ = std::move(name);
    onCancel();
}

void InfoLeftBoxIn::renameFailed(const Value& info) {
    // Only the code for a taken name brings up a message here. Whatever the code, the rename
    // closes and the former name is shown again.
    if (platform::faultCodeOf(info).view() == FAULT_NAME_TAKEN)
        if (auto errors = host_ ? host_->errorManager() : std::nullopt)
            errors->showErrorText(ErrorLevel::WARNING, texts::groups::GroupCreationFault_NameAlreadyTaken());
    onCancel();
}

void InfoLeftBoxIn::showGroupFault() {
    if (auto errors = host_ ? host_->errorManager() : std::nullopt)
        errors->showErrorText(ErrorLevel::WARNING, texts::groups::Group_FaultDialog_DefaultText());
}

// Closes a rename however it ended, not just on the cancel button. Raising the number makes
// answers still under way out of date. The unnamed argument is not used.
void InfoLeftBoxIn::onCancel(Value) {
    ++renameRun_;
    groupNameInput_->setText(currentName_.isNull() ? Text("") : currentName_);
    showRenaming(false);
}

void InfoLeftBoxIn::dispose() {
    // Closing an open rename also raises renameRun_, so an answer that arrives after this is
    // dropped. The last line undoes the watch() made in the constructor.
    if (renaming()) onCancel();
    hideNextLeagueBubble();
    SoftKeyboardUtil::unwatch(*groupNameInput_);
}

}  // namespace kalvo::groups
