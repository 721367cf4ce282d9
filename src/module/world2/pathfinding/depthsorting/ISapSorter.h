#pragma once

#include <memory>

namespace kalvo {

namespace platform {
class UIComponent;
}  // namespace platform

class SapSortableObject;

// The depth-sorting layer as its records see it.
class ISapSorter {
public:
    virtual ~ISapSorter() = default;
    // Queues a record that changed for the next pass (once, however often it changes) and
    // schedules that pass.
    virtual void addDirtyObject(SapSortableObject& record) = 0;
};

// The depth-sorting layer as the room view that shows it sees it.
class ISapSortingLayer {
public:
    virtual ~ISapSortingLayer() = default;
    // Relates every record to every other whose display overlaps it, both ways, by the full
    // test; the waiting records still wait for the next pass.
    virtual void brute() = 0;
    // Ends the layer: no more passes, every record back to the pool. Children stay, unsorted.
    virtual void dispose() = 0;
};

// A new room content layer that keeps its children in depth order by their models' frontiers.
std::shared_ptr<platform::UIComponent> makeSapSortingLayer();

}  // namespace kalvo
