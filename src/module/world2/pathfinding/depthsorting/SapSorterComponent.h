#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "module/world2/pathfinding/depthsorting/ISapSorter.h"
#include "module/world2/pathfinding/depthsorting/SapSortableObject.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// The room's content layer: keeps its children in depth order by their models' frontiers.
//
// A child whose display shows an IDepthSortable with a frontier when it is added gets a sort
// record; other children are shown but never moved by the sort. A record whose geometry
// changes while the layer is on the stage waits for the next "render" of the stage, where one
// pass relates every waiting record to every other record: once per pair, the record that
// waited (or, of two waiting ones, the one taken first) being the one that may move. Pairs whose
// displays' stage bounds overlap are ordered by their frontiers, the others by their lower
// edges, and all lower-edge moves come first. The sort moves children by changing their index;
// swapping children is refused.
class SapSorterComponent : public platform::UIComponent, public ISapSorter, public ISapSortingLayer {
public:
    SapSorterComponent();
    ~SapSorterComponent() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void addDirtyObject(SapSortableObject& record) override;
    void brute() override;
    void dispose() override;

    // The records waiting for the next pass, and those of all sorted children, each in the
    // order of the last pass (lower edges first, then the order in which they joined).
    const std::vector<SapSortableObject*>& dirtyObjects() const { return dirtyObjects_; }
    const std::vector<SapSortableObject*>& sortableObjects() const { return sortableObjects_; }
    // A pass is pending.
    bool isDirty() const { return isDirty_; }
    // How many times the sort has moved a child so far.
    std::size_t indexMoves() const { return indexMoves_; }

protected:
    DisplayObject& doAddChild(const DisplayObjectPtr& child) override;
    DisplayObject& doAddChildAt(const DisplayObjectPtr& child, int index) override;
    DisplayObjectPtr doRemoveChild(DisplayObject* child) override;
    DisplayObjectPtr doRemoveChildAt(int index) override;
    void doSwapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) override;
    void doSwapChildrenAt(int a, int b) override;

private:
    friend class SapSortableObject;

    void added(const DisplayObjectPtr& child);
    void removed(const DisplayObject* child);
    void schedulePass();
    void doTheSort();
    // Sorts the records, takes each display's stage bounds and child index.
    void preparePass();
    // Moves a record's display to a child index, keeping the records' indices current.
    void moveTo(SapSortableObject& record, int index);
    std::uint64_t nextRecordId() { return ++lastRecordId_; }

    std::vector<SapSortableObject*> dirtyObjects_;
    std::vector<SapSortableObject*> sortableObjects_;
    std::unordered_map<const DisplayObject*, std::unique_ptr<SapSortableObject>> records_;
    struct Pair {
        SapSortableObject* first;
        SapSortableObject* second;
    };
    // Reused from pass to pass.
    std::vector<Pair> overlapping_;
    std::vector<Pair> separate_;
    bool isDirty_ = false;
    bool disposed_ = false;
    std::uint64_t lastRecordId_ = 0;
    std::uint64_t passes_ = 0;
    std::size_t indexMoves_ = 0;
    Subscription onRender_;
    Subscription onAddedToStage_;
};

}  // namespace kalvo
