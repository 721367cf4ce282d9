/*
 * Keeps the children of a layer in depth order by changing their child indexes, at most once for
 * each render event it waits for. A child with a frontier gets a record, owned by records_ and
 * listed by raw pointer in sortableObjects_; removal takes the record out again. Changed records
 * gather in dirtyObjects_ until the pass, which measures them, pairs them with the others and lets
 * finalCheck move displays. Both lists must drop a record before it is given back.
 */
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"

#include <algorithm>

#include "domain/room/RoomItemInterfaces.h"
#include "platform/display/Stage.h"
#include "platform/ui/containers/ClassInfoFor.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ErrorManagerText.h"

namespace kalvo {

namespace {

constexpr const char* kLogger = "com.kalvo.world2.depthsorting::SapSorterComponent";

// Lower edges first; equal ones in the order they joined the layer.
bool lowerEdgeFirst(const SapSortableObject* a, const SapSortableObject* b) {
    // updateBox turns NaN into 0, so this comparison never meets one and stays a consistent order
    // for the sorts.
    if (a->maxY() != b->maxY()) return a->maxY() < b->maxY();
    return a->pRId() < b->pRId();
}

// False for a display that is not depth sorted, has no model or whose model has no frontier; such
// children stay in the layer without a record.
bool hasFrontier(const DisplayObject& display) {
    const auto* sorted = dynamic_cast<const IDepthSortedDisplay*>(&display);
    if (!sorted) return false;
    const auto host = sorted->host();
    return host && host->frontier();
}

}  // namespace

SapSorterComponent::SapSorterComponent() = default;

std::shared_ptr<platform::UIComponent> makeSapSortingLayer() {
    return std::make_shared<SapSorterComponent>();
}

SapSorterComponent::~SapSorterComponent() {
    // The records stop following their models before they go.
    for (auto& [display, record] : records_) record->dispose();
}

DisplayObject& SapSorterComponent::doAddChild(const DisplayObjectPtr& child) {
    // The base call comes first, because added() checks that the child's parent is now this layer.
    DisplayObject& added = UIComponent::doAddChild(child);
    this->added(child);
    return added;
}

DisplayObject& SapSorterComponent::doAddChildAt(const DisplayObjectPtr& child, int index) {
    DisplayObject& added = UIComponent::doAddChildAt(child, index);
    this->added(child);
    return added;
}

DisplayObjectPtr SapSorterComponent::doRemoveChild(DisplayObject* child) {
    DisplayObjectPtr gone = UIComponent::doRemoveChild(child);
    // The returned pointer keeps the display alive while its address is looked up among the
    // records.
    removed(gone.get());
    return gone;
}

DisplayObjectPtr SapSorterComponent::doRemoveChildAt(int index) {
    DisplayObjectPtr gone = UIComponent::doRemoveChildAt(index);
    removed(gone.get());
    return gone;
}

void SapSorterComponent::doSwapChildren(const DisplayObjectPtr&, const DisplayObjectPtr&) {
    // The order is the sort's; a swap would undo it until the next change.
    ErrorManagerText::show(ErrorLevel::DEBUG, "THOU SHALL NOT CALL SWAPCHILDREN", kLogger);
}

void SapSorterComponent::doSwapChildrenAt(int, int) {
    ErrorManagerText::show(ErrorLevel::DEBUG, "THOU SHALL NOT CALL SWAPCHILDRENAT", kLogger);
}

void SapSorterComponent::added(const DisplayObjectPtr& child) {
    // Moving a child within the layer keeps its record; a display without a frontier now stays
    // unsorted while it remains here.
    if (disposed_ || child->parentRaw() != this || records_.count(child.get()) || !hasFrontier(*child)) return;
    std::unique_ptr<SapSortableObject> record = SapSortableObject::take();
    SapSortableObject* r = record.get();
    // The record is owned and listed before init, because init may already queue it through
    // addDirtyObject.
    records_.emplace(child.get(), std::move(record));
    sortableObjects_.push_back(r);
    r->init(child, *this);
    schedulePass();
}

void SapSorterComponent::removed(const DisplayObject* child) {
    if (disposed_) return;
    if (auto it = records_.find(child); it != records_.end()) {
        SapSortableObject* r = it->second.get();
        std::erase(sortableObjects_, r);
        // queued_ is asked, not isDirty_, since brute() clears the latter for records still in the
        // list. Both erasures must precede give(), which resets queued_ and may destroy the
        // record.
        if (r->queued_) std::erase(dirtyObjects_, r);
        SapSortableObject::give(std::move(it->second));
        records_.erase(it);
    }
    schedulePass();
}

void SapSorterComponent::addDirtyObject(SapSortableObject& record) {
    if (disposed_) return;
    if (!record.queued_) {
        record.queued_ = true;
        dirtyObjects_.push_back(&record);
    }
    schedulePass();
}

void SapSorterComponent::schedulePass() {
    // Further requests join the pass already waiting, so many changes before one render cost a
    // single sort.
    if (isDirty_ || disposed_) return;
    isDirty_ = true;
    onRender_ = addEventListener(Text(Event::RENDER), [this](Event&) {
        onRender_.reset();
        onAddedToStage_.reset();
        // Cleared before the sort, so that a change announced during it can schedule another pass.
        isDirty_ = false;
        doTheSort();
    });
    // The stage draws its next frame with a "render" only when asked; a layer that is not
    // shown yet asks once it is.
    onAddedToStage_ = addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event&) {
        if (Stage* s = stage()) s->invalidate();
    });
    if (Stage* s = stage()) s->invalidate();
}

void SapSorterComponent::preparePass() {
    // Sorting both lists makes the order of the moves depend on the geometry and not on which
    // change came first; it matters because each move shifts other children.
    std::stable_sort(dirtyObjects_.begin(), dirtyObjects_.end(), lowerEdgeFirst);
    std::stable_sort(sortableObjects_.begin(), sortableObjects_.end(), lowerEdgeFirst);
    const DisplayObject* space = stage();
    // A layer off the stage measures in its own space. Either way all bounds share one space,
    // which the intersection test needs.
    if (!space) space = this;
    for (SapSortableObject* r : sortableObjects_) {
        r->bounds_ = r->ui_->getBounds(space);
        // Reset first, so that a record whose display is not found among the children is skipped
        // by finalCheck.
        r->index_ = -1;
    }
    // Indexes count all children, including those without a record, because they are used as child
    // positions in moveTo.
    const auto& all = children();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (auto it = records_.find(all[i].get()); it != records_.end()) it->second->index_ = static_cast<int>(i);
}

void SapSorterComponent::doTheSort() {
    preparePass();
    const std::uint64_t pass = ++passes_;
    overlapping_.clear();
    separate_.clear();
    // Each pair once: a partner that waited too and was taken earlier has been paired already.
    for (SapSortableObject* d : dirtyObjects_) {
        // With A and B dirty and C unchanged, A is paired with B and C, then B only with C. Two
        // unchanged records are not compared with each other.
        d->pairedInPass_ = pass;
        for (SapSortableObject* s : sortableObjects_) {
            if (s == d || s->pairedInPass_ == pass) continue;
            (d->bounds_.intersects(s->bounds_) ? overlapping_ : separate_).push_back({d, s});
        }
        d->isDirty_ = false;
        d->queued_ = false;
    }
    dirtyObjects_.clear();
    // Separate pairs go first, by lower edges alone; the overlapping ones follow with the full
    // test, so the later moves come from the pairs where the order shows.
    for (const Pair& p : separate_) p.first->finalCheck(*p.second, true);
    for (const Pair& p : overlapping_) p.first->finalCheck(*p.second, false);
}

void SapSorterComponent::brute() {
    if (disposed_) return;
    preparePass();
    for (SapSortableObject* a : sortableObjects_) {
        for (SapSortableObject* b : sortableObjects_) {
            // The loops visit a pair in both directions, and the second check sees the indexes
            // left by the first.
            if (a != b && a->bounds_.intersects(b->bounds_)) a->finalCheck(*b, false);
            b->isDirty_ = false;
        }
        // Only the flag is cleared; queued_ and dirtyObjects_ stay as they are, so a later change
        // does not list the record twice.
        a->isDirty_ = false;
    }
}

void SapSorterComponent::moveTo(SapSortableObject& record, int index) {
    const int from = record.index_;
    UIComponent::doSetChildIndex(record.ui_, index);
    ++indexMoves_;
    // Only the children between the two places changed their index.
    const auto& all = children();
    // Later checks in the same pass read index_, so it must be right after every move. Going from
    // 5 to 2, the children at 2 to 5 are read again and the rest keep their numbers.
    for (int i = std::min(from, index); i <= std::max(from, index); ++i)
        if (auto it = records_.find(all[static_cast<std::size_t>(i)].get()); it != records_.end())
            it->second->index_ = i;
}

void SapSorterComponent::dispose() {
    if (disposed_) return;
    // Set before the records are given back, so that nothing set off by this can queue a record or
    // schedule a pass; a second call returns at once.
    disposed_ = true;
    onRender_.reset();
    onAddedToStage_.reset();
    isDirty_ = false;
    // The lists hold raw pointers and are emptied before the records they point to leave records_.
    dirtyObjects_.clear();
    sortableObjects_.clear();
    for (auto& [display, record] : records_) SapSortableObject::give(std::move(record));
    records_.clear();
}

}  // namespace kalvo
