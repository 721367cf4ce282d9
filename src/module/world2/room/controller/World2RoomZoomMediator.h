#pragma once

#include <memory>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/geom/Point.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class World2RoomContainer;
class World2RoomImpl;
class World2RoomPanningMediator;

namespace platform {
class DisplayObject;
}

// The member "World2Zoom" of a room context: scales the room view with the mouse wheel or, with
// the feature "mobile", a two-finger pinch, keeping the room point under the pointer in place,
// and sets the first view of the room (zoom 1 in user rooms, 1.5 elsewhere, centred in the
// screen area). It works through the panning member, whose room, publishing and canMove it uses.
// The zoom is the container's scaleX and scaleY, always equal.
class World2RoomZoomMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "World2Zoom";
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2RoomZoomMediator";
    static constexpr double MIN_FACTOR = 0.5;
    static constexpr double MAX_FACTOR = 2.5;
    static constexpr double WHEEL_DENSITY = 0.1;
    static constexpr double DEFAULT_PRIVATE_FACTOR = 1;
    static constexpr double DEFAULT_PUBLIC_FACTOR = 1.5;

    World2RoomZoomMediator();
    ~World2RoomZoomMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // Whether wheel or pinch input is followed.
    bool attached() const { return attached_; }

private:
    void attach();
    void containerCreated();
    std::shared_ptr<World2RoomImpl> room() const;
    double zoom() const;
    // Moves and scales the container so that the room point under the stage point stays there.
    void zoomAbout(const Point& stagePoint, double s);
    void publish();
    void wheel(Event& e);
    void pinch(Event& e);

    std::shared_ptr<World2RoomPanningMediator> panning_;
    std::shared_ptr<World2RoomContainer> container_;
    std::weak_ptr<platform::DisplayObject> resizeTarget_;
    bool attached_ = false;
    bool disposed_ = false;
    Subscription onCreation_;
    Subscription onInput_;
};

}  // namespace kalvo
