#pragma once

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/pathfinding/IWorld2PathMediator.h"
#include "platform/display/DisplayObject.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IPathFinder;
class IWorld2RoomLayers;
class PathFinderMangerTileBased;
class World2ClickValidator;

// The member "PathMediator" of a shown room's context: makes the room's click validator, hands
// it to the path finder and keeps both in step with the room model's walkable area and
// containers. The room's avatars and pets ask it to check a destination and for a path; the
// room editor, the world controller and the screen snapshot switch its displays.
class World2PathMediator : public Mediator, public IPathMediator, public IWorld2PathMediator {
public:
    static constexpr std::string_view WALKABLE_AREA_CHANGED = "walkableAreaChanged";
    static constexpr std::string_view BOUNDARY_CHANGED = "boundaryChanged";
    static constexpr std::string_view SHOW_VIDEO_CONTENT = "showVideoContent";
    static constexpr std::string_view HIDE_VIDEO_CONTENT = "hideVideoContent";
    static constexpr int kDestinationSamples = 5;
    // A walkable sample closer than this to the destination makes no move.
    static constexpr double kMinimumMove = 3;

    World2PathMediator();
    ~World2PathMediator() override;

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPathMediator::desc}; }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<P2D> validateDestination(std::shared_ptr<P2D> from, std::shared_ptr<P2D> to) override;
    std::shared_ptr<PathFinderResult> getPathToTargetPosition(std::shared_ptr<P2D> from,
                                                              std::shared_ptr<P2D> to) override;
    bool hitTestContainer(std::shared_ptr<IWorld2ObjectContainer> container) override;

    void showGraph();
    void hideGraph();
    void showBoundaries();
    void hideBoundaries();
    void drawEditing() override;
    void showEditing();
    void hideEditing() override;

    const std::shared_ptr<World2ClickValidator>& clickValidator() const { return clickValidator_; }
    double origAlpha() const { return origAlpha_; }

private:
    struct Watched {
        std::shared_ptr<World2ObjectContainer> container;
        Subscription onBoundary;
    };

    void listenToWalkableArea(const std::shared_ptr<ArrayCollection>& list);
    void redrawWalkableArea();
    void hideVideoContent();
    void showVideoContent();
    void containerBoundaryChanged(const std::weak_ptr<World2ObjectContainer>& container);
    void walkableAreaReplaced(Event& e);
    void objectsChanged(Event& e);
    void addContainer(const std::shared_ptr<World2ObjectContainer>& container);
    void removeContainer(const World2ObjectContainer& container);
    void boundaryChanged(const std::shared_ptr<World2ObjectContainer>& container);
    bool walkable(const P2D& roomPoint) const;

    std::shared_ptr<World2Room> room_;
    std::shared_ptr<platform::DisplayObject> roomView_;
    std::shared_ptr<World2ClickValidator> clickValidator_;
    std::shared_ptr<PathFinderMangerTileBased> pathFinderManager_;
    double currentKnockOutAlpha_ = 1;
    double currentWalkableAreaAlpha_ = 1;
    double origAlpha_ = std::nan("");

    std::shared_ptr<ArrayCollection> walkableArea_;
    Subscription onWalkableArea_;
    Subscription onWalkableAreaReplaced_;
    Subscription onObjects_;
    std::vector<Subscription> onVideoContent_;
    std::vector<Watched> watched_;
};

}  // namespace kalvo
