#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/room/view/BgSizeCalculator.h"
#include "platform/geom/Point.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/StagePointer.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IUserData;
class ViewPort;
class World2RoomContainer;
class World2RoomImpl;

namespace platform {
class DisplayObject;
class MouseEvent;
class Stage;
}  // namespace platform

// The member "World2Panning" of a room context: moves the room container inside the screen area
// that shows it. It keeps the own avatar in view while it walks (the world bus relays the
// avatar's playerMoved and movementFinished here), re-centres when the area is resized and while
// tiles arrive, lets the user drag the room, and publishes the view's offset and zoom as the
// user data's one ViewPort. The zoom member uses its room, its publishing and canMove.
//
// Geometry is read afresh at each use: the screen area is the container's third ancestor, the
// resize target its second; the zoom is the container's scale.
class World2RoomPanningMediator : public Mediator, public IMovementWatcher {
public:
    static constexpr std::string_view NAME = "World2Panning";
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2RoomPanningMediator";
    static constexpr int DRAG_WAITING_MS = 150;
    static constexpr double kPanSeconds = 1.6;
    // Edge tolerances of the avatar's position, times the client scale.
    static constexpr double kToleranceTopBottom = 150;
    static constexpr double kToleranceLeftRight = 250;
    static constexpr double kVerticalAim = 0.7;
    static constexpr double kVerticalAimInset = 60;
    // How far a drag may take the room: at least this much of it stays in the area.
    static constexpr double kDragMargin = 100;
    static constexpr double kDragMarginBottom = 200;

    World2RoomPanningMediator();
    ~World2RoomPanningMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMovementWatcher::desc}; }
    void initialize() override;
    void dispose() override;

    void playerMoved(std::shared_ptr<P2D> position) override;
    void movementFinished(std::shared_ptr<P2D> position, bool initialMove = false) override;

    bool canMove() const { return canMove_; }
    // Clearing it ends a drag in progress.
    void setCanMove(bool value);
    const std::shared_ptr<World2RoomImpl>& room() const { return room_; }
    // Copies the container's position and zoom into the one ViewPort and assigns it to the user data.
    void setViewport();

    // State, for whoever needs to know how far the pan got.
    bool panAvatarInitialized() const { return panAvatarInitialized_; }
    bool panBackInitialized() const { return panBackInitialized_; }
    bool centerOnMovementStart() const { return centerOnMovementStart_; }
    bool centerOnMovementFinished() const { return centerOnMovementFinished_; }
    bool mouseIsDown() const { return mouseIsDown_; }
    bool dragging() const { return dragging_; }
    bool dragged() const { return dragged_; }
    int cursorId() const { return cursorId_; }
    bool isPanAnimating() const { return pan_ && pan_->active(); }
    const std::shared_ptr<ViewPort>& viewPort() const { return viewPort_; }

private:
    // The stage and the screen area's size W x H, the zoom.
    struct Geometry {
        platform::Stage* stage;
        double W, H;
        double zoomX, zoomY;
    };

    bool panInitialized() const { return panAvatarInitialized_ && panBackInitialized_; }
    void takeContainer();
    void containerReady();
    void attachToStage();
    void tileAdded(Event& e);
    void recenter();
    void panView(const P2D& p, bool optimised = false, bool withoutAnimation = false, bool windowResize = false);
    void startPan(double x, double y, bool withoutAnimation);
    void stopPan();
    std::shared_ptr<P2D> ownAvatarPosition() const;
    // Null unless the container is on stage with three ancestors.
    std::optional<Geometry> geometry() const;

    void pressed(platform::MouseEvent& e);
    void dragTimer();
    void pointerMoved(platform::MouseEvent& e);
    void endDrag();
    void stageClicked(platform::MouseEvent& e);
    void containerCreated();
    // Hands a mouse event to `then`; other events pass.
    void withMouse(void (World2RoomPanningMediator::*then)(platform::MouseEvent&), Event& e);
    void panEnded();
    void watchBus(bool on);

    std::shared_ptr<World2RoomImpl> room_;
    std::shared_ptr<IUserData> userData_;
    std::shared_ptr<World2RoomContainer> container_;
    std::unique_ptr<BgSizeCalculator> bgSizeCalculator_;
    std::shared_ptr<ViewPort> viewPort_;
    TweenPtr pan_;

    bool panAvatarInitialized_ = false;
    bool panBackInitialized_ = false;
    bool centerOnMovementStart_ = false;
    bool centerOnMovementFinished_ = false;
    bool canMove_ = true;
    bool mouseIsDown_ = false;
    PendingTimer dragTimeoutId_;
    bool dragging_ = false;
    bool dragged_ = false;
    int cursorId_ = -1;
    bool disposed_ = false;
    bool busWatched_ = false;

    Subscription onTileAdded_;
    Subscription onCreation_;
    Subscription onResize_;
    Subscription onPress_;
    Subscription onStageClick_;
    Subscription onBareStageClick_;
    platform::StagePointerFollower onStageUp_;
    platform::StagePointerFollower onStageDoubleClick_;
    Subscription onStageMove_;
};

}  // namespace kalvo
