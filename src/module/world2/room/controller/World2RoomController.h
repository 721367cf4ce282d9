#pragma once

#include <memory>

#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/room/controller/World2RoomControllerBase.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class RoomService;
namespace platform {
class AsyncMessage;
class Event;
}  // namespace platform

// The per-room controller of a room on the server. Besides the room file it waits for the room
// state and the room channel:
//  - getRoomState: the room's handlers go on the messaging manager, the channel is connected
//    (roomChannelPending meanwhile), and at the room service "RoomService(<room id>)" a place is
//    reserved (reserve(own avatar, client id, room left, version, no-leave flag)) and then the
//    state asked for (getRoomState(reservation id));
//  - internal_enter: enter(enter info with the reservation id, [entry action], no-leave flag,
//    client id), answered by onRoomEnter or onRoomEnterFault.
// A refused reservation or state, and a channel that cannot be connected, cancel the change.
// Room messages wait in the backlog while the controller is disabled.
class World2RoomController : public World2RoomControllerBase,
                             public INetworkedRoomController,
                             public IRoomControllerImpl {
public:
    static constexpr const char* PROPERTY_STATE_CHANGED = "com.kalvo.service.room.message.PropertyStateChangedMessage";
    // The places of room objects whose value only the server sets (its persistence strategies).
    static bool isServerPlace(std::string_view key);
    static constexpr const char* AVATAR_ENTERED = "com.kalvo.service.room.message.AvatarEnteredMessage";
    static constexpr const char* AVATAR_LEFT = "com.kalvo.service.room.message.AvatarLeftMessage";
    // The leave reason with which the server sends a blacklisted user out of the room.
    static constexpr const char* BLACKLISTED = "BLACKLISTED";
    // The room owner's request to the clients of the users it names to step their avatars to the
    // given places: body { senderId, avatars: [{ profileId, x, y }] }.
    static constexpr const char* BOUNCE_AVATARS = "com.kalvo.service.room.BounceAvatars";
    // A bounced avatar looks for free ground on rings around its place, this far apart, up to
    // kBounceReach away, kBounceDirections samples a ring.
    static constexpr double kBounceStep = 8;
    static constexpr double kBounceReach = 400;
    static constexpr int kBounceDirections = 16;

    World2RoomController(std::shared_ptr<RoomInfo> info, Text fromIsrn, uint32_t profileId, Text uct,
                         Text source = Text("local"), Text version = Text("default"));
    ~World2RoomController() override;

    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void dispose() override;

    void getRoomState() override;
    void internal_enter() override;
    void sendMessage(const std::shared_ptr<platform::Event>& event) override;
    void testDisconnect(const std::shared_ptr<platform::Event>& event) override;

    // --- IRoomController
    void leaveRoom(Text targetIsrn = Text(""), bool noLeave = false, bool third = false) override;

    // --- INetworkedRoomController
    bool leftBlacklisted() const override { return leftBlacklisted_; }
    void setTargetRoom(Text isrn) override { targetRoom_ = std::move(isrn); }
    const Text& targetRoom() const { return targetRoom_; }
    void setLeaveCallback(LeaveCallback callback) override { leaveCallback_ = std::move(callback); }
    void suggestHelpAtHlo(Text isrn) override;

    // --- IRoomControllerImpl
    void setWebcamStatus(bool on) override;
    void performAction(Text action, uint32_t amount) override;
    void performEmote(Text emote) override;
    void setGameInfo(std::shared_ptr<IGameInfo> info) override;
    void setGhostMode(Text roomId, bool on) override;
    void bounceAvatars(Text roomId) override;
    void applyObjectMessage(std::shared_ptr<PublicChatObjectMessage> message) override;
    void changingAvatarDress(Text avatarId, Text avatarType, bool changing) override;

    // The free place nearest to the point, on the rings around it; null when none is in reach.
    static std::shared_ptr<P2D> freePlaceNear(IPathMediator& paths, const P2D& at);

    // --- room messages, as the messaging manager hands them over
    void receiveRoomMessage(const std::shared_ptr<platform::AsyncMessage>& message);

private:
    std::shared_ptr<RoomService> roomService() const;
    void reserved(const Value& answer);
    void stateArrived(const Value& answer);
    Value receiveRoomEvent(Args args);
    void applyLiveMessage(const std::shared_ptr<platform::AsyncMessage>& message);
    void registerRoomHandlers();
    void unregisterRoomHandlers();
    void reserve();
    void requestState();
    void channelConnected();
    void stepFailed(const char* step, const Value& fault);
    // Leaves at the room service (unless no-leave) and stops the room's messaging, once.
    void leave(const Text& target, bool noLeave, std::function<void()> then);
    void applyMessage(const std::shared_ptr<platform::AsyncMessage>& message);
    void applyMovement(const platform::AsyncMessage& message);
    void applyPropertyStates(const Value& body);
    // A property state another client sent: applied only when its senderId is the broker's stamp
    // and its place is none that the server keeps; dropped with a warning otherwise.
    void applyClientPropertyState(const platform::AsyncMessage& message, const Value& stamp);
    void avatarEntered(const Value& body);
    void avatarLeft(const Value& body);
    void changeOwnAvatar(const char* member, Value value);
    IPathMediator* pathMediator() const;
    // Steps every user's avatar that stands on an item to free ground.
    void bounceNow();
    void placementsChanged(platform::Event& event);
    void bounceLater();
    void moveOwnAvatar(std::shared_ptr<P2D> to);
    void publishBounce(const std::shared_ptr<Array>& entries);
    // The owner's bounce: this client steps its own avatar to the place named for it.
    void applyBounce(const platform::AsyncMessage& message, const Value& stamp);
    bool isCurrent() const;

    Text targetRoom_;
    LeaveCallback leaveCallback_;
    std::shared_ptr<Object> messageTable_;
    bool handlersRegistered_ = false;
    bool left_ = false;
    bool leftBlacklisted_ = false;
    bool ghostMode_ = false;
    // While the room has changes, items placed later (a moved item lands after its move began)
    // bounce the avatars again, once per turn of the loop.
    Subscription onPlacements_;
    bool bouncePending_ = false;
};

}  // namespace kalvo
