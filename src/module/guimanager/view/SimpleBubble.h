#pragma once

#include <memory>

#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "uikit/bubbles/ISimpleBubble.h"

namespace kalvo {

// A lightweight bubble around one component: a border from the skin that "borderSkin" names,
// the content inside a padding, room for the spike unless the style is "bubbleNoPointer". It is
// always a pop-up, places itself at each layout by the alignment styles and keeps inside the
// screen (on mobile once more 100 ms later, when its size may have settled).
class SimpleBubble : public UIComponent, public ISimpleBubble {
public:
    static constexpr double SPIKE_WIDTH = 15;
    static constexpr double PADDING = 5;
    static constexpr int MOBILE_REFIT_MS = 100;

    SimpleBubble(const DisplayObjectContainerPtr& owner, Text originalStyleName);
    ~SimpleBubble() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    UIComponent& bubbleComponent() override { return *this; }
    bool centerOnStage() const override { return centerOnStage_; }
    void setCenterOnStage(bool v) override { centerOnStage_ = v; }
    DisplayObjectContainerPtr bubbleOwner() const override { return owner_.lock(); }
    const Text& originalStyleName() const override { return originalStyleName_; }

    const UIComponentPtr& bubbleContent() const { return content_; }
    void setBubbleContent(UIComponentPtr content);
    const UIComponentPtr& border() const { return border_; }

    bool scaleOnMobile = true;
    bool scalesOnMobile() const override { return scaleOnMobile; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void placeBubble();
    void keepOnScreen();

    std::weak_ptr<DisplayObjectContainer> owner_;
    Text originalStyleName_;
    UIComponentPtr content_;
    UIComponentPtr border_;
    bool centerOnStage_ = false;
    Subscription refit_;
};

}  // namespace kalvo
