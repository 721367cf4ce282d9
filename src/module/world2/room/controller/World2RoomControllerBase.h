#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/world2/room/IRoomController.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "platform/value/Text.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class World2RoomLoader;

class AutoclickerPreventionCanvas;
class AvatarPositionAction;
class IContextFacade;
class PropertyState;
class RoomInfo;
class RoomState;
class World2AvatarImpl;
class World2RoomImpl;
class WorldBaseAvatar;
namespace platform {
class ArrayCollection;
class DisplayObject;
class Event;
}  // namespace platform

// The controller of one room change and of the room while the user stands in it, the member
// "RoomController" followed by the room id of the world context. It waits for the room model
// (from the room file loader), the room state and the room channel, sets the room up once all
// three are there, creates the room context, places the own avatar and commits the change at
// the world controller. This class is complete for a room that needs no server; the networked
// controller adds the room service and the room channel.
class World2RoomControllerBase : public ControllerMediator, public virtual IRoomController {
public:
    static constexpr uint32_t AUTOCLICK_PREVENTION_COUNT = 4;
    static constexpr const char* MEDIATOR_PREFIX = "RoomController";
    static constexpr std::string_view WORLD_BUS = contexts::WorldBus;
    static constexpr std::string_view HLO_MANAGER = contexts::HLOManager;
    static constexpr std::string_view ROOM_CONTEXT_TYPE = contexts::World2Room;
    static constexpr const char* AUTO_CLICKER = "AUTO_CLICKER";
    // The key suffix under which an interactive object's status travels.
    static constexpr std::string_view STATUS_SUFFIX = ".transients.status";
    static constexpr double DEFAULT_X = 200;
    static constexpr double DEFAULT_Y = 200;

    World2RoomControllerBase(std::shared_ptr<RoomInfo> info, Text fromIsrn, uint32_t profileId, Text uct,
                             Text source = Text("local"), Text version = Text("default"));
    ~World2RoomControllerBase() override;

    // --- member
    Text getMediatorName() const override;
    void initialize() override;
    void dispose() override;

    // --- the road of a room change
    virtual void initializeHollywood();
    virtual void changeRoom();
    virtual void getRoomState();
    // The room model from the loader; ignored once the controller has been disposed.
    virtual void setRoom(std::shared_ptr<World2RoomImpl> room);
    std::shared_ptr<World2RoomImpl> room() const override { return room_; }
    bool roomChannelPending() const { return roomChannelPending_; }
    virtual void setRoomChannelPending(bool value) { roomChannelPending_ = value; }
    // Runs the set-up once the model, a state and the channel are all there.
    void initializeroom();
    virtual void internal_enter();
    virtual void onRoomEnter(const Value& result = Value());
    virtual void onRoomEnterFault(const Value& fault);
    virtual void cancelRoomChange(bool doNotShowChooser = false);

    // Applies one shared property state to an object graph. From a room, only the room's
    // children are reached, and below them declared members and list or map entries.
    static void setPropertyState(const std::shared_ptr<Object>& target, const std::shared_ptr<PropertyState>& state,
                                 bool forceHelpDelta = false);

    // --- IRoomController
    void leaveRoom(Text targetIsrn = Text(""), bool noLeave = false, bool third = false) override;
    std::shared_ptr<RoomInfo> roomInfo() const override { return roomInfo_; }
    bool isRoomChangeAccepted() const override;
    bool sendNoLeave() const override { return sendNoLeave_; }
    void setSendNoLeave(bool value) override { sendNoLeave_ = value; }
    void addAvatar(std::shared_ptr<IWorldBaseAvatar> avatar) override;
    void enable() override;
    void disable() override {}
    std::shared_ptr<platform::ArrayCollection> roomUserProfileIds() const override { return roomUserProfileIds_; }

    // --- the room context's requests
    virtual void sendMessage(const std::shared_ptr<platform::Event>& event);
    virtual void testDisconnect(const std::shared_ptr<platform::Event>& event);
    bool hasPrivilege(const Text& name) const;
    bool checkPrivilege(const Text& name) const;

    // --- state
    const Text& isrn() const { return isrn_; }
    bool roomDataPending() const { return roomDataPending_; }
    bool roomChangeCanceled() const { return roomChangeCanceled_; }
    bool enterComplete() const { return enterComplete_; }
    bool disabled() const { return disabled_; }
    // A room state waits for the set-up.
    bool roomStatePresent() const { return roomState_ != nullptr; }
    const std::shared_ptr<World2AvatarImpl>& userAvatar() const { return userAvatar_; }
    const std::shared_ptr<IContextFacade>& roomFacade() const { return roomFacade_; }
    const std::shared_ptr<AvatarPositionAction>& tempAvatarPosition() const { return tempAvatarPosition_; }
    static uint32_t roomEnterCount();
    // The overlay of the client's run, made on first need.
    static std::shared_ptr<AutoclickerPreventionCanvas> autoclickerPreventionPopup();

protected:
    // The world context this controller is a member of; null once removed.
    std::shared_ptr<IContextFacade> worldFacade() const;
    // The world controller, as the member "Model" of the world context.
    IRoomChangeHost* roomChangeHost() const;
    // Work for the room while the controller is disabled waits here.
    void runOrBacklog(std::function<void()> fn);
    // The stored room state, applied by the next set-up.
    void setRoomState(std::shared_ptr<RoomState> state) { roomState_ = std::move(state); }
    // Builds the own avatar's entry action at the room's default position.
    void placeEntry();
    // A record for the server log (fault code, severity).
    void sendLog(std::string_view shortMessage, std::string_view faultCode, std::string_view severity,
                 const std::string& errorName, const std::string& errorText, bool withVersion) const;
    void logToWindow(uint32_t level, const std::string& text) const;

    Text uct_;
    Text source_;
    Text fromIsrn_;
    Text version_;
    Text reservationId_;
    uint32_t profileId_ = 0;
    bool roomDataPending_ = false;
    bool roomChangeCanceled_ = false;
    bool enterComplete_ = false;
    bool disabled_ = true;
    bool disposed_ = false;
    // The room file's load in flight; a disposed controller lets it go.
    std::weak_ptr<World2RoomLoader> roomLoader_;
    std::shared_ptr<World2AvatarImpl> userAvatar_;
    std::shared_ptr<AvatarPositionAction> tempAvatarPosition_;
    std::vector<std::function<void()>> messageBacklog_;
    std::map<std::string, std::shared_ptr<WorldBaseAvatar>> tempAvatarProperties_;

private:
    void applyRoomState(const std::shared_ptr<RoomState>& state);
    void createRoomContext();
    void attachRoomContext();
    void deleteRoomContext();
    void showAutoclickerPrevention();
    // Hands a context event on to `to` as the shared event it is.
    void relayEvent(void (World2RoomControllerBase::*to)(const std::shared_ptr<platform::Event>&), platform::Event& e);

    static std::shared_ptr<AutoclickerPreventionCanvas>& popupSlot();

    Text isrn_;
    std::shared_ptr<RoomInfo> roomInfo_;
    std::shared_ptr<RoomState> roomState_;
    std::shared_ptr<World2RoomImpl> room_;
    std::shared_ptr<IContextFacade> roomFacade_;
    // The holder of the room's view on the screen's room layer, which a later room's holder
    // replaces: a room restored after a cancelled change puts it back.
    std::shared_ptr<platform::DisplayObject> viewHolder_;
    std::shared_ptr<platform::ArrayCollection> roomUserProfileIds_;
    std::weak_ptr<IContextFacade> facade_;
    std::vector<Subscription> roomContextListeners_;
    Subscription contextComplete_;
    bool sendNoLeave_ = false;
    bool roomChannelPending_ = false;
};

}  // namespace kalvo
