/*
 * Keeps an ordered child list in step with the children's parent links and announces each change
 * with events. Adding runs through doAddChildAt into attach, and removal ends in detach. Events
 * are dispatched in the middle of these steps and listeners may alter the tree, so the code holds
 * its own references and checks parents or positions again afterwards. Calls qualified with the
 * class name stay with this class's version and do not reach an override.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {
const char* const kIndexError = "The supplied index is out of bounds.";
const char* const kNullChild = "Parameter child must be non-null.";
const char* const kSelfChild =
    "An object cannot be added as a child of itself or one of its children (or children of children, etc.).";
const char* const kNotAChild = "The supplied DisplayObject must be a child of the caller.";

// Pre-order, so parents hear of the stage before their children.
void broadcastStage(const DisplayObjectPtr& o, const char* type) {
    // The whole subtree is collected with strong references before any event goes out, so
    // listeners can change the tree without disturbing the walk.
    std::vector<DisplayObjectPtr> order;
    std::vector<DisplayObjectPtr> stack{o};
    while (!stack.empty()) {
        DisplayObjectPtr n = std::move(stack.back());
        stack.pop_back();
        // Children are pushed in reverse because the stack pops the last one first: for A and B, A
        // and its descendants come out before B.
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(n.get()))
            for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) stack.push_back(*it);
        order.push_back(std::move(n));
    }
    // A node in the list gets its event even if an earlier listener has just moved it. The event
    // object is created only where someone listens.
    for (const auto& n : order)
        if (n->hasEventListener(type)) n->dispatchEvent(std::make_shared<Event>(type));
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children can outlive the container through other owners, and their raw parent pointer would
    // then dangle. No removal events are sent here.
    for (const auto& child : children_) child->setParent(nullptr);
}

void DisplayObjectContainer::checkIndex(int index, int size) const {
    if (index < 0 || index >= size) throw Error(kIndexError);
}

int DisplayObjectContainer::rawIndexOf(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

DisplayObject& DisplayObjectContainer::doAddChild(const DisplayObjectPtr& child) {
    int n = static_cast<int>(children_.size());
    // Re-adding an own child does not lengthen the list, so its last slot is one lower: with three
    // children it moves to index 2, while a new child goes to 3.
    if (child && child->parentRaw() == this) --n;
    return DisplayObjectContainer::doAddChildAt(child, n);
}

DisplayObject& DisplayObjectContainer::doAddChildAt(const DisplayObjectPtr& child, int index) {
    if (!child) throw Error(kNullChild);
    if (child.get() == this) throw Error(kSelfChild);
    // Adding an ancestor would close a loop of parent links, and walks such as root() would never
    // end.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(this)) throw Error(kSelfChild);
    // An own child is only reordered, without events. The highest index is then size - 1, whereas
    // a new child may also use size to append.
    if (child->parentRaw() == this) {
        DisplayObjectContainer::doSetChildIndex(child, index);
        return *child;
    }
    // Checked before the old parent is touched, so a bad index leaves the child where it was.
    if (index < 0 || index > static_cast<int>(children_.size())) throw Error(kIndexError);
    // child is a reference and may name the very slot in the old parent's list that the removal
    // erases; the copy keeps the object alive.
    DisplayObjectPtr keep = child;
    // Through the old parent's own removal, so it forgets what it kept of the child.
    if (auto old = child->parent()) old->removeChild(child.get());
    // A listener of the removal may have changed this container.
    index = std::min(index, static_cast<int>(children_.size()));
    attach(keep, static_cast<std::size_t>(index));
    return *keep;
}

void DisplayObjectContainer::attach(const DisplayObjectPtr& child, std::size_t index) {
    // List and parent link are both set before ADDED goes out, so listeners already see the child
    // in place.
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->setParent(std::static_pointer_cast<DisplayObjectContainer>(shared_from_this()));
    child->dispatchEvent(std::make_shared<Event>(Event::ADDED, true));
    // A listener of ADDED may have moved the child away; the stage is announced only if it is
    // still here and this container is on a stage.
    if (child->parentRaw() == this && stage()) broadcastStage(child, Event::ADDED_TO_STAGE);
}

DisplayObjectPtr DisplayObjectContainer::detach(std::size_t index) {
    DisplayObjectPtr child = children_[index];
    // Both removal events go out while the child is still attached, so listeners can still reach
    // its parent and stage.
    child->dispatchEvent(std::make_shared<Event>(Event::REMOVED, true));
    if (stage()) broadcastStage(child, Event::REMOVED_FROM_STAGE);
    // Listeners may have moved it already.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a listener has already taken the child out, its parent link now belongs to that change
    // and must not be cleared. The child is returned either way.
    if (it != children_.end()) {
        children_.erase(it);
        child->setParent(nullptr);
    }
    return child;
}

DisplayObjectPtr DisplayObjectContainer::doRemoveChild(DisplayObject* child) {
    if (!child) throw Error(kNullChild);
    int i = rawIndexOf(child);
    if (i < 0) throw Error(kNotAChild);
    return detach(static_cast<std::size_t>(i));
}

DisplayObjectPtr DisplayObjectContainer::doRemoveChildAt(int index) {
    checkIndex(index, static_cast<int>(children_.size()));
    return detach(static_cast<std::size_t>(index));
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    // Clearing an empty container from index 0 is a no-op; any other start index on an empty one
    // throws below.
    if (children_.empty() && beginIndex == 0) return;
    const int n = static_cast<int>(children_.size());
    // endIndex is inclusive and cut to the last child: with 5 children, 2 to 100 removes 2, 3 and
    // 4.
    endIndex = std::min(endIndex, n - 1);
    if (beginIndex < 0 || beginIndex >= n || endIndex < beginIndex) throw Error(kIndexError);
    // Works from a copy, since each removal shifts children_ and its listeners may change it
    // further; the parent check skips children that have already left.
    std::vector<DisplayObjectPtr> gone(children_.begin() + beginIndex, children_.begin() + endIndex + 1);
    for (const auto& c : gone)
        if (c->parentRaw() == this) removeChild(c.get());
}

// The reference points into the child list, so it holds only until the list changes; copy it
// before adding or removing.
const DisplayObjectPtr& DisplayObjectContainer::doGetChildAt(int index) const {
    checkIndex(index, static_cast<int>(children_.size()));
    return children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only and returns the first match, or null.
DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::doGetChildIndex(const DisplayObject* child) const {
    // Reports a stranger as -1, where the removing and reordering methods throw.
    return rawIndexOf(child);
}

void DisplayObjectContainer::doSetChildIndex(const DisplayObjectPtr& child, int index) {
    int from = rawIndexOf(child.get());
    if (from < 0) throw Error(kNotAChild);
    checkIndex(index, static_cast<int>(children_.size()));
    // child may refer to the slot about to be erased, so the pointer is copied first.
    DisplayObjectPtr keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    // The index is the final position, counted after the erase: moving A to 2 in A B C D gives B C
    // A D.
    children_.insert(children_.begin() + index, std::move(keep));
}

void DisplayObjectContainer::doSwapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    int ia = rawIndexOf(a.get()), ib = rawIndexOf(b.get());
    if (ia < 0 || ib < 0) throw Error(kNotAChild);
    std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
}

void DisplayObjectContainer::doSwapChildrenAt(int a, int b) {
    checkIndex(a, static_cast<int>(children_.size()));
    // Both indices are checked before the swap, so a bad one leaves the order unchanged.
    checkIndex(b, static_cast<int>(children_.size()));
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    // Climbs from o instead of searching the subtree, so the cost is o's depth. A container
    // contains itself; null gives false.
    for (const DisplayObject* p = o; p; p = p->parentRaw())
        if (p == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::boundsThrough(const Matrix& toTarget, const Matrix& targetInverse) const {
    Rectangle r;
    // With a scroll rectangle the children need no measuring, because clipBounds puts the
    // rectangle in place of r.
    if (!scrollRect()) {
        r = toTarget.transformRect(contentBounds());
        for (const auto& c : children_) {
            if (c->isMask()) continue;  // a mask clips; it adds no area
            // The child's matrix leads into this space and toTarget onwards, while targetInverse
            // passes unchanged for masks further down. Hidden children count towards the bounds
            // too.
            r = r.unionWith(c->boundsThrough(c->displayMatrix().then(toTarget), targetInverse));
        }
    }
    return clipBounds(r, toTarget, targetInverse);
}

bool DisplayObjectContainer::hitTestChildren(const Point& global) const {
    // Tries the last child first and stops at the first hit. The point stays global because each
    // child converts it itself.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (!(*it)->isMask() && (*it)->hitTestShapeGlobal(global)) return true;
    return false;
}

}  // namespace kalvo::platform
