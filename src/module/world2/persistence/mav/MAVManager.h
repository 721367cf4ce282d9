#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/PendingTimers.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AccelerateModalDialog;
class IBubble;
class RoomService;
class CallProxy;
class MAVBubbleContent;
class MAVModalDialogBase;
class World2PersistableObject;

// The member "MAVManager" of "com.kalvo.world2::MAVManager": a click on a click-counter object
// asks the room's server for the object's lock and shows a bubble at the clicked display with
// what the user may do: one step ("increment"), a paid acceleration ("accelerate"), an
// invitation of friends, or, at the goal, buying the object. One bubble per display object.
class MAVManager : public ControllerMediator, public IMAVManager {
public:
    static constexpr std::string_view NAME = "MAVManager";
    static constexpr const char* CHOOSE_ACTION_STATE = "chooseActionState";
    static constexpr const char* ACTION_COMPLETE_STATE = "actionCompleteState";
    static constexpr const char* OBJECT_COMPLETE_STATE = "objectCompleteState";
    static constexpr const char* VIRALITY_STATE = "viralityState";
    static constexpr int32_t BUBBLE_SECONDS = 5;
    static constexpr int64_t RECLICK_MS = 5000;
    static constexpr std::string_view MISSING_ATTRIBUTES = "following obligatory attributes are missing ";
    static constexpr std::string_view DIRECT_REQUEST_PATH = "/Client/FBReq/MAVdirect";

    MAVManager();
    ~MAVManager() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMAVManager::desc}; }
    void initialize() override;
    void dispose() override;

    // Throws the own base profile's pending-data error while it loads; nothing is shown then.
    void mavClicked(std::shared_ptr<World2PersistableObject> object,
                    std::shared_ptr<platform::DisplayObject> view) override;
    // Repeats the user's click on the object's context 5,000 ms from now, so a fresh bubble
    // with a fresh lock shows.
    void reclick(const std::shared_ptr<World2PersistableObject>& object);

    // "0-" + the profile id + "-" begins the room id: that user's own room.
    static bool isOwnRoom(std::string_view isrn, int32_t profileId);
    // Hours and minutes of a lock, as the bubble shows them; a lock below one minute reads as one.
    static std::pair<Text, Text> nextTimeToDevelop(double offsetMs);

    // --- state, for tests
    std::shared_ptr<IBubble> bubbleAt(const platform::DisplayObject* owner) const;
    std::shared_ptr<MAVBubbleContent> contentAt(const platform::DisplayObject* owner) const;
    const std::shared_ptr<MAVModalDialogBase>& lastDialog() const { return lastDialog_; }

private:
    struct Open {
        std::weak_ptr<platform::DisplayObject> alive;
        const platform::DisplayObject* owner = nullptr;
        std::shared_ptr<IBubble> bubble;
        std::shared_ptr<MAVBubbleContent> content;
        std::vector<Subscription> actions;  // the content's action events
        Subscription rebuy;
        Subscription closed;
    };

    // What a lock question was asked for: the answer counts while all of it is still there.
    struct Asked {
        std::weak_ptr<World2PersistableObject> object;
        std::weak_ptr<platform::DisplayObject> view;
        std::weak_ptr<IBubble> bubble;
        const platform::DisplayObject* owner = nullptr;
    };

    std::shared_ptr<RoomService> roomService(const Text& isrn) const;
    void ownerNameCame(const platform::DisplayObject* owner, const std::weak_ptr<MAVBubbleContent>& content,
                       int32_t ownerId);
    void productArrived(const std::weak_ptr<MAVBubbleContent>& content, const Value& answer);
    void productFault(const std::weak_ptr<MAVBubbleContent>& content);
    void propertyInfoAnswered(const Asked& asked, const Value& answer);
    void propertyInfoFault(const Asked& asked);
    void clickAgain(const std::weak_ptr<World2PersistableObject>& clicked);
    Open* openAt(const platform::DisplayObject* owner);
    const Open* openAt(const platform::DisplayObject* owner) const;
    void openBubble(const std::shared_ptr<World2PersistableObject>& object,
                    const std::shared_ptr<platform::DisplayObject>& view, bool complete);
    void showOwnerName(const platform::DisplayObject* owner, const std::shared_ptr<MAVBubbleContent>& content,
                       int32_t ownerId);
    void lookUpProduct(const std::shared_ptr<MAVBubbleContent>& content, const Text& sku);
    void askPropertyInfo(const std::shared_ptr<World2PersistableObject>& object,
                         const std::shared_ptr<platform::DisplayObject>& view);
    void propertyInfoArrived(const std::shared_ptr<World2PersistableObject>& object,
                             const std::shared_ptr<platform::DisplayObject>& view,
                             const std::shared_ptr<IBubble>& bubble, const Value& info);
    void listenToActions(Open& open, bool choose);
    void standardAction(const platform::DisplayObject* owner);
    void accelerate(const platform::DisplayObject* owner);
    void acceleratedAction(const std::weak_ptr<AccelerateModalDialog>& shown);
    void virality(const platform::DisplayObject* owner);
    void rebuy(const platform::DisplayObject* owner);
    void sendCommand(const std::shared_ptr<World2PersistableObject>& object, std::string_view command);
    void commandAnswered(const Text& trigger, const Value& answer);
    void showCentred(const std::shared_ptr<MAVModalDialogBase>& dialog);
    void sendDirectRequest(const std::shared_ptr<World2PersistableObject>& object, std::string_view pagePath);
    // Removes the entry and its listeners, then has the bubble manager take the bubble away.
    void closeAndForget(const platform::DisplayObject* owner);

    std::shared_ptr<CallProxy> bubbles_;
    std::vector<Open> open_;
    std::shared_ptr<MAVModalDialogBase> lastDialog_;
    Subscription accelerated_;
    PendingTimers reclicks_;
    bool disposed_ = false;
};

}  // namespace kalvo
