/*
 * Combines a pageable row of three top members with a list of groups, shown either for one league
 * chosen on a vertical bar or globally across leagues. Setters store their data and mark the top
 * members as changed; commitProperties then picks the matching member source, subscribes to its
 * page changes and refreshes the cells and captions. Global data take precedence over league data
 * throughout, and currentLeague_ ties together the bar, the list, the captions and the top
 * members. Pointer events from the bar and from the list's dividers share a single explanatory
 * bubble, which needs the host to be set.
 */
#include "module/groups/view/GroupHighScorePanel.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/Groups.gen.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/GroupHighScoreList.h"
#include "module/groups/view/GroupHighScoreListRenderer.h"
#include "module/groups/view/GroupHighscoreTop3Renderer.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/ArrayCollectionPageableData.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::groups {

namespace {

// League bounds are kept in the text bundle under the league key plus a suffix, such as
// "GOLD_low", and are converted to a number here.
int32_t boundOf(std::string_view league, const char* side) {
    return platform::toInt32(Value(findText(texts::groups::BUNDLE, Text(std::string(league) + side))));
}

std::string upper(std::string s) {
    // The cast to unsigned char is required: toupper is undefined for negative values other than
    // EOF, and a plain char may be negative for bytes above 127.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::shared_ptr<platform::Button> pager(const char* style) {
    auto b = std::make_shared<platform::Button>();
    b->setStyleName(Text(style));
    b->setUseHandCursor(true);
    b->setButtonMode(true);
    return b;
}

}  // namespace

// The parts are made here and not in createChildren, so the data setters can use the list and the
// bar before the panel has been given its children.
GroupHighScorePanel::GroupHighScorePanel()
    : headline_(std::make_shared<platform::Label>()),
      topLabel_(std::make_shared<platform::Label>()),
      listLabel_(std::make_shared<platform::Label>()),
      previous_(pager("pagerPrevButton")),
      next_(pager("pagerNextButton")),
      list_(std::make_shared<GroupHighScoreList>()),
      toggleButtonBar_(std::make_shared<IconToggleButtonBar>()) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    headline_->setName(Text("headline"));
    headline_->setStyleName(Text("whiteFontBold20"));
    headline_->setStyle(Text("textAlign"), Value(Text("right")));
    for (auto* l : {headline_.get(), topLabel_.get(), listLabel_.get()}) l->setSelectable(false);
    topLabel_->setStyleName(Text("whiteFontBold14"));
    listLabel_->setStyleName(Text("whiteFontBold14"));
    for (auto& r : top_) r = std::make_shared<GroupHighscoreTop3Renderer>();
    previous_->setName(Text("previousPage"));
    next_->setName(Text("nextPage"));
    list_->setName(Text("groupHighScoreList"));
    toggleButtonBar_->setName(Text("leagueBar"));
    toggleButtonBar_->setDirectionName(Text(IconToggleButtonBar::VERTICAL));
    toggleButtonBar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_NONE));
    toggleButtonBar_->setButtonWidth(30);
    toggleButtonBar_->setButtonHeight(37);
    toggleButtonBar_->setGap(3);
    toggleButtonBar_->setResourceBundleName(Text(texts::groups::BUNDLE));
    // No member source exists yet, so this disables both pager buttons.
    updatePaging();
}

GroupHighScorePanel::~GroupHighScorePanel() = default;

// The host is kept for its bubble manager, without which no league bubble opens, and is passed on
// to the three top cells.
void GroupHighScorePanel::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    for (const auto& top : top_) top->setHost(host_);
}

// Called from createChildren and not from the constructor, because a weak pointer to the panel
// needs a shared owner, which does not exist during construction.
void GroupHighScorePanel::listenToParts() {
    const auto weak = platform::weakOf(this);
    listening_.push_back(previous_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                     weakly(weak, &GroupHighScorePanel::pageBackward)));
    listening_.push_back(
        next_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &GroupHighScorePanel::pageForward)));
    listening_.push_back(toggleButtonBar_->addEventListener(
        Text(platform::ToggleButtonBar::ITEM_CLICK), weakly(weak, [](GroupHighScorePanel* self, platform::Event& e) {
            auto* click = dynamic_cast<TabBarItemEvent*>(&e);
            // A negative index must be dropped before the cast: -1 would become 4294967295, and
            // setCurrentLeagueIndex would clamp that to the last league. An index that is too high
            // needs no check here because of the same clamp.
            if (click && click->index >= 0) self->setCurrentLeagueIndex(static_cast<uint32_t>(click->index));
        })));
    listening_.push_back(toggleButtonBar_->addEventListener(
        Text(IconToggleButtonBar::ITEM_ROLL_OVER), weakly(weak, [](GroupHighScorePanel* self, platform::Event& e) {
            auto* over = dynamic_cast<TabBarItemEvent*>(&e);
            // Both ends are checked here because the index goes straight into LEAGUES, with no
            // clamp in between.
            if (!over || over->index < 0 || over->index >= static_cast<int>(LEAGUE_COUNT)) return;
            self->showLeagueBubble(LEAGUES[over->index], over->item.as<platform::DisplayObject>());
        })));
    listening_.push_back(toggleButtonBar_->addEventListener(Text(IconToggleButtonBar::ITEM_ROLL_OUT),
                                                            weakly(weak, &GroupHighScorePanel::removeLeagueBubble)));
    listening_.push_back(list_->addEventListener(
        Text(GroupsViewEvent::LEAGUE_BAR_ROLL_OVER), weakly(weak, [](GroupHighScorePanel* self, platform::Event& e) {
            // The listener sits on the list, so the row that sent the event is read from its
            // target; the event's data carry the divider part to which the bubble is attached.
            auto* row = dynamic_cast<GroupHighScoreListRenderer*>(e.target());
            auto* event = dynamic_cast<GroupsViewEvent*>(&e);
            if (!row || !row->league() || !event) return;
            self->showLeagueBubble(row->league()->val().view(), event->data().as<platform::DisplayObject>());
        })));
    listening_.push_back(list_->addEventListener(Text(GroupsViewEvent::LEAGUE_BAR_ROLL_OUT),
                                                 weakly(weak, &GroupHighScorePanel::removeLeagueBubble)));
}

void GroupHighScorePanel::createChildren() {
    Canvas::createChildren();
    // The two guards make a repeated call harmless: listeners are registered once, and the
    // children are added only while the headline has no parent.
    if (listening_.empty()) listenToParts();
    if (headline_->parent()) return;
    addChild(headline_);
    addChild(topLabel_);
    addChild(previous_);
    for (auto& r : top_) addChild(r);
    addChild(next_);
    addChild(listLabel_);
    addChild(list_);
    addChild(toggleButtonBar_);
    // The bar is laid out again once it exists.
    toggleButtonBar_->invalidateDisplayList();
}

// --- data

std::shared_ptr<platform::ArrayCollection> GroupHighScorePanel::leagueList(std::size_t league) const {
    // Null covers three cases alike: no league data set, an index out of range, and a league
    // without an entry. Callers treat it as an empty league.
    if (!byLeague_ || league >= LEAGUE_COUNT) return nullptr;
    auto it = byLeague_->find(LEAGUES[league]);
    return it == byLeague_->end() ? nullptr : it->second;
}

// Stores the lists and opens the most useful league: the one holding the user's own group, else
// the first with rows, else 0. With rows in leagues 1 and 4 and the own group in 4, it opens 4;
// without an own group it opens 1. isUserGroup and ownGroupName are read during this call, so they
// must be set before it.
void GroupHighScorePanel::setHighscoreDataByLeague(const LeagueLists& lists) {
    // The collections are compared by identity, not by their rows, so passing the same ones again
    // keeps the league the user has chosen.
    if (byLeague_ && *byLeague_ == lists) return;
    haveTopMembersChanged_ = true;
    byLeague_ = lists;
    std::optional<uint32_t> firstNonEmpty, own;
    // The search ends at the first league that holds the own group; until then firstNonEmpty keeps
    // the earliest league with rows as the fallback.
    for (std::size_t i = 0; i < LEAGUE_COUNT && !own; ++i) {
        auto rows = leagueList(i);
        if (!rows || rows->length() == 0) continue;
        if (!firstNonEmpty) firstNonEmpty = static_cast<uint32_t>(i);
        if (!isUserGroup) continue;
        for (std::size_t r = 0; r < rows->length(); ++r) {
            auto row = rows->getItemAt(r).as<GroupHighscoreData>();
            if (row && !ownGroupName.isNull() && row->name() == ownGroupName) {
                own = static_cast<uint32_t>(i);
                break;
            }
        }
    }
    // The tabs are replaced first, so that the selection made by the next call applies to the new
    // tabs.
    updateTabs();
    setCurrentLeagueIndex(own ? *own : firstNonEmpty.value_or(0));
    invalidateProperties();
}

void GroupHighScorePanel::setGlobalHighscoreData(std::shared_ptr<platform::ArrayCollection> rows) {
    if (rows == global_) return;
    global_ = std::move(rows);
    // The top members are marked too, so the properties pass picks their source again along with
    // the captions, which depend on global_.
    haveTopMembersChanged_ = true;
    list_->setData(global_);
    invalidateProperties();
}

// Keyed by league; the entry for the current league is looked up in commitProperties, so this may
// come before or after the league is chosen.
void GroupHighScorePanel::setTopMembersByLeague(std::map<std::string, Value> members) {
    topMembersByLeague_ = std::move(members);
    haveTopMembersChanged_ = true;
    invalidateProperties();
}

void GroupHighScorePanel::setGlobalTopMembers(Value members) {
    globalTopMembers_ = std::move(members);
    haveTopMembersChanged_ = true;
    invalidateProperties();
}

void GroupHighScorePanel::setPortrait(bool v) {
    portrait_ = v;
    list_->setPortrait(v);
}

void GroupHighScorePanel::setCurrentLeagueIndex(uint32_t index) {
    // Clamps to the last league, since currentLeague_ is used elsewhere as an index into LEAGUES
    // without a check.
    index = std::min<uint32_t>(index, LEAGUE_COUNT - 1);
    currentLeague_ = index;
    haveTopMembersChanged_ = true;
    toggleButtonBar_->setSelectedIndex(static_cast<int>(index));
    // While global rows are set they stay in the list, and only the stored league and the bar's
    // selection change.
    if (!global_) list_->setData(leagueList(index));
    invalidateProperties();
}

std::shared_ptr<platform::ArrayCollection> GroupHighScorePanel::createTabConfig() const {
    auto tabs = std::make_shared<platform::ArrayCollection>();
    if (!byLeague_) return tabs;
    // Each league gets a tab, even an empty one, which is merely disabled. This keeps the tab
    // index equal to the league index, and the bar's click and hover handlers depend on that.
    for (std::size_t i = 0; i < LEAGUE_COUNT; ++i) {
        auto tab = std::make_shared<TabConfig>(Text(LEAGUES[i]));
        tab->tabIcon = Value(Text(std::string("com.kalvo.uikit.assets::") + LEAGUES[i] + "_highscore"));
        auto rows = leagueList(i);
        tab->tabEnabled = rows && rows->length() > 0;
        tabs->addItem(Value(tab));
    }
    return tabs;
}

void GroupHighScorePanel::updateTabs() {
    toggleButtonBar_->setTabConfigs(createTabConfig());
    // Selects the stored league again on the new tabs.
    toggleButtonBar_->setSelectedIndex(static_cast<int>(currentLeague_));
}

Text GroupHighScorePanel::headlineText() const {
    if (global_) return texts::groups::Group_Global();
    return Text(upper(findText(texts::groups::BUNDLE, Text(LEAGUES[currentLeague_])).str()));
}

// For a league whose text is "Gold" this gives " - GOLD", which commitProperties appends to the
// caption of the top members.
Text GroupHighScorePanel::suffix() const {
    if (global_) return Text("");
    return Text(" - " + upper(findText(texts::groups::BUNDLE, Text(LEAGUES[currentLeague_])).str()));
}

// --- top members

void GroupHighScorePanel::commitProperties() {
    Canvas::commitProperties();
    if (haveTopMembersChanged_) {
        haveTopMembersChanged_ = false;
        Value members = Value::null();
        // Global top members win over those of the league; with neither, members stays null and
        // the three cells are hidden.
        if (!globalTopMembers_.isNullish()) {
            members = globalTopMembers_;
        } else if (auto it = topMembersByLeague_.find(LEAGUES[currentLeague_]); it != topMembersByLeague_.end()) {
            members = it->second;
        }
        auto pageable = members.as<IPageableData>();
        // The subscription changes only when the source does. The cells are refreshed below in
        // either case, because other values they show may have changed.
        if (pageable != currentTopMembers_) {
            currentTopMembers_ = pageable;
            // The old source is released first, so its page changes no longer reach this panel,
            // even when there is no new source to listen to.
            pageListening_.reset();
            if (currentTopMembers_) {
                const auto weak = platform::weakOf(this);
                pageListening_ = currentTopMembers_->addEventListener(
                    Text(IPageableData::CHANGE), weakly(weak, &GroupHighScorePanel::showTopMembers));
            }
        }
        showTopMembers();
    }
    headline_->setText(headlineText());
    topLabel_->setText(Text(texts::groups::Group_HighScore_TopMembers().str() + suffix().str()));
    listLabel_->setText(texts::groups::Group_HighScore_Groups);
}

// The position counts within the current page, not over all members. On a last page with two
// members, position 2 gives null. The negative check comes first because the cast to size_t would
// turn -1 into a huge index.
Value GroupHighScorePanel::getTopMember(int position) const {
    if (!currentTopMembers_ || position < 0) return Value::null();
    const auto& page = currentTopMembers_->data();
    if (static_cast<std::size_t>(position) >= page->length()) return Value::null();
    return page->getItemAt(static_cast<std::size_t>(position));
}

// The rank is one more than the number of distinct higher contributions. With 50, 40, 40 and 30,
// the member with 30 finds {50, 40} and gets rank 3, while both with 40 get rank 2. A missing
// member gives 1, which is not seen because showTopMembers hides that cell.
uint32_t GroupHighScorePanel::getRank(int position) const {
    auto member = getTopMember(position).as<GroupChallengeMember>();
    if (!member) return 1;
    // Dense over all pages: equal contributions share a rank.
    std::set<double> higher;
    if (auto all = std::dynamic_pointer_cast<ArrayCollectionPageableData>(currentTopMembers_)) {
        const auto& items = all->allItems();
        for (std::size_t i = 0; i < items->length(); ++i)
            if (auto other = items->getItemAt(i).as<GroupChallengeMember>();
                other && other->contribution() > member->contribution())
                higher.insert(other->contribution());
    }
    return 1 + static_cast<uint32_t>(higher.size());
}

// Runs from commitProperties and as the source's change listener, so a page turn refreshes the
// cells and the pager buttons without a properties pass.
void GroupHighScorePanel::showTopMembers() {
    for (int i = 0; i < 3; ++i) {
        auto member = getTopMember(i).as<GroupChallengeMember>();
        auto& renderer = top_[static_cast<std::size_t>(i)];
        // This and the next field are plain members, so writing them triggers nothing by itself;
        // both are in place before setData hands over the member.
        renderer->lastGroupChallengeObjectiveType = lastGroupChallengeObjectiveType;
        // Every top member with a top-challenger record tells its reward.
        renderer->showRewardInfo = member && member->topChallenger() != nullptr;
        renderer->setData(member);
        renderer->setRank(getRank(i));
        renderer->setVisible(member != nullptr);
    }
    updatePaging();
}

// Pages count from 0. With three pages, the next button is enabled on pages 0 and 1 but not on 2,
// as 2 + 1 is not below 3; with no pages or no source, it is disabled.
void GroupHighScorePanel::updatePaging() {
    const auto& p = currentTopMembers_;
    previous_->setEnabled(p && p->currentPage() > 0);
    next_->setEnabled(p && p->currentPage() + 1 < p->totalPages());
}

// Only the source is moved here; the cells follow through its change event.
void GroupHighScorePanel::pageBackward() {
    if (currentTopMembers_) currentTopMembers_->pageBackward();
}

void GroupHighScorePanel::pageForward() {
    if (currentTopMembers_) currentTopMembers_->pageForward();
}

// --- league bubbles

Text GroupHighScorePanel::leagueBubbleText(std::string_view league) {
    const Value name(findText(texts::groups::BUNDLE, Text(league)));
    if (league == "MASTER") return texts::groups::highscoreLeagueInfoMaster(name, Value(boundOf(league, "_low")));
    if (league == "WOOD") return texts::groups::highscoreLeagueInfoWood(name, Value(boundOf(league, "_high")));
    return texts::groups::highscoreLeagueInfo(name, Value(boundOf(league, "_low")), Value(boundOf(league, "_high")));
}

void GroupHighScorePanel::showLeagueBubble(std::string_view league,
                                           const std::shared_ptr<platform::DisplayObject>& anchor) {
    // One bubble at a time: while one is open, a further hover is ignored, even for another
    // league.
    if (leagueBubble_) return;
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(anchor);
    auto bubbles = host_ ? host_->bubbleManager() : std::nullopt;
    if (!bubbles) return;
    leagueBubble_ = bubbles->createBubble(container, Text("auto"), Value(leagueBubbleText(league)));
    // Leaving the bubble itself applies the closing rule too.
    if (auto shown = std::dynamic_pointer_cast<platform::DisplayObject>(leagueBubble_)) {
        const auto weak = platform::weakOf(this);
        leagueBubbleListening_ = shown->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                         weakly(weak, &GroupHighScorePanel::removeLeagueBubble));
    }
}

// Shared by the bar, the dividers and the bubble itself, so it can be called with no bubble open.
// Leaving a tab to enter the bubble keeps it open, and the bubble's own roll-out then calls this
// again.
void GroupHighScorePanel::removeLeagueBubble() {
    if (!leagueBubble_) return;
    // The bubble stays while the pointer is over it.
    if (auto shown = std::dynamic_pointer_cast<platform::DisplayObject>(leagueBubble_))
        if (const auto* stage = shown->stage(); stage && shown->hitTestPoint(stage->mouseX(), stage->mouseY(), true))
            return;
    leagueBubbleListening_.reset();
    // The field is cleared before the manager is called, so a nested call during the removal finds
    // no bubble and returns.
    auto bubble = std::exchange(leagueBubble_, nullptr);
    if (auto bubbles = host_ ? host_->bubbleManager() : std::nullopt) bubbles->removeBubble(bubble);
}

// --- layout

void GroupHighScorePanel::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    const bool bar = byLeague_.has_value() && !global_;
    toggleButtonBar_->setVisible(bar);
    // With the bar shown, the content starts at 50: a margin of 10, the bar's 30 and a gap of 10.
    const double left = bar ? 50 : 10;
    toggleButtonBar_->move(10, 40);
    // Seven buttons of 37 with six gaps of 3 make 277. These numbers must match the button size
    // and gap set in the constructor.
    toggleButtonBar_->setActualSize(30, 7 * 37 + 6 * 3);
    headline_->setActualSize(std::max(0.0, w - 20), 26);
    headline_->move(10, 6);
    const double width = std::max(0.0, w - left - 10);
    topLabel_->setActualSize(width, 20);
    topLabel_->move(left, 36);
    previous_->setActualSize(24, 24);
    previous_->move(left, 70);
    // The 60 reserves 30 on each side for the pager buttons. With w = 600 and the bar shown, width
    // is 540 and each cell is 160, so the cells run from 80 to 560 and the next button starts at
    // 566.
    const double cell = std::max(0.0, (width - 60) / 3);
    for (std::size_t i = 0; i < 3; ++i) {
        top_[i]->setActualSize(cell, 46);
        top_[i]->move(left + 30 + static_cast<double>(i) * cell, 60);
    }
    next_->setActualSize(24, 24);
    next_->move(left + width - 24, 70);
    listLabel_->setActualSize(width, 20);
    listLabel_->move(left, 112);
    // The list starts at 134 and is h - 140 high, which leaves 6 free at the bottom; a panel lower
    // than 140 gives it height 0 and not a negative one.
    list_->setActualSize(width, std::max(0.0, h - 140));
    list_->move(left, 134);
}

}  // namespace kalvo::groups
