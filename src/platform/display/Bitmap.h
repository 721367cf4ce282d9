/*
 * Pairs a picture with a smoothing flag for display. Bounds are not stored but asked of the
 * current BitmapData on each call, so they follow setBitmapData() at once.
 */
#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace kalvo::platform {

// Shows a BitmapData; several Bitmaps may share one.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false)
        : bitmapData_(std::move(data)), smoothing_(smoothing) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const BitmapDataPtr& bitmapData() const { return bitmapData_; }
    void setBitmapData(BitmapDataPtr d) { bitmapData_ = std::move(d); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    // A null bitmapData_ is a valid state, also the default one, and gives a default Rectangle.
    Rectangle contentBounds() const override { return bitmapData_ ? bitmapData_->rect() : Rectangle{}; }

private:
    BitmapDataPtr bitmapData_;
    bool smoothing_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Bitmap;
}  // namespace kalvo
