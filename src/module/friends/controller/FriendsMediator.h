#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class FriendsListComponent;
class FriendsListHeader;
class PageableSearchDataProvider;
class ProfileHost;
class UserProfileData;
namespace platform {
class Event;
}

// The member "FriendsMediator" of "com.kalvo::Friends": owns the friends window with its member
// search and the list of the users in the current room. The room list is kept sorted at every
// change: the header "onlineFriendsInRoom" while a friend is in the room, the friends by name,
// the header "onlineUsersInRoom", the other users by name; a user whose profile has not arrived
// stands at the end of their group and moves into place when it arrives.
class FriendsMediator : public Mediator, public IFriends {
public:
    static constexpr std::string_view NAME = "FriendsMediator";
    static constexpr std::string_view NO_ONLINE_USERS = "noOnlineUsers";
    static constexpr std::string_view NONE = "none";
    static constexpr int32_t SEARCH_TAB = 0;
    static constexpr int32_t ROOM_TAB = 1;

    FriendsMediator();
    ~FriendsMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IFriends::desc}; }
    // The window is this member's own; the framework sees no view component.
    Value getViewComponent() const override { return Value(); }
    void initialize() override;
    void dispose() override;

    void openFriendList() override;
    void openSearch() override;
    // Opens the window on the tab when it is not on the screen, closes it otherwise.
    void openComponents(int32_t tab = SEARCH_TAB);
    void closeComponents();

    const std::shared_ptr<ArrayCollection>& roomUserProfileIds() const { return roomUserProfileIds_; }
    // Takes over a new list of the room's users and rebuilds the room list from it.
    void setRoomUserProfileIds(std::shared_ptr<ArrayCollection> ids);

    // The order of the room list: negative puts a before b. A strict weak order: the friends'
    // header, the friends, the users' header, the other users; by lower-case name within a group,
    // a user without a profile yet last; ties by profile id.
    static int compareUserItems(const Value& a, const Value& b);
    static int compareByUsername(UserProfileData& a, UserProfileData& b);
    // The same order, with the friends as this list counts them.
    int compareRows(const Value& a, const Value& b) const;

    // What tests and the benchmark look at.
    const std::shared_ptr<ArrayCollection>& roomUserData() const { return roomUserData_; }
    int32_t countFriendsInRoom() const { return static_cast<int32_t>(friendsInRoom_.size()); }
    const std::shared_ptr<FriendsListComponent>& window() const { return window_; }
    const std::shared_ptr<PageableSearchDataProvider>& searchDataProvider() const { return searchData_; }

private:
    void openOn(int32_t tab);
    void hideYoutube(bool hide);
    void onRoomIdsReplaced(platform::Event&);
    void roomUserCollectionChanged(platform::Event& e);
    void addUser(int32_t profileId);
    void removeUser(int32_t profileId);
    void handleFriendListChanged(platform::Event& e);
    void listenToFriend(const Value& entry);
    void friendChanged(int32_t profileId);
    void itemUpdated(int32_t profileId);
    void insertSorted(const Value& item);
    // Takes the item out by the sorted lookup, else by identity and a re-sort.
    void removeRow(const Value& item);
    int32_t sortedIndexOf(const Value& item) const;
    void resort();
    void followProfile(const std::shared_ptr<UserProfileData>& record);
    void ensureOnlineFriendsLabel();
    void updateTeaserState();
    bool inRoom(const UserProfileData* record) const { return records_.count(record) > 0; }

    void onShowProfile(platform::Event& e);
    void onOpenStageView(platform::Event& e);
    void onInviteFriend(platform::Event& e);
    void onShowRoomChooser(platform::Event& e);
    void onSearchProfileOpened(platform::Event& e);
    void onSearchGenderUnknown(platform::Event& e);
    void onClose(platform::Event& e);
    void onRoomChoosen(platform::Event& e);
    void onClientClose(platform::Event& e);

    std::shared_ptr<ProfileHost> profileHost_;
    std::shared_ptr<FriendsListComponent> window_;
    std::shared_ptr<PageableSearchDataProvider> searchData_;
    std::shared_ptr<ArrayCollection> roomUserProfileIds_;
    std::shared_ptr<ArrayCollection> roomUserData_ = std::make_shared<ArrayCollection>();
    std::shared_ptr<FriendsListHeader> onlineFriendsLabel_;
    std::shared_ptr<FriendsListHeader> onlineUsersLabel_;
    std::shared_ptr<ArrayCollection> friendList_;
    // The room's records in the list, and the ids among them counted as friends.
    std::unordered_set<const UserProfileData*> records_;
    std::unordered_set<int32_t> friendsInRoom_;
    std::unordered_map<const UserProfileData*, Subscription> waitingForProfile_;
    std::unordered_map<const Object*, Subscription> friendEntries_;
    Subscription idsBinding_;
    Subscription idsChanges_;
    Subscription friendListChanges_;
    Subscription clientClose_;
    std::vector<Subscription> windowListeners_;
    bool busInterest_ = false;
};

}  // namespace kalvo
