#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/ContainerLayout.h"
#include "platform/ui/containers/ScrollBar.h"
#include "platform/ui/skins/SkinDrawing.h"

namespace kalvo::platform {

class ScrollEvent;

enum class ScrollPolicy { Auto, On, Off };

// "auto", "on", "off"; anything else throws Error.
ScrollPolicy scrollPolicyFromText(const Text& t);
Text scrollPolicyText(ScrollPolicy p);

// The pane that holds a container's content children. It has no layout of its own: the
// container places its children, and a change of their sizes reaches the container.
class ContentPane : public UIComponent {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void measure() override;
};

// A component that lays out content children inside its border and padding.
//
// Content children live in a content pane (the container's first raw child); the content
// operations below (addChild, getChildAt, numChildren, ...) act on them, so hide the display
// container's own ones. Scroll bars and other chrome are raw children above the pane
// (rawChildren()). The background and border are the skin that "borderSkin" names (made
// through the skin registry, the lowest raw child, as large as the container); a null or
// unknown name leaves both out.
//
// Scrolling: with a scroll policy "on" the bar is always shown, "off" never, "auto" when the
// content reaches past the view. When the content overflows or is scrolled (and clipContent is
// on) the pane's scrollRect clips it to the view and shifts it by the scroll positions. A user's
// scroll through a bar dispatches "scroll" (ScrollEvent) on the container.
//
// The base places content children absolutely (x, y; explicit, measured or percent sizes);
// subclasses give their own layout through measureContent and layoutContent.
class Container : public UIComponent, public IBorder {
public:
    Container();
    ~Container() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- content children
    DisplayObject& addChild(const DisplayObjectPtr& child);
    DisplayObject& addChildAt(const DisplayObjectPtr& child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChildAt(int index);
    void removeAllChildren();
    const DisplayObjectPtr& getChildAt(int index) const;
    int getChildIndex(const DisplayObjectPtr& child) const;
    void setChildIndex(const DisplayObjectPtr& child, int index);
    int numChildren() const;
    const std::vector<DisplayObjectPtr>& contentChildren() const;
    // The container as a display container: the pane, the scroll bars and any chrome.
    DisplayObjectContainer& rawChildren() { return *this; }
    UIComponent& contentPane();

    // --- scrolling
    ScrollPolicy horizontalScrollPolicy() const { return horizontalScrollPolicy_; }
    ScrollPolicy verticalScrollPolicy() const { return verticalScrollPolicy_; }
    void setHorizontalScrollPolicy(ScrollPolicy p);
    void setVerticalScrollPolicy(ScrollPolicy p);
    bool clipContent() const { return clipContent_; }
    void setClipContent(bool v);
    double horizontalScrollPosition() const { return horizontalScrollPosition_; }
    double verticalScrollPosition() const { return verticalScrollPosition_; }
    // Clamped to the range of the last layout (before the first, kept until it); no "scroll" event.
    void setHorizontalScrollPosition(double v);
    void setVerticalScrollPosition(double v);
    double maxHorizontalScrollPosition() const { return maxHorizontalScrollPosition_; }
    double maxVerticalScrollPosition() const { return maxVerticalScrollPosition_; }
    // The bars shown now; null while hidden.
    ScrollBar* horizontalScrollBar() const;
    ScrollBar* verticalScrollBar() const;

    // --- metrics
    // The border skin's insets (none without a programmatic skin); subclasses add their frame.
    EdgeMetrics borderMetrics() const override;
    // The skin "borderSkin" names; null when there is none.
    UIComponent* borderSkin() const { return borderSkin_.get(); }
    void styleChanged(const Text& name) override;
    // The border and the scroll bars shown.
    EdgeMetrics viewMetrics() const;
    // viewMetrics plus the padding styles.
    EdgeMetrics viewMetricsAndPadding() const;
    double paddingStyle(std::string_view name) const;

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

    // The content's preferred and smallest size, padding included, without view metrics.
    virtual ContentSize measureContent();
    // Places the content children in a view of w x h (the padding lies inside it).
    virtual void layoutContent(double w, double h);
    // Lays the border skin over the container's size.
    virtual void drawBackground(double w, double h);
    // The border skin for the "borderSkin" style (the registry's); subclasses that draw their
    // own look give none.
    virtual std::shared_ptr<UIComponent> makeBorderSkin();
    std::vector<UIComponent*> contentLayoutChildren() const;

private:
    void ensurePane();
    void updateBorderSkin();
    // How far the content reaches, padding right and bottom included.
    std::pair<double, double> contentExtent() const;
    void applyScroll();
    ScrollBar& bar(ScrollBarDirection d);
    void onBarScroll(ScrollEvent& e);

    std::shared_ptr<ContentPane> pane_;
    std::shared_ptr<UIComponent> borderSkin_;
    Value borderSkinName_;  // the style value borderSkin_ was made for
    std::shared_ptr<ScrollBar> hBar_, vBar_;
    bool hBarShown_ = false, vBarShown_ = false;
    ScrollPolicy horizontalScrollPolicy_ = ScrollPolicy::Auto;
    ScrollPolicy verticalScrollPolicy_ = ScrollPolicy::Auto;
    bool clipContent_ = true;
    double horizontalScrollPosition_ = 0, verticalScrollPosition_ = 0;
    double maxHorizontalScrollPosition_ = 0, maxVerticalScrollPosition_ = 0;
    double viewWidth_ = 0, viewHeight_ = 0;
    bool overflow_ = false;
    bool laidOut_ = false;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Container;
using platform::ContainerPtr;
using platform::ScrollPolicy;
}  // namespace kalvo
