#pragma once

namespace kalvo {

class SapSortableObject;

// The depth-sorting layer as its records see it.
class ISapSorter {
public:
    virtual ~ISapSorter() = default;
    // Queues a record that changed for the next pass (once, however often it changes) and
    // schedules that pass.
    virtual void addDirtyObject(SapSortableObject& record) = 0;
};

}  // namespace kalvo
