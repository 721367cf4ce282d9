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

    // Adding a child that has a parent moves it.
    DisplayObject& addChild(const DisplayObjectPtr& child);
    DisplayObject& addChildAt(const DisplayObjectPtr& child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);
    const DisplayObjectPtr& getChildAt(int index) const;
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const DisplayObjectPtr& child) const { return getChildIndex(child.get()); }
    void setChildIndex(const DisplayObjectPtr& child, int index);
    void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    void swapChildrenAt(int a, int b);
    // True for the container itself and every descendant.
    bool contains(const DisplayObject* o) const;
    bool contains(const DisplayObjectPtr& o) const { return contains(o.get()); }
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    Rectangle boundsThrough(const Matrix& toTarget, const Matrix& targetInverse) const override;

protected:
    bool hitTestChildren(const Point& global) const override;

private:
    void checkIndex(int index, int size) const;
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
