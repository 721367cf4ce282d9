#pragma once

namespace kalvo {

// Debugging overlays that members of a room context draw on request of the world controller:
// the path mediator ("PathMediator") the walkable boundaries and the path graph, the room view
// ("Mediator") the objects' frontier lines, the room editor ("RoomEditorMediator") the
// placeable area. A member offers the ones it can draw.
class IBoundaryOverlays {
public:
    virtual ~IBoundaryOverlays() = default;
    virtual void showBoundaries() = 0;
    virtual void hideBoundaries() = 0;
    virtual void showGraph() = 0;
    virtual void hideGraph() = 0;
};

class IFrontierOverlays {
public:
    virtual ~IFrontierOverlays() = default;
    virtual void showFrontiers() = 0;
    virtual void hideFrontiers() = 0;
};

class IPlaceableAreaOverlays {
public:
    virtual ~IPlaceableAreaOverlays() = default;
    virtual void showPlaceableArea() = 0;
    virtual void hidePlaceableArea() = 0;
};

}  // namespace kalvo
