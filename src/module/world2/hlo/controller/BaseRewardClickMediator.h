#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/hlo/view/RandomReward.h"
#include "module/world2/hlo/view/RewardContainer.h"
#include "platform/geom/Rectangle.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/PendingTimers.h"
#include "platform/ui/tweens/TweenTimeline.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class HLObjectDescriptor;
class World2Object;
class World2RoomContainer;

// The rewards a room object hands out: each jumps out of the object's view, bounces down beside
// it and waits; the pointer touching it collects it, and so does the collection timeout 10 s
// after the latest one jumped out. Once every reward is collected the mediator removes itself
// from its context; it also goes on a room change or when its object's context is deleted,
// collecting what still waits, so no reward stays in the room.
//
// Subclasses give the member name and decide what they show (displayReward) and whether the
// timeout removes them (canRemoveOnRewardTimeOut).
class BaseRewardClickMediator : public Mediator, public IRoomChangeListener {
public:
    static constexpr std::string_view GUI_MANAGER = contexts::GuiManager;
    static constexpr std::string_view WORLD_BUS = contexts::WorldBus;
    static constexpr std::string_view NEEDS_POOL = contexts::HLONeedsPool;
    static constexpr std::string_view HAPPY_HOUR = contexts::HappyHour;
    static constexpr std::string_view HOME_VALUE_CHANGED = "com.kalvo.service.room.message.HomeValueChangedMessage";
    static constexpr int64_t COLLECTION_TIMEOUT_MS = 10000;
    static constexpr double RISE_SECONDS = 0.2;
    static constexpr double FALL_SECONDS = 0.8;
    static constexpr double SIDEWAYS_SECONDS = 1;

    // With a sku, the random rewards of its descriptor are known (generateRandomRewardInfo).
    explicit BaseRewardClickMediator(std::shared_ptr<World2Object> object, Text sku = Text());
    ~BaseRewardClickMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The base has no name: "You must sublass and override!".
    Text getMediatorName() const override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IRoomChangeListener: a room change collects every reward and removes the mediator.
    void enterRoom(Text) override {}
    void changeRoom(Text currentRoomId, Text nextRoomId) override;
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text) override {}
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}

    bool hasObject(const World2Object* object) const { return object && object == object_.get(); }
    bool isCollecting() const { return isCollecting_; }
    void setIsCollecting(bool v) { isCollecting_ = v; }

    // --- state, for tests
    const std::shared_ptr<World2Object>& object() const { return object_; }
    const std::shared_ptr<HLObjectDescriptor>& descriptor() const { return descriptor_; }
    const std::shared_ptr<World2RoomContainer>& roomView() const { return roomView_; }
    const DisplayObjectPtr& objectView() const { return objectView_; }
    // The rewards shown and not yet collected, oldest first.
    std::vector<RewardContainerPtr> rewardCollection() const;
    bool registered() const { return registered_ && facade() != nullptr; }

protected:
    // Shows one reward: it jumps out of the object and lands beside it; target is where it flies
    // when collected, in the GUI's top layer.
    virtual void displayReward(std::string_view messageType, DisplayObjectPtr icon,
                               std::optional<platform::Rectangle> target, const RandomRewardInfo& randomInfo);
    RandomRewardInfo generateRandomRewardInfo(std::string_view messageType, uint32_t amount,
                                              std::string_view sku = {}) const;
    // Puts a new container into the room view: the base adds it to the bubble layer.
    virtual void addRewardContainer(const RewardContainerPtr& container);
    // Takes the mediator out of its context (which collects what still waits).
    void removeSelf();
    // Whether the collection timeout removes the mediator; the base: while it is registered.
    virtual bool canRemoveOnRewardTimeOut() const;

private:
    struct Reward {
        RewardContainerPtr container;
        Subscription created;
        Subscription touched;
        Subscription waiting;  // for the object's view to get its size
        TweenTimelinePtr jump;
    };

    void fetchDescriptor(bool retry);
    void refetchDescriptor();
    // Calls `then` with the reward's container while it is still there.
    void withContainer(const std::weak_ptr<RewardContainer>& weakContainer,
                       void (BaseRewardClickMediator::*then)(const RewardContainerPtr&));
    // The room's and the object's views, looked up again while either is missing.
    void lookUpViews();
    void containerCreated(const RewardContainerPtr& container);
    void landed(const RewardContainerPtr& container);
    void collect(const RewardContainerPtr& container);
    void collectionTimeout();
    void objectContextDeleted(Event& e);
    // Stops the reward's animation and timer and takes it out of the room view's layers.
    void takeOut(Reward& reward);
    void collectAll();
    Reward* find(const RewardContainer* container);

    std::shared_ptr<World2Object> object_;
    Text sku_;
    std::shared_ptr<HLObjectDescriptor> descriptor_;
    std::shared_ptr<World2RoomContainer> roomView_;
    DisplayObjectPtr objectView_;
    std::vector<Reward> rewards_;
    bool isCollecting_ = false;
    bool registered_ = false;
    PendingTimers timers_;  // every reward's own, all stopped on disposal
    Subscription objectContextDeleted_;
};

}  // namespace kalvo
