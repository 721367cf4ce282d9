#pragma once

#include <memory>
#include <string_view>

#include "module/world2/hlo/controller/BaseRewardClickMediator.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class HLOManager;
class RewardActiveMarkAnimation;
class World2PersistableObject;
namespace platform {
class AbstractMessage;
}  // namespace platform

// The reward mediator of one functional item, a member of "com.kalvo.world2::HLOManager": a
// collection offers it the reward messages of the server's reply, and it shows one reward
// jumping out of the item for each message it takes, in the picture of the reward's kind (in a
// box when the item hands it out only by chance). A taken message reaches the user channel's
// handlers once its reward is collected, so the energy, coins or points change when the user
// sees the reward go.
class HLORewardClickMediator : public BaseRewardClickMediator {
public:
    HLORewardClickMediator(std::weak_ptr<HLOManager> manager, std::shared_ptr<World2PersistableObject> object);
    ~HLORewardClickMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void dispose() override;

    using BaseRewardClickMediator::hasObject;
    bool hasObject(const std::shared_ptr<World2PersistableObject>& object) const;
    // True when it shows a reward for the message; a declined one is the caller's to deliver.
    virtual bool receiveLocalUserMessage(const Text& type, const std::shared_ptr<platform::AbstractMessage>& message);
    // The messages whose rewards still wait.
    std::size_t pendingMessages() const { return pending_.size(); }

protected:
    void addRewardContainer(const RewardContainerPtr& container) override;
    bool canRemoveOnRewardTimeOut() const override;
    // The item, as the manager knows it.
    std::shared_ptr<World2PersistableObject> item() const;

    std::weak_ptr<HLOManager> manager_;

private:
    // Hands on the messages of the rewards that are no longer waiting (all of them with all).
    void deliverCollected(bool all);
    void deliverCollectedLater() const;

    struct Pending {
        RewardContainerPtr container;
        std::shared_ptr<platform::AbstractMessage> message;
        Subscription touched;
    };
    std::shared_ptr<platform::AbstractMessage> shown_;  // the message of the reward being shown
    std::vector<Pending> pending_;                      // in the order they were shown
    mutable Subscription later_;
};

// The default state icon of a functional item in another user's room, registered as
// "HLODefaultStateIcon" + the item's object key: a blue mark over an item that calls for help
// (HELP, or DISABLED with a help delta). The mark stands over the middle of the top edge of the
// item's view, its pointer's tip there; a click on the mark is a click on the item.
class HLODefaultStateIconMediatorOther : public HLORewardClickMediator {
public:
    // The mark fades out in this many seconds when it is taken away gently.
    static constexpr double FADE_SECONDS = 0.25;

    HLODefaultStateIconMediatorOther(std::weak_ptr<HLOManager> manager,
                                     std::shared_ptr<World2PersistableObject> object);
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
    // The timeout keeps the mediator while its item still waits for the user.
    bool canRemoveOnRewardTimeOut() const override;

private:
    void place();
    void markClicked(Event& e);
    void faded(bool release);
    void takeAway();
    void dropMark();

    Text name_;
    UIComponentPtr holder_;
    std::shared_ptr<RewardActiveMarkAnimation> mark_;
    std::shared_ptr<World2RoomContainer> shownIn_;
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
