#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// A walk-in area: tells the object context ("areaMatched") when the own avatar stops inside the
// object's area. The polygon is the area as it stood, in room pixels, when the member started:
// it does not follow later moves of the object. Only the own avatar's stops reach it, through
// the world bus.
class AreaMediator : public Mediator, public virtual IMovementFinishedWatcher {
public:
    static constexpr std::string_view NAME = "AreaComposite";
    static constexpr std::string_view AREA_MATCHED = "areaMatched";
    static constexpr std::string_view NO_AREA_TEXT = "initRectAndArea will not execute because area is null";

    struct Point {
        double x = 0;
        double y = 0;
    };

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IMovementFinishedWatcher::desc};
    }
    void initialize() override;
    void dispose() override;

    void movementFinished(std::shared_ptr<P2D> position, bool initialMove = false) override;

    const std::vector<Point>& polygon() const { return polygon_; }

    // Even-odd test against a ray leaving the polygon's bounds; a point on an edge is inside.
    // A polygon of fewer than three points contains nothing.
    static bool pointInPolyGon(const std::vector<Point>& polygon, Point point);

protected:
    // Runs before "areaMatched" on every matching stop.
    virtual void matched() {}
    // True when the object's view is there and visible and the point lies inside the polygon.
    bool insideWhileVisible(const P2D& position) const;
    void trace(const std::exception_ptr& error);

    std::shared_ptr<World2Object> object_;
    std::vector<Point> polygon_;
};

// An area that also tells when the own avatar steps out again ("areaLeaved"), once per leave
// after a match: a match registers it for the avatar's steps, a step outside ends that.
class AdvanceAreaMediator : public AreaMediator, public IMovementWatcher {
public:
    static constexpr std::string_view NAME = "AdvanceAreaComposite";
    static constexpr std::string_view AREA_LEAVED = "areaLeaved";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMovementWatcher::desc}; }
    void dispose() override;

    void playerMoved(std::shared_ptr<P2D> position) override;
    bool isMatched() const { return matched_; }

protected:
    void matched() override;

private:
    bool matched_ = false;
};

}  // namespace kalvo
