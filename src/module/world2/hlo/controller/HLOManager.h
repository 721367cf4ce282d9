#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "platform/value/Responder.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class BaseHLOBubbleMediator;
class DictionaryCollection;
class HLOAquireEnergyDialog;
class HLOAquireHelpDialog;
class RewardTimeoutDescriptor;
class HLObjectDescriptor;
class HLObjectExtendedStatus;
class HLObjectWatcherMediator;
class HLODefaultStateIconMediatorOther;
class HLORewardClickMediator;
class HLOSkipClickMediator;
class IProduct;
class IContextFacade;

namespace platform {
class AbstractMessage;
class ItemPendingError;
}  // namespace platform
using platform::ItemPendingError;
class ProductCurrency;
class ShopService;
class World2PersistableObject;

// The member "HLOManager" of "com.kalvo.world2::HLOManager": the functional items of the rooms the
// user is in. It watches the items of own rooms, sends the user's commands to the server and
// blocks an item until the server's answer, keeps the items' extended statuses (fetched in
// batches), and shows at most one bubble, one click dialog and one skip dialog for the item the
// user points at.
class HLOManager : public ControllerMediator, public IHLOManager {
public:
    using ObjectPtr = std::shared_ptr<World2PersistableObject>;

    static constexpr std::string_view NAME = "HLOManager";
    static constexpr std::string_view CONTEXT = contexts::HLOManager;
    static constexpr int32_t MAX_CLICK_BLOCK_SECONDS = 30;
    static constexpr int64_t DETAILS_DELAY_MS = 50;
    static constexpr int64_t LATE_CHECK_MS = 1;
    static constexpr std::string_view MISSING_MESSAGE = "HLO missing PropertyStateChangedMessage";
    static constexpr std::string_view MISSING_CODE = "HLOError.missingPropertyStateChangedMessage";
    static constexpr std::string_view UPDATE_FAILED = "Update hlo property failed";
    static constexpr std::string_view FLOOR_BUBBLE_PAGE = "/client/HLO/floorBubble/";

    HLOManager();
    ~HLOManager() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHLOManager::desc}; }
    void initialize() override;
    void dispose() override;

    // --- rooms
    void roomCompleteSyncHLOStates(Text roomId, std::shared_ptr<VectorObject> objects) override;
    void roomCompleteLoadHLObjectDescriptors(Text roomId, std::shared_ptr<VectorObject> objects) override;
    void roomDestroySyncedHLOStates(Text roomId) override;
    void unregisterObject(ObjectPtr object) override;
    void updateDetailValue(ObjectPtr object, Text detail, Value value) override;

    // --- findable objects
    void collectedFindableObject(Text key) override;
    bool hasCollectedFindableObject(Text key) override;
    void clearCollectedFindableObjects() override;

    // --- hover and click
    void mouseOverDisabledOrHelp(ObjectPtr object) override;
    void clickDisabledOrHelp(ObjectPtr object) override;
    void mouseOverHelpOther(ObjectPtr object) override;
    void clickHelpOther(ObjectPtr object) override;
    void mouseOverFloorOrIntermediate(ObjectPtr object) override;
    void clickFloorOrIntermediate(ObjectPtr object) override;
    void mouseOverCeiling(ObjectPtr object) override;
    void clickCeiling(ObjectPtr object) override;
    void mouseOverRewardActive(ObjectPtr object) override;
    void mouseOverRewardExpired(ObjectPtr object) override;
    void clickRewardExpired(ObjectPtr object) override;
    void removeInteractivityBubble(std::shared_ptr<Event> event = nullptr) override;
    bool hasBubble(ObjectPtr object) override;

    // --- reward collection, purchases and help suggestions: built with the rewards and purchases
    void clickRewardActive(ObjectPtr object) override;
    void displayDefaultStateIcon(ObjectPtr object, bool mark = false) override;
    void cancelRewardTimeout(ObjectPtr object) override;
    void aquireEnergy() override;
    void aquireHelp(uint32_t amount = 0u) override;
    // The object keys at which help was suggested, per room.
    void pendingSuggestedHloHelp(Text roomId, Text objectKey) override;
    void clearSuggestedHloHelp(Text roomId) override;
    void checkSuggestedHloHelp(Text roomId, std::shared_ptr<VectorObject> objects) override;

    // --- commands, for the click dialogs
    // Nothing happens (the responder never hears) while the item is blocked.
    void doAction(const ObjectPtr& object, const Text& command, const std::shared_ptr<Array>& args,
                  std::shared_ptr<IResponder> responder, bool unblockAtServiceResponse = false);
    void satisfyForEnable(const ObjectPtr& object, int32_t needIndex, int32_t missing,
                          std::shared_ptr<ProductCurrency> currency, std::shared_ptr<IResponder> responder);
    void satisfyForBoost(const ObjectPtr& object, int32_t needIndex, int32_t missing,
                         std::shared_ptr<IResponder> responder);
    void resetExpiredRewardImpl(const ObjectPtr& object);
    // True while a command for the item is outstanding; releases (and logs) one older than
    // MAX_CLICK_BLOCK_SECONDS.
    bool isObjectPending(const ObjectPtr& object);
    // Whether a click timeout or the item's running time is still on.
    bool hasPendingIntermediateStateOrClickTimeout(const ObjectPtr& object);
    bool hasSkipTimeCost(const ObjectPtr& object);

    // --- state, for the dialogs and tests
    std::shared_ptr<HLObjectExtendedStatus> detailsOf(const ObjectPtr& object) const;
    const std::shared_ptr<BaseHLOBubbleMediator>& currentHLOBubbleMediator() const { return bubble_; }
    const std::shared_ptr<HLObjectWatcherMediator>& currentHLOClickMediator() const { return click_; }
    const std::shared_ptr<HLOSkipClickMediator>& currentSkipClickMediator() const { return skip_; }
    bool isWaiting(const ObjectPtr& object) const { return waiting_.count(object.get()) > 0; }

    // --- reward timeouts: rewards that run out while the user is elsewhere are announced
    // through the notification centre (HLOManagerTimeouts.cpp)
    static constexpr int64_t REWARD_TIMEOUT_CHECK_MS = 300000;
    // The look-ahead of a load, in hours; a reload follows when more than RELOAD_MS passed.
    static constexpr int32_t REWARD_TIMEOUT_HOURS = 5;
    static constexpr double REWARD_TIMEOUT_RELOAD_MS = 17700000;
    static constexpr std::string_view REWARD_TIMEOUT_CHANGED =
        "com.kalvo.service.room.message.RewardTimeoutChangedMessage";
    void loadRewardTimeouts();
    void safeInsertRewardTimeoutDescriptor(const std::shared_ptr<RewardTimeoutDescriptor>& descriptor);
    void checkRewardTimeouts();
    // Keyed by combinedKey.
    const std::shared_ptr<DictionaryCollection>& activeRewardTimeouts() const { return activeRewardTimeouts_; }
    double lastRewardTimeoutRetrieval() const { return lastRewardTimeoutRetrieval_; }

    // --- buying energy (HLOManagerEnergy.cpp)
    static constexpr std::string_view ENERGY_SKU = "energy";
    static constexpr int32_t ENERGY_AMOUNT = 100;
    static constexpr std::string_view ENERGY_DIALOG_PAGE = "/client/HLO/acquireItemOpen/topBar";
    static constexpr std::string_view INSUFFICIENT_CREDIT = "IllegalState.InsufficientCredit";
    // The open energy dialog, none while closed.
    const std::shared_ptr<HLOAquireEnergyDialog>& energyDialog() const { return energyDialog_; }
    // The price of ENERGY_AMOUNT units for the user: the product's unit price x 100 x the VIP
    // factor, rounded to a whole number.
    static int32_t energyPrice(const IProduct& product);

    static Text createObjectKey(World2PersistableObject& object);
    static Text statusKey(const World2PersistableObject& object);
    // The state's name of the item's status, empty without one.
    static Text stateOf(const World2PersistableObject& object);
    static Text skuOf(World2PersistableObject& object);

    // --- default state icons and reward collection
    static constexpr std::string_view DEFAULT_STATE_ICON = "HLODefaultStateIcon";
    static constexpr std::string_view ACCEPT_REWARD = "acceptReward";
    // The "KalvoType" of the messages a reward collection hands to the item's icon.
    static const std::vector<std::string_view>& rewardMessageTypes();
    // Whether the item waits for the user: for the owner REWARD_ACTIVE, HELP or DISABLED with a
    // help delta; for a visitor HELP or DISABLED with a help delta.
    static bool hasDefaultStateIcon(const World2PersistableObject& object, bool owner);
    // Moves the messages of types out of the reply's piggy-backed list and offers them, in
    // order, to the mediator; what it declines (or every one, without it or the item's context)
    // goes to the user channel's handlers at once. True when the mediator took one.
    bool processRewardMessage(const std::shared_ptr<HLORewardClickMediator>& mediator,
                              const std::shared_ptr<platform::AbstractMessage>& message, const ObjectPtr& object,
                              const std::vector<std::string_view>& types);
    // The item's default state icon mediator, none without one.
    std::shared_ptr<HLODefaultStateIconMediatorOther> defaultStateIconOf(const ObjectPtr& object) const;
    bool isAcceptingReward(const ObjectPtr& object) const;

private:
    struct Watched {
        std::weak_ptr<World2PersistableObject> object;
        Subscription transients;
        Subscription facade;
        Subscription property;
        Subscription lateCheck;
    };
    struct Details {
        std::weak_ptr<World2PersistableObject> object;
        std::shared_ptr<HLObjectExtendedStatus> status;
    };

    using WeakObject = std::weak_ptr<World2PersistableObject>;

    std::shared_ptr<HLOManager> self() const { return weakSelf<HLOManager>().lock(); }
    std::shared_ptr<IContextFacade> own() const;
    double now() const;
    // The item's descriptor from the pool; throws while the pool is not there.
    std::shared_ptr<HLObjectDescriptor> descriptorOf(const Text& sku) const;

    void watch(const ObjectPtr& object);
    void unwatch(const World2PersistableObject* key);
    // Calls `then` with the item while it is still there.
    void withObject(const WeakObject& weakObject, void (HLOManager::*then)(const ObjectPtr&));
    void objectPropertyChanged(const WeakObject& weakObject, Event& e);
    void transientsChanged(const ObjectPtr& object);
    void facadeChanged(const ObjectPtr& object);
    void checkLater(const ObjectPtr& object);
    void lateCheck(const ObjectPtr& object);
    void hloPropertyChanged(const ObjectPtr& object, const Value& oldValue, const Value& newValue);

    // The waiting rule: marks the item and retries once the data is there, or drops the request
    // when the item already waits.
    void waitFor(ItemPendingError& pending, const ObjectPtr& object, std::function<void()> retry);
    void waitedFor(const WeakObject& weakObject, const std::function<void()>& retry);
    void waitFailed(const WeakObject& weakObject, const std::function<void()>& retry);
    void clearWaiting(const ObjectPtr& object) { waiting_.erase(object.get()); }

    // Sends one command with `call`, blocking the item until the answer; `unblock` releases it at
    // the answer rather than at the item's state change.
    void send(const ObjectPtr& object, std::shared_ptr<IResponder> responder, bool unblock,
              const std::function<void(std::shared_ptr<IResponder>)>& call);
    void satisfy(const ObjectPtr& object, std::shared_ptr<IResponder> responder,
                 const std::function<void(ShopService&, std::shared_ptr<IResponder>)>& call);
    void commandResult(const ObjectPtr& object, const std::shared_ptr<IResponder>& responder, bool unblock,
                       const Value& result);
    void commandFault(const ObjectPtr& object, const std::shared_ptr<IResponder>& responder, const Value& info);
    void release(const World2PersistableObject* key);
    void sendLog(std::string_view shortMessage, const std::string& message, std::string_view faultCode);

    void queueDetailedStatusRequest(const ObjectPtr& object);
    void requestQueuedDetails();
    void detailedStatusesResult(const std::vector<std::weak_ptr<World2PersistableObject>>& asked, const Value& answer);
    void detailedStatusesFault(const std::vector<std::weak_ptr<World2PersistableObject>>& asked);
    void deleteDetailsByObject(const World2PersistableObject* key);
    // Drops the extended statuses of the room's items and its list.
    void forgetRoom(const Text& roomId);

    // The slots: each removes the previous mediator from this context.
    void setBubble(std::shared_ptr<BaseHLOBubbleMediator> bubble);
    void setClick(std::shared_ptr<HLObjectWatcherMediator> dialog);
    void setSkip(std::shared_ptr<HLOSkipClickMediator> dialog);
    void openSkipDialog(const ObjectPtr& object, const std::shared_ptr<HLObjectDescriptor>& descriptor, int32_t seconds,
                        double start);
    void readProducts(const ObjectPtr& object, const std::vector<Text>& skus);
    bool hasMediator(const std::string& name) const;

    // --- reward collection
    void acceptRewardResult(const WeakObject& weakObject, const Value& result);
    void acceptRewardFault(const WeakObject& weakObject);
    // The state change that ends a collection: true when one was outstanding for the item.
    bool endRewardCollection(const ObjectPtr& object);
    // Removes the item's icon mediator when it collects nothing and the item waits for nothing.
    void dropIdleDefaultStateIcon(const ObjectPtr& object);
    std::map<const World2PersistableObject*, std::weak_ptr<World2PersistableObject>> rewardAcceptingObjects_;

    std::map<const World2PersistableObject*, bool> outstanding_;
    std::map<const World2PersistableObject*, double> clickTimestamps_;
    std::set<const World2PersistableObject*> waiting_;
    std::map<const World2PersistableObject*, Details> details_;
    std::vector<std::weak_ptr<World2PersistableObject>> queued_;
    std::set<const World2PersistableObject*> pendingDetails_;
    std::map<std::string, std::vector<std::weak_ptr<World2PersistableObject>>> hlObjectsByIsrn_;
    std::map<const World2PersistableObject*, Watched> watched_;
    std::map<std::string, std::vector<Text>> suggestedHelpAtHlo_;
    std::set<std::string> collectedFindableObjects_;
    Subscription detailsTimer_;

    // reward timeouts
    void startRewardTimeouts();
    void stopRewardTimeouts();
    void rewardTimeoutsLoaded(const Value& answer);
    Value rewardTimeoutChanged(Args args);
    std::shared_ptr<DictionaryCollection> activeRewardTimeouts_;
    double lastRewardTimeoutRetrieval_ = 0;
    Subscription rewardTimeoutTimer_;
    std::shared_ptr<Object> rewardTimeoutHandlers_;

    // buying energy
    void fillEnergyDialog();
    void refillEnergyDialog(const std::weak_ptr<HLOAquireEnergyDialog>& asked);
    void buyEnergy();
    void buyEnergyFrom(const std::vector<Value>& proxies);
    void energyInventoryFailed();
    void setEnergyBuying(bool buying);
    void energyBought();
    void energyFault(const Value& info);
    void closeEnergyDialog();
    std::shared_ptr<HLOAquireEnergyDialog> energyDialog_;
    Subscription energyBuy_, energyClose_;
    // The energy purchase is at the server: "Buy" stays off, so one press buys once.
    bool energyBuying_ = false;

    std::shared_ptr<BaseHLOBubbleMediator> bubble_;
    Subscription landscape_;
    std::shared_ptr<HLObjectWatcherMediator> click_;
    std::shared_ptr<HLOSkipClickMediator> skip_;
    bool registered_ = false;

    // --- help purchases and help suggestions (HLOManagerHelp.cpp)
public:
    static constexpr std::string_view ACQUIRE_HELP_PAGE = "/client/HLO/acquireHelpOpen/topBar";
    static constexpr int64_t SUGGESTION_RETRY_MS = 1000;
    // The help dialog from aquireHelp until it closes; on the modal stack once its products are in.
    const std::shared_ptr<HLOAquireHelpDialog>& helpDialog() const { return helpDialog_; }
    // The object keys suggested for the room, in order; none when it has no list.
    const std::vector<Text>* suggestedHelpAt(const Text& roomId) const;

private:
    void fillHelpDialog(const std::shared_ptr<HLOAquireHelpDialog>& dialog);
    void refillHelpDialog(const std::weak_ptr<HLOAquireHelpDialog>& asked);
    void helpProductsFailed(const std::weak_ptr<HLOAquireHelpDialog>& asked);
    void helpDialogBuy(Event& e);
    // Looks at the suggestions again once the items that were held are all still there.
    void retrySuggestedHloHelp(const Text& roomId, const std::vector<std::weak_ptr<Object>>& held);
    void closeHelpDialog();
    void purchaseHelpProducts(const std::vector<Text>& skus);
    // Marks the room's unread ask-for-help notes read, at the server too.
    static void markHelpNotesRead(const Text& roomId);

    std::shared_ptr<HLOAquireHelpDialog> helpDialog_;
    Subscription helpDialogBuy_;
    Subscription helpDialogClose_;
    std::map<std::string, Subscription> suggestionRetries_;
};

}  // namespace kalvo
