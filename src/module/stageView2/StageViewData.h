#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class BuildRoomDescription;
class IBaseProfileInfo;
class IUserData;
class LayoutedPlainRoomDescription;

// The sort keys of a room's layout z: the user's rooms first, then the room waiting to be built,
// then the rooms of later levels.
struct RoomSortConsts {
    static constexpr int32_t Z_USER_ROOM = 0;
    static constexpr int32_t Z_WAITING_ROOM = 1;
    static constexpr int32_t Z_UPCOMING_ROOM = 2;
};

// A house of rooms as its window shows it. Every property is observable: a change to a value not
// identical to the current one raises "propertyChange" on dispatcher() naming the property, with
// the old and the new value.
class IOtherStageViewData {
public:
    virtual ~IOtherStageViewData() = default;
    virtual const std::shared_ptr<platform::EventDispatcher>& dispatcher() const = 0;
    // Null until the house has loaded.
    virtual std::shared_ptr<ArrayCollection> rooms() const = 0;
    virtual void setRooms(std::shared_ptr<ArrayCollection> rooms) = 0;
    virtual Text name() const = 0;
    virtual void setName(Text name) = 0;
    virtual int32_t ownerProfileId() const = 0;
    virtual void setOwnerProfileId(int32_t id) = 0;
    virtual bool isOwnStageView() const = 0;
    virtual std::shared_ptr<IBaseProfileInfo> ownerProfile() const = 0;
    virtual void setOwnerProfile(std::shared_ptr<IBaseProfileInfo> profile) = 0;
};

// The signed-in user's own house adds the rooms of later levels, the room waiting to be built
// and the state of building it.
class IOwnStageViewData : public virtual IOtherStageViewData {
public:
    virtual std::shared_ptr<ArrayCollection> upcomingRooms() const = 0;
    virtual void setUpcomingRooms(std::shared_ptr<ArrayCollection> rooms) = 0;
    virtual std::shared_ptr<BuildRoomDescription> waitingRoomDescription() const = 0;
    virtual void setWaitingRoomDescription(std::shared_ptr<BuildRoomDescription> room) = 0;
    virtual bool roomsLoaded() const = 0;
    virtual void setRoomsLoaded(bool loaded) = 0;
    virtual bool isAcceptInProgress() const = 0;
    virtual void setIsAcceptInProgress(bool inProgress) = 0;
    virtual std::shared_ptr<LayoutedPlainRoomDescription> acceptingRoomDescription() const = 0;
    virtual void setAcceptingRoomDescription(std::shared_ptr<LayoutedPlainRoomDescription> room) = 0;
};

// The data member "StageViewProxy" of another user's house.
class OtherStageViewProxy : public Proxy, public virtual IOtherStageViewData {
public:
    static constexpr std::string_view NAME = "StageViewProxy";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override;

    const std::shared_ptr<platform::EventDispatcher>& dispatcher() const override { return dispatcher_; }
    std::shared_ptr<ArrayCollection> rooms() const override { return rooms_; }
    void setRooms(std::shared_ptr<ArrayCollection> rooms) override;
    Text name() const override { return name_; }
    void setName(Text name) override;
    int32_t ownerProfileId() const override { return ownerProfileId_; }
    void setOwnerProfileId(int32_t id) override;
    bool isOwnStageView() const override { return false; }
    std::shared_ptr<IBaseProfileInfo> ownerProfile() const override { return ownerProfile_; }
    void setOwnerProfile(std::shared_ptr<IBaseProfileInfo> profile) override;

protected:
    // Raises the change of one property.
    void changed(std::string_view property, Value oldValue, Value newValue);

    std::shared_ptr<platform::EventDispatcher> dispatcher_ = std::make_shared<platform::EventDispatcher>();
    std::shared_ptr<ArrayCollection> rooms_;
    Text name_;
    int32_t ownerProfileId_ = 0;
    std::shared_ptr<IBaseProfileInfo> ownerProfile_;
};

// The data member "StageViewProxy" of the own house. Its owner is always the signed-in user.
class OwnStageViewProxy : public OtherStageViewProxy, public IOwnStageViewData {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    int32_t ownerProfileId() const override;
    // Another id than the signed-in user's is an illegal operation.
    void setOwnerProfileId(int32_t id) override;
    bool isOwnStageView() const override { return true; }

    std::shared_ptr<ArrayCollection> upcomingRooms() const override { return upcomingRooms_; }
    void setUpcomingRooms(std::shared_ptr<ArrayCollection> rooms) override;
    std::shared_ptr<BuildRoomDescription> waitingRoomDescription() const override { return waitingRoom_; }
    void setWaitingRoomDescription(std::shared_ptr<BuildRoomDescription> room) override;
    bool roomsLoaded() const override { return roomsLoaded_; }
    void setRoomsLoaded(bool loaded) override;
    bool isAcceptInProgress() const override { return isAcceptInProgress_; }
    void setIsAcceptInProgress(bool inProgress) override;
    std::shared_ptr<LayoutedPlainRoomDescription> acceptingRoomDescription() const override { return accepting_; }
    void setAcceptingRoomDescription(std::shared_ptr<LayoutedPlainRoomDescription> room) override;

    // The signed-in user; start-up takes it from "com.kalvo::User", tests may give it.
    void setAuthUser(std::shared_ptr<IUserData> user) { authUser_ = std::move(user); }

private:
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<ArrayCollection> upcomingRooms_;
    std::shared_ptr<BuildRoomDescription> waitingRoom_;
    bool roomsLoaded_ = false;
    bool isAcceptInProgress_ = false;
    std::shared_ptr<LayoutedPlainRoomDescription> accepting_;
};

}  // namespace kalvo
