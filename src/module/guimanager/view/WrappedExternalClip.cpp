/*
 * Puts a display object of a fixed, given size into a container with a margin and a close button.
 * The children are built in createChildren(), while the sizes are settled in the constructor, so
 * measure() does not depend on the children. A click on the button first dispatches "close" on the
 * clip and then runs the close action; the wrapper does not remove itself.
 */
#include "module/guimanager/view/WrappedExternalClip.h"

#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.guimanager.WrappedExternalClip");
}

// Holds the clip and reports its wanted size, so the wrapper's layout keeps it.
class WrappedExternalClipComponent : public platform::UIComponent {
public:
    WrappedExternalClipComponent(const platform::DisplayObjectPtr& clip, int width, int height)
        : clip_(clip), width_(width), height_(height) {}

protected:
    void createChildren() override { addChild(clip_); }
    // The size passed in by the creator is reported, not one read from the clip, and it is also
    // the minimum size.
    void measure() override {
        setMeasuredWidth(width_);
        setMeasuredHeight(height_);
        setMeasuredMinWidth(width_);
        setMeasuredMinHeight(height_);
    }

private:
    platform::DisplayObjectPtr clip_;
    int width_, height_;
};

}  // namespace

// A clip of 400 by 300 gives an expected size of 464 by 364, with the close button at x 432.
WrappedExternalClip::WrappedExternalClip(platform::DisplayObjectPtr clip, int width, int height, CloseAction close)
    : wrappedClip_(std::move(clip)),
      clipWidth_(width),
      clipHeight_(height),
      expectedWidth_(width + 2 * MARGIN),
      expectedHeight_(height + 2 * MARGIN),
      close_(std::move(close)) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setStyle(Text("borderSkin"), Value::null());
    setStyle(Text("borderStyle"), Value::null());
    setClipContent(true);
}

void WrappedExternalClip::createChildren() {
    platform::Container::createChildren();
    auto holder = std::make_shared<WrappedExternalClipComponent>(wrappedClip_, clipWidth_, clipHeight_);
    holder->move(MARGIN, MARGIN);
    addChild(holder);

    closeButton_ = std::make_shared<uikit::CloseButton>();
    closeButton_->move(clipWidth_ + MARGIN, CLOSE_BUTTON_Y);
    addChild(closeButton_);

    // The callback captures a weak pointer to the clip and a copy of the close action, not the
    // wrapper, so the button's listener does not keep its own container alive.
    std::weak_ptr<platform::DisplayObject> weakClip = wrappedClip_;
    closeClick_ = closeButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weakClip, [close = close_](platform::DisplayObject* clip) {
            // The clip's own close handling must not keep the wrapper on screen.
            try {
                clip->dispatchEvent(std::make_shared<platform::Event>(Text("close")));
            } catch (const std::exception& e) {
                logger().warn("a listener of the wrapped clip's close failed: {0}", {Value(Text(e.what()))});
            }
            // The action may be empty, as it is by default; a click then does no more than
            // dispatch the event.
            if (close) close(std::static_pointer_cast<platform::DisplayObject>(clip->shared_from_this()));
        }));
}

void WrappedExternalClip::measure() {
    setMeasuredWidth(expectedWidth_);
    setMeasuredHeight(expectedHeight_);
    setMeasuredMinWidth(expectedWidth_);
    setMeasuredMinHeight(expectedHeight_);
}

}  // namespace kalvo
