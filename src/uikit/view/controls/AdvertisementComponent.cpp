/*
 * Turns an advert reference into a name and paints a placeholder panel. A new reference only marks
 * the slot, and the next commitProperties resolves it once. Separately, a timer repeats the
 * resolution while the slot is on the stage, has an interval above 0 and is not disposed;
 * updateRefresh decides this anew whenever the stage or the interval changes.
 */
#include "uikit/view/controls/AdvertisementComponent.h"

#include <algorithm>
#include <cmath>

#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/KitHost.h"

namespace kalvo {

namespace {
constexpr double kDefaultWidth = 300;
constexpr double kDefaultHeight = 250;
}  // namespace

AdvertisementComponent::AdvertisementComponent() {
    // Registered on the slot itself: they live and die with it.
    added_ = addEventListener(Text(platform::Event::ADDED_TO_STAGE), [this](platform::Event&) { updateRefresh(); });
    removed_ =
        addEventListener(Text(platform::Event::REMOVED_FROM_STAGE), [this](platform::Event&) { refresh_.reset(); });
}

AdvertisementComponent::~AdvertisementComponent() = default;

// Several changes before the next commit cause one resolution, of the last reference.
void AdvertisementComponent::setToolboxUrl(const Text& reference) {
    if (reference == toolboxUrl_) return;
    toolboxUrl_ = reference;
    urlChanged_ = true;
    invalidateProperties();
}

void AdvertisementComponent::setRefreshInterval(double seconds) {
    // Infinity counts as 0 too, so the conversion to milliseconds only meets finite values.
    const double v = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // An unchanged interval leaves the running timer alone instead of starting its wait again.
    if (v == refreshInterval_) return;
    refreshInterval_ = v;
    updateRefresh();
}

void AdvertisementComponent::dispose() {
    // The flag is needed besides the reset: without it, a later return to the stage would start
    // the timer again.
    disposed_ = true;
    refresh_.reset();
}

void AdvertisementComponent::commitProperties() {
    UIComponent::commitProperties();
    if (!urlChanged_) return;
    urlChanged_ = false;
    resolve();
}

// Counts each attempt, also one that finds no property manager. In that case a reference gives the
// empty name, and a later tick may still fill it. A text without "%{" is taken as the name itself.
void AdvertisementComponent::resolve() {
    ++refreshCount_;
    Text name = toolboxUrl_;
    if (name.view().find("%{") != std::string_view::npos) {
        auto properties = kit::properties();
        name = properties ? properties->replace(toolboxUrl_, true) : Text("");
    }
    advertName_ = name;
}

void AdvertisementComponent::updateRefresh() {
    // Dropping the old timer first means there is at most one, and none if a condition below
    // fails.
    refresh_.reset();
    if (disposed_ || refreshInterval_ <= 0 || !onStage()) return;
    auto weak = weakOf(this);
    // Seconds become whole milliseconds: 1.5 gives 1500. The callback holds the slot weakly, so
    // the timer does not keep it alive.
    refresh_ = EventLoop::current().setInterval(static_cast<int64_t>(std::llround(refreshInterval_ * 1000)),
                                                weakly(weak, &AdvertisementComponent::resolve));
}

void AdvertisementComponent::measure() {
    UIComponent::measure();
    setMeasuredWidth(kDefaultWidth);
    setMeasuredHeight(kDefaultHeight);
}

void AdvertisementComponent::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    if (w <= 0 || h <= 0) return;
    // The frame is the full rectangle showing around a smaller panel: at 300 by 250 the panel is
    // 298 by 248, starting at 1, 1.
    g.beginFill(PLACEHOLDER_FRAME_COLOR);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(PLACEHOLDER_COLOR);
    g.drawRect(1, 1, std::max(0.0, w - 2), std::max(0.0, h - 2));
    g.endFill();
}

}  // namespace kalvo
