#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Messages.fwd.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class AsyncMessage;
class Event;
class MouseEvent;
}  // namespace platform

class AvatarShopToolbarItem;
class CallProxy;
class HelpsTimer;
class HomeValueToolbarItem;
class IBaseProfileInfo;
class ToolbarItem;
class ToolbarItemPopup;
class IMyProfileInfo;
class ProtectedUserData;
class UserData;

// The member "Controller" of "com.kalvo::User": it keeps the signed-on user's session with the
// servers. Once the profile id is known it connects the user channel and registers the table of
// handlers for what is pushed there; it keeps the user data's room, world, room-change flag and
// privileges in step with the world; it sends the heartbeat, renews the access code and
// reconnects a lost channel (or ends the client with a fatal code); it applies pushed balances,
// counters, the help counter, badges, the blacklist and profile changes, and hands notices on to
// the notification centre; it puts the user's own entries on the toolbar and opens what they
// stand for.
//
// The class is defined over several files: UserController.cpp (start, channel, message table,
// room state, heartbeat, reconnect, fatal disconnects), UserControllerCounters.cpp (balances,
// counters, help counter), UserControllerNotices.cpp (badges, blacklist, profile changes,
// notices) and UserControllerToolbar.cpp (toolbar entries, their pop-ups, the search arrow).
class UserController : public ControllerMediator, public IUserController::Unbuilt, public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "Controller";
    static constexpr int64_t UPDATE_ONLINE_STATE_INTERVAL_MS = 45000;
    // A loss of the channel this long after the last heartbeat attempt ends the client (code 32).
    static constexpr int64_t MAX_SILENCE_MS = 300000;
    // The sixth loss in a row ends the client (code 30).
    static constexpr int32_t MAX_RECONNECTS = 6;
    static constexpr int64_t RECONNECT_STEP_MS = 10000;
    // A duplicate session, or a connect fault without a fault event, connects again after this long.
    static constexpr int64_t RETRY_MIN_MS = 1000;
    static constexpr int64_t RETRY_MAX_MS = 2500;
    static constexpr int32_t USER_ROOM_ENTERED_PAUSE_SECONDS = 300;
    static constexpr int32_t USER_PROFILE_VISITED_PAUSE_SECONDS = 300;

    // Takes the user data of KalvoVMGlobals (none before it exists).
    UserController();
    // Takes the given user data.
    explicit UserController(std::shared_ptr<IUserData> authUser);
    ~UserController() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IUserController::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IUserController: the session (UserController.cpp)
    void changeWorld(int32_t worldId) override;
    void updatePrivileges(std::shared_ptr<ArrayCollection> privileges) override;
    void updateOnlineState() override;
    Text getLastUpdateOnlineStateIsrn() override { return lastUpdateOnlineStateIsrn_; }
    Text toString() override { return Text("object UserController"); }

    // --- IUserController: balances and counters (UserControllerCounters.cpp)
    void updateTransientBalance(std::shared_ptr<TransientBalance> balance) override;
    int32_t manipulateBalance(int32_t delta) override;
    void addToPendingBalanceDelta(int32_t delta) override;
    void addToPendingDimesDelta(int32_t delta) override;
    bool decrementEnergyDirectly(uint32_t amount) override;
    bool decrementHelpsDirectly(uint32_t amount) override;

    // --- IUserController: the user's toolbar entries (UserControllerToolbar.cpp). Each is meant
    // to be called once, by the event scripts of the context's declaration.
    void addSearchToToolbar() override;
    void addHighscoreToToolbar() override;
    void addEventToToolbar() override;
    void addGroupsToToolbar() override;
    void addShopCartToToolbar() override;
    void addAvatarCreatorToToolbar() override;
    void addUserRoomToToolbar() override;
    void addSettingsToToolbar() override;
    void addNewsToToolbar() override;
    void addServiceSamplerToToolbar() override {}

    // --- IRoomChangeListener (relayed by the world bus)
    void enterRoom(Text roomId) override;
    void changeRoom(Text currentRoomId, Text nextRoomId) override;
    void currentRoomInfo(Text roomId) override;
    void leaveRoom(Text roomId) override;
    void leaveBlacklisted() override;
    void roomChangeCanceled(Text roomId) override;

    // --- state, for tests
    bool heartbeatRunning() const;
    int32_t reconnectConnectCount() const { return reconnectConnectCount_; }
    bool reconnectPending() const;
    // The toolbar entries made so far (null where the operation was not called or made none).
    struct ToolbarEntries {
        std::shared_ptr<ToolbarItem> search, achievements, events, groups;
        std::shared_ptr<AvatarShopToolbarItem> shops, avatar;
        std::shared_ptr<HomeValueToolbarItem> userRoom;
        std::shared_ptr<ToolbarItem> settings, sound, news;
    };
    const ToolbarEntries& toolbarEntries() const { return entries_; }
    // True while a shop is being opened from the toolbar.
    bool isLoadingShop() const { return isLoadingShop_; }
    const std::shared_ptr<ToolbarItemPopup>& achievementsPopup() const { return achievementsPopup_; }
    const std::shared_ptr<ToolbarItemPopup>& shopsPopup() const { return shopsPopup_; }
    // The pushed types the table answers, the channel-disconnect notice among them.
    std::vector<Text> messageTypes() const;

    // A pushed message as the messaging manager hands it to a handler.
    using PushedMessage = std::shared_ptr<platform::AsyncMessage>;
    using Handler = void (UserController::*)(const PushedMessage&);
    struct TableEntry {
        std::string_view type;
        Handler handler;
    };
    // The message table: server type name to handler, in the table's order. Server-only types
    // and peer notices whose sender differs from the broker's stamp never reach it: the
    // messaging manager drops them.
    static const std::vector<TableEntry>& messageTable();

private:
    // --- session (UserController.cpp)
    void pushedMessage(Handler handler, const Value& received);
    void reconnectDue();
    void followSearchTask();
    void shopLoaded();
    void levelChanged(const std::weak_ptr<IBaseProfileInfo>& profile, void (UserController::*onLevel)(int32_t));
    void eventsProfile(const std::shared_ptr<IBaseProfileInfo>& profile);
    void groupsProfile(const std::shared_ptr<IBaseProfileInfo>& profile);
    void avatarProfile(const std::shared_ptr<IBaseProfileInfo>& profile);
    void guiManagerArrived(const std::weak_ptr<ToolbarItem>& item, const Text& triggers);
    void transientBalanceArrived(const Value& answer);
    void transientBalanceFailed();
    void retryTransientBalance();
    void helpInfoChanged(const Text& self, platform::Event& event);
    void contextResolved(const std::function<void(CallProxy&)>& fn, const std::vector<Value>& proxies);
    void localeLoaded();
    void sponsorpayVideoReady();
    void reactivateClient();
    void silenceClient();
    void signOn();
    void connectUser();
    void connectResult();
    void connectFault(const Value& info);
    void scheduleConnect(int64_t delayMs);
    void disconnected();
    void heartbeat();
    void heartbeatResult(const Text& roomId, const Value& data);
    void heartbeatFault(const Value& info);
    void storeAccessCode(const Text& code, std::string_view errorPrefix);
    void showFatal(int32_t code);
    void offerPageCallbacks();
    bool registerPageCallbacks();
    void clientClosing();
    void registerWorldBusInterests();
    void unregisterWorldBusInterests();
    void setCurrentRoom(const Text& roomId);
    // A wall clock that counts during sleep and does not jump with the time of day.
    int64_t sessionClockMs() const;

    // Sends body to another user's channel as a client-to-client message of the given type,
    // without waiting for an answer.
    void sendToUser(int32_t receiverProfileId, std::string_view type, std::shared_ptr<Object> body);
    // Loads the context when needed, then calls fn on it, unless the controller is disposed by then.
    void resolveContext(std::string_view name, std::function<void(CallProxy&)> fn);
    // The writable record and own profile of the signed-on user; null before they exist.
    std::shared_ptr<ProtectedUserData> writable() const { return writable_; }
    std::shared_ptr<IMyProfileInfo> ownProfile() const;
    int32_t ownProfileId() const;
    IMessagingManager::Stub messaging() const;

    // --- message table: session (UserController.cpp)
    void handleChannelDisconnect(const PushedMessage& message);
    void handleServerStateChanged(const PushedMessage& message);
    void handleAuthCookieChanged(const PushedMessage& message);
    void handleDumpInfo(const PushedMessage& message);
    void handleInvalidateStageView(const PushedMessage& message);
    void handleCallInfoChanged(const PushedMessage& message);

    // --- message table: balances, counters, help counter (UserControllerCounters.cpp)
    void handleTransientBalanceChanged(const PushedMessage& message);
    void handleDimesBalanceChanged(const PushedMessage& message);
    void handleGroupCoinsBalanceChanged(const PushedMessage& message);
    void handleEnergyChanged(const PushedMessage& message);
    void handleHomeValueChanged(const PushedMessage& message);
    void handleFunctionalItemIncremented(const PushedMessage& message);
    void handleFamePointsChanged(const PushedMessage& message);
    void handleSocialPointsChanged(const PushedMessage& message);
    void handleTaskCompleted(const PushedMessage& message);
    void handleHelpInfoChanged(const PushedMessage& message);

    // --- message table: badges, blacklist, profile changes, notices (UserControllerNotices.cpp)
    void handleBadgeUpdate(const PushedMessage& message);
    void handleMyProfileChanged(const PushedMessage& message);
    void handleOnlineStatusChanged(const PushedMessage& message);
    void handleNewEmailVerified(const PushedMessage& message);
    void handleBlackListEntryAdded(const PushedMessage& message);
    void handleBlackListEntryRemoved(const PushedMessage& message);
    void handleBlackListedByUser(const PushedMessage& message);
    void handleUserNotification(const PushedMessage& message);
    void handleUserRoomEntered(const PushedMessage& message);
    void handleUserProfileVisited(const PushedMessage& message);
    void handleReprimand(const PushedMessage& message);
    void handleActivityEnvelope(const PushedMessage& message);
    void handleAvatarContestResult(const PushedMessage& message);

    // --- balances and counters (UserControllerCounters.cpp)
    // After each successful connect: cancels a pending retry and fetches the coin balance.
    void fetchTransientBalance();
    void cancelTransientBalanceRetry();
    // At sign-on: a new help timer on the own profile's help counter, whose increases are reported.
    void startHelpsTimer();
    void disposeHelpsTimer();

    // --- toolbar entries (UserControllerToolbar.cpp)
    using EntryClick = void (UserController::*)(platform::MouseEvent&);
    void entryClicked(const std::weak_ptr<ToolbarItem>& item, EntryClick click, platform::Event& e);
    // Gives the entry its pictures, slot, automation name, a label that follows the locale and
    // a click that does nothing while the entry is locked.
    void setUpEntry(const std::shared_ptr<ToolbarItem>& item, std::string_view picture, std::string_view disabled,
                    int32_t slot, std::string_view automationName, std::string_view bundle, std::string_view key,
                    EntryClick click);
    void relabelEntries();
    void putOnToolbar(const std::shared_ptr<ToolbarItem>& item, const Text& triggers = Text());
    void takeOffToolbar(const std::shared_ptr<ToolbarItem>& item);
    bool isOnToolbar(const std::shared_ptr<ToolbarItem>& item) const;
    // Calls fn with the own compact profile, now or when it arrives (after sign-on when the
    // user is not known yet); a failed fetch never calls it.
    void withOwnBaseProfile(std::function<void(const std::shared_ptr<IBaseProfileInfo>&)> fn);
    // Follows "hasLevelChanged" of the profile into the given subscription.
    void followLevel(Subscription& slot, const std::shared_ptr<IBaseProfileInfo>& profile,
                     void (UserController::*onLevel)(int32_t));
    void eventsLevel(int32_t level);
    void groupsLevel(int32_t level);
    void avatarLevel(int32_t level);
    void showSoundPicture();
    void applyLandscapeRule();
    void track(std::string_view path);
    void showPopup(const std::shared_ptr<ToolbarItem>& entry, std::shared_ptr<ToolbarItemPopup>& popup,
                   void (UserController::*make)());
    void makeAchievementsPopup();
    void makeShopsPopup();
    void closePopups();
    std::shared_ptr<ToolbarItem> popupEntry(std::string_view picture, std::string_view automationName,
                                            std::string_view key, EntryClick click);
    bool editorMode(const platform::MouseEvent& click) const;
    void openShopFromPopup(std::string_view page, platform::MouseEvent& click, int which);
    void openAvatarShopOnInventory();
    void openAvatarShopNow();
    void avatarShopFailed();
    void registerSearchArrow();
    void checkSearchArrow();
    void disposeToolbar();
    // Clicks, by entry.
    void searchClicked(platform::MouseEvent&);
    void achievementsClicked(platform::MouseEvent&);
    void eventsClicked(platform::MouseEvent&);
    void groupsClicked(platform::MouseEvent&);
    void shopsClicked(platform::MouseEvent&);
    void userRoomClicked(platform::MouseEvent&);
    void avatarClicked(platform::MouseEvent&);
    void settingsClicked(platform::MouseEvent&);
    void soundClicked(platform::MouseEvent&);
    void newsClicked(platform::MouseEvent&);
    void highscoreClicked(platform::MouseEvent&);
    void badgesClicked(platform::MouseEvent&);
    void tasksClicked(platform::MouseEvent&);
    void roomShopClicked(platform::MouseEvent&);
    void furnitureShopClicked(platform::MouseEvent&);
    void avatarShopClicked(platform::MouseEvent&);

    // --- session state
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<ProtectedUserData> writable_;
    std::shared_ptr<CallProxy> profileCache_;
    std::shared_ptr<Object> messageTable_;
    bool disposed_ = false;
    bool signedOn_ = false;
    bool tableRegistered_ = false;
    bool worldBusInterests_ = false;
    bool listensForCurrentRoomInfo_ = false;
    Subscription profileIdChanged_;
    Subscription clientClose_;
    Subscription localeChanged_;
    std::vector<Subscription> pageCallbacks_;

    // --- heartbeat, reconnect
    platform::PendingTimer updateOnlineStateTimer_;
    int64_t lastUpdateOnlineState_ = 0;
    Text lastUpdateOnlineStateIsrn_;
    int32_t reconnectConnectCount_ = 0;
    platform::PendingTimer scheduledReconnect_;
    bool ended_ = false;  // a fatal code was shown: nothing more is scheduled

    // --- balances and counters
    double lastTransientBalanceTransactionID_ = 0;
    std::shared_ptr<EnergyChangedMessage> lastEnergyChange_;
    std::shared_ptr<DimesBalanceChangedMessage> lastDimesChange_;
    std::shared_ptr<GroupCoinsBalanceChangedMessage> lastGroupCoinsChange_;
    std::shared_ptr<HomeValueChangedMessage> lastHomeValueChange_;
    platform::PendingTimer transientTimeout_;
    std::shared_ptr<HelpsTimer> helpsTimer_;
    Subscription helpInfoChanges_;

    // --- toolbar entries
    struct EntryLabel {
        std::weak_ptr<ToolbarItem> item;
        std::string_view bundle, key;
    };
    ToolbarEntries entries_;
    std::vector<EntryLabel> labels_;
    std::vector<ToolbarItem*> onToolbar_;
    std::vector<Subscription> entryClicks_;
    Subscription toolbarLocale_, eventsLevel_, groupsLevel_, avatarLevel_;
    Subscription volumeChanged_, landscapeChanged_, popupRollOut_, openTaskChanged_;
    std::vector<std::function<void()>> awaitingSignOn_;
    std::shared_ptr<ToolbarItemPopup> achievementsPopup_, shopsPopup_;
    std::shared_ptr<Object> searchArrow_;
    bool isLoadingShop_ = false;

    // --- notices: per sender, the time (running clock, ms) of the last notice posted
    std::map<int32_t, int64_t> userRoomEnteredMessages_;
    std::map<int32_t, int64_t> userProfileVisitedMessages_;
};

}  // namespace kalvo
