#pragma once

#include <vector>

#include "platform/display/InteractiveObject.h"

namespace kalvo::platform {

// A display object with ordered children; index 0 is drawn first (at the bottom).
// Invalid indices throw Error("The supplied index is out of bounds."); adding an object to
// itself or to one of its descendants throws; a child that is not ours throws on removal.
class DisplayObjectContainer : public InteractiveObject {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Children that others keep alive are left without a parent.
    ~DisplayObjectContainer() override;

    // The child operations. Each goes through its overridable do... form below, so a subclass
    // that keeps its own order or hides children changes them for every caller.
    // Adding a child that has a parent moves it.
    DisplayObject& addChild(const DisplayObjectPtr& child) { return doAddChild(child); }
    DisplayObject& addChildAt(const DisplayObjectPtr& child, int index) { return doAddChildAt(child, index); }
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return doRemoveChild(child.get()); }
    DisplayObjectPtr removeChild(DisplayObject* child) { return doRemoveChild(child); }
    DisplayObjectPtr removeChildAt(int index) { return doRemoveChildAt(index); }
    // Removes through removeChild, one child at a time.
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);
    const DisplayObjectPtr& getChildAt(int index) const { return doGetChildAt(index); }
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const { return doGetChildIndex(child); }
    int getChildIndex(const DisplayObjectPtr& child) const { return doGetChildIndex(child.get()); }
    void setChildIndex(const DisplayObjectPtr& child, int index) { doSetChildIndex(child, index); }
    void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) { doSwapChildren(a, b); }
    void swapChildrenAt(int a, int b) { doSwapChildrenAt(a, b); }
    int numChildren() const { return doNumChildren(); }
    // True for the container itself and every descendant.
    bool contains(const DisplayObject* o) const;
    bool contains(const DisplayObjectPtr& o) const { return contains(o.get()); }
    // Every child in drawing order, whatever the child operations show.
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    Rectangle boundsThrough(const Matrix& toTarget, const Matrix& targetInverse) const override;

protected:
    bool hitTestChildren(const Point& global) const override;

    // What the child operations do; these versions act on the list of all children. They never
    // call each other virtually, so an override hears each outside call exactly once.
    virtual DisplayObject& doAddChild(const DisplayObjectPtr& child);
    virtual DisplayObject& doAddChildAt(const DisplayObjectPtr& child, int index);
    virtual DisplayObjectPtr doRemoveChild(DisplayObject* child);
    virtual DisplayObjectPtr doRemoveChildAt(int index);
    virtual const DisplayObjectPtr& doGetChildAt(int index) const;
    virtual int doGetChildIndex(const DisplayObject* child) const;
    virtual void doSetChildIndex(const DisplayObjectPtr& child, int index);
    virtual void doSwapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    virtual void doSwapChildrenAt(int a, int b);
    virtual int doNumChildren() const { return static_cast<int>(children_.size()); }

private:
    void checkIndex(int index, int size) const;
    int rawIndexOf(const DisplayObject* child) const;
    void attach(const DisplayObjectPtr& child, std::size_t index);
    DisplayObjectPtr detach(std::size_t index);

    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::DisplayObjectContainer;
using platform::DisplayObjectContainerPtr;
}  // namespace kalvo
