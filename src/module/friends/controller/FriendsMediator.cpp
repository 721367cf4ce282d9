/*
 * Runs the friends window: builds it with its tabs and data, opens and closes it, hands its
 * requests to other contexts and keeps its room list sorted. The list follows the room's profile
 * ids and the own friend list through their change events. Rows are placed and found by binary
 * search, so the rows, records_ and friendsInRoom_ have to change together and in a fixed order.
 * initialize makes the window before the ids are taken over, and dispose drops the subscriptions
 * before the window.
 */
#include "module/friends/controller/FriendsMediator.h"

#include <algorithm>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/user/FriendsUtil.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/friends/model/FriendsListHeader.h"
#include "module/friends/model/PageableSearchDataProvider.h"
#include "module/friends/view/FriendsListComponent.h"
#include "module/friends/view/FriendsTeaser.h"
#include "module/friends/view/UserSearchCanvas.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/controls/Alert.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/Trazer.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/TabConfig.h"

namespace kalvo {

namespace {

constexpr std::string_view BASE_PROFILE_UPDATED = "baseProfileUpdated";
constexpr std::string_view ONLINE_STATUS_UPDATED = "onlineStatusUpdated";

int32_t idOf(const Value& v) {
    return static_cast<int32_t>(platform::toInt32(v));
}

// Names by character code in lower case, without a copy: the list compares them at every step.
int compareLowerCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folds A to Z and leaves other bytes as they are. They compare as unsigned values, so a
        // name that starts with a non-ASCII letter stands behind those that start with an ASCII
        // one.
        auto lower = [](unsigned char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
        };
        const unsigned char ca = lower(static_cast<unsigned char>(a[i]));
        const unsigned char cb = lower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // One name is the beginning of the other here, and the shorter goes first: "Bob" stands before
    // "bobby".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string_view nameOf(const IBaseProfileInfo& p) {
    return p.name().isNull() ? std::string_view() : p.name().view();
}

int byId(const UserProfileData& a, const UserProfileData& b) {
    if (a.profileId() == b.profileId()) return 0;
    return a.profileId() < b.profileId() ? -1 : 1;
}

// The group of a row: the friends' header, friends, the users' header, other users.
template <class IsFriend>
int groupOf(const Value& v, const IsFriend& isFriend) {
    if (auto* header = dynamic_cast<const FriendsListHeader*>(v.isObject() ? v.asObject().get() : nullptr))
        return header->label == FriendsListHeader::ONLINE_FRIENDS_IN_ROOM ? 0 : 2;
    if (auto* record = dynamic_cast<const UserProfileData*>(v.isObject() ? v.asObject().get() : nullptr))
        return isFriend(record->profileId()) ? 1 : 3;
    return 4;
}

// Compares by group first and by name only inside a group, so the friend "Zoe" (1) stands above
// the users' header (2), and that above the non-friend "Adam" (3). The friend test is a parameter
// because compareUserItems asks FriendsUtil each time, while compareRows looks into
// friendsInRoom_.
template <class IsFriend>
int compareItems(const Value& a, const Value& b, const IsFriend& isFriend) {
    if (platform::strictEquals(a, b)) return 0;
    const int ga = groupOf(a, isFriend);
    const int gb = groupOf(b, isFriend);
    if (ga != gb) return ga < gb ? -1 : 1;
    auto* ra = dynamic_cast<UserProfileData*>(a.isObject() ? a.asObject().get() : nullptr);
    auto* rb = dynamic_cast<UserProfileData*>(b.isObject() ? b.asObject().get() : nullptr);
    if (ra && rb) return FriendsMediator::compareByUsername(*ra, *rb);
    return 0;
}

bool isKalvoFriend(int32_t profileId) {
    return FriendsUtil::isKalvoFriend(static_cast<uint32_t>(profileId));
}

std::shared_ptr<SocialNetworkFriendInfo> friendEntryOf(const Value& v) {
    return v.as<SocialNetworkFriendInfo>();
}

}  // namespace

FriendsMediator::FriendsMediator() = default;

FriendsMediator::~FriendsMediator() = default;

// Records without a profile have no name yet and go last, by id among themselves. With 7 "Max", 9
// "max" and 3 without a profile, the order is 7, 9, 3.
int FriendsMediator::compareByUsername(UserProfileData& a, UserProfileData& b) {
    auto pa = a.baseProfileInfo();
    auto pb = b.baseProfileInfo();
    if (!pa && !pb) return byId(a, b);
    if (!pa) return 1;
    if (!pb) return -1;
    // Equal names by id, so the order is strict.
    if (const int byName = compareLowerCase(nameOf(*pa), nameOf(*pb))) return byName;
    return byId(a, b);
}

int FriendsMediator::compareUserItems(const Value& a, const Value& b) {
    return compareItems(a, b, isKalvoFriend);
}

int FriendsMediator::compareRows(const Value& a, const Value& b) const {
    // The ids counted as friends are the friend list's answer as of the last change that the list
    // took in; asking the own profile at every comparison would cost a call each.
    return compareItems(a, b, [this](int32_t id) { return friendsInRoom_.count(id) > 0; });
}

void FriendsMediator::initialize() {
    profileHost_ = ProfileHost::getInstance();
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&FriendsMediator::onClientClose));
    auto users = available<IUserHost>(contexts::User);
    // Needed before setRoomUserProfileIds below, which sets the teaser state on the window and
    // would skip that without one.
    window_ = FriendsListComponent::create(users ? users->authUser() : nullptr);
    auto tabs = std::make_shared<ArrayCollection>();
    auto search = std::make_shared<TabConfig>(Text("buttonBarSearch"));
    search->tabIcon = Value(Text("FriendsTabSearch"));
    auto room = std::make_shared<TabConfig>(Text("buttonBarRoom"));
    room->tabIcon = Value(Text("FriendsTabInRoom"));
    tabs->addItem(Value(std::static_pointer_cast<Object>(search)));
    tabs->addItem(Value(std::static_pointer_cast<Object>(room)));
    window_->setTabConfigs(tabs);
    searchData_ = AbstractPageableData::create<PageableSearchDataProvider>();
    window_->setPageableSearchDataProvider(searchData_);
    // The cache hands over a new list on every room entry.
    idsBinding_ = profileHost_->addEventListener(Text(ProfileHost::ROOM_USER_PROFILE_IDS_CHANGED),
                                                 weakly(&FriendsMediator::onRoomIdsReplaced));
    // The listener reports later replacements, so the list that is already there is taken over by
    // hand.
    setRoomUserProfileIds(profileHost_->roomUserProfileIds());
    if (auto bus = available<IBus>(contexts::WorldBus); bus && facade()) {
        bus->registerInterest(Text(BASE_PROFILE_UPDATED), facade()->getContext());
        bus->registerInterest(Text(ONLINE_STATUS_UPDATED), facade()->getContext());
        // Remembers that both interests were registered, so dispose gives back just what was
        // taken.
        busInterest_ = true;
    }
    windowListeners_.push_back(window_->addEventListener(Text("showProfile"), weakly(&FriendsMediator::onShowProfile)));
    windowListeners_.push_back(
        window_->addEventListener(Text("openStageView"), weakly(&FriendsMediator::onOpenStageView)));
    windowListeners_.push_back(
        window_->addEventListener(Text("inviteFriend"), weakly(&FriendsMediator::onInviteFriend)));
    windowListeners_.push_back(
        window_->addEventListener(Text(platform::CloseEvent::CLOSE), weakly(&FriendsMediator::onClose)));
    windowListeners_.push_back(window_->addEventListener(Text("roomChoosen"), weakly(&FriendsMediator::onRoomChoosen)));
    windowListeners_.push_back(
        window_->addEventListener(Text(FriendsTeaser::SHOW_ROOM_CHOOSER), weakly(&FriendsMediator::onShowRoomChooser)));
    windowListeners_.push_back(window_->addEventListener(Text(UserSearchCanvas::PROFILE_OPENED),
                                                         weakly(&FriendsMediator::onSearchProfileOpened)));
    windowListeners_.push_back(window_->addEventListener(Text(UserSearchCanvas::GENDER_UNKNOWN),
                                                         weakly(&FriendsMediator::onSearchGenderUnknown)));
    // The window stays on this one collection. Later changes go into it in place, through
    // setSource, addItemAt and removeItemAt, so it need not be handed over again.
    window_->setRoomUserCollection(roomUserData_);
    // Without a signed-on user or profile friendList_ may stay null; the room list then works on,
    // but changes of friendship are not followed.
    if (auto host = available<IUserHost>(contexts::User))
        if (auto user = host->authUser())
            if (auto profile = user->profile()) friendList_ = profile->socialNetworkFriendInfos();
    if (friendList_) {
        friendListChanges_ = collectionEvents(*friendList_)
                                 .addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                                   weakly(&FriendsMediator::handleFriendListChanged));
        // Covers the entries already on the list; handleFriendListChanged does the same for those
        // added later.
        for (const Value& entry : friendList_->items()) listenToFriend(entry);
    }
}

void FriendsMediator::dispose() {
    // The subscriptions go first, so a change in the lists or records does not reach a mediator
    // that is half taken down.
    clientClose_.reset();
    idsBinding_.reset();
    idsChanges_.reset();
    friendListChanges_.reset();
    friendEntries_.clear();
    waitingForProfile_.clear();
    if (window_) {
        if (auto tabs = window_->tabConfigs()) tabs->removeAll();
        window_->setTabConfigs(nullptr);
        window_->setPageableSearchDataProvider(nullptr);
        window_->setRoomUserCollection(nullptr);
        // Dropped before the window is closed, so nothing it raises while being removed comes back
        // to the handlers here.
        windowListeners_.clear();
        if (window_->parent()) closeComponents();
        window_.reset();
    }
    searchData_.reset();
    if (busInterest_)
        if (auto bus = available<IBus>(contexts::WorldBus); bus && facade()) {
            bus->unregisterInterest(Text(BASE_PROFILE_UPDATED), facade()->getContext());
            bus->unregisterInterest(Text(ONLINE_STATUS_UPDATED), facade()->getContext());
        }
    busInterest_ = false;
}

void FriendsMediator::openFriendList() {
    openOn(ROOM_TAB);
}

void FriendsMediator::openSearch() {
    openOn(SEARCH_TAB);
}

// Brings the window up on the given tab. One that is already open changes its tab and comes to the
// front; unlike openComponents, this does not close it.
void FriendsMediator::openOn(int32_t tab) {
    if (!window_) return;
    if (!window_->parent()) {
        openComponents(tab);
        return;
    }
    if (window_->selectedTab() != tab) window_->selectTab(tab);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->bringWindowToFront(window_);
}

// Works as a switch: with the window open, the call closes it and ignores the tab. openOn
// therefore comes here only while the window has no parent.
void FriendsMediator::openComponents(int32_t tab) {
    if (!window_) return;
    if (window_->parent()) {
        closeComponents();
        return;
    }
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addWindow(window_);
    window_->handleAddedToStage(tab);
    hideYoutube(true);
}

// Takes the window off the display but keeps it with its list, which goes on following the room,
// so reopening needs no rebuild.
void FriendsMediator::closeComponents() {
    if (!window_) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(window_);
    hideYoutube(false);
}

void FriendsMediator::hideYoutube(bool hide) {
    // Does nothing unless the mobile feature is on and the Youtube context exists. Opening hides
    // with true and closing takes it back with false, both in the name of the same window.
    if (!features::on(features::mobile) || !Contexts::has(contexts::Youtube)) return;
    if (auto youtube = available<IYoutube>(contexts::Youtube))
        youtube->hideYoutubeWindow(Value(std::static_pointer_cast<Object>(window_)), hide);
}

// --- the room list

void FriendsMediator::onRoomIdsReplaced(platform::Event&) {
    if (profileHost_) setRoomUserProfileIds(profileHost_->roomUserProfileIds());
}

// Takes over a whole new id list: drops the old rows and counts, collects the records, sorts them
// once and publishes them in one step. A null list leaves no rows and no headers.
void FriendsMediator::setRoomUserProfileIds(std::shared_ptr<ArrayCollection> ids) {
    if (roomUserProfileIds_) {
        idsChanges_.reset();
        waitingForProfile_.clear();
        // If emptying throws, the error is logged and an empty source is put in instead, so rows
        // of the former room do not stay behind.
        try {
            roomUserData_->removeAll();
        } catch (...) {
            Trazer::traze(Value(std::static_pointer_cast<Object>(weakSelf<FriendsMediator>().lock())),
                          {Value(platform::errorMessage(std::current_exception()))});
            roomUserData_->setSource(makeArray());
        }
    }
    records_.clear();
    friendsInRoom_.clear();
    roomUserProfileIds_ = std::move(ids);
    if (roomUserProfileIds_) {
        onlineFriendsLabel_ = std::make_shared<FriendsListHeader>(Text(FriendsListHeader::ONLINE_FRIENDS_IN_ROOM));
        onlineUsersLabel_ = std::make_shared<FriendsListHeader>(Text(FriendsListHeader::ONLINE_USERS_IN_ROOM));
        // Only the users' header is in the list from the start; the friends' header is added by
        // ensureOnlineFriendsLabel once a friend is counted.
        ValueList items{Value(std::static_pointer_cast<Object>(onlineUsersLabel_))};
        for (const Value& id : roomUserProfileIds_->items()) {
            auto record = profileHost_->getUserProfileData(idOf(id));
            // Ids without a record and repeated ones make no row: 5, 8, 5 gives two records.
            if (!record || inRoom(record.get())) continue;
            // The set holds raw pointers to test for membership; the rows hold the records
            // themselves, so a pointer has to leave the set along with its row.
            records_.insert(record.get());
            // Counted before the sort below, because compareRows reads the group from
            // friendsInRoom_.
            if (FriendsUtil::isKalvoFriend(static_cast<uint32_t>(record->profileId())))
                friendsInRoom_.insert(record->profileId());
            items.push_back(Value(std::static_pointer_cast<Object>(record)));
            followProfile(record);
        }
        // The friend "Zoe" and the non-friend "Adam" come out as Zoe, users' header, Adam; the
        // friends' header then goes on top.
        std::stable_sort(items.begin(), items.end(),
                         [this](const Value& a, const Value& b) { return compareRows(a, b) < 0; });
        roomUserData_->setSource(makeArray(std::move(items)));
        idsChanges_ = collectionEvents(*roomUserProfileIds_)
                          .addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                            weakly(&FriendsMediator::roomUserCollectionChanged));
    } else {
        onlineFriendsLabel_.reset();
        onlineUsersLabel_.reset();
    }
    updateTeaserState();
    ensureOnlineFriendsLabel();
}

// Carries a change of the id list over to the rows. Positions in the id list play no part, as the
// rows have an order of their own; teaser and friends' header are brought up to date once, after
// all items.
void FriendsMediator::roomUserCollectionChanged(platform::Event& e) {
    auto* event = dynamic_cast<platform::CollectionEvent*>(&e);
    if (!event) return;
    const auto& change = event->change();
    using Kind = platform::CollectionChangeKind;
    if (change.kind == Kind::Add) {
        for (const Value& id : change.items) addUser(idOf(id));
    } else if (change.kind == Kind::Remove) {
        for (const Value& id : change.items) removeUser(idOf(id));
    } else if (change.kind == Kind::Replace) {
        removeUser(idOf(change.oldValue));
        for (const Value& id : change.items) addUser(idOf(id));
    } else if (change.kind == Kind::Reset || change.kind == Kind::Refresh) {
        // A list emptied or replaced in place is taken over anew.
        auto ids = roomUserProfileIds_;
        // With the member cleared, setRoomUserProfileIds skips emptying the rows, and the new ones
        // replace the old in a single setSource. The local pointer keeps the collection alive
        // meanwhile.
        roomUserProfileIds_.reset();
        setRoomUserProfileIds(ids);
        return;
    }
    updateTeaserState();
    ensureOnlineFriendsLabel();
}

void FriendsMediator::addUser(int32_t profileId) {
    auto record = profileHost_ ? profileHost_->getUserProfileData(profileId) : nullptr;
    // A user whose id is added a second time already has a row and gets no other.
    if (!record || inRoom(record.get())) return;
    records_.insert(record.get());
    // Counted first: the count is what places the record in its group.
    if (isKalvoFriend(profileId)) friendsInRoom_.insert(profileId);
    insertSorted(Value(std::static_pointer_cast<Object>(record)));
    followProfile(record);
}

void FriendsMediator::removeUser(int32_t profileId) {
    auto record = profileHost_ ? profileHost_->getUserProfileData(profileId) : nullptr;
    if (!record || !inRoom(record.get())) {
        // No row belongs to this id, so it must not count as a friend in the room either, or the
        // friends' header would stay without friends below it.
        friendsInRoom_.erase(profileId);
        return;
    }
    // The same user may stand in the id list twice; the record goes with the last of them.
    if (roomUserProfileIds_)
        for (const Value& id : roomUserProfileIds_->items())
            if (idOf(id) == profileId) return;
    // The row goes while the id is still counted. The search compares through friendsInRoom_, so
    // with the id erased first a friend would be looked for among the other users and missed.
    removeRow(Value(std::static_pointer_cast<Object>(record)));
    records_.erase(record.get());
    waitingForProfile_.erase(record.get());
    friendsInRoom_.erase(profileId);
}

// Takes the quick way by binary search first. That finds the row only if it stands where its
// present name and group put it.
void FriendsMediator::removeRow(const Value& item) {
    const int32_t at = sortedIndexOf(item);
    if (at >= 0) {
        roomUserData_->removeItemAt(static_cast<std::size_t>(at));
        return;
    }
    // A record whose profile arrived while it kept its place is found by identity.
    const auto& items = roomUserData_->items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (platform::strictEquals(items[i], item)) {
            roomUserData_->removeItemAt(i);
            break;
        }
    // A miss means that the order can no longer be relied on, and later binary searches would go
    // wrong, so the whole list is sorted anew.
    resort();
}

void FriendsMediator::followProfile(const std::shared_ptr<UserProfileData>& record) {
    // A record with a profile is placed by name at once and needs no listener. One without waits
    // at the end of its group until itemUpdated moves it.
    if (record->baseProfileInfo()) return;
    std::weak_ptr<UserProfileData> weak = record;
    const int32_t id = record->profileId();
    waitingForProfile_[record.get()] = record->addEventListener(Text(UserProfileData::BASE_PROFILE_INFO_CHANGED),
                                                                weakly(&FriendsMediator::itemUpdated, id));
}

// Moves a record to its place by name once its profile has arrived; a user who has left the room
// meanwhile is passed over.
void FriendsMediator::itemUpdated(int32_t profileId) {
    auto record = profileHost_ ? profileHost_->getUserProfileData(profileId) : nullptr;
    if (!record || !inRoom(record.get())) return;
    waitingForProfile_.erase(record.get());
    const Value item(std::static_pointer_cast<Object>(record));
    const auto& items = roomUserData_->items();
    // Searched by identity, since the profile has already changed the sort key: a row that stood
    // last without a name and is now "Anna" would be looked for near the top of its group.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (platform::strictEquals(items[i], item)) {
            roomUserData_->removeItemAt(i);
            break;
        }
    insertSorted(item);
}

// Needs sorted rows, an item that is not among them, and friendsInRoom_ up to date for it. With
// the rows users' header, "adam", "zoe", the non-friend "Mia" goes to index 2, before the first
// row that does not sort ahead of her.
void FriendsMediator::insertSorted(const Value& item) {
    const auto& items = roomUserData_->items();
    const auto at = std::lower_bound(items.begin(), items.end(), item,
                                     [this](const Value& a, const Value& b) { return compareRows(a, b) < 0; });
    roomUserData_->addItemAt(item, static_cast<std::size_t>(at - items.begin()));
}

int32_t FriendsMediator::sortedIndexOf(const Value& item) const {
    const auto& items = roomUserData_->items();
    const auto at = std::lower_bound(items.begin(), items.end(), item,
                                     [this](const Value& a, const Value& b) { return compareRows(a, b) < 0; });
    // lower_bound also gives a place for an item that is missing or stands elsewhere, so the row
    // found must be the very same object; otherwise the answer is -1.
    if (at == items.end() || !platform::strictEquals(*at, item)) return -1;
    return static_cast<int32_t>(at - items.begin());
}

void FriendsMediator::resort() {
    // Sorts a copy and puts it in as a whole, so the window does not see the single moves.
    ValueList items = roomUserData_->items();
    std::stable_sort(items.begin(), items.end(),
                     [this](const Value& a, const Value& b) { return compareRows(a, b) < 0; });
    roomUserData_->setSource(makeArray(std::move(items)));
}

// Shows the friends' header exactly while friendsInRoom_ holds an id. addUser, removeUser and
// friendChanged leave this to their callers, which must call it after changing the count.
void FriendsMediator::ensureOnlineFriendsLabel() {
    if (!onlineFriendsLabel_) return;
    const Value header(std::static_pointer_cast<Object>(onlineFriendsLabel_));
    const auto& items = roomUserData_->items();
    // Looking at the first row is enough, as the header's group 0 sorts above the others.
    const bool shown = !items.empty() && platform::strictEquals(items.front(), header);
    if (!friendsInRoom_.empty() && !shown) roomUserData_->addItemAt(header, 0);
    if (friendsInRoom_.empty() && shown) roomUserData_->removeItemAt(0);
}

void FriendsMediator::updateTeaserState() {
    if (!window_) return;
    // Counts ids and not rows, so a user whose record is not available counts too. Lists of 0 or 1
    // ids set the teaser; a null list does not.
    const bool alone = roomUserProfileIds_ && roomUserProfileIds_->length() < 2;
    window_->setUserListTeaserState(Text(alone ? NO_ONLINE_USERS : NONE));
}

// --- the own friend list

void FriendsMediator::handleFriendListChanged(platform::Event& e) {
    auto* event = dynamic_cast<platform::CollectionEvent*>(&e);
    if (!event) return;
    const auto& change = event->change();
    using Kind = platform::CollectionChangeKind;
    if (change.kind == Kind::Add) {
        // Being on the list does not make an entry a friend, as network contacts stand there too.
        // friendChanged therefore asks FriendsUtil instead of concluding it from the kind of
        // change.
        for (const Value& entry : change.items) {
            listenToFriend(entry);
            if (auto info = friendEntryOf(entry)) friendChanged(static_cast<int32_t>(info->profileId()));
        }
    } else if (change.kind == Kind::Remove) {
        for (const Value& entry : change.items) {
            if (entry.isObject()) friendEntries_.erase(entry.asObject().get());
            if (auto info = friendEntryOf(entry)) friendChanged(static_cast<int32_t>(info->profileId()));
        }
    } else {
        return;
    }
    ensureOnlineFriendsLabel();
}

void FriendsMediator::listenToFriend(const Value& entry) {
    auto info = friendEntryOf(entry);
    if (!info) return;
    const auto id = static_cast<int32_t>(info->profileId());
    // The user data sets a network contact's flag in place when the friendship is made or ends.
    friendEntries_[info.get()] = info->addEventListener(
        Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weakSelf<FriendsMediator>(), [id](FriendsMediator* mediator, platform::Event& e) {
            auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
            // The entry's other properties have no bearing on the grouping.
            if (!change || change->property() != "isKalvoFriend") return;
            mediator->friendChanged(id);
            mediator->ensureOnlineFriendsLabel();
        }));
}

// Moves a user's row between the groups when the friendship has changed. Users outside the room
// and changes already counted are passed over, so repeated reports of the same change do no harm.
void FriendsMediator::friendChanged(int32_t profileId) {
    auto record = profileHost_ ? profileHost_->getUserProfileData(profileId) : nullptr;
    if (!record || !inRoom(record.get())) return;
    const bool isFriend = FriendsUtil::isKalvoFriend(static_cast<uint32_t>(profileId));
    const bool counted = friendsInRoom_.count(profileId) > 0;
    if (isFriend == counted) return;
    // The record's group changes: it leaves its place in the old one and moves to the other.
    const Value item(std::static_pointer_cast<Object>(record));
    // The order matters: the row is found under the old count and inserted under the new one. When
    // the non-friend "Ben" becomes a friend, he is found in group 3, counted, and then inserted in
    // group 1.
    removeRow(item);
    if (isFriend)
        friendsInRoom_.insert(profileId);
    else
        friendsInRoom_.erase(profileId);
    insertSorted(item);
}

// --- what the window raises

void FriendsMediator::onShowProfile(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
    auto bus = available(contexts::WorldBus);
    if (!event || !bus) return;
    // An array is spread over the arguments and any other value goes as the single one: [42, 7]
    // calls showProfile(42, 7), and 42 calls showProfile(42).
    ValueList args;
    if (auto list = event->data.as<Array>())
        args = list->items();
    else
        args.push_back(event->data);
    bus->call("showProfile", Args(args.data(), args.size()));
}

void FriendsMediator::onOpenStageView(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!event) return;
    const int32_t profileId = idOf(event->data);
    // The callback captures the id alone, so it does not need the mediator to be alive when the
    // context is resolved. An empty answer opens nothing.
    Contexts::resolve({Text(contexts::StageView)}, [profileId](const std::vector<Value>& proxies) {
        auto stage = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (stage) stage->as<IStageView>().openStageView(profileId);
    });
}

void FriendsMediator::onInviteFriend(platform::Event&) {
    // The context's declaration leads it to the invitation of friends.
    if (auto context = facade())
        context->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text("share")));
}

void FriendsMediator::onShowRoomChooser(platform::Event&) {
    if (auto bus = available<IRoomChooser>(contexts::WorldBus)) bus->showRoomChooser();
}

void FriendsMediator::onSearchProfileOpened(platform::Event&) {
    if (auto analytics = available<IAnalytics>(contexts::Analytics))
        analytics->trackPage(Text(UserSearchCanvas::PROFILE_OPEN_PAGE));
}

void FriendsMediator::onSearchGenderUnknown(platform::Event&) {
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::DEBUG, Text("GENDER ERROR"));
}

void FriendsMediator::onClose(platform::Event& e) {
    // Stops the event here, so that containers further up do not take the close for their own.
    e.stopPropagation();
    closeComponents();
}

void FriendsMediator::onRoomChoosen(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
    // The room is passed on as text, so an event with other data is ignored.
    if (!event || !event->data.isText()) return;
    if (auto bus = available<IWorldController>(contexts::WorldBus)) bus->requestRoomChange(event->data.asText(), true);
}

void FriendsMediator::onClientClose(platform::Event&) {
    // Ends the whole context and not just this window; without a facade there is none to end.
    if (auto context = facade()) context->deleteContext();
}

}  // namespace kalvo
