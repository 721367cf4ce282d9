#pragma once

#include <memory>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ILineItem;
class LazyImage;

// The picture of a bought item flying from the shop window into the bar of bought items: it
// waits for its picture, flies 1.5 s along a curve through a point above its start, waits
// 500 ms, reports SHOP_QUEUE_ANIMATION_COMPLETE and fades out. It takes no pointer input.
// Made through create(), since it listens with a weak owner.
class FromShopToQueueAnimation : public platform::UIComponent {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr double IMAGE_WIDTH = 40;
    static constexpr double IMAGE_HEIGHT = 50;
    static constexpr double FLIGHT_SECONDS = 1.5;
    static constexpr int64_t ARRIVAL_WAIT_MS = 500;
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double FADE_DELAY_SECONDS = 0.5;

    FromShopToQueueAnimation(Key, platform::Point start, platform::Point target, std::shared_ptr<ILineItem> lineItem);
    ~FromShopToQueueAnimation() override;
    static std::shared_ptr<FromShopToQueueAnimation> create(platform::Point start, platform::Point target,
                                                            std::shared_ptr<ILineItem> lineItem);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Ends the fly-in at once: its item is reported if it was not yet, and it leaves the screen.
    void killAnimation();

    // Until completion is reported.
    const std::shared_ptr<ILineItem>& lineItem() const { return lineItem_; }
    // Both already moved to the picture's centre.
    platform::Point startPoint() const { return start_; }
    platform::Point targetPos() const { return target_; }
    platform::Point bezier() const { return bezier_; }
    const std::shared_ptr<LazyImage>& image() const { return image_; }
    // Whether the flight has started (the picture has arrived or failed).
    bool flying() const { return flying_; }
    // The share of the way flown, eased.
    double progress() const { return progress_; }
    // Where the picture's top left stands after the share t (0 to 1) of the way.
    platform::Point pointAt(double t) const;

private:
    void start();
    void fly();
    void setProgress(double t);
    void arrived();
    void complete();
    void removeFromScreen();

    platform::Point start_;
    platform::Point target_;
    platform::Point bezier_;
    std::shared_ptr<ILineItem> lineItem_;
    std::shared_ptr<LazyImage> image_;
    double progress_ = 0;
    bool flying_ = false;
    platform::PendingTimer wait_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
