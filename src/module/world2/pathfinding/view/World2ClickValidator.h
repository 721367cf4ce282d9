#pragma once

#include <memory>
#include <vector>

#include "domain/room/Room.api.h"
#include "module/world2/pathfinding/view/KnockOut.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// The walkable area of one room minus the footprints of its placed items, as shapes in an
// invisible overlay of the room view (its coordinates are room pixels). It answers whether a
// point may be walked to (the click test) and whether a container may stand where it stands
// (the placement test), and its picture is what the path finder's grid is built from. It is
// composited as one group, so an erasing footprint clears the walkable area and nothing below.
class World2ClickValidator : public platform::Sprite {
public:
    struct Entry {
        std::shared_ptr<IWorld2ObjectContainer> container;
        std::shared_ptr<KnockOut> shape;
    };

    World2ClickValidator();

    void drawWalkableArea(const std::shared_ptr<ArrayCollection>& area, double alpha);
    // Nothing for a footprint of fewer than 3 points. Callers remove a container's knock-out
    // before drawing it again.
    void drawKnockOut(const std::shared_ptr<IWorld2ObjectContainer>& container, double alpha);
    void removeKnockOut(const IWorld2ObjectContainer& container);

    // The click test, for a point in stage coordinates.
    bool hitTester(const Point& stagePoint) const;
    // The placement test of a container where it now stands.
    bool hitTestContainer(const IWorld2ObjectContainer& container) const;
    // Odd crossings of the segment from the point to (1, 1), which counts as outside every polygon.
    static bool pointInPolyGon(const std::vector<Point>& polygon, const Point& point);
    // Whether segment A (p1 to p2) crosses segment B (p3 to p4): the start of A counts, its end
    // does not, and neither end of B; parallel segments never cross.
    static bool intersectionLine2D(const Point& p1, const Point& p2, const Point& p3, const Point& p4);

    // The developer display of the walkable polygon.
    void showBoundaries();
    void hideBoundaries();
    // The editing overlay, made from the walkable area as last drawn.
    void drawEditing();
    void showEditing();
    void hideEditing();

    void reset();
    void dispose();

    // The picture the grid is built from: its bounds in room pixels over the shapes without the
    // editing overlay, and the drawing of the walkable polygon fully opaque with every knock-out
    // cleared out of it, through matrix. The display state is left as it was.
    Rectangle pictureBounds() const;
    void drawPicture(platform::BitmapData& target, const platform::Matrix& matrix);

    const std::shared_ptr<KnockOut>& roomSprite() const { return roomSprite_; }
    const std::vector<Entry>& knockOuts() const { return knockOuts_; }
    const std::vector<Point>& convexRoomBoundary() const { return convexRoomBoundary_; }
    const std::shared_ptr<KnockOut>& maskedSprite() const { return maskedSprite_; }
    const std::shared_ptr<ArrayCollection>& bound() const { return bound_; }
    bool showingBoundaries() const { return showingBoundaries_; }
    bool editingAttached() const;

    // The points of a list of room points; items that are not points are skipped.
    static std::vector<Point> pointsOf(const std::shared_ptr<ArrayCollection>& list);
    // A container's footprint plus its position, in the footprint's order.
    static std::vector<Point> absoluteFootprint(const IWorld2ObjectContainer& container);

private:
    void attachEditing();
    void detachEditing();

    std::shared_ptr<KnockOut> roomSprite_;
    std::vector<Entry> knockOuts_;
    std::vector<Point> convexRoomBoundary_;
    std::shared_ptr<KnockOut> maskedSprite_;
    std::shared_ptr<ArrayCollection> bound_;
    bool showingBoundaries_ = false;
};

}  // namespace kalvo
