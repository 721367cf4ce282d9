/*
 * Holds a reward's picture in a room and plays its flight when the reward is collected. The
 * container is first moved to the GUI's top layer at the same place on the screen, then tweened to
 * its target, and finish cleans up at the end. A reward that can't fly goes straight to finish;
 * the home-value variant skips that choice and starts the toolbar's animation along with its
 * flight.
 */
#include "module/world2/hlo/view/RewardContainer.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/world2/hlo/HomeValueAnimator.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

namespace {

std::shared_ptr<CallProxy> gui() {
    return Contexts::available(contexts::GuiManager);
}

}  // namespace

RewardContainer::RewardContainer() {
    setCacheAsBitmap(true);
}

void RewardContainer::setIcon(DisplayObjectPtr icon) {
    if (icon_ == icon) return;
    // The old icon is removed just when it is still a child here; it may have been given to
    // another parent meanwhile.
    if (icon_ && icon_->parentRaw() == this) removeChild(icon_.get());
    icon_ = std::move(icon);
    if (icon_) addChild(icon_);
    invalidateSize();
    invalidateDisplayList();
}

void RewardContainer::measure() {
    setMeasuredWidth(icon_ ? icon_->width() : 0);
    setMeasuredHeight(icon_ ? icon_->height() : 0);
}

void RewardContainer::updateDisplayList(double w, double h) {
    // An icon without a size is left alone, as are sizes that already fit.
    if (!icon_ || icon_->width() <= 0 || icon_->height() <= 0) return;
    if (w > 0 && h > 0 && (icon_->width() != w || icon_->height() != h)) {
        icon_->setWidth(w);
        icon_->setHeight(h);
    }
}

void RewardContainer::takeToTopLayer(const platform::Point& global) {
    auto proxy = gui();
    if (!proxy) return;
    proxy->as<IGuiManager>().addRawDisplayObject(std::static_pointer_cast<DisplayObject>(shared_from_this()));
    // Read after the move, so this is the new parent, whose coordinates the position must be in.
    // For a layer standing unscaled at (100, 50), the global point (300, 200) becomes (200, 150).
    const auto* layer = parentRaw();
    const platform::Point at = layer ? layer->globalToLocal(global) : global;
    move(at.x, at.y);
}

void RewardContainer::flyTo(double x, double y) {
    TweenOptions options;
    options.onComplete = platform::weakly(this, &RewardContainer::finish);
    flight_ = Tweens::current().to(shared_from_this(), FLY_SECONDS, {{"x", x}, {"y", y}}, std::move(options));
}

void RewardContainer::playRewardCollectedAnimation() {
    auto room = roomContainer();
    auto* parent = parentRaw();
    if (parent && room) {
        // The position is turned into a global point while x and y still refer to the room;
        // takeToTopLayer overwrites them.
        takeToTopLayer(room->localToGlobal({x(), y()}));
        if (targetDestination_) {
            flyTo(targetDestination_->x, targetDestination_->y);
            return;
        }
    }
    finish();
}

void RewardContainer::finish() {
    // Runs once, whether reached from the tween or directly.
    if (finished_) return;
    finished_ = true;
    flight_.reset();
    if (auto proxy = gui(); proxy && parentRaw())
        proxy->as<IGuiManager>().removeRawDisplayObject(std::static_pointer_cast<DisplayObject>(shared_from_this()));
    targetDestination_.reset();
    roomContainer_.reset();
    if (icon_ && icon_->parentRaw() == this) removeChild(icon_.get());
    icon_.reset();
}

void HomveValueRewardContainer::playRewardCollectedAnimation() {
    auto room = roomContainer();
    // Without a room the container's own position is taken as global.
    const platform::Point global = room ? room->localToGlobal({x(), y()}) : platform::Point{x(), y()};
    takeToTopLayer(global);
    const auto target = targetDestination().value_or(platform::Rectangle{});
    // The offsets count from the target's corner: a target at (400, 10) is reached at (405, 25).
    flyTo(target.x + TARGET_DX, target.y + TARGET_DY);
    HomeValueAnimator::getInstance().animateValueChange(stageViewToolbarIcon_);
}

}  // namespace kalvo
