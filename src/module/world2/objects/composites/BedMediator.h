#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IWorldBaseAvatar;
class World2BedObjectImpl;
class World2ObjectSprite;

// The member "BedComposite" of beds: it lays a sitter shown lying onto the sleep part, hides its
// shadow and lifts its overlay, and tells adopted clips when the bed is taken and free again.
class BedMediator : public Mediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static constexpr std::string_view NAME = "BedComposite";
    static constexpr std::string_view NO_BED_TRACE = "BedComposite did not find IWorld2BedObject will not initialize";
    static constexpr std::string_view LIE_ANIMATION = "lie";
    static constexpr double kOverlayShift = 20;

    BedMediator() : Mediator(Value()) {}
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

protected:
    const std::shared_ptr<World2BedObjectImpl>& bed() const { return bed_; }

private:
    void chillerChanged();
    void onStandUp();
    void restoreLastSleeper();

    std::shared_ptr<World2BedObjectImpl> bed_;
    std::shared_ptr<IWorldBaseAvatar> lastSleeper_;
    bool lastSleeperLying_ = false;
    Subscription sitterEvents_;
    Subscription standUpEvents_;
    Subscription partEvents_;
};

// The bed of a bed view: a click sends the own avatar to lie down on it.
class InteractiveBedMediator : public BedMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;
    void dispose() override;

private:
    void makeAvatarLieDown(Event& click);
    // The pointer over the bed tints it.
    void highlight(bool over);

    std::shared_ptr<World2ObjectSprite> objectView_;
    std::vector<Subscription> viewEvents_;
};

}  // namespace kalvo
