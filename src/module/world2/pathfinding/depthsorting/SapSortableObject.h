#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class IDepthSortable;
class P2D;
class SapSorterComponent;

// The sort record of one display in the depth-sorted layer: the box of its model's frontier in
// layer coordinates, kept up to date from the model's announcements.
//
// The geometry is the one taken at the last announcement: a point or list changed in place
// (which nobody announces) is seen when a new one is assigned.
class SapSortableObject {
public:
    SapSortableObject() = default;
    SapSortableObject(const SapSortableObject&) = delete;
    SapSortableObject& operator=(const SapSortableObject&) = delete;

    // A record from the runtime's pool (a new one when it is empty or no runtime is current);
    // give() disposes a record and keeps it for reuse.
    static std::unique_ptr<SapSortableObject> take();
    static void give(std::unique_ptr<SapSortableObject> record);

    // Takes the display's model's screen position and frontier and follows their changes and
    // the display's "displayInvalidated". The display must show an IDepthSortable.
    void init(const DisplayObjectPtr& display, SapSorterComponent& sorter);
    // Stops following and forgets the display, the model and the layer.
    void dispose();
    // Queues the record for the next pass, unless it waits already or the layer is not shown.
    void setDirty();
    // Places this record's display against the other's: under it when behind, over it when not;
    // only this display moves. Lower edges alone decide when maxYOnly is set. True when it moved.
    bool finalCheck(SapSortableObject& other, bool maxYOnly = false);

    const DisplayObjectPtr& ui() const { return ui_; }
    const std::shared_ptr<IDepthSortable>& host() const { return host_; }
    const std::shared_ptr<ArrayCollection>& frontier() const { return frontier_; }
    const std::shared_ptr<P2D>& screenPosition() const { return screenPosition_; }

    // Unique within the layer and growing, so it also tells the order in which records joined.
    uint64_t pRId() const { return pRId_; }
    bool isDirty() const { return isDirty_; }
    double minX() const { return minX_; }
    double maxX() const { return maxX_; }
    double minY() const { return minY_; }
    double maxY() const { return maxY_; }
    double midX() const { return midX_; }
    double midY() const { return midY_; }
    double frontierMinX() const { return frontierMinX_; }
    double frontierMaxX() const { return frontierMaxX_; }
    double frontierMinY() const { return frontierMinY_; }
    double frontierMaxY() const { return frontierMaxY_; }

private:
    friend class SapSorterComponent;

    void takeScreenPosition();
    void takeFrontier();
    void updateBox();
    // Height of this record's frontier at x in layer coordinates: the first sloped segment
    // that spans x; false when none does.
    bool heightAt(double x, double& h) const;
    bool isBehind(const SapSortableObject& other) const;
    bool isMaxYBehind(const SapSortableObject& other) const { return maxY_ < other.maxY_; }

    DisplayObjectPtr ui_;
    std::shared_ptr<IDepthSortable> host_;
    SapSorterComponent* sorter_ = nullptr;
    std::shared_ptr<ArrayCollection> frontier_;
    std::shared_ptr<P2D> screenPosition_;
    std::vector<Point> points_;  // the frontier's points, relative to the screen position
    Point position_;             // the screen position's coordinates (0, 0 while none)
    Subscription onScreenPosition_;
    Subscription onFrontier_;
    Subscription onInvalidated_;

    uint64_t pRId_ = 0;
    bool isDirty_ = false;
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    double midX_ = 0, midY_ = 0;
    double frontierMinX_ = 0, frontierMaxX_ = 0, frontierMinY_ = 0, frontierMaxY_ = 0;

    // Kept by the layer: waiting in its list of dirty records, the display's child index and
    // stage bounds during a pass, and the pass that last paired this record as the dirty one.
    bool queued_ = false;
    int index_ = -1;
    Rectangle bounds_;
    uint64_t pairedInPass_ = 0;
};

}  // namespace kalvo
