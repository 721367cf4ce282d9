/*
 * Runs one group window: it loads a group, fills the tabs and takes everything down again. Opening
 * shows the window under a loading overlay and asks for the user's membership, then the group,
 * then its challenge overview; showOverview fills the info tab and lifts the overlay. Group and
 * membership live in the GroupsProxy, whose changes refresh the title and the own-group flag.
 * League, global and history lists are requested when their tab is chosen and the window does not
 * hold them yet. closeWindow deletes the context, and dispose releases window, boxes and
 * subscriptions.
 */
#include "module/groups/GroupsMediator.h"

#include <climits>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/shop/events/ShopEvents.h"
#include "module/groups/GroupCalls.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/GroupsController.h"
#include "module/groups/GroupsViewHost.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/model/GroupChallengeHistoryData.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/model/GroupsProxy.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/InfoBoxCreateGroup.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/ArrayCollectionPageableData.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::groups {

namespace {

struct Tab {
    const char* label;
    const char* icon;
};
// The position is the tab index, and createTabConfigs depends on it: entry 1 can be disabled, and
// entries from 4 on are the shop tabs, which need the landscape feature. A new tab put in between
// shifts both rules.
constexpr Tab kTabs[] = {{"Top_ButtonBar_Label_Info", "GroupFeature_InfoIcon_24x24"},
                         {"Top_ButtonBar_Label_Challenge_History", "GroupFeature_HistoryIcon_24x24"},
                         {"Top_ButtonBar_Label_HighScore", "GroupFeature_HighscoreIcon_24x24"},
                         {"Top_ButtonBar_Label_Global_HighScore", "GroupFeature_GlobalHighscoreIcon_24x24"},
                         {"", "GroupIconAvatarShop"},
                         {"", "GroupIconRoomShop"},
                         {"", "GroupIconWorldShop"}};

// attachWindowHandlers subscribes tabChanged to exactly these types, so a tab event missing from
// this list would not reach it.
constexpr const char* kViewEvents[] = {
    GroupsViewEvent::GROUP_INFO_VIEW_CHANGE,          GroupsViewEvent::GROUP_CHALLENGE_HISTORY_VIEW_CHANGE,
    GroupsViewEvent::GROUP_HIGHSCORE_VIEW_CHANGE,     GroupsViewEvent::GROUP_GLOBAL_HIGHSCORE_VIEW_CHANGE,
    GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_AVATAR,   GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_ROOM,
    GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_FURNITURE};

// insertLeagueDividers relies on both the order and the count of seven, and builds its resource
// keys from these names, such as "GOLD_high".
constexpr const char* kLeaguesHighestFirst[] = {"MASTER", "DIAMOND", "PLATINUM", "GOLD", "SILVER", "BRONZE", "WOOD"};

bool nonEmpty(const Text& t) {
    return !t.isNull() && !t.view().empty();
}

// Accepts the two forms in which a list may arrive. A collection is returned as it is, an Array is
// wrapped in a new collection, and anything else gives nullptr, which callers have to allow for.
std::shared_ptr<platform::ArrayCollection> collectionOf(const Value& v) {
    if (auto c = v.as<platform::ArrayCollection>()) return c;
    if (auto a = v.as<Array>()) return std::make_shared<platform::ArrayCollection>(ValueList(a->items()));
    return nullptr;
}

std::shared_ptr<GroupInfoData> emptyInfo(bool withCategory) {
    return std::make_shared<GroupInfoData>(
        Text(""), Text(""), Text(""), withCategory ? std::make_shared<GroupRankingCategory>(Text("WOOD_0")) : nullptr,
        0, 0, 0, nullptr);
}

// The rows of a high-score list, a separator after every entry but the last.
std::shared_ptr<platform::ArrayCollection> highscoreRows(const std::shared_ptr<platform::ArrayCollection>& entries,
                                                         const Text& shownId) {
    ValueList rows;
    const std::size_t n = entries ? entries->length() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto e = entries->getItemAt(i).as<GroupHighscore>();
        if (!e) continue;
        // Without a shown group no row is marked active, not even an entry whose own id is empty.
        const bool active = nonEmpty(shownId) && e->id() == shownId;
        // The counts are clamped before the cast because a negative one would wrap: -1 becomes 0
        // and not 4294967295.
        rows.emplace_back(std::make_shared<GroupHighscoreData>(
            e->id(), e->image(), e->name(), active, static_cast<uint32_t>(std::max(0, e->numberOfMaxMembers())),
            static_cast<uint32_t>(std::max(0, e->numberOfMembers())), e->rankingCategory(), e->rating(), e->ranking(),
            e->rankingDifference(), i + 1 < n));
    }
    return std::make_shared<platform::ArrayCollection>(std::move(rows));
}

// The pages are built over a new collection, so the list in the answer is not the one being paged.
// A missing or empty list gives a null value instead of a pageable without pages.
Value pagedTopMembers(const std::shared_ptr<platform::ArrayCollection>& members) {
    if (!members || members->length() == 0) return Value::null();
    auto copy = std::make_shared<platform::ArrayCollection>(ValueList(members->items()));
    return Value(std::static_pointer_cast<Object>(
        ArrayCollectionPageableData::create(copy, GroupsMediator::TOP_MEMBERS_PER_PAGE)));
}

}  // namespace

GroupsMediator::GroupsMediator() = default;
GroupsMediator::~GroupsMediator() = default;

std::shared_ptr<platform::ArrayCollection> GroupsMediator::createTabConfigs(bool ownGroupTabs) {
    auto tabs = std::make_shared<platform::ArrayCollection>();
    const bool landscape = features::on(features::landscape);
    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
        // The shop tabs come last in kTabs, so leaving the loop at index 4 drops all three of them
        // and keeps the group tabs.
        if (i >= 4 && !landscape) break;
        auto tab = std::make_shared<TabConfig>(Text(kTabs[i].label));
        tab->tabIcon = Value(Text(std::string("com.kalvo.uikit.assets::") + kTabs[i].icon));
        // Only the challenge history at index 1 depends on ownGroupTabs. In the creation view it
        // stays visible but disabled, so the indexes of the tabs after it do not move.
        tab->tabEnabled = i != 1 || ownGroupTabs;
        tabs->addItem(Value(tab));
    }
    return tabs;
}

// Puts a GroupLeague entry before the first row of each league that occurs; the rows must be
// sorted by falling rating. Say the upper bounds after MASTER are 1000, 800 and 600, and the
// ratings 1200, 900, 850 and 700. MASTER then goes before 1200, DIAMOND before 900 and PLATINUM
// before 700.
void GroupsMediator::insertLeagueDividers(platform::ArrayCollection& list) {
    int64_t upper[7];
    // The highest league is open upwards and has no bound in the texts, so only the other six are
    // read.
    upper[0] = INT_MAX;
    for (int i = 1; i < 7; ++i)
        upper[i] = platform::toInt32(Value(texts::resources().getString(
            Text(texts::groups::BUNDLE), Text(std::string(kLeaguesHighestFirst[i]) + "_high"))));
    for (int league = 0; league < 7; ++league) {
        // A league starts just above the upper bound of the next one down. The lowest has none
        // below it, and -1 lets a rating of 0 still count.
        const int64_t lower = league == 6 ? -1 : upper[league + 1];
        for (std::size_t i = 0; i < list.length(); ++i) {
            auto entry = list.getItemAt(i).as<GroupHighscoreData>();
            // Dividers put in for higher leagues are in the list by now; they fail the cast and
            // are passed over.
            if (!entry) continue;
            if (entry->rating() > upper[league]) continue;
            if (entry->rating() > lower)
                list.addItemAt(Value(std::make_shared<GroupLeague>(Text(kLeaguesHighestFirst[league]))), i);
            // Only the first row at or below the upper bound decides. If it lies below this league
            // as well, the league is empty and gets no divider. Stopping also keeps the loop from
            // meeting the same row again after an insertion has moved it to i + 1.
            break;
        }
    }
}

// Builds the window and its minimized item without showing them; openView and openGroupById do
// that. The subscriptions made here last until dispose, while those in windowHandlers_ are added
// when the window is opened.
void GroupsMediator::initialize() {
    window_ = std::make_shared<GroupsWindow>();
    viewHost_ = std::make_shared<GroupsViewHost>();
    window_->setHost(viewHost_);
    viewComponent_ = Value(std::static_pointer_cast<Object>(window_));
    minimizedItem_ = std::make_shared<MinimizedItem>();
    minimizedItem_->setStyle(Text("icon"), Value(Text(std::string("com.kalvo.uikit.assets::") + MINIMIZED_ICON)));
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::CLOSE), weakly(&GroupsMediator::closeWindow)));
    listening_.push_back(minimizedItem_->addEventListener(
        Text(MinimizedItem::OPEN), weakly(&GroupsMediator::maximizeGroupWindow, std::shared_ptr<platform::Event>())));
    listening_.push_back(
        window_->addEventListener(Text(KalvoWindow::MINIMIZE), weakly(&GroupsMediator::minimizeWindow)));
    // On a phone the shop tabs come and go with the orientation.
    if (features::on(features::mobile))
        listening_.push_back(
            features::host().addEventListener(Text("landscapeChanged"), weakly(&GroupsMediator::orientationChanged)));
    // The window's own controller, which registers this context's group model.
    auto controller = std::make_shared<GroupsController>();
    // The order matters: registering the controller brings the GroupsProxy into this context, and
    // only then can it be found by name.
    if (auto context = facade()) {
        context->registerMediator(controller);
        setProxy(std::dynamic_pointer_cast<GroupsProxy>(context->retrieveProxy(Text(GroupsProxy::NAME))));
    }
}

// The old subscription is dropped before the proxy is replaced, so changes in the former model no
// longer reach the window. Passing the current proxy does nothing, and null leaves the window
// unbound.
void GroupsMediator::setProxy(std::shared_ptr<GroupsProxy> proxy) {
    if (proxy == proxy_) return;
    bindings_.clear();
    proxy_ = std::move(proxy);
    if (proxy_) bind();
}

void GroupsMediator::bind() {
    bindings_.push_back(proxy_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                 weakly(&GroupsMediator::updateBindings)));
    // The event reports only later changes, so the values the proxy already holds are applied once
    // by hand.
    updateBindings();
}

// Recomputes title, label and own-group flag on every property change without asking which
// property it was, so it has to stay cheap and repeatable. A missing group or name gives an empty
// title.
void GroupsMediator::updateBindings() {
    if (!proxy_ || !window_) return;
    const auto& group = proxy_->group();
    const Text name = group && !group->name().isNull() ? group->name() : Text("");
    window_->setTitle(name);
    if (minimizedItem_) {
        minimizedItem_->label = name;
        minimizedItem_->invalidateProperties();
    }
    const Text shown = group ? group->id() : Text();
    const auto& membership = proxy_->visitingMemberInfo();
    const Text own = membership ? membership->groupId() : Text();
    // Both ids have to be non-empty, because two missing ids could otherwise compare as equal and
    // mark a window without a group as the user's own.
    window_->setIsUserGroup(nonEmpty(shown) && nonEmpty(own) && shown == own);
}

// --- the window on screen

void GroupsMediator::attachWindowHandlers() {
    // Several opening steps call this, some of them for a window already attached. A filled list
    // ends the call, so no event gets a second handler.
    if (!windowHandlers_.empty() || !window_) return;
    for (const char* type : kViewEvents)
        windowHandlers_.push_back(window_->addEventListener(
            Text(type),
            [change = platform::weakly(weakSelf<GroupsMediator>(), [](GroupsMediator* self, platform::Event& e) {
                 self->tabChanged(e.type());
             })](platform::Event& e) mutable {
                e.stopPropagation();
                // The tab event stops here even once the mediator is gone; only the change needs it.
                change(e);
            }));
    windowHandlers_.push_back(window_->addEventListener(Text("close"), weakly(&GroupsMediator::closeWindow)));
    windowHandlers_.push_back(window_->addEventListener(
        Text(GroupsViewEvent::RELOAD_CHALLENGE_OVERVIEW),
        [reload = platform::weakly(weakSelf<GroupsMediator>(), &GroupsMediator::reloadChallengeOverview)](
            platform::Event& e) mutable {
            e.stopImmediatePropagation();
            // Stopped even once the mediator is gone.
            reload();
        }));
    windowHandlers_.push_back(window_->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER),
                                                        weakly(&GroupsMediator::productRolledOver)));
    windowHandlers_.push_back(
        window_->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT), weakly(&GroupsMediator::productRolledOut)));
    // These subscriptions join the same list, so detaching the window also stops the group
    // requests raised in it.
    for (auto& call : calls_->answerOn(*window_)) windowHandlers_.push_back(std::move(call));
    attachActionHandlers();
}

void GroupsMediator::detachWindowHandlers() {
    // Dropping the subscriptions removes the listeners, and the empty list lets
    // attachWindowHandlers add them again.
    windowHandlers_.clear();
}

bool GroupsMediator::windowOnScreen() const {
    return window_ && window_->parent();
}

// Brings a window that already has a parent to the front and adds it otherwise, so it can be
// called at any step of opening without adding the window twice.
void GroupsMediator::showOrFront() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui) return;
    if (windowOnScreen()) {
        gui->bringWindowToFront(window_);
        return;
    }
    gui->addWindow(window_);
    gui->moveWindowIfCloseButtonHidden(window_);
}

void GroupsMediator::addLoadingOverlay() {
    // There is one overlay at most. Requests that overlap share it, and the first answer that
    // calls removeLoadingOverlay takes it down.
    if (overlay_ || !window_) return;
    overlay_ = std::make_shared<LoadingOverlay>();
    window_->addWindowLocalModalDialog(overlay_);
}

void GroupsMediator::removeLoadingOverlay() {
    if (!overlay_) return;
    // The member is emptied before the window is called, so a nested call during the removal finds
    // nothing left to remove.
    auto overlay = std::exchange(overlay_, nullptr);
    if (window_) window_->removeWindowLocalModalDialog(overlay);
}

void GroupsMediator::removeCreationBox() {
    if (!creationBox_) return;
    auto box = std::exchange(creationBox_, nullptr);
    // The box is given up in any case, but taken out of the container only while it still has a
    // parent.
    if (box->parent() && window_) window_->container()->removeChild(box);
}

void GroupsMediator::orientationChanged() {
    if (!window_) return;
    // The index is read before the tabs are rebuilt and set again afterwards, so the selection
    // does not depend on what a new tab configuration does to it.
    const int index = window_->selectedIndex();
    setTabs(ownGroupTabs_);
    window_->setSelectedIndex(index);
}

void GroupsMediator::setTabs(bool ownGroupTabs) {
    // Remembered for orientationChanged, which has to rebuild the same kind of tabs.
    ownGroupTabs_ = ownGroupTabs;
    if (window_) window_->setTabConfig(createTabConfigs(ownGroupTabs));
}

// Gives nullptr when the answer holds no membership; callers treat that as a user without a group.
std::shared_ptr<MyGroupMemberInfo> GroupsMediator::membershipOf(const Value& answer) const {
    return platform::resultOf(answer).as<MyGroupMemberInfo>();
}

// --- opening the own group or the creation view

void GroupsMediator::openView(std::shared_ptr<platform::Event>) {
    isCreatedById_ = false;
    // A window on screen is only brought forward; its data is neither cleared nor requested again.
    if (windowOnScreen()) {
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->bringWindowToFront(window_);
        return;
    }
    attachWindowHandlers();
    showOrFront();
    addLoadingOverlay();
    // While this is set, an info tab event in tabChanged does not request the membership a second
    // time. showOverview clears it when the opening is done.
    openingView_ = true;
    auto service = remote<GroupService>();
    if (!service) return;
    // Without the membership there is nothing to show: the window goes.
    service->getMyGroupMemberInfo(responder(&GroupsMediator::membershipOpened, &GroupsMediator::closeWindow));
}

// Chooses the view: a membership with a group id leads to the own group, while a missing
// membership or an empty id clears the group and leads to the creation view.
void GroupsMediator::membershipOpened(const Value& answer) {
    auto membership = membershipOf(answer);
    if (proxy_) proxy_->setVisitingMemberInfo(membership);
    if (membership && nonEmpty(membership->groupId())) {
        if (auto service = remote<GroupService>())
            service->getOwnGroup(responder(&GroupsMediator::ownGroupArrived, &GroupsMediator::ownGroupFailed));
        return;
    }
    if (proxy_) proxy_->setGroup(nullptr);
    showCreationView();
}

void GroupsMediator::ownGroupArrived(const Value& answer) {
    auto group = platform::resultOf(answer).as<Group>();
    if (!group || !window_) return;
    // The group has to be in the proxy before the overview is requested, because showOverview
    // reads it from there and not from the answer.
    if (proxy_) proxy_->setGroup(group);
    removeCreationBox();
    setTabs(true);
    window_->handleViewChange(0);
    window_->setSelectedIndex(0);
    window_->setUserGroupMemberInfo(proxy_ ? proxy_->visitingMemberInfo() : nullptr);
    requestOverview(group->id());
}

void GroupsMediator::ownGroupFailed() {
    if (proxy_) proxy_->setGroup(nullptr);
    showCreationView();
}

// Expects the proxy's group to be null already, as both callers arrange. Otherwise showOverview
// would fill the window with that group before the creation box is laid over it.
void GroupsMediator::showCreationView() {
    if (!window_) return;
    setTabs(false);
    window_->handleViewChange(0, false);
    window_->setSelectedIndex(0);
    const auto membership = proxy_ ? proxy_->visitingMemberInfo() : nullptr;
    window_->setUserGroupMemberInfo(membership);
    // Called with null for its side effects too: it lifts the overlay and ends the opening state.
    // It also sets group info without a ranking category, which the next call replaces with the
    // variant that has one, so the two must stay in this order.
    showOverview(Value::null());
    window_->setGroupInfoData(emptyInfo(true));
    removeCreationBox();
    creationBox_ = std::make_shared<InfoBoxCreateGroup>();
    creationBox_->setHost(viewHost_);
    if (auto panel = window_->groupsInfoPanel()) panel->leftBoxIn()->groupImageView()->setImageSource(nullptr);
    window_->container()->addChild(creationBox_);
    // A missing membership counts as not allowed, so the box is shown but told that creation is
    // not permitted.
    creationBox_->setIsAllowedToCreate(membership && membership->allowedToCreate());
}

void GroupsMediator::requestOverview(const Text& groupId) {
    if (auto service = remote<GroupService>())
        service->getGroupChallengeOverview(responder(&GroupsMediator::overviewArrived, nullptr), groupId);
}

void GroupsMediator::overviewArrived(const Value& answer) {
    showOverview(platform::resultOf(answer));
}

// The end of opening for the own group, another group and the creation view alike. The two parts
// do not depend on each other: without a usable overview the challenge data is empty, but the
// group info is still filled from the proxy's group.
void GroupsMediator::showOverview(const Value& result) {
    if (!window_) return;
    auto overview = result.as<GroupChallengeOverview>();
    const auto group = proxy_ ? proxy_->group() : nullptr;
    window_->setGroupChallengeData(overview ? GroupChallengeData::create(overview, group)
                                            : GroupChallengeData::create(nullptr, nullptr));
    window_->setGroupInfoData(group ? std::make_shared<GroupInfoData>(
                                          group->name(), group->id(), group->image(), group->rankingCategory(),
                                          group->globalRanking(), static_cast<uint32_t>(std::max(0, group->rating())),
                                          static_cast<uint32_t>(std::max(0, group->numberOfCurrentSlots())),
                                          collectionOf(group->get("members")))
                                    : emptyInfo(false));
    removeLoadingOverlay();
    openingView_ = false;
}

// --- opening another group

void GroupsMediator::openGroupById(Text groupId) {
    if (!nonEmpty(groupId) || !window_) return;
    attachWindowHandlers();
    showOrFront();
    addLoadingOverlay();
    // The window may have been showing the creation view, whose box would otherwise stay on top of
    // the group.
    removeCreationBox();
    // Makes the next info tab event skip its reload, since the group is already being requested
    // here. That event clears the flag, so later visits to the tab reload as usual.
    isCreatedById_ = true;
    auto service = remote<GroupService>();
    if (!service) return;
    // The id travels with the responder because the group itself can be asked for only after the
    // membership has arrived.
    service->getMyGroupMemberInfo(
        responder(&GroupsMediator::otherMembershipArrived, &GroupsMediator::otherMembershipFailed, groupId));
}

// Takes the id only because the responder passes it to both handlers. Without the membership the
// window closes, as it does in openView.
void GroupsMediator::otherMembershipFailed(const Text&) {
    closeWindow();
}

void GroupsMediator::otherMembershipArrived(const Text& groupId, const Value& answer) {
    // Stored before the group is requested, so that the own-group comparison has the user's id
    // when the group arrives.
    if (proxy_) proxy_->setVisitingMemberInfo(membershipOf(answer));
    if (auto service = remote<GroupService>())
        service->getGroup(responder(&GroupsMediator::otherGroupArrived, nullptr), groupId);
}

void GroupsMediator::otherGroupArrived(const Value& answer) {
    // The answer may come after the window was closed, when there is no context left to fill.
    if (!facade() || !window_) return;
    auto group = platform::resultOf(answer).as<Group>();
    if (!group) return;
    if (proxy_) proxy_->setGroup(group);
    // A deleted group can still be delivered. Its name goes into the notice, and the tabs are not
    // filled; the window closes once the notice is answered.
    if (group->groupStatus() && group->groupStatus()->val().view() == GroupStatus::DELETED_VALUE) {
        showDeletedNotice(group->name().isNull() ? Text("") : group->name());
        return;
    }
    // refreshArrived leads here too, with a window already attached and on screen. The handlers
    // then stay as they are and the window just comes to the front.
    attachWindowHandlers();
    showOrFront();
    setTabs(true);
    window_->handleViewChange(0);
    window_->setSelectedIndex(0);
    window_->setUserGroupMemberInfo(proxy_ ? proxy_->visitingMemberInfo() : nullptr);
    requestOverview(group->id());
}

void GroupsMediator::showDeletedNotice(const Text& groupName) {
    // Any earlier notice goes first, since only one dialog and one button subscription are kept
    // and a second would leave the first without an owner.
    removeDeletedNotice();
    deletedNotice_ = std::make_shared<StandardDialog>();
    deletedNotice_->setName(Text("groupWasDeletedDialog"));
    deletedNotice_->setDialogImageSource(Value(Text("com.kalvo.uikit.assets::ToolbarIconGroup")));
    // The provider escapes the name: it is plain text inside the dialog's markup.
    deletedNotice_->setCopyText(std::make_shared<DialogTextProvider>(Text(texts::groups::BUNDLE),
                                                                     Text(texts::groups::keys::GroupWasDeletedPopUp),
                                                                     std::vector<Value>{Value(groupName)}, Text()));
    noticeButton_ = deletedNotice_->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED),
                                                     weakly(&GroupsMediator::deletedNoticeClosed));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(deletedNotice_);
}

void GroupsMediator::deletedNoticeClosed() {
    // The notice is taken off the screen first, because closeWindow deletes the context this
    // mediator belongs to.
    removeDeletedNotice();
    closeWindow();
}

void GroupsMediator::removeDeletedNotice() {
    // The subscription ends before the dialog is removed, so the removal cannot lead back into
    // deletedNoticeClosed.
    noticeButton_.reset();
    if (!deletedNotice_) return;
    auto notice = std::exchange(deletedNotice_, nullptr);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(notice);
}

// --- tabs

void GroupsMediator::tabChanged(const Text& type) {
    if (!window_) return;
    if (type == GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_AVATAR ||
        type == GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_ROOM ||
        type == GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_FURNITURE) {
        // A shop tab only opens the shop. It leaves before the clean-up below, so the group view,
        // its lists and a creation box stay as they were.
        openShop(type);
        return;
    }
    if (auto panel = window_->groupsInfoPanel()) panel->resetDropDownMenu();
    // This runs on each change between the group tabs and not only at the end, so the window's
    // dispose has to leave it fit for further use.
    window_->dispose();
    removeCreationBox();
    const std::string_view t = type.view();
    auto service = remote<GroupService>();
    bool requested = false;
    const auto group = proxy_ ? proxy_->group() : nullptr;
    if (t == GroupsViewEvent::GROUP_CHALLENGE_HISTORY_VIEW_CHANGE) {
        // A history already held is not requested again. It also needs a group, so in the creation
        // view this request is not sent.
        if (!window_->groupChallengeHistoryDataArray && service && group) {
            service->getGroupChallengeHistory(
                responder(&GroupsMediator::historyArrived, &GroupsMediator::historyFailed), group->id());
            requested = true;
        }
    } else if (t == GroupsViewEvent::GROUP_GLOBAL_HIGHSCORE_VIEW_CHANGE) {
        if (!window_->globalHighscoreData && service) {
            service->getGlobalHighscores(responder(&GroupsMediator::globalArrived, nullptr));
            requested = true;
        }
    } else if (t == GroupsViewEvent::GROUP_HIGHSCORE_VIEW_CHANGE) {
        if (!window_->hasLeagueLists && service) {
            service->getLeagueHighscores(responder(&GroupsMediator::leagueArrived, nullptr));
            requested = true;
        }
    } else if (t == GroupsViewEvent::GROUP_INFO_VIEW_CHANGE) {
        // Unlike the lists, the info tab is loaded anew on each visit, except while the window is
        // opening or right after a group was opened by id. That second exception holds for one
        // event, because the flag is cleared just below.
        if (!openingView_ && !isCreatedById_ && service) {
            service->getMyGroupMemberInfo(responder(&GroupsMediator::refreshArrived, nullptr));
            requested = true;
        }
        isCreatedById_ = false;
    }
    // Shown only when a request went out, since it is the answer that takes the overlay down
    // again.
    if (requested) addLoadingOverlay();
}

void GroupsMediator::refreshArrived(const Value& answer) {
    auto membership = membershipOf(answer);
    if (proxy_) proxy_->setVisitingMemberInfo(membership);
    auto service = remote<GroupService>();
    if (!service) return;
    const auto group = proxy_ ? proxy_->group() : nullptr;
    // Another group shown stays that group; otherwise the own group (or the creation view) is loaded.
    if (group && membership && group->id() != membership->groupId()) {
        service->getGroup(responder(&GroupsMediator::otherGroupArrived, nullptr), group->id());
        return;
    }
    service->getOwnGroup(responder(&GroupsMediator::ownGroupArrived, &GroupsMediator::ownGroupFailed));
}

void GroupsMediator::leagueArrived(const Value& answer) {
    auto result = platform::resultOf(answer).as<GroupLeagueHighscoresWithTopMembers>();
    if (!result || !window_) return;
    const auto group = proxy_ ? proxy_->group() : nullptr;
    const Text shown = group ? group->id() : Text();
    // Emptied first, so a league missing from the new answer does not keep its old rows.
    window_->highScoreDataByLeague.clear();
    window_->topMembersByLeague.clear();
    if (const auto& byLeague = result->highscoresByLeague()) {
        // The league name is the key under which the window finds both lists. A value that is not
        // an object is skipped, and that league then has no entry in either map.
        for (const auto& [league, value] : byLeague->members().entries()) {
            auto lists = value.as<Object>();
            if (!lists) continue;
            window_->highScoreDataByLeague[league.str()] =
                highscoreRows(collectionOf(lists->get("groupHighscores")), shown);
            window_->topMembersByLeague[league.str()] = pagedTopMembers(collectionOf(lists->get("topMembers")));
        }
    }
    // Set even when the answer names no league. An empty map cannot tell "none" from "not loaded",
    // and without the flag each visit to the tab would ask again.
    window_->hasLeagueLists = true;
    window_->lastGroupChallengeObjectiveType = result->groupChallengeObjectiveType();
    window_->updateListViews();
    removeLoadingOverlay();
}

void GroupsMediator::globalArrived(const Value& answer) {
    auto result = platform::resultOf(answer).as<GroupHighscoresWithTopMembers>();
    if (!result || !window_) return;
    const auto group = proxy_ ? proxy_->group() : nullptr;
    auto rows = highscoreRows(result->groupHighscores(), group ? group->id() : Text());
    // The dividers go in after the rows are built, so the separator flags count groups only.
    // highscoreRows returns an empty collection for a missing list, so rows can be dereferenced
    // here.
    insertLeagueDividers(*rows);
    window_->globalHighscoreData = rows;
    window_->globalTopMembers = pagedTopMembers(result->topMembers());
    window_->lastGroupChallengeObjectiveType = result->groupChallengeObjectiveType();
    window_->updateListViews();
    removeLoadingOverlay();
}

void GroupsMediator::historyArrived(const Value& answer) {
    auto list = collectionOf(platform::resultOf(answer));
    // An answer that is no list leaves the window's array as it was, so a history not yet loaded
    // is requested at the next visit. The overlay goes in either case.
    if (list && window_) {
        const auto group = proxy_ ? proxy_->group() : nullptr;
        const auto& membership = proxy_ ? proxy_->visitingMemberInfo() : nullptr;
        const bool own = group && membership && group->id() == membership->groupId();
        const Text name = group ? group->name() : Text("");
        ValueList rows;
        // Newest first: the server sends the oldest first.
        for (std::size_t i = list->length(); i-- > 0;)
            if (auto record = list->getItemAt(i).as<GroupChallengeHistory>())
                rows.emplace_back(GroupChallengeHistoryData::fromRecord(*record, own, name));
        window_->groupChallengeHistoryDataArray = std::make_shared<platform::ArrayCollection>(std::move(rows));
        window_->updateListViews();
    }
    removeLoadingOverlay();
}

void GroupsMediator::historyFailed() {
    // The history array stays unset, so choosing the tab again repeats the request.
    removeLoadingOverlay();
}

void GroupsMediator::reloadChallengeOverview() {
    const auto group = proxy_ ? proxy_->group() : nullptr;
    // No overlay is put up for a reload. showOverview still asks for its removal, which does
    // nothing when there is none.
    if (group && nonEmpty(group->id())) requestOverview(group->id());
}

void GroupsMediator::productRolledOver(platform::Event& e) {
    // Stopped before the checks below, so the event ends here even when no bubble can be shown.
    e.stopPropagation();
    auto* item = dynamic_cast<ShopItemEvent*>(&e);
    auto product = item ? std::dynamic_pointer_cast<IProduct>(item->product.asObject()) : nullptr;
    // The event holds its tile only weakly; the tile may be gone by now, and then there is nothing
    // to attach a bubble to.
    auto tile = item ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(item->renderer.lock()) : nullptr;
    if (!product || !tile || !facade()) return;
    // Made at the first roll-over and kept until dispose, so a window whose products are never
    // pointed at does without it.
    if (!productBubbles_) productBubbles_ = std::make_shared<HLOBubbleManager>(facade());
    productBubbles_->showBubbleIfHLO(tile, product, 0, Text("auto"), true);
}

void GroupsMediator::productRolledOut(platform::Event& e) {
    e.stopPropagation();
    if (productBubbles_) productBubbles_->removeBubble();
}

// --- minimise, maximise, close

void GroupsMediator::minimizeWindow() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->minimizeToMinimizeBar(window_, minimizedItem_);
}

void GroupsMediator::maximizeGroupWindow(std::shared_ptr<platform::Event>) {
    // Cleared before the switch to the first tab, so an info tab event from that switch reloads
    // the group and is not taken for part of opening by id.
    isCreatedById_ = false;
    // Only an item lying in the bar is turned back into a window. One that is already open just
    // changes to its first tab.
    if (minimizedItem_ && minimizedItem_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->maximizeToWindow(window_, minimizedItem_);
    if (window_) window_->switchToFirstTab();
}

void GroupsMediator::closeWindow() {
    // The close button, the minimized item, a failed membership request and the deleted notice all
    // end here. The flag lets only the first of them delete the context.
    if (closing_) return;
    closing_ = true;
    // With the flag cleared, the controller's openOwnView names the window by the user's group id
    // again and no longer by "newgroup".
    if (auto entry = available<IGroupsController>(contexts::GroupsController))
        entry->setOwnGroupCreatedInThisSession(false);
    if (auto context = facade()) context->deleteContext();
}

// Boxes and dialogs go first, while the window that holds them still exists. The subscriptions
// follow, so taking the window down does not call back into this mediator. The window itself is
// removed from the screen before its own dispose runs.
void GroupsMediator::dispose() {
    removeDeletedNotice();
    removeInfo();
    removeConfirmLayer();
    removeReportLayer();
    if (productBubbles_) productBubbles_->dispose();
    productBubbles_.reset();
    removeCreationBox();
    if (window_) {
        if (auto panel = window_->groupsInfoPanel()) panel->resetDropDownMenu();
        window_->setGroupInfoData(emptyInfo(true));
    }
    detachWindowHandlers();
    listening_.clear();
    bindings_.clear();
    // The GUI manager may already be gone when contexts are torn down, so each use of it is
    // guarded and the rest of the clean-up runs without it.
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (gui && minimizedItem_ && minimizedItem_->parent()) gui->removeMinimizedItem(minimizedItem_);
    minimizedItem_.reset();
    // Has to come before the window is disposed, because the overlay is a dialog inside the
    // window.
    removeLoadingOverlay();
    if (gui && window_) gui->removeWindow(window_);
    if (window_) {
        if (const auto& challenge = window_->groupChallengeData()) challenge->setTimeUntilTheChallengeEnd(0);
        window_->dispose();
    }
}

}  // namespace kalvo::groups
