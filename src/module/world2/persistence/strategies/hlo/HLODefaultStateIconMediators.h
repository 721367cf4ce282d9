#pragma once

#include <memory>
#include <string_view>

#include "core/mvc/ControllerMediator.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class HLOManager;
class IWorld2RoomContainer;
class RewardActiveMarkAnimation;
class World2PersistableObject;
namespace platform {
class AbstractMessage;
}  // namespace platform

// The reward mediator of one functional item, a member of "com.kalvo.world2::HLOManager": a
// collection offers it the reward messages of the server's reply, and it shows one reward
// jumping out of the item for each message it takes.
class HLORewardClickMediator : public Mediator {
public:
    HLORewardClickMediator(std::weak_ptr<HLOManager> manager, std::shared_ptr<World2PersistableObject> object);
    ~HLORewardClickMediator() override;

    void initialize() override;
    void dispose() override;

    bool hasObject(const std::shared_ptr<World2PersistableObject>& object) const;
    bool isCollecting() const { return isCollecting_; }
    void setIsCollecting(bool collecting) { isCollecting_ = collecting; }
    // True when it shows a reward for the message; a declined one is the caller's to deliver.
    virtual bool receiveLocalUserMessage(const Text& type, const std::shared_ptr<platform::AbstractMessage>& message);

protected:
    bool registered() const { return registered_; }
    const std::shared_ptr<World2PersistableObject>& object() const { return object_; }
    // The view of the room the item stands in.
    std::shared_ptr<IWorld2RoomContainer> roomView() const;
    // The item's view.
    std::shared_ptr<platform::DisplayObject> objectView() const;

    std::weak_ptr<HLOManager> manager_;

private:
    std::shared_ptr<World2PersistableObject> object_;
    bool isCollecting_ = false;
    bool registered_ = false;
};

// The default state icon of a functional item in another user's room, registered as
// "HLODefaultStateIcon" + the item's object key: a blue mark over an item that calls for help
// (HELP, or DISABLED with a help delta). The mark stands over the middle of the top edge of the
// item's view, its pointer's tip there.
class HLODefaultStateIconMediatorOther : public HLORewardClickMediator {
public:
    // The mark fades out in this many seconds when it is taken away gently.
    static constexpr double FADE_SECONDS = 0.25;

    HLODefaultStateIconMediatorOther(std::weak_ptr<HLOManager> manager, std::shared_ptr<World2PersistableObject> object);
    ~HLODefaultStateIconMediatorOther() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return name_; }
    void dispose() override;

    // Shows the mark for the item's state, marked (with a ring) when the flag is set.
    void displayMark(bool marked = false);
    // Takes the mark away: fading out, or at once; with release also lets go of its picture (the
    // item's state moved on, so the next mark is made afresh).
    void removeMark(bool fade = true, bool release = false);

    // The mark while it is shown (or fading out), none otherwise.
    std::shared_ptr<RewardActiveMarkAnimation> mark() const;
    bool markShown() const;
    // The holder of the mark in the room view's bubble layer.
    const UIComponentPtr& markContainer() const { return holder_; }

protected:
    // Whether the mark calls for a reward rather than for help.
    virtual bool showsReward() const { return false; }

private:
    void place();
    void takeAway();
    void dropMark();

    Text name_;
    UIComponentPtr holder_;
    std::shared_ptr<RewardActiveMarkAnimation> mark_;
    std::shared_ptr<IWorld2RoomContainer> shownIn_;
    platform::TweenPtr fade_;
    Subscription markClick_;
};

// The default state icon of a functional item in the user's own room: the gold mark over an item
// whose reward waits (REWARD_ACTIVE), the blue one over an item that calls for help.
class HLODefaultStateIconMediatorOwn : public HLODefaultStateIconMediatorOther {
public:
    using HLODefaultStateIconMediatorOther::HLODefaultStateIconMediatorOther;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    bool showsReward() const override;
};

}  // namespace kalvo
