#pragma once

#include <cstdint>
#include <memory>

#include "domain/room/Avatars.fwd.h"
#include "domain/room/Geometry.fwd.h"
#include "domain/room/Room.fwd.h"
#include "domain/room/RoomItemInterfaces.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// One action of an avatar's or pet's queue. iM marks the action with which the own avatar was
// placed on entering the room; it never travels.
class IAvatarAction {
public:
    virtual ~IAvatarAction() = default;
    virtual bool iM() const = 0;
    virtual void setIM(bool value) = 0;
    virtual int32_t sequenceId() const = 0;
    virtual void setSequenceId(int32_t value) = 0;
    virtual const std::shared_ptr<AvatarActionType>& type() const = 0;
    virtual void setType(std::shared_ptr<AvatarActionType> value) = 0;
};

// An action at a position with a facing; the facing is the roll of attitude.
class IAvatarPositionAction : public IAvatarAction {
public:
    virtual const std::shared_ptr<P2D>& position() const = 0;
    virtual void setPosition(std::shared_ptr<P2D> value) = 0;
    virtual const std::shared_ptr<Attitude>& attitude() const = 0;
    virtual void setAttitude(std::shared_ptr<Attitude> value) = 0;
};

// Withdraws the queued actions from cancelId on.
class IAvatarCancelAtAction : public IAvatarAction {
public:
    virtual int32_t cancelId() const = 0;
    virtual void setCancelId(int32_t value) = 0;
};

// An action that halts the playing of the queue until the client plays it on.
class IAvatarDurableAction {
public:
    virtual ~IAvatarDurableAction() = default;
    virtual int32_t duration() const = 0;
    virtual void setDuration(int32_t value) = 0;
};

class IWorldBaseAvatar : public IDepthSortable {
public:
    virtual const Text& profileId() const = 0;
    virtual void setProfileId(Text value) = 0;
    virtual std::shared_ptr<World2Room> parent() const = 0;
    virtual void setParent(std::shared_ptr<World2Room> value) = 0;
    virtual const std::shared_ptr<ActionDisplayData>& actionDisplayData() const = 0;
    virtual void setActionDisplayData(std::shared_ptr<ActionDisplayData> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& actionQueue() const = 0;
    virtual void setActionQueue(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const Text& type() const = 0;
    virtual void setType(Text value) = 0;
    virtual const std::shared_ptr<IAvatarAction>& currentAction() const = 0;
    virtual void setCurrentAction(std::shared_ptr<IAvatarAction> value) = 0;
    virtual bool disposing() const = 0;
    virtual void setDisposing(bool value) = 0;
    virtual const std::shared_ptr<Attitude>& attitude() const = 0;
    virtual void setAttitude(std::shared_ptr<Attitude> value) = 0;
    virtual bool clientDurableActionLock() const = 0;
    virtual void setClientDurableActionLock(bool value) = 0;
    virtual bool isHidden() const = 0;
    virtual void setIsHidden(bool value) = 0;
};

// The game a user plays: title keys the overlay text; opponent is 0 for a game played alone.
class IGameInfo {
public:
    virtual ~IGameInfo() = default;
    virtual const Text& title() const = 0;
    virtual void setTitle(Text value) = 0;
    virtual int32_t opponent() const = 0;
    virtual void setOpponent(int32_t value) = 0;
};

}  // namespace kalvo
