/*
 * Keeps one bitmap child that shows a faded, upside-down copy of the target. The setters only mark
 * the display list as invalid; the layout pass then reaches refresh(), which rebuilds the whole
 * picture and can also be called directly.
 */
#include "uikit/view/images/Reflector.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"

namespace kalvo {

Reflector::Reflector() {
    setMouseEnabled(false);
}

void Reflector::createChildren() {
    platform::UIComponent::createChildren();
    addChild(bitmap_);
}

void Reflector::setTarget(const std::shared_ptr<platform::DisplayObject>& target) {
    target_ = target;
    invalidateDisplayList();
}

void Reflector::setReflectionAlpha(double a) {
    alpha_ = std::clamp(a, 0.0, 1.0);
    invalidateDisplayList();
}

void Reflector::setFalloff(double f) {
    falloff_ = std::clamp(f, 0.0, 1.0);
    invalidateDisplayList();
}

void Reflector::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    refresh();
}

void Reflector::refresh() {
    // The target is held weakly; this lock keeps it alive until the drawing is done.
    auto target = target_.lock();
    const platform::Rectangle box = target ? target->getBounds(target.get()) : platform::Rectangle{};
    const int width = static_cast<int>(std::ceil(box.width));
    const int height = static_cast<int>(std::ceil(box.height));
    if (!target || width <= 0 || height <= 0) {
        data_.reset();
        bitmap_->setBitmapData(nullptr);
        return;
    }
    data_ = std::make_shared<platform::BitmapData>(width, height, true, 0);
    // Upside down: the target's bottom row becomes the mirror's top row.
    platform::Matrix flip{1, 0, 0, -1, -box.x, box.y + box.height};
    data_->draw(*target, flip);
    // With alpha 0.4, falloff 0.5 and height 100, row 0 gets 0.4, row 25 gets 0.2 and rows from 50
    // on get 0. The minimum of 1 avoids dividing by zero when the falloff is 0.
    const double fadeRows = std::max(1.0, falloff_ * height);
    for (int y = 0; y < height; ++y) {
        const double share = alpha_ * std::max(0.0, 1.0 - y / fadeRows);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = data_->getPixel32(x, y);
            const auto a = static_cast<uint32_t>(std::lround(((pixel >> 24) & 0xFF) * share));
            data_->setPixel32(x, y, (a << 24) | (pixel & 0xFFFFFF));
        }
    }
    bitmap_->setBitmapData(data_);
}

}  // namespace kalvo
