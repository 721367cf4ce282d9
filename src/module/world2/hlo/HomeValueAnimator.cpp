/*
 * Runs the animation as one cycle: animateValueChange notes where the item is and adds a stopped
 * animation to the GUI, its arrival on the stage places and starts it, and its completion removes
 * it and shows the item again. playing_ is set for the whole cycle and keeps a second animation
 * from starting.
 */
#include "module/world2/hlo/HomeValueAnimator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/images/HomeValueArt.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

HomeValueAnimator& HomeValueAnimator::getInstance() {
    return platform::perRuntime<HomeValueAnimator>();
}

void HomeValueAnimator::animateValueChange(const std::shared_ptr<ToolbarItem>& item, int32_t, int32_t) {
    if (item) {
        const DisplayObject& icon = item->itemIcon() ? static_cast<const DisplayObject&>(*item->itemIcon()) : *item;
        position_ = icon.getBounds(icon.stage());
    }
    item_ = item;
    if (playing_) return;
    // Checked before playing_ is set, so without the GUI manager the item stays visible and a
    // later call can start normally.
    auto gui = Contexts::available(contexts::GuiManager);
    if (!gui) return;
    playing_ = true;
    animation_ = std::make_shared<HomeValueAnimation>();
    animation_->stop();
    onComplete_ = animation_->addEventListener(Text(HomeValueAnimation::ANIMATION_COMPLETE),
                                               [this](Event&) { animationComplete(); });
    // Listened for before the animation is added below, as adding it can raise this event.
    onStage_ = animation_->addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event&) { placeAndPlay(); });
    gui->as<IGuiManager>().addRawDisplayObject(animation_);
    if (item) item->setVisible(false);
}

void HomeValueAnimator::placeAndPlay() {
    onStage_.reset();
    if (!animation_) return;
    // x and y count from the parent, so the stage position is converted to the parent's
    // coordinates first.
    const auto* layer = animation_->parentRaw();
    const platform::Point at =
        layer ? layer->globalToLocal({position_.x, position_.y}) : platform::Point{position_.x, position_.y};
    animation_->setX(at.x);
    animation_->setY(at.y);
    animation_->gotoAndPlay(2);
}

void HomeValueAnimator::animationComplete() {
    onComplete_.reset();
    onStage_.reset();
    if (auto gui = Contexts::available(contexts::GuiManager); gui && animation_)
        gui->as<IGuiManager>().removeRawDisplayObject(animation_);
    animation_.reset();
    // The item is held weakly: one destroyed meanwhile is skipped.
    if (auto item = item_.lock()) item->setVisible(true);
    playing_ = false;
}

}  // namespace kalvo
