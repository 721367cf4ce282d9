#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ActionCreator;
class World2Room;

// The view member of the signed-in user's own avatar: a click on the room walks it there along
// the found path (debounced, delayed on mobile devices), seats and beds make it sit or lie, it
// walks a few steps into the room after beaming in, and it tells the world bus where it walks
// and where it stops.
class World2OwnAvatarMediator : public World2AvatarMediator, public IOwnAvatarController {
public:
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2OwnAvatarMediator";
    static constexpr int32_t CLICK_DEBOUNCE = 500;
    static constexpr int64_t MOBILE_CLICK_DELAY = 200;
    static constexpr double USER_ROOM_SPREAD = 100;
    static constexpr double ROOM_SPREAD = 400;
    static constexpr double WALK_IN_START = 400;
    static constexpr double SPEED = 1;

    World2OwnAvatarMediator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    void dispose() override;

    void makeAvatarMove(std::shared_ptr<P2D> destination,
                        std::shared_ptr<IWorld2AvatarContainerPart> avatarContainerPart = nullptr,
                        bool initialMove = false, bool lieDown = false) override;
    void showAppearanceEffect(Text sku, AppearanceEffectType type, std::function<void()> onFinish = nullptr) override;

    bool hasMoved() const { return hasMoved_; }
    int32_t lastClick() const { return lastClick_; }
    // Half the walk-in's reach on each axis: 100 in a user's room ("0-..."), 400 elsewhere.
    static double walkInSpread(const Text& isrn);

protected:
    void onAppearanceFinish() override;
    void screenPositionChanged(Event* event = nullptr) override;
    void actionChange(Event* event = nullptr) override;

private:
    void onRoomClick(Event& event);
    void onRoomDoubleClick();
    void handleClick(double stageX, double stageY);
    void walkIn();
    // Calls fn once the room is complete (at once when it is), while avatar and room exist.
    void whenRoomComplete(Subscription& wait, void (World2OwnAvatarMediator::*fn)());
    void roomCompleted(Subscription* wait, void (World2OwnAvatarMediator::*fn)());
    void centreCamera();
    std::shared_ptr<World2Room> room() const;
    void callOwnMove(std::shared_ptr<P2D> destination, bool initialMove);

    ActionCreator* actionCreator_ = nullptr;
    int32_t lastClick_ = 0;
    bool anyClick_ = false;
    PendingTimer roomClickTimeout_{};
    std::shared_ptr<platform::DisplayObjectContainer> container_;
    bool hasMoved_ = false;
    std::shared_ptr<IPathMediator> pathFinder_;
    Subscription onClick_;
    Subscription onDoubleClick_;
    Subscription walkInWait_;
    Subscription cameraWait_;
};

}  // namespace kalvo
