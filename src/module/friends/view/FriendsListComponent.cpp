/*
 * Builds the friends window and keeps its tab bar, its two pages and its position in step. The
 * constructor makes the parts, createChildren() attaches the bar and the page holder, and
 * listenToParts() connects tab clicks and the landscape feature to selectTab() and place(). Both
 * pages stay alive and switching tabs only flips their visibility, so a search keeps its results
 * while the room page is in front. Room users reach the list twice over: as its data provider, and
 * as single collection changes passed on by roomUsersChanged(). Once the window is on the screen,
 * handleAddedToStage() picks the tab, places the window and lets the search page start its first
 * search.
 */
#include "module/friends/view/FriendsListComponent.h"

#include <algorithm>
#include <utility>

#include "core/features/FeatureHost.h"
#include "module/friends/Friends.texts.h"
#include "module/friends/model/PageableSearchDataProvider.h"
#include "module/friends/view/FriendsItem.h"
#include "module/friends/view/FriendsTeaser.h"
#include "module/friends/view/UserSearchCanvas.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/List.h"

namespace kalvo {

namespace {

constexpr double TAB_BAR_HEIGHT = 30;
constexpr double TAB_PADDING = 3;
// The lean layout's margins: below the top bar, above the bottom bar (and the chat in portrait).
constexpr double LEAN_TOP = 95;
constexpr double LEAN_BOTTOM = 68;
constexpr double LEAN_PORTRAIT_EXTRA = 75;

}  // namespace

// The parts are made here but hung into the window later by createChildren(), so the setters and
// accessors work on real objects before the window is laid out. Nothing is listened to yet,
// because the window has no shared owner while its constructor runs.
FriendsListComponent::FriendsListComponent(std::shared_ptr<IUserData> ownUser) {
    setAutomationName(Text("FriendsListComponent"));
    setTitle(texts::friends::windowTitle);
    setWidth(WIDTH);
    setMinHeight(MIN_HEIGHT);
    setHeight(MIN_HEIGHT);
    setResizable(false);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setIsSticky(true);
    tabBar_ = std::make_shared<IconToggleButtonBar>();
    tabBar_->setName(Text("toggleButtonBar"));
    tabBar_->setResourceBundleName(Text("friends"));
    tabBar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    // Both pages are made with the window, the hidden one too.
    searchView_ = std::make_shared<UserSearchCanvas>(std::move(ownUser));
    searchView_->setName(Text("userSearchCanvas"));
    tabBar_->setPercentWidth(100);
    tabBar_->setHeight(TAB_BAR_HEIGHT);
    // Tabs wider than the bar are never scrolled to: the bar shows no scroll bar.
    tabBar_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    tabBar_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    searchView_->setPercentWidth(100);
    searchView_->setPercentHeight(100);
    roomPage_ = std::make_shared<platform::VBox>();
    roomPage_->setName(Text("roomPage"));
    roomPage_->setPercentWidth(100);
    roomPage_->setPercentHeight(100);
    // Matches the initial selectedTab_ of 0, whose page is the search.
    roomPage_->setVisible(false);
    pages_ = std::make_shared<platform::Canvas>();
    pages_->setName(Text("pages"));
    pages_->setPercentWidth(100);
    pages_->setPercentHeight(100);
    pages_->addChild(searchView_);
    pages_->addChild(roomPage_);
    teaser_ = std::make_shared<FriendsTeaser>();
    teaser_->setName(Text("friendsTeaser"));
    // With nothing to show the teaser measures 0 high; a minimum of 0 lets it shrink to that, so
    // the list begins at the top of the page.
    teaser_->setMinHeight(0);
    roomList_ = std::make_shared<kalvo::List>();
    roomList_->setName(Text("roomList"));
    roomList_->setPercentWidth(100);
    roomList_->setPercentHeight(100);
    roomList_->setItemRenderer([] { return std::make_shared<FriendsItem>(); });
    roomList_->setRowHeight(FriendsItem::ROW_HEIGHT);
    // The entries act on their own clicks: no selection, no roll-over light.
    roomList_->selectable = false;
    roomList_->displayListHighlightIndicator = false;
    roomList_->displayListCaretIndicator = false;
    // The box stacks its children in the order they are added, so the teaser has to go in before
    // the list.
    roomPage_->addChild(teaser_);
    roomPage_->addChild(roomList_);
}

// A window made straight from the constructor would show its parts but hear neither tab clicks nor
// "landscapeChanged", since listenToParts() runs only here.
std::shared_ptr<FriendsListComponent> FriendsListComponent::create(std::shared_ptr<IUserData> ownUser) {
    auto window = std::make_shared<FriendsListComponent>(std::move(ownUser));
    window->listenToParts();
    return window;
}

FriendsListComponent::~FriendsListComponent() = default;

void FriendsListComponent::listenToParts() {
    const auto weak = platform::weakOf(this);
    // The subscriptions are kept in listening_, so they live as long as the window does.
    listening_.push_back(
        tabBar_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                  platform::weakly(weak, [](FriendsListComponent* self, platform::Event& e) {
                                      if (auto* click = dynamic_cast<TabBarItemEvent*>(&e))
                                          self->selectTab(click->index);
                                  })));
    // The feature host is shared and can outlive the window, hence the weak hold. A window without
    // a UIComponent as parent ignores the change; handleAddedToStage() places it when it is shown.
    listening_.push_back(features::host().addEventListener(
        Text("landscapeChanged"), platform::weakly(weak, [](FriendsListComponent* self, platform::Event&) {
            if (auto owner = std::dynamic_pointer_cast<platform::UIComponent>(self->parent()))
                self->place(owner->width(), owner->height());
        })));
}

// The chosen tab survives a change of configs: selectTab() records it even while there are none,
// and it is applied to the bar below. With null configs the bar's index is left alone.
void FriendsListComponent::setTabConfigs(std::shared_ptr<ArrayCollection> tabs) {
    tabConfigs_ = std::move(tabs);
    tabBar_->setTabConfigs(tabConfigs_);
    // Narrow paddings keep both labels within the window.
    for (const auto& button : tabBar_->buttons()) {
        // The style is set on the buttons, not on the bar, so it has to be repeated each time the
        // configs are handed over.
        button->setStyle(Text("paddingLeft"), Value(TAB_PADDING));
        button->setStyle(Text("paddingRight"), Value(TAB_PADDING));
    }
    if (tabConfigs_) tabBar_->setSelectedIndex(selectedTab_);
}

// The search page may start its first search during this call, if it is already on the stage and
// the provider has neither searched nor a page pending.
void FriendsListComponent::setPageableSearchDataProvider(std::shared_ptr<PageableSearchDataProvider> provider) {
    searchData_ = std::move(provider);
    searchView_->setUserSearchResultData(searchData_);
}

void FriendsListComponent::setRoomUserCollection(std::shared_ptr<ArrayCollection> users) {
    // The old subscription goes first, so that changes to the former collection can't move rows in
    // a list that shows the new one.
    roomUserChanges_.reset();
    roomUsers_ = std::move(users);
    if (roomUsers_) {
        const auto weak = platform::weakOf(this);
        roomUserChanges_ =
            collectionEvents(*roomUsers_)
                .addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                  platform::weakly(weak, [](FriendsListComponent* self, platform::Event& e) {
                                      if (auto* change = dynamic_cast<platform::CollectionEvent*>(&e))
                                          self->roomUsersChanged(change->change());
                                  }));
    }
    // Null is passed on too, which takes the former users away from the list.
    roomList_->setDataProvider(roomUsers_);
}

// Another state can change the teaser's height and with it the start of the list, so the window
// asks for a new layout as well.
void FriendsListComponent::setUserListTeaserState(const Text& state) {
    teaserState_ = state;
    teaser_->setTeaserState(state);
    invalidateDisplayList();
}

// Position and size depend on the parent, so they are set here, where the window has one. The
// search page comes last: its first search needs the stage, and a repeated call does nothing once
// its provider reports a search.
void FriendsListComponent::handleAddedToStage(int32_t tab) {
    selectTab(tab);
    if (auto owner = std::dynamic_pointer_cast<platform::UIComponent>(parent())) place(owner->width(), owner->height());
    searchView_->handleAddedToStage();
}

// Tab 0 is the search and tab 1 the room; another index would hide both pages. The index is
// recorded even without tab configs, for setTabConfigs() to apply.
void FriendsListComponent::selectTab(int32_t tab) {
    selectedTab_ = tab;
    if (tabConfigs_) tabBar_->setSelectedIndex(tab);
    searchView_->setVisible(tab == 0);
    roomPage_->setVisible(tab == 1);
    invalidateDisplayList();
}

void FriendsListComponent::place(double parentWidth, double parentHeight) {
    if (features::on(features::lessIsMoreUI)) {
        const bool landscape = features::on(features::landscape);
        // In portrait 68 + 75 = 143 pixels stay free at the bottom, in landscape 68. A parent 800
        // high thus gives 800 - 95 - 143 = 562 in portrait and 800 - 95 - 68 = 637 in landscape.
        const double bottom = LEAN_BOTTOM + (landscape ? 0 : LEAN_PORTRAIT_EXTRA);
        setX(0);
        setY(LEAN_TOP);
        setHeight(std::max(MIN_HEIGHT, parentHeight - LEAN_TOP - bottom));
        return;
    }
    // The limit is set before the height, so that the new height is not held to the limit of an
    // earlier parent size.
    setMaxHeight(std::max(MIN_HEIGHT, parentHeight - 125));
    // Two thirds of the parent's height less 100, but at least MIN_HEIGHT, which applies for
    // parents up to 595 high. A parent of 1000 by 850 gives a height of 500, y = 850 - 500 - 100 =
    // 250 and x = 1000 - 213 - 50 = 737.
    const double h = std::max(MIN_HEIGHT, (parentHeight - 100) / 1.5);
    setHeight(h);
    setY(parentHeight - h - 100);
    setX(parentWidth - WIDTH - 50);
}

// Translates a change of the room users into the kind name the list expects. A refresh, and
// whatever falls to the default as a reset, concerns the whole collection and so carries neither
// location nor count.
void FriendsListComponent::roomUsersChanged(const platform::CollectionChange& change) {
    using Kind = platform::CollectionChangeKind;
    const int count = static_cast<int>(change.items.size());
    // A user entering or leaving moves the rows below by one; the renderers in view are reused.
    switch (change.kind) {
        case Kind::Add:
            roomList_->collectionChanged(Text("add"), change.location, count);
            break;
        case Kind::Remove:
            roomList_->collectionChanged(Text("remove"), change.location, count);
            break;
        case Kind::Replace:
            roomList_->collectionChanged(Text("replace"), change.location, count);
            break;
        case Kind::Update:
            roomList_->collectionChanged(Text("update"), change.location, count);
            break;
        case Kind::Move:
            roomList_->collectionChanged(Text("move"), change.location, count);
            break;
        case Kind::Refresh:
            roomList_->collectionChanged(Text("refresh"));
            break;
        default:
            roomList_->collectionChanged(Text("reset"));
            break;
    }
    roomList_->invalidateDisplayList();
}

// Rows scrolled out of view have no renderer and are missing here, so an index in the result is
// not an index in roomUsers_.
std::vector<std::shared_ptr<FriendsItem>> FriendsListComponent::roomRows() const {
    std::vector<std::shared_ptr<FriendsItem>> rows;
    for (const auto& r : roomList_->visibleRenderers())
        if (auto item = std::dynamic_pointer_cast<FriendsItem>(r)) rows.push_back(std::move(item));
    return rows;
}

void FriendsListComponent::createChildren() {
    StaticKalvoWindow::createChildren();
    // The parts exist since the constructor, so the bar's parent tells whether they were attached
    // already; a second call adds nothing.
    if (tabBar_->parent()) return;
    addChild(tabBar_);
    addChild(pages_);
}

}  // namespace kalvo
