/*
 * Moves a picture through a chain in which each step starts the next: start() waits for the
 * picture, fly() runs the tween, arrived() sets a timer, complete() reports the item and fades the
 * picture, removeFromScreen() takes everything down. lineItem_ also marks that the report is still
 * owed: it is cleared before the event goes out, so the item is reported once. killAnimation() can
 * cut the chain at any step and still delivers an owed report.
 */
#include "module/shopFurniture/queue/FromShopToQueueAnimation.h"

#include <cmath>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "module/shopFurniture/queue/ShopItemQueueEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/media/Loader.h"
#include "platform/media/LoaderInfo.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

namespace {

// The picture's top left is shifted so that the given points are its centre.
constexpr platform::Point kCentreShift{-FromShopToQueueAnimation::IMAGE_WIDTH / 2,
                                       -FromShopToQueueAnimation::IMAGE_HEIGHT / 2};

// Eases along two circle arcs that meet at 0.5: slow at both ends, fastest in the middle. For
// example, 0.25 gives about 0.067 and 0.75 gives about 0.933.
double circInOut(double t) {
    if (t < 0.5) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    const double u = -2 * t + 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

}  // namespace

// All later geometry uses the shifted points. A start of (100, 300) and a target of (400, 500)
// become (80, 275) and (380, 475), which puts bezier_ at (280, 255). When the target is higher on
// the screen than the start, the drop is negative and the point falls below the start instead.
FromShopToQueueAnimation::FromShopToQueueAnimation(Key, platform::Point start, platform::Point target,
                                                   std::shared_ptr<ILineItem> lineItem)
    : start_(start.add(kCentreShift)), target_(target.add(kCentreShift)), lineItem_(std::move(lineItem)) {
    // A third of the way back from the target, a tenth of the drop above the start.
    bezier_ = {target_.x + (start_.x - target_.x) / 3, start_.y - (target_.y - start_.y) * 0.1};
    setMouseEnabled(false);
    setMouseChildren(false);
}

FromShopToQueueAnimation::~FromShopToQueueAnimation() = default;

// start() has to wait until make_shared is done, because weakOf(this) has no owner to refer to
// inside the constructor.
std::shared_ptr<FromShopToQueueAnimation> FromShopToQueueAnimation::create(platform::Point start,
                                                                           platform::Point target,
                                                                           std::shared_ptr<ILineItem> lineItem) {
    auto animation = std::make_shared<FromShopToQueueAnimation>(Key{}, start, target, std::move(lineItem));
    animation->start();
    return animation;
}

// At t = 0.5 such a curve stands at (start + 2 * control + target) / 4; solving that for bezier_
// gives the control point. With start (80, 275), target (380, 475) and bezier_ (280, 255), the
// control point is (330, 135), and t = 0.5 leads back to (280, 255).
platform::Point FromShopToQueueAnimation::pointAt(double t) const {
    // A quadratic curve whose middle (t = 0.5) is the point above the start.
    const platform::Point control{2 * bezier_.x - (start_.x + target_.x) / 2,
                                  2 * bezier_.y - (start_.y + target_.y) / 2};
    const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    return {a * start_.x + b * control.x + c * target_.x, a * start_.y + b * control.y + c * target_.y};
}

void FromShopToQueueAnimation::start() {
    image_ = std::make_shared<LazyImage>();
    image_->setWidth(IMAGE_WIDTH);
    image_->setHeight(IMAGE_HEIGHT);
    image_->setScaleContent(false);
    image_->move(start_.x, start_.y);
    addChild(image_);
    auto self = weakOf(this);
    listening_.push_back(image_->addEventListener(
        Text(LazyImage::IMAGE_LOADED), [this](platform::Event&) { fly(); }, self));
    const auto product = lineItem_ ? lineItem_->product() : nullptr;
    auto source = ProductUtils::getImage(product.get(), std::dynamic_pointer_cast<Object>(lineItem_));
    if (auto loader = std::dynamic_pointer_cast<platform::Loader>(source)) {
        // A picture that cannot load must not keep the item from the bar: it flies without it.
        auto broken = [this](platform::Event&) {
            image_->setVisible(false);
            fly();
        };
        auto& info = *loader->contentLoaderInfo();
        listening_.push_back(info.addEventListener(Text(platform::IOErrorEvent::IO_ERROR), broken, self));
        listening_.push_back(info.addEventListener(Text(platform::SecurityErrorEvent::SECURITY_ERROR), broken, self));
    }
    // The source is set last, so that a report raised while it is being set already finds its
    // listeners.
    image_->setSource(source ? Value(source) : Value::null());
}

void FromShopToQueueAnimation::setProgress(double t) {
    progress_ = t;
    const auto p = pointAt(t);
    if (image_) image_->move(p.x, p.y);
}

// Loading and both kinds of failure lead here, and flying_ lets just the first of them start the
// flight. Once the item is reported or the animation killed, lineItem_ is null and a late picture
// starts nothing.
void FromShopToQueueAnimation::fly() {
    if (flying_ || !lineItem_ || !image_) return;
    flying_ = true;
    platform::TweenOptions options;
    options.ease = circInOut;
    options.onComplete = platform::weakly(weakOf(this), &FromShopToQueueAnimation::arrived);
    auto weak = weakOf(this);
    // The tween reads its starting value here; if the animation is gone it gets 1, the end value,
    // and has no way left to go.
    auto get = [weak](Object&) {
        auto self = weak.lock();
        return self ? self->progress_ : 1.0;
    };
    // The tween hands the object first, which the animation does not take.
    auto set = platform::weakly(weak, [](FromShopToQueueAnimation* self, Object&, double t) { self->setProgress(t); });
    platform::Tweens::current().to(image_, FLIGHT_SECONDS, {platform::TweenValue{Text("flight"), 1, get, set}},
                                   options);
}

// The timer is kept in wait_ so that killAnimation() can drop it.
void FromShopToQueueAnimation::arrived() {
    wait_ = platform::EventLoop::current().setTimeout(
        ARRIVAL_WAIT_MS, platform::weakly(weakOf(this), &FromShopToQueueAnimation::complete));
}

void FromShopToQueueAnimation::complete() {
    if (!lineItem_) return;
    // The item is taken out before the event is sent: a listener that calls killAnimation() then
    // causes no second report. Such a call also clears image_, hence the check after the dispatch.
    auto item = std::move(lineItem_);
    lineItem_ = nullptr;
    dispatchEvent(std::make_shared<ShopItemQueueEvent>(Text(ShopItemQueueEvent::SHOP_QUEUE_ANIMATION_COMPLETE), item));
    if (!image_) return;
    platform::TweenOptions options;
    options.delay = FADE_DELAY_SECONDS;
    options.onComplete = platform::weakly(weakOf(this), &FromShopToQueueAnimation::removeFromScreen);
    platform::Tweens::current().to(image_, FADE_SECONDS, {platform::TweenValue{Text("alpha"), 0}}, options);
}

// Tweens and timer are stopped first, so that neither can carry the chain on while the item is
// reported and the picture removed.
void FromShopToQueueAnimation::killAnimation() {
    platform::Tweens::current().killChildTweensOf(*this);
    wait_ = {};
    if (lineItem_) {
        auto item = std::move(lineItem_);
        lineItem_ = nullptr;
        dispatchEvent(
            std::make_shared<ShopItemQueueEvent>(Text(ShopItemQueueEvent::SHOP_QUEUE_ANIMATION_COMPLETE), item));
    }
    removeFromScreen();
}

// A repeated call finds neither picture nor parent and does nothing. Leaving the parent comes
// last, since the parent may hold the last reference to this object.
void FromShopToQueueAnimation::removeFromScreen() {
    if (image_) {
        if (image_->parent()) removeChild(image_);
        image_ = nullptr;
    }
    if (auto* parent = parentRaw()) parent->removeChild(this);
}

}  // namespace kalvo
